// Decodes the input as UTF-8 text and walks its markup tags as the text
// renderer does: decoding drops what is not UTF-8 and encodes back to the same
// code points; every tag found lies inside the text, and the walk always moves
// on, so it ends. Then reads the input as a rich text with the data set's
// fonts, text styles and pictures, and lays it out as a label does: markup
// that reads may name pictures, fonts and sizes of any kind, and its layout
// (measuring, wrapping, cutting, hit-testing) never throws.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Parser.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/UTF32String.h"
#include "engine/Video/Video.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzVideo.h"

namespace {

using orvek::video::Parser;
using orvek::video::Text;
using orvek::video::UTF32String;

// Fonts build their atlases as textures: the video module needs GL.
orvek::video::Video* video = nullptr;

// Lays the text out as a label does; only a parse may refuse it.
void layOut(const std::string& markup) {
    Text text(markup);
    try {
        text.parse(*video);
    } catch (const orvek::core::Exception&) {
        return;
    }
    orvek::video::Video& v = *video;
    text.getMaxLineWidth(v);
    text.getHeight(v);
    text.getMaxLineHeight(v);
    Text wrapped(text);
    wrapped.wrapLines(v, 120, 0);
    if (!wrapped.empty()) {
        wrapped.cut(v, wrapped.getLines().end() - 1, 40.0f);
        wrapped.getItem(v, orvek::core::Vector(20.0f, 4.0f));
    }
    text.transform();
    text.getMaxLineWidth(v);
}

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
    video = &fuzzsupport::openVideo("Markup fuzzer");
    // The repository's data set, as the programs load it.
    const std::string data = std::string(TARSUNE_SOURCE_DIR) + "/Data/Video/";
    video->getFontManager()->setFromDirectory(data + "Fonts/", 2);
    video->getStringStyleManager()->setFromDirectory(data + "Fonts/Plain/", 2);
    video->getTextureManager()->setFromDirectory(data + "Textures/", 2);
    if (video->getStringStyleManager()->contains("Default") == nullptr) {
        std::fprintf(stderr, "No data set in %s.\n", data.c_str());
        std::abort();
    }
    orvek::video::String::setDefaultStyle(video->getStringStyleManager()->get("Default"));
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
    layOut(bytes);
    return 0;
}
