/*
 * Hands the root name to StringManager and adds no behaviour here.
 */
#include "engine/Core/LanguageManager.h"

namespace orvek::core {

LanguageManager::LanguageManager(const std::string& rootName) : StringManager(rootName) {}

LanguageManager::~LanguageManager() = default;

} // namespace orvek::core
