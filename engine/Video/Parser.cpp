/*
 * Cuts one element at a time out of UTF-32 markup text: name, attributes, content and the position
 * just past it. The tag's head is read first, then a depth count that starts at zero behind the
 * head looks for the closing tag. Both that search and the optional Reading count with
 * depthChange, so the Reading can tell by depth alone that a search would fail and skip it. Its
 * record belongs to a single text and must not be carried over to another.
 */
#include "engine/Video/Parser.h"

#include "engine/Core/Exception.h"

#include <algorithm>

namespace orvek::video {

namespace {

// How the character at i moves the depth count of the closing-tag search.
long depthChange(const UTF32String& text, std::size_t i) {
    // An opening tag nets +1, a closing tag 1 - 2 = -1 and a self-closing tag 1 - 1 = 0. The '>'
    // of an ordinary tag counts nothing.
    const char32_t c = text[i];
    if (c == U'<') {
        return 1;
    }
    if (c == U'/' && i > 0 && text[i - 1] == U'<') {
        return -2;
    }
    if (c == U'>' && i > 0 && text[i - 1] == U'/') {
        return -1;
    }
    return 0;
}

} // namespace

long Parser::Reading::depthAt(const UTF32String& text, std::size_t position) {
    // The count depends on the text before position alone, so going back just means counting again
    // from the start; the recorded failures stay valid.
    if (position < counted) {
        counted = 0;
        depth = 0;
    }
    for (; counted < position && counted < text.size(); ++counted) {
        depth += depthChange(text, counted);
    }
    return depth;
}

void Parser::parseXMLTag(const UTF32String& text, std::size_t position, UTF32String& tagName,
                         Attributes& attributes, UTF32String& content, std::size_t& tagStart,
                         std::size_t& elementEnd, Reading* reading) {
    const std::size_t npos = std::u32string::npos;
    tagStart = text.find(U'<', position);
    if (tagStart == npos) {
        return;
    }
    // The attribute loop below may pass this '>' when it lies inside a quoted value, which is why
    // the end of the tag is worked out anew from scan.
    const std::size_t close = text.find(U'>', tagStart + 1);
    if (close == npos) {
        ORVEK_THROW("Expected closing >.");
    }
    // A blank only within the tag: a search past its end would read the
    // rest of the text for every tag without one.
    const auto blank = std::find(text.begin() + static_cast<std::ptrdiff_t>(tagStart + 1),
                                 text.begin() + static_cast<std::ptrdiff_t>(close), U' ');
    // Without a blank this becomes npos, which fails the space < close test and takes the branch
    // for tags without attributes.
    const std::size_t space =
        blank == text.begin() + static_cast<std::ptrdiff_t>(close) ? npos : static_cast<std::size_t>(blank - text.begin());
    std::size_t tagEnd = 0;
    if (space < close && space + 1 < text.size() && text[space + 1] != U'/') {
        // The name is written before the attributes are checked, so a throw further down leaves
        // tagName changed and perhaps some attributes appended.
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
            // In <a b='c'>x</a> scan starts at 3, finds '=' at 4 and the quotes at 5 and 7, and
            // lands on the '>' at 8, giving tagEnd 9.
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

    // Both branches leave tagEnd one past the '>', so the character two before it shows whether
    // the tag closes itself.
    if (text[tagEnd - 2] == U'/') {
        content = UTF32String("");
        elementEnd = tagEnd;
        return;
    }

    // The search is the same from every position of the same depth count,
    // but for what it passed before: one that came to nothing from an
    // earlier position comes to nothing from here.
    const long start = reading != nullptr ? reading->depthAt(text, tagEnd) : 0;
    if (reading != nullptr && reading->failedAt(start)) {
        content = UTF32String("");
        elementEnd = tagEnd;
        return;
    }
    long depth = 0;
    std::size_t contentEnd = npos;
    for (std::size_t i = tagEnd; i < text.size(); ++i) {
        const char32_t c = text[i];
        // In <a><a></a></a>, counted from 3, the inner pair goes up to 1 and back to 0; the outer
        // closing tag is the one that reaches -1.
        depth += depthChange(text, i);
        if (c == U'/' && depth == -1 && text[i - 1] == U'<') {
            // Marks the '<' of the closing tag, where the content stops. The element itself ends
            // later, at that tag's '>'.
            contentEnd = i - 1;
        } else if (c == U'>' && text[i - 1] != U'/' && depth == -1 && contentEnd != npos) {
            // Only a closing tag ends the element; a stray "/>" that brought
            // the depth this low does not.
            content = UTF32String(text.begin() + static_cast<std::ptrdiff_t>(tagEnd),
                                  text.begin() + static_cast<std::ptrdiff_t>(contentEnd));
            elementEnd = i + 1;
            return;
        }
    }
    if (reading != nullptr) {
        reading->fail(start);
    }
    // An unclosed element ends right behind its own tag, so a caller continuing from elementEnd
    // meets the tags inside it as its next ones.
    content = UTF32String("");
    elementEnd = tagEnd;
}

} // namespace orvek::video
