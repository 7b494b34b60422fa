#pragma once

#include <string>

#include "game/Core/Data.h"

namespace orvek::core {
class Core;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::core {

// The client core layer of the data loader: reads the language tables into
// the engine core's language table, the user's copy of the chosen written
// language first, then the chosen language, then English for the keys still
// missing.
class Data : public tarsune::core::Data {
public:
    Data(orvek::core::Core& core, tarsune::world::World& world);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;

    // The written language from the settings; a name that is not a plain
    // language name (it would lead out of the language folders) is refused
    // with a warning and English is used.
    std::string getWrittenLanguage() const;

protected:
    orvek::core::Core& core;
    tarsune::world::World& world;
};

} // namespace tarsune::client::core
