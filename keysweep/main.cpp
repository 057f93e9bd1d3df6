#include "keysweep/keysweep.h"

#include <chrono>
#include <iostream>
#include <thread>

int main()
{
    return runKeysweep(std::cout,
                       [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}
