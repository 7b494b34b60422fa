#pragma once

#include <string>

#include "game/Core/Data.h"

namespace orvek::core {
class LanguageManager;
}

namespace tarsune::world {
class World;
}

namespace tarsune::server {

// The game server's data loader: the language table (the chosen language,
// then English for every text it lacks), then the world's content, on the
// calling thread.
class Data : public tarsune::core::Data {
public:
    Data(orvek::core::LanguageManager& languageManager, tarsune::world::World& world);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;

    // The language whose texts the server makes ("English" unless set); a
    // name that is no language name, or has no folder of texts, leaves
    // English with a warning. Set it before loading.
    void setLanguage(const std::string& name) { language = name; }
    const std::string& getLanguage() const { return language; }

private:
    orvek::core::LanguageManager& languageManager;
    tarsune::world::World& world;
    std::string language = "English";
};

} // namespace tarsune::server
