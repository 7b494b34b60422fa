#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Video/UTF32String.h"

namespace orvek::video {

// Reads one markup tag at a time: attribute values in single quotes, no
// entities, no comments, closing tags matched by nesting depth alone.
class Parser {
public:
    using Attributes = std::vector<std::pair<UTF32String, UTF32String>>;

    Parser() = delete;

    // Finds the first tag at or after position. Without a '<' only tagStart is
    // written (npos). Otherwise gives the name, appends the attributes, gives
    // the content up to the closing tag at the same depth (empty when the tag
    // closes itself or no closing tag follows) and the position after the
    // element. Malformed tags throw an orvek::core::Exception.
    static void parseXMLTag(const UTF32String& text, std::size_t position, UTF32String& tagName,
                            Attributes& attributes, UTF32String& content, std::size_t& tagStart,
                            std::size_t& elementEnd);
};

} // namespace orvek::video
