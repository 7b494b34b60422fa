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

// The game server's data loader: the English language table, then the
// world's content, on the calling thread.
class Data : public tarsune::core::Data {
public:
    Data(orvek::core::LanguageManager& languageManager, tarsune::world::World& world);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;

private:
    orvek::core::LanguageManager& languageManager;
    tarsune::world::World& world;
};

} // namespace tarsune::server
