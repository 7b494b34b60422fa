#include "game/Server/PlayerNames.h"

#include "game/Core/ChatText.h"

namespace tarsune::server::playernames {

namespace {

// The first bytes of the text that fit in the bytes given, never cut inside
// a UTF-8 sequence.
std::string cut(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace

std::string clean(const std::string& name) {
    const std::string kept = cut(tarsune::core::ChatText::withoutControlCharacters(name), LENGTH_MAX);
    return kept.empty() ? std::string("Player") : kept;
}

std::string folded(const std::string& name) {
    std::string result = name;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string unique(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    if (!taken(folded(name))) {
        return name;
    }
    // There are far fewer seats than numbers tried.
    for (unsigned int number = 2;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        const std::string candidate = cut(name, LENGTH_MAX - suffix.size()) + suffix;
        if (!taken(folded(candidate))) {
            return candidate;
        }
    }
}

} // namespace tarsune::server::playernames
