#include "game/Server/PlayerNames.h"

#include "game/Server/LookAlikes.h"

namespace tarsune::server::playernames {

namespace {

// The first bytes of the text that fit in the bytes given, never cut inside
// a UTF-8 sequence nor ending in a blank.
std::string cut(const std::string& text, std::size_t bytes) {
    std::size_t end = text.size();
    if (end > bytes) {
        end = bytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(0, end);
}

// The name's characters that a player sees: the invisible ones left out,
// every blank a space, no blank at either end and none beside another.
std::u32string visible(const std::string& name) {
    std::u32string kept;
    for (const char32_t code : lookalikes::decode(name)) {
        if (lookalikes::isInvisible(code)) {
            continue;
        }
        if (lookalikes::isBlank(code)) {
            if (!kept.empty() && kept.back() != U' ') {
                kept += U' ';
            }
            continue;
        }
        kept += code;
    }
    if (!kept.empty() && kept.back() == U' ') {
        kept.pop_back();
    }
    return kept;
}

// The name as the client draws it.
std::u32string drawn(const std::string& name) { return lookalikes::drawable(visible(name)); }

} // namespace

std::string clean(const std::string& name) {
    const std::string kept = cut(lookalikes::encode(drawn(name)), LENGTH_MAX);
    return kept.empty() ? std::string("Player") : kept;
}

std::string folded(const std::string& name) { return lookalikes::encode(lookalikes::shape(drawn(name), true)); }

bool alike(const std::string& one, const std::string& other) {
    const std::u32string first = drawn(one);
    const std::u32string second = drawn(other);
    return lookalikes::shape(first, true) == lookalikes::shape(second, true) ||
           lookalikes::shape(first, false) == lookalikes::shape(second, false);
}

std::string unique(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    if (!taken(name)) {
        return name;
    }
    // There are far fewer seats than numbers tried.
    for (unsigned int number = 2;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        const std::string candidate = cut(name, LENGTH_MAX - suffix.size()) + suffix;
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

} // namespace tarsune::server::playernames
