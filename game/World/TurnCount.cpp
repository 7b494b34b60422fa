/*
 * Picks the language key whose text agrees with a count: formOf classifies the digits that follow
 * any markup, and keyOf appends the matching suffix when the language has that text.
 */
#include "game/World/TurnCount.h"

#include "engine/Core/LanguageManager.h"

namespace tarsune::world {

TurnCount::Form TurnCount::formOf(const std::string& count) {
    // The digits follow the last tag of the markup in front of them.
    const std::size_t tagEnd = count.rfind('>');
    const std::string digits = tagEnd == std::string::npos ? count : count.substr(tagEnd + 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return Form::NEVER;
    }
    // The comparison is textual, so "1" gives ONE, while "0", "01" and "12" give MANY.
    return digits == "1" ? Form::ONE : Form::MANY;
}

std::string TurnCount::keyOf(const orvek::core::LanguageManager& language, const std::string& key,
                             const std::string& count) {
    const Form form = formOf(count);
    if (form == Form::MANY) {
        return key;
    }
    const std::string variant = key + (form == Form::ONE ? "One" : "Never");
    return language.contains(variant) != nullptr ? variant : key;
}

} // namespace tarsune::world
