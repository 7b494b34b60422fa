#pragma once

#include <string>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/ResourceFactory.h"

namespace orvek::core {

// Builds resources whose constructor takes the language table, the name and
// the path. The table is not owned and must outlive the factory. Never
// returns null; a constructor's exception passes through unchanged.
template <typename T>
class LanguageResourceFactory : public ResourceFactory<T> {
public:
    explicit LanguageResourceFactory(LanguageManager& languageManager) : languageManager(languageManager) {}
    ~LanguageResourceFactory() override = default;

    T* createFromFile(const std::string& name, const std::string& path) override {
        return new T(languageManager, name, path);
    }

private:
    LanguageManager& languageManager;
};

} // namespace orvek::core
