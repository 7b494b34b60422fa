/*
 * Builds a player's one-line caption through a single helper, so the two entry points differ only
 * in which name follows the faction's icon.
 */
#include "game/Client/GUI/World/PlayerCaption.h"

#include <exception>
#include <string>

#include "engine/Core/Logger.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"

namespace tarsune::client::gui::world {

orvek::video::Text PlayerCaption::ofFaction(const tarsune::world::Player& player) { return of(player, false); }

orvek::video::Text PlayerCaption::ofLeader(const tarsune::world::Player& player) { return of(player, true); }

orvek::video::Text PlayerCaption::of(const tarsune::world::Player& player, bool leader) {
    const tarsune::world::Faction* faction = player.getFaction();
    if (faction == nullptr) {
        // The player's own name is passed as a format argument, not joined into the markup as the
        // faction's names are below.
        return (orvek::video::TextFormat("<style name='Large'/> %1%") % player.getName()).text();
    }
    std::string name;
    bool named = false;
    if (leader) {
        try {
            name = faction->getLeaderTitleAndName();
            named = true;
        } catch (const std::exception& error) {
            // The failure ends here: named stays false, so the faction's display name is used
            // instead.
            ORVEK_WARNING(std::string("A leader has no name: ") + error.what());
        }
    }
    if (!named) {
        name = faction->getDisplayName();
    }
    return orvek::video::Text(faction->getIconTag(16) + "<style name='Large'/> " + name);
}

} // namespace tarsune::client::gui::world
