/*
 * Maps event types to the way their line in the events list is worded, illustrated and coloured.
 * Each row of one constant table holds the types it serves, those of them shown red, and a
 * function that builds text, icon and hint from an EventArguments. find picks the row for a type,
 * and isRed then answers from that row's own list. A row function can decline an event by
 * returning nullopt, while Unreadable thrown by the arguments passes through it uncaught. Text
 * positions differ from row to row and must match what the world writes for those types.
 */
#include "game/Client/GUI/World/Map/EventLineKind.h"

#include <algorithm>

#include "engine/Video/TextFormat.h"
#include "game/Client/GUI/World/Map/EventArguments.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Event.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

namespace {

using orvek::video::Text;
using orvek::video::TextFormat;
using tarsune::world::Event;
using LineArguments = EventArguments;
using LineResult = std::optional<EventLineKind::Line>;

std::string iconOf(const std::string& texture) { return "<icon texture='" + texture + "'/>"; }

// Takes a pattern whose arguments have been filled in and renders it; the overload below takes a
// text that is already finished. Without a hint the line carries an empty one.
LineResult makeLine(const TextFormat& text, const std::string& icon, const Text& hint = Text("")) {
    return EventLineKind::Line{text.text(), icon, hint};
}

LineResult makeLine(const Text& text, const std::string& icon, const Text& hint = Text("")) {
    return EventLineKind::Line{text, icon, hint};
}

// The population a city lost, of the texts at 2 and 3.
Text populationLost(LineArguments& a) {
    // Usable only in rows whose events keep these figures at 2 and 3, as the attacked and damaged
    // city rows do; an event with fewer than 4 texts throws.
    return (a.format(Event::DIRECTORY + "HintPopulationLost") % a.text(2) % a.text(3)).text();
}

// The damage a unit suffered, of the texts at suffered and out of.
Text sufferedDamage(LineArguments& a, std::size_t suffered, std::size_t outOf) {
    return (a.format("Events/HintSufferedDamage") % a.text(suffered) % a.text(outOf)).text();
}

// A type belongs in one row, because find stops at the first match. The types in a row share one
// text layout, and the red list repeats types from the same row's first list. The functions
// capture nothing, so whatever a line needs has to come through the arguments.
const EventLineKind LINE_KINDS[] = {
    // Two players' treaties and words: none between natives, and on the map
    // none the player is part of (the diplomacy panel says it).
    {{Event::AllianceEntered, Event::AllianceTerminated, Event::Denounced, Event::NonAggressionEntered,
      Event::NonAggressionTerminated, Event::PeaceEntered, Event::Praised, Event::WarEntered},
     {},
     [](LineArguments& a) -> LineResult {
         // Two separate statements fix the order: the first byte of the packet is the first
         // player, the second byte the second. Calling player() twice inside one expression would
         // leave that to the evaluation order.
         tarsune::world::Player& first = a.player();
         tarsune::world::Player& second = a.player();
         // Decided before any label is made, since leaderLabel throws for a player without
         // faction. The isController test counts only in the current turn's list; elsewhere the
         // player's own treaties do get a line.
         if (first.isNative() || second.isNative() ||
             (a.isCurrentTurn() && (first.isController() || second.isController()))) {
             return std::nullopt;
         }
         return makeLine(a.format() % LineArguments::leaderLabel(first) % LineArguments::leaderLabel(second),
                         iconOf("Events/" + a.getName()));
     }},
    {{Event::BuildingDismantled, Event::BuildingProductionComplete},
     {Event::BuildingDismantled},
     [](LineArguments& a) -> LineResult {
         const tarsune::world::BuildingType& building = a.getWorld().getBuildingTypeManager().get(a.text(1));
         // getIconTag returns a finished tag, so it is not wrapped by iconOf, which expects a
         // texture name.
         return makeLine(a.format() % a.text(0) % building.getDisplayName(), building.getIconTag(0));
     }},
    {{Event::CityAttackedByUnit, Event::UnitAttackedCity},
     {Event::CityAttackedByUnit},
     [](LineArguments& a) -> LineResult {
         // The icon is named outright instead of built from the event's name, so both types of the
         // row show the same picture while a.format() still words each by its own key.
         return makeLine(a.format() % a.text(0) % a.unitName(1), iconOf("Events/CityAttackedByUnit"),
                         populationLost(a));
     }},
    {{Event::CityDamagedByOther, Event::OtherDamagedCity},
     {Event::CityDamagedByOther},
     [](LineArguments& a) -> LineResult {
         // The text at 1 is a language key for the cause, not a name, and is looked up so that it
         // reads in the player's language.
         return makeLine(a.format() % a.text(0) % a.language(a.text(1)), iconOf("Events/CityDamagedByOther"),
                         populationLost(a));
     }},
    {{Event::CityCapturedByPlayer},
     {Event::CityCapturedByPlayer},
     [](LineArguments& a) -> LineResult {
         // Here the text at 1 is the bare faction name, which becomes a language key once the
         // directory is put in front.
         return makeLine(a.format() % a.text(0) % a.language("Factions/" + a.text(1)), iconOf("Orders/BuildCity"));
     }},
    {{Event::CityGrown},
     {},
     [](LineArguments& a) -> LineResult { return makeLine(a.format() % a.text(0), iconOf("Orders/BuildCity")); }},
    {{Event::CityStarving},
     {Event::CityStarving},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format() % a.text(0), iconOf("Orders/BuildCity"),
                         Text(a.language("Events/OutOfFoodHint")));
     }},
    {{Event::CityRazedByOther, Event::OtherRazedCity},
     {Event::CityRazedByOther},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format() % a.text(0) % a.language(a.text(1)), iconOf("Orders/BuildCity"));
     }},
    {{Event::CityRazedByUnit, Event::UnitRazedCity},
     {Event::CityRazedByUnit},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format() % a.text(0) % a.unitName(1), iconOf("Orders/BuildCity"));
     }},
    {{Event::ContactEstablished},
     {},
     [](LineArguments& a) -> LineResult {
         tarsune::world::Player& other = a.player();
         // Meeting natives gets no line; returning here also keeps faction() from throwing for a
         // native without one.
         if (other.isNative()) {
             return std::nullopt;
         }
         return makeLine(a.format() % LineArguments::faction(other).getDisplayName(), iconOf("Events/Discovered"));
     }},
    {{Event::EnemyDetected},
     {Event::EnemyDetected},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format() % a.unitName(0) % a.near(1), iconOf("Events/Discovered"));
     }},
    {{Event::Era1Entered, Event::Era2Entered, Event::NewsBlackHoleGeneratorBuilt, Event::NewsNuclearLaunchCenterBuilt},
     {},
     [](LineArguments& a) -> LineResult {
         tarsune::world::Player& player = a.player();
         // The type's key serves twice, as the language key of the pattern and as the texture
         // name, so a type added to this row needs both under that key.
         return makeLine(a.format() % LineArguments::factionLabel(player), iconOf(a.getKey()));
     }},
    {{Event::FeatureDiscovered},
     {},
     [](LineArguments& a) -> LineResult {
         // Uses a shared pattern instead of the type's own key; discovered lifeforms use the same
         // one, with the name taken from the unit types.
         return makeLine(a.format("Events/Discovered") %
                             a.getWorld().getFeatureManager().get(a.text(0)).getDisplayName(),
                         iconOf("Events/Discovered"));
     }},
    {{Event::ImprovementLost},
     {Event::ImprovementLost},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format() % a.getWorld().getFeatureManager().get(a.text(0)).getDisplayName() % a.near(1),
                         iconOf("Orders/DestroyImprovement"));
     }},
    {{Event::LifeformDiscovered},
     {},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format("Events/Discovered") %
                             a.getWorld().getUnitTypeManager().get(a.text(0)).getDisplayName(),
                         iconOf("Events/Discovered"));
     }},
    {{Event::OperationProductionComplete},
     {},
     [](LineArguments& a) -> LineResult {
         const tarsune::world::OperationType& operation = a.getWorld().getOperationTypeManager().get(a.text(1));
         return makeLine(a.format() % a.text(0) % operation.getDisplayName(), operation.getIconTag(0));
     }},
    // A unit hurt by something other than a unit; the flag at 4: it died.
    {{Event::OtherDamagedUnit, Event::OtherKilledUnit, Event::UnitDamagedByOther, Event::UnitKilledByOther},
     {Event::UnitDamagedByOther, Event::UnitKilledByOther},
     [](LineArguments& a) -> LineResult {
         // Reads positions 0 to 5, so the event must carry at least 6 texts. The place at 5 may be
         // empty, which drops the "near" part, but it must be present.
         return makeLine(a.format() % a.unitTitle(0) % a.language(a.text(1)) % a.near(5),
                         iconOf(a.flag(4) ? "Orders/Disband" : "Orders/Deploy"), sufferedDamage(a, 2, 3));
     }},
    {{Event::OutOfResource},
     {Event::OutOfResource},
     [](LineArguments& a) -> LineResult {
         // The resource name completes both keys: "Food" gives "Events/OutOfFood" for the line and
         // "Events/OutOfFoodHint" for the hint. Each resource therefore needs both texts in the
         // language.
         const std::string outOf = "Events/OutOf" + a.text(0);
         return makeLine(Text(a.language(outOf)), iconOf("None"), Text(a.language(outOf + "Hint")));
     }},
    {{Event::ResearchComplete},
     {},
     [](LineArguments& a) -> LineResult {
         return makeLine(a.format() % a.getWorld().getTechnologyManager().get(a.text(0)).getDisplayName(),
                         iconOf("Events/ResearchComplete"));
     }},
    // A fight of two units; the flag at 6: the unit died.
    {{Event::UnitAttackedByUnit, Event::UnitAttackedUnit, Event::UnitKilledByUnit, Event::UnitKilledUnit},
     {Event::UnitAttackedByUnit, Event::UnitKilledByUnit},
     [](LineArguments& a) -> LineResult {
         // Damage figures are interleaved: suffered is 2 out of 4, inflicted is 3 out of 5. With
         // 10, 25, 100 and 80 at positions 2 to 5, the unit suffered 10 out of 100 and inflicted
         // 25 out of 80.
         Text hint = sufferedDamage(a, 2, 4);
         hint << (a.format("Events/HintInflictedDamage") % a.text(3) % a.text(5)).text();
         // An attack the attacker did not survive says so, not only that it attacked.
         const bool fellAttacking = a.getType() == Event::UnitAttackedUnit && a.flag(6);
         return makeLine((fellAttacking ? a.format("Events/UnitAttackedUnitAndWasDestroyed") : a.format()) %
                             a.unitTitle(0) % a.unitName(1) % a.near(8),
                         iconOf(a.flag(6) ? "Orders/Disband" : "Orders/Attack"), hint);
     }},
    {{Event::UnitCapturedCity},
     {},
     [](LineArguments& a) -> LineResult {
         // The unit comes first and the city second, the reverse of the rows for attacked and
         // razed cities.
         return makeLine(a.format() % a.unitName(0) % a.text(1), iconOf("Orders/BuildCity"));
     }},
    {{Event::UnitDisbanded},
     {Event::UnitDisbanded},
     [](LineArguments& a) -> LineResult { return makeLine(a.format() % a.unitName(0), iconOf("Orders/Disband")); }},
    // A move that can no longer reach its target: the unit, and what stands
    // on the target when the player sees it.
    {{Event::UnitMoveBlocked},
     {Event::UnitMoveBlocked},
     [](LineArguments& a) -> LineResult {
         // The count is tested first because text(1) would throw on an event with a single text
         // and cost it its line. A missing and an empty second text both lead to the wording
         // without a blocker.
         if (a.textCount() > 1 && !a.text(1).empty()) {
             return makeLine(a.format(Event::DIRECTORY + "UnitMoveBlockedBy") % a.unitName(0) % a.unitName(1),
                             iconOf("Orders/Move"));
         }
         return makeLine(a.format() % a.unitName(0), iconOf("Orders/Move"));
     }},
    {{Event::UnitProductionComplete},
     {},
     [](LineArguments& a) -> LineResult {
         // The unit appears twice: the text at 1 is the name to show, the text at 2 the type name
         // that finds the icon. A unit with a name of its own thus still gets its type's picture.
         return makeLine(a.format() % a.text(0) % a.unitName(1),
                         a.getWorld().getUnitTypeManager().get(a.text(2)).getIconTag(0));
     }},
    {{Event::FlavorAlienAggressionImminent},
     {Event::FlavorAlienAggressionImminent},
     [](LineArguments& a) -> LineResult { return makeLine(Text(a.language(a.getKey())), iconOf(a.getKey())); }},
    {{Event::NewsFactionEliminated},
     {},
     [](LineArguments& a) -> LineResult {
         tarsune::world::Player& player = a.player();
         return makeLine(a.format() % LineArguments::factionLabel(player), iconOf("Orders/Disband"));
     }},
};

} // namespace

// Goes by type alone, not by the event's content: UnitAttackedUnit is not red even when its flag
// says the unit died. A type this row does not serve yields false.
bool EventLineKind::isRed(unsigned int type) const { return std::find(red.begin(), red.end(), type) != red.end(); }

// Returns nullptr for a type without a row, so the result must be checked before use. The pointer
// leads into the constant table, which the caller does not own and must not delete.
const EventLineKind* EventLineKind::find(unsigned int type) {
    for (const EventLineKind& kind : LINE_KINDS) {
        if (std::find(kind.types.begin(), kind.types.end(), type) != kind.types.end()) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace tarsune::client::gui::world::map
