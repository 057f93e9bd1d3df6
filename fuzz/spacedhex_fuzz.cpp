// Spaced-hex texts: any text through the reading conversion, and any value
// shown and read back.

#include "base/numbertext.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint32_t value = in.dword();
    const int byteCount = 1 + in.byte() % 4;
    const std::string shown = IntToSpacedHex(value, byteCount);
    fuzzRequire(shown.size() == static_cast<std::size_t>(3 * byteCount - 1), "two digits a byte");
    fuzzRequire(SpacedHexToInt(IntToSpacedHex(value, 2)) == static_cast<int>(value & 0xFFFF),
                "two bytes read back");
    try {
        const int read = SpacedHexToInt(asText(in.rest()));
        fuzzRequire(read >= 0 && read <= 0xFFFF, "four digits");
    } catch (const GlebeError& e) {
        fuzzRequire(e.what() == msg::InputNotSpacedHex, "only the spaced-hex message");
    }
    return 0;
}
