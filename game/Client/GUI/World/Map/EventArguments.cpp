/*
 * Turns the raw texts and packet bytes of one world event into the pieces an events-list line is
 * built from. Texts are fetched by position, in any order and as often as needed, while players
 * come from the object's own packet copy, whose read position moves on with each player() call. A
 * missing text, an unknown player or a player without faction throws Unreadable, which abandons
 * the line being built. Names pass through TextFormat::plain, so markup inside them is not
 * interpreted.
 */
#include "game/Client/GUI/World/Map/EventArguments.h"

#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/Event.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

using orvek::video::Text;
using orvek::video::TextFormat;

EventArguments::EventArguments(tarsune::world::World& world, const tarsune::world::Event& event, bool currentTurn)
    : world(world),
      languageManager(world.getLanguageManager()),
      event(event),
      data(event.getData()),
      key(tarsune::world::Event::DIRECTORY + event.getName()),
      currentTurn(currentTurn) {
    // Starts the copy at its first byte, whatever read position came along with it, so that the
    // first player() call gets the first player.
    data.resetDecodePosition();
}

unsigned int EventArguments::getType() const { return event.getType(); }

const std::string& EventArguments::getName() const { return event.getName(); }

const std::string& EventArguments::text(std::size_t k) const {
    const std::vector<std::string>& texts = event.getStrings();
    // Positions count from 0: an event with 3 texts accepts 0 to 2. flag, unitName, unitTitle and
    // near fetch through here and so fail the same way.
    if (k >= texts.size()) {
        throw Unreadable{"too few texts"};
    }
    return texts[k];
}

std::size_t EventArguments::textCount() const { return event.getStrings().size(); }

bool EventArguments::flag(std::size_t k) const { return orvek::core::toBool(text(k)); }

std::string EventArguments::language(const std::string& textKey) const { return languageManager.get(textKey); }

TextFormat EventArguments::format(const std::string& textKey) const { return TextFormat(language(textKey)); }

Text EventArguments::nameOf(const std::string& name) const {
    const std::string& directory = tarsune::world::UnitType::DIRECTORY;
    // The strict size comparison keeps a bare directory, with no type name behind it, out of the
    // lookup. A key of an unknown type falls through and is shown as it stands.
    if (name.size() > directory.size() && name.compare(0, directory.size(), directory) == 0) {
        if (const tarsune::world::UnitType* type =
                world.getUnitTypeManager().contains(name.substr(directory.size()))) {
            return TextFormat::plain(type->getDisplayName());
        }
    }
    return TextFormat::plain(name);
}

Text EventArguments::unitName(std::size_t k) const { return nameOf(text(k)); }

Text EventArguments::unitTitle(std::size_t k) const {
    const std::string& title = text(k);
    // The world writes the tag, a blank and the name; a type without an
    // icon leaves the tag empty.
    const std::size_t end = title.rfind("<icon ", 0) == 0 ? title.find("/> ") : std::string::npos;
    // If the closing mark is found at index 7, the tag is the first 9 characters and the name
    // starts at index 10, past the blank.
    const std::string tag = end == std::string::npos ? std::string() : title.substr(0, end + 2);
    if (!tag.empty()) {
        for (const tarsune::world::UnitType* type : world.getUnitTypeManager().getAll()) {
            // Only a tag identical to that of an existing type is built as markup; one that
            // matches none goes through plain below.
            if (type != nullptr && type->getIconTag(16) == tag) {
                Text label(tag + " ");
                return label << nameOf(title.substr(end + 3));
            }
        }
        Text label = TextFormat::plain(tag + " ");
        return label << nameOf(title.substr(end + 3));
    }
    if (!title.empty() && title.front() == ' ') {
        Text label = TextFormat::plain(" ");
        return label << nameOf(title.substr(1));
    }
    return nameOf(title);
}

Text EventArguments::near(std::size_t k) const {
    const std::string& place = text(k);
    return place.empty() ? Text("") : (format("Events/NearX") % place).text();
}

tarsune::world::Player& EventArguments::player() {
    unsigned int id = 0;
    data.decode(id, 1);
    // The lookup waits for a good decode, since id would otherwise not come from the packet.
    tarsune::world::Player* found = data.isGood() ? world.getPlayerManager().contains(id) : nullptr;
    if (found == nullptr) {
        throw Unreadable{"unknown player"};
    }
    return *found;
}

const tarsune::world::Faction& EventArguments::faction(const tarsune::world::Player& player) {
    if (player.getFaction() == nullptr) {
        throw Unreadable{"a player without faction"};
    }
    return *player.getFaction();
}

Text EventArguments::factionLabel(const tarsune::world::Player& player) {
    Text label(faction(player).getIconTag(16) + " ");
    return label << TextFormat::plain(faction(player).getDisplayName());
}

Text EventArguments::leaderLabel(const tarsune::world::Player& player) {
    Text label(faction(player).getIconTag(16) + " ");
    return label << TextFormat::plain(faction(player).getLeaderTitleAndSurname());
}

} // namespace tarsune::client::gui::world::map
