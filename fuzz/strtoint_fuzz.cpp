// Integer texts: any text through the integer conversions; what converts
// converts again to the same value from its decimal and its hex form.

#include "base/numbertext.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "tilesets/texturelist.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText({data, size});
    try {
        const std::int32_t value = StrToInt(text);
        fuzzRequire(StrToInt(std::to_string(value)) == value, "decimal text reads back");
        fuzzRequire(StrToInt("$" + textureIdHex(value)) == value, "hex text reads back");
    } catch (const GlebeError& e) {
        // The message quotes the text, which may hold a zero byte.
        fuzzRequire(std::string_view(e.what()).starts_with("''"), "only the integer message");
    }
    try {
        (void)TileIdTextToInt(text);
    } catch (const GlebeError&) {
    }
    return 0;
}
