#pragma once

#include <string>

#include "engine/Core/StringManager.h"

namespace orvek::core {

// The language table: every text shown to the player, named by the stem of
// its file, "/" and the entry name ("Units/Name").
class LanguageManager : public StringManager {
public:
    explicit LanguageManager(const std::string& rootName);
    ~LanguageManager() override;
};

} // namespace orvek::core
