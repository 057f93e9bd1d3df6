#include "shippeddata.h"

std::filesystem::path shippedDataDir()
{
    return GLEBE_SHIPPED_DATA_DIR;
}
