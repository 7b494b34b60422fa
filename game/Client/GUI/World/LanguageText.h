#pragma once

#include <string>

#include "engine/Core/LanguageManager.h"

namespace tarsune::client::gui::world {

// The language table's text of the key; the key itself when the table lacks
// it, so that a missing text shows what is missing instead of nothing.
inline std::string languageText(const orvek::core::LanguageManager& language, const std::string& key) {
    const std::string* found = language.contains(key);
    return found != nullptr ? *found : key;
}

} // namespace tarsune::client::gui::world
