#pragma once

#include <string>

#include "game/World/Producable.h"

namespace tarsune::world {

// A producable a city works on without ever completing it, read from one file
// of "InfiniteProducables/" below "World/" (root "infiniteProducable").
class InfiniteProducable : public Producable {
public:
    static const std::string DIRECTORY;
    static const std::string CREDITS;
    static const std::string GROWTH;

    InfiniteProducable(orvek::core::LanguageManager& languageManager, const std::string& name,
                       const std::string& path);
    ~InfiniteProducable() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
    // The name, what the item does (its description) and that it stands at
    // the head of the queue until it is taken out ("GUI/StandingProducableNote").
    std::string getHint(const WorldParameters* parameters, const Player* player) const override;

    // By display name, byte-wise.
    bool operator<(const InfiniteProducable& other) const { return getDisplayName() < other.getDisplayName(); }
};

} // namespace tarsune::world
