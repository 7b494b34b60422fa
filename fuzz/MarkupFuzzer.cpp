// Decodes the input as UTF-8 text and walks its markup tags as the text
// renderer does: decoding drops what is not UTF-8 and encodes back to the same
// code points; every tag found lies inside the text, and the walk always moves
// on, so it ends.

#include <cstdint>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Video/Parser.h"
#include "engine/Video/UTF32String.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::video::Parser;
using orvek::video::UTF32String;

// Walks the tags of the text from its start, and those of their contents down
// to the depth.
void walk(const UTF32String& text, int depth) {
    std::size_t position = 0;
    while (position < text.size()) {
        UTF32String name("");
        Parser::Attributes attributes;
        UTF32String content("");
        std::size_t tagStart = 0;
        std::size_t elementEnd = 0;
        try {
            Parser::parseXMLTag(text, position, name, attributes, content, tagStart, elementEnd);
        } catch (const orvek::core::Exception&) {
            return;
        }
        if (tagStart == UTF32String::npos) {
            return;
        }
        FUZZ_CHECK(tagStart >= position && tagStart < text.size());
        FUZZ_CHECK(elementEnd > tagStart && elementEnd <= text.size());
        FUZZ_CHECK(content.size() < elementEnd - tagStart);
        if (depth > 0 && !content.empty()) {
            walk(content, depth - 1);
        }
        position = elementEnd;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const UTF32String text(bytes);
    for (const char32_t c : text) {
        FUZZ_CHECK(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
    }
    const std::string encoded = UTF32String::encode(text);
    FUZZ_CHECK(encoded.size() <= bytes.size());
    FUZZ_CHECK(UTF32String(encoded) == text);
    walk(text, 4);
    return 0;
}
