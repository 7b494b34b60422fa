#pragma once

#include <string>
#include <vector>

#include "engine/Video/Text.h"

namespace orvek::video {

// Fills a text of our own markup (a language text) with arguments at its
// positional placeholders "%1%", "%2%", ... ("%%" is a percent sign). The
// format's markup stays raw for parse, while a plain argument (a name, a chat
// line, a number a peer sent) enters as plain runs that parse keeps as they are
// written: no '<' of an argument can become a tag, and its line breaks and
// other control characters show as the missing-glyph box, so it never adds a
// line. An
// argument that is itself a rich text of ours (an icon tag, another filled
// language text) is given as a Text. Feeding more arguments than the format
// uses is no error.
class TextFormat {
public:
    explicit TextFormat(const std::string& format);

    TextFormat& operator%(const std::string& plain);
    TextFormat& operator%(const char* plain);
    TextFormat& operator%(const Text& rich);

    // The filled text, not yet parsed. Throws orvek::core::Exception when the
    // format names a placeholder that no argument fills.
    Text text() const;

    // An argument's characters as one plain run on one line.
    static Text plain(const std::string& text);

private:
    std::string format;
    std::vector<Text> arguments;
};

} // namespace orvek::video
