#include "engine/Video/Parser.h"

#include "engine/Core/Exception.h"

namespace orvek::video {

void Parser::parseXMLTag(const UTF32String& text, std::size_t position, UTF32String& tagName,
                         Attributes& attributes, UTF32String& content, std::size_t& tagStart,
                         std::size_t& elementEnd) {
    const std::size_t npos = std::u32string::npos;
    tagStart = text.find(U'<', position);
    if (tagStart == npos) {
        return;
    }
    const std::size_t close = text.find(U'>', tagStart + 1);
    if (close == npos) {
        ORVEK_THROW("Expected closing >.");
    }
    const std::size_t space = text.find(U' ', tagStart + 1);
    std::size_t tagEnd = 0;
    if (space < close && space + 1 < text.size() && text[space + 1] != U'/') {
        tagName = UTF32String(text.begin() + static_cast<std::ptrdiff_t>(tagStart + 1),
                              text.begin() + static_cast<std::ptrdiff_t>(space));
        std::size_t scan = space + 1;
        while (scan < close) {
            const char32_t c = text[scan];
            if (c == U'/') {
                break;
            }
            if (c == U' ') {
                ++scan;
                continue;
            }
            const std::size_t equals = text.find(U'=', scan);
            if (equals == npos) {
                ORVEK_THROW("Expected = for each attribute.");
            }
            const std::size_t open = text.find(U'\'', equals);
            if (open == npos) {
                ORVEK_THROW("Expected starting ' for attribute value.");
            }
            const std::size_t end = text.find(U'\'', open + 1);
            if (end == npos) {
                ORVEK_THROW("Expected ending ' for attribute value.");
            }
            attributes.emplace_back(UTF32String(text.begin() + static_cast<std::ptrdiff_t>(scan),
                                                text.begin() + static_cast<std::ptrdiff_t>(equals)),
                                    UTF32String(text.begin() + static_cast<std::ptrdiff_t>(open + 1),
                                                text.begin() + static_cast<std::ptrdiff_t>(end)));
            scan = end + 1;
        }
        if (scan + 1 < text.size() && text[scan] == U'/' && text[scan + 1] == U'>') {
            tagEnd = scan + 2;
        } else if (scan < text.size() && text[scan] == U'>') {
            tagEnd = scan + 1;
        } else {
            ORVEK_THROW("Expected closing >.");
        }
    } else {
        std::size_t nameEnd = close;
        if (nameEnd > tagStart + 1 && text[nameEnd - 1] == U'/') {
            --nameEnd;
        }
        tagName = UTF32String(text.begin() + static_cast<std::ptrdiff_t>(tagStart + 1),
                              text.begin() + static_cast<std::ptrdiff_t>(nameEnd));
        tagEnd = close + 1;
    }

    if (text[tagEnd - 2] == U'/') {
        content = UTF32String("");
        elementEnd = tagEnd;
        return;
    }

    long depth = 0;
    std::size_t contentEnd = npos;
    for (std::size_t i = tagEnd; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'<') {
            ++depth;
        } else if (c == U'/' && i > 0 && text[i - 1] == U'<') {
            depth -= 2;
            if (depth == -1) {
                contentEnd = i - 1;
            }
        } else if (c == U'>' && i > 0 && text[i - 1] == U'/') {
            --depth;
        } else if (c == U'>' && depth == -1 && contentEnd != npos) {
            // Only a closing tag ends the element; a stray "/>" that brought
            // the depth this low does not.
            content = UTF32String(text.begin() + static_cast<std::ptrdiff_t>(tagEnd),
                                  text.begin() + static_cast<std::ptrdiff_t>(contentEnd));
            elementEnd = i + 1;
            return;
        }
    }
    content = UTF32String("");
    elementEnd = tagEnd;
}

} // namespace orvek::video
