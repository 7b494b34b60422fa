/*
 * Carries one diplomatic action as a command by borrowing the action's own record layout: the
 * constructor serializes the action and reads it back into the fields. check rebuilds a
 * DiplomacyAction from those fields for the validator, while act hands the same fields to the
 * acting player's diplomacy. That last step can still say no, so perform replaces the inherited
 * version and turns a false into a refusal.
 */
#include "game/World/Commands/PerformDiplomacyAction.h"

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/DiplomacyCommandValidator.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"

namespace tarsune::world {

// No field is copied by hand, so describe has to follow the layout that serialize writes in the
// REMOVE pass; a change to one needs the same change in the other.
PerformDiplomacyAction::PerformDiplomacyAction(DiplomacyAction& action) {
    orvek::core::Packet record;
    action.serialize(record, Serializer::Pass::REMOVE);
    read(record);
}

std::optional<std::string> PerformDiplomacyAction::check(const World& world, unsigned int sender) const {
    // The actor comes from the payload but the sender from the caller, so a command naming
    // somebody else is refused. An unknown actor gets the same answer.
    const Player* acting = world.getPlayerManager().contains(actor);
    if (acting == nullptr || acting->getID() != sender) {
        return "the actor is not the sending player.";
    }
    const Player* receiving = world.getPlayerManager().contains(receiver);
    // The action reads the world's players only.
    DiplomacyAction action(const_cast<World&>(world), type, const_cast<Player*>(acting),
                           const_cast<Player*>(receiving), amount, dealType);
    // The constructor takes no caption, so it is set separately for the validator to see it too.
    action.setCaption(caption);
    return DiplomacyCommandValidator::check(action);
}

bool PerformDiplomacyAction::act(World& world) const {
    Player& acting = world.getPlayerManager().get(actor);
    return acting.getDiplomacy().performAction(type, world.getPlayerManager().get(receiver), amount, dealType,
                                               caption);
}

void PerformDiplomacyAction::apply(World& world, unsigned int) const {
    act(world);
}

std::optional<std::string> PerformDiplomacyAction::perform(World& world, unsigned int sender) const {
    std::optional<std::string> refusal = check(world, sender);
    // act runs only when check left the refusal empty, so a refused action never reaches the
    // diplomacy and the first reason is kept.
    if (!refusal && !act(world)) {
        refusal = "the diplomacy turned the action down.";
    }
    return refusal;
}

void PerformDiplomacyAction::describe(CommandFields& fields) {
    fields.u8(type);
    fields.u8(actor);
    fields.u8(receiver);
    fields.text(amount);
    fields.text(dealType);
    fields.text(caption);
}

} // namespace tarsune::world
