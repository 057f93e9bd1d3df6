// The XML part scanner on any document: every step moves forward and ends,
// whatever the markup, references or declared encoding.

#include "base/xmlscanner.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view document = asText({data, size});
    XmlScanner scanner(document);
    std::size_t parts = 0;
    while (scanner.next()) {
        // Each part consumes at least one byte of the document (an 8-bit
        // character becomes three bytes of UTF-8 at most).
        fuzzRequire(++parts <= 3 * size, "the scanner moves forward");
        if (scanner.kind() == XmlPartKind::Text)
            fuzzRequire(!scanner.text().empty(), "empty text is not delivered");
        (void)scanner.name().size();
        (void)scanner.currentName().size();
    }
    fuzzRequire(!scanner.next(), "the end stays the end");
    const std::string text = deliverXmlText(document);
    fuzzRequire(text.empty() || (text.front() != ' ' && text.back() != ' '),
                "delivered text is trimmed");
    return 0;
}
