#include "game/Core/ChatText.h"

namespace tarsune::core {

namespace {

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

} // namespace

unsigned int ChatText::countCharacters(const std::string& text) {
    unsigned int count = 0;
    for (const char c : text) {
        if (!continues(c)) {
            ++count;
        }
    }
    return count;
}

std::string ChatText::bounded(const std::string& text) {
    unsigned int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!continues(text[i]) && ++count > TEXT_MAX) {
            return text.substr(0, i);
        }
    }
    return text;
}

} // namespace tarsune::core
