#pragma once

#include <string>

namespace tarsune::core {

// The bound of a chat line, shared by the server that relays lines and the
// client that shows them: a line holds at most TEXT_MAX characters of UTF-8
// (the input line's rule, RegEx::CHAT, takes as many) and no control
// character, so that no line break in it can start a line of its own.
class ChatText {
public:
    static constexpr unsigned int TEXT_MAX = 120;

    ChatText() = delete;

    // The characters of a UTF-8 text (bytes that do not continue a character).
    static unsigned int countCharacters(const std::string& text);
    // The text's first TEXT_MAX characters, whole.
    static std::string bounded(const std::string& text);
    // Whether the text holds a control character (below 0x20, or 0x7F).
    static bool hasControlCharacters(const std::string& text);
    // The text without its control characters.
    static std::string withoutControlCharacters(const std::string& text);
};

} // namespace tarsune::core
