#pragma once

#include <cstddef>
#include <set>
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

    // What one reader of a text learns as it reads the text's tags from its
    // start on: the depth count up to where it has read, and the depths,
    // counted from the start, at which a search for a closing tag came to
    // nothing. A later search from the same depth comes to nothing too, so
    // each depth's search runs to the end at most once: a text of many
    // unclosed tags is read in a few passes, not one pass for each tag.
    class Reading {
    public:
        // The depth count before the character at position, counted as the
        // search for a closing tag counts; positions only move on.
        long depthAt(const UTF32String& text, std::size_t position);
        bool failedAt(long depth) const { return failed.count(depth) != 0; }
        void fail(long depth) { failed.insert(depth); }

    private:
        std::size_t counted = 0;
        long depth = 0;
        std::set<long> failed;
    };

    // Finds the first tag at or after position. Without a '<' only tagStart is
    // written (npos). Otherwise gives the name, appends the attributes, gives
    // the content up to the closing tag at the same depth (empty when the tag
    // closes itself or no closing tag follows) and the position after the
    // element. Malformed tags throw an orvek::core::Exception. A reader that
    // walks a text's tags in order passes its Reading to every call.
    static void parseXMLTag(const UTF32String& text, std::size_t position, UTF32String& tagName,
                            Attributes& attributes, UTF32String& content, std::size_t& tagStart,
                            std::size_t& elementEnd, Reading* reading = nullptr);
};

} // namespace orvek::video
