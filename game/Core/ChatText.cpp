/*
 * Counts, cuts and filters chat text byte by byte, without decoding it. Counting and cutting share
 * one test for where a character starts, so they agree on its length.
 */
#include "game/Core/ChatText.h"

namespace tarsune::core {

namespace {

// The top two bits decide: 0xA9 gives 0x80 and continues, the lead byte 0xC3 gives 0xC0 and does
// not.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20u || c == '\x7F'; }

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
        // Only a first byte raises the count, so the cut falls just before character 121 and never
        // inside one.
        if (!continues(text[i]) && ++count > TEXT_MAX) {
            return text.substr(0, i);
        }
    }
    return text;
}

bool ChatText::hasControlCharacters(const std::string& text) {
    for (const char c : text) {
        if (isControl(c)) {
            return true;
        }
    }
    return false;
}

std::string ChatText::withoutControlCharacters(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (!isControl(c)) {
            kept += c;
        }
    }
    return kept;
}

} // namespace tarsune::core
