/*
 * Rebuilds a player's unit to another design in exchange for credits and the unit's remaining
 * movement. The design travels as an array of texts in the layout UnitDesign serializes, and check
 * and apply each build a fresh UnitDesign from it through readDesign. apply relies on a check that
 * has just passed: it uses the unit's player without a null test and does not compare the price
 * with the credits again.
 */
#include "game/World/Commands/RefitUnit.h"

#include <exception>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/Requirements.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

RefitUnit::RefitUnit(const Unit& unit, UnitDesign& design) : unit(static_cast<unsigned short>(unit.getID())) {
    orvek::core::Packet record;
    design.serialize(record, Serializer::Pass::FULL);
    // The parameter hides the member array, hence this->. DESIGN_FIELDS must agree with the number
    // of texts the FULL pass writes, as readDesign puts them back in the same order.
    for (std::string& field : this->design) {
        record >> field;
    }
}

std::unique_ptr<UnitDesign> RefitUnit::readDesign(World& world) const {
    orvek::core::Packet record;
    for (const std::string& field : design) {
        record << field;
    }
    auto read = std::make_unique<UnitDesign>(world);
    read->deserialize(record, Serializer::Pass::FULL);
    return read;
}

// Cuts the spec's name off the end of the design's text, so it depends on toString ending with
// that name. From a text of 12 characters and a spec name of 5 the first 7 remain; a text that is
// the spec name alone gives an empty result.
std::string RefitUnit::getOwnName(const UnitDesign& design) {
    const std::string whole = design.toString();
    return whole.substr(0, whole.size() - design.UnitSpec::getName().size());
}

std::optional<std::string> RefitUnit::check(const World& world, unsigned int sender) const {
    const Unit* refitted = world.getUnitManager().contains(unit);
    if (refitted == nullptr) {
        return "Unit with ID " + orvek::core::toString(unit) + " does not exist.";
    }
    const Player* player = refitted->getPlayer();
    if (player == nullptr || player->getID() != sender) {
        return "the unit belongs to another player.";
    }
    std::unique_ptr<UnitDesign> read;
    // readDesign throws when the record names something the world cannot build; since the record
    // comes from the payload, that is an ordinary refusal here.
    try {
        // The design reads the world's tables only.
        read = readDesign(const_cast<World&>(world));
    } catch (const std::exception& error) {
        return std::string("the design is refused: ") + error.what();
    }
    // Just the player's part of the name is held to the pattern, not the spec's name behind it.
    if (!isAcceptableName(getOwnName(*read))) {
        return "the design's name is too long or holds control characters.";
    }
    // Parts that exist one by one may still combine to a spec the game does not list, so the
    // combined name is looked up as well.
    if (world.getUnitSpecManager().contains(read->UnitSpec::getName()) == nullptr || !read->isProducable()) {
        return "\"" + read->UnitSpec::getName() + "\" is no unit that can be built.";
    }
    if (!read->getRequirements().isSatisfied(*player)) {
        return "the player does not meet the requirements of \"" + read->toString() + "\".";
    }
    if (!refitted->hasTerritory() || refitted->getTerritory()->getCity() == nullptr) {
        return "the unit is not in a city.";
    }
    if (!refitted->canMove()) {
        return "the unit cannot move.";
    }
    // Credits equal to the cost are enough: 100 pay for a refit of 100, 99 do not.
    if (player->getCredits() < refitted->getSpec().getRefitCost(*read, *player)) {
        return "the refit costs more credits than the player has.";
    }
    return std::nullopt;
}

void RefitUnit::apply(World& world, unsigned int) const {
    Unit& refitted = world.getUnitManager().get(unit);
    Player& player = *refitted.getPlayer();
    const std::unique_ptr<UnitDesign> read = readDesign(world);
    const std::string ownName = getOwnName(*read);
    // The cost depends on the parts the unit has now, so it must be taken before the setters below
    // replace them.
    player.setCredits(player.getCredits() - refitted.getSpec().getRefitCost(*read, player));
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
    // The unit is announced as removed while it still has its old parts and as created once the
    // new parts, name and movement are set. Listeners thus see a replacement, and moving either
    // message would show them a half-changed unit.
    world.sendMessage(WorldMessage::UNIT_REMOVED, &refitted);
    // A reference to the unit's own spec: the setters change the unit itself.
    UnitSpec& spec = refitted.getSpec();
    spec.setUnitType(*read->getUnitType());
    spec.setWeaponType(*read->getWeaponType());
    spec.setDeviceType(*read->getDeviceType());
    spec.setArmorType(*read->getArmorType());
    // A design named as its spec leaves the unit its own name; a unit type
    // without a text in the language table counts as named otherwise.
    std::string specName;
    try {
        specName = read->UnitSpec::getDisplayName();
    } catch (const std::exception&) {
        specName.clear();
    }
    // With specName cleared, a name that is not empty counts as the player's own. An empty one
    // leaves the unit's present name alone.
    if (!ownName.empty() && ownName != specName) {
        refitted.setName(ownName);
    }
    refitted.setMovement(0.0);
    world.sendMessage(WorldMessage::UNIT_CREATED, &refitted);
}

void RefitUnit::describe(CommandFields& fields) {
    fields.u16(unit);
    for (std::string& field : design) {
        fields.text(field);
    }
}

} // namespace tarsune::world
