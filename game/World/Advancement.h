#pragma once

#include <string>

#include "game/World/Actions.h"
#include "game/World/Modifiers.h"
#include "game/World/TieredEntity.h"

namespace tarsune::world {

// A bonus a player acquires by itself once it meets the requirements, read
// from one file of "Advancements/" below "World/" (root "advancement"): its
// acquisition modifiers and actions act once, its modifiers while it is held,
// for a number of turns or, with duration 0, for good.
class Advancement : public TieredEntity {
public:
    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;

    Advancement(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~Advancement() override;

    using TieredEntity::getStats;
    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;

    unsigned int getDuration() const { return duration; }
    const Actions& getAcquisitionActions() const { return acquisitionActions; }
    const Modifiers& getAcquisitionModifiers() const { return acquisitionModifiers; }

    // Applies the acquisition modifiers to the player's food, minerals and
    // operations, then runs the acquisition actions for it.
    void acquire(Player& player);
    // Always empty.
    std::string getStats(Player* player) const;

    // By display name, byte-wise.
    bool operator<(const Advancement& other) const { return getDisplayName() < other.getDisplayName(); }

private:
    Actions acquisitionActions;
    Modifiers acquisitionModifiers;
    unsigned int duration;
};

} // namespace tarsune::world
