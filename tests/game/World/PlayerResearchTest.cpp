/*
 * Checks a player's research from the single step to everything a finished technology opens: eras,
 * events, unit types, armours, advancements and producible units. Points enter through
 * setResearchLeftOver, processResearch spends them on the target, and completeResearch grants a
 * technology directly with its announcements. addTechnology is the shortcut the tests use to
 * prepare a player. The fixture loads one small set of game data in which Lenses needs Basics and
 * Fusion needs nothing, and most tests build on that. Events and messages pile up, so tests empty
 * both before the step they look at.
 */
#include "game/World/Player.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/Attribute.h"
#include "game/World/Faction.h"
#include "game/World/Sorter.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/ResearchTesting.h"

namespace {

using tarsune::world::Advancement;
using tarsune::world::Attribute;
using tarsune::world::Player;
using tarsune::world::Technology;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// Copies the completions the world announces while the pair still lives.
class Completions : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        // The type has to be checked before the cast, since other messages carry other data behind
        // the same untyped pointer.
        if (message.getType() == WorldMessage::RESEARCH_COMPLETED) {
            // Stored by value, so the entry stays valid after the sender's pair is gone.
            completed.push_back(*static_cast<std::pair<Player*, Technology*>*>(message.getData()));
        }
    }
    std::vector<std::pair<Player*, Technology*>> completed;
};

class PlayerResearch : public tarsune::testing::ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        // Needs the world that the base set-up has made, and provides the technologies that the
        // lines below look up.
        loadResearchWorld();
        // The tests count in plain costs, such as 50 for Lenses. The set-up stops here if the
        // loaded world runs at another pace.
        ASSERT_DOUBLE_EQ(world->getParameters().getPaceModifier(), 1.0);
        // Puts Lenses within Ada's reach. Bo gets nothing, so the two differ in what they may
        // research.
        player->addTechnology(technology("Basics"));
        // Preparing the player may have raised events and messages; both are dropped so that each
        // test starts from nothing.
        takeEvents();
        log.clear();
    }

    std::string id(const Player& of) const {
        // Builds the data an era event is expected to carry: the ID of the player who entered the
        // era, written in one byte.
        orvek::core::Packet data;
        data.encode(of.getID(), 1);
        return data.getData();
    }

    std::vector<std::string> names(const std::vector<Technology*>& list) const {
        std::vector<std::string> result;
        for (const Technology* entry : list) {
            result.push_back(entry->getName());
        }
        return result;
    }
};

TEST_F(PlayerResearch, ResearchStepsCompleteOrKeepThePoints) {
    const struct {
        bool ai;
        unsigned int spent;  // a human's earlier step on the target
        unsigned int leftOver;
        bool completes;
        double leftAfter;
        double progressAfter;  // -1: no entry for the target
    } cases[] = {
        // Exactly the cost of Lenses (50) completes it with nothing left.
        {false, 0, 50, true, 0.0, -1.0},
        {true, 0, 50, true, 0.0, -1.0},
        {false, 0, 72, true, 22.0, -1.0},
        // What was spent on the target counts toward it.
        {false, 30, 25, true, 5.0, -1.0},
        {false, 30, 19, false, 0.0, 49.0},
        // Short of the cost: a human's points go onto the target, a computer
        // player's stay unbound.
        {false, 0, 20, false, 0.0, 20.0},
        {true, 0, 20, false, 20.0, -1.0},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.ai) + " " + std::to_string(c.spent) + " " +
                                  std::to_string(c.leftOver);
        // A new player for each case, so no progress or leftover points carry over.
        Player& researcher = *addPlayer("R");
        researcher.addTechnology(technology("Basics"));
        researcher.setResearchingTechnology(&technology("Lenses"));
        // A target whose requirements are missing would be refused without an error, so the test
        // makes sure it was accepted.
        ASSERT_EQ(researcher.getResearchingTechnology(), &technology("Lenses"));
        if (c.spent != 0) {
            // This step is taken while the player still counts as human, so the points are bound
            // to Lenses and not kept as leftover.
            researcher.setResearchLeftOver(c.spent);
            researcher.processResearch();
        }
        // Switched after the earlier step, because control decides where unspent points go.
        researcher.setAIControlled(c.ai);
        researcher.setResearchLeftOver(c.leftOver);
        // Available research is what was spent on the target plus what is unbound: 30 + 25 = 55 in
        // the fourth case.
        EXPECT_DOUBLE_EQ(researcher.getResearch(), c.spent + c.leftOver) << label;
        researcher.processResearch();
        EXPECT_EQ(researcher.getTechnologies().count(&technology("Lenses")) != 0, c.completes) << label;
        EXPECT_EQ(researcher.getResearchingTechnology() == nullptr, c.completes) << label;
        // 55 against a cost of 50 completes Lenses and leaves 5. With 30 + 19 = 49 it stays open:
        // 49 are bound to it and 0 are left.
        EXPECT_DOUBLE_EQ(researcher.getResearchLeftOver(), c.leftAfter) << label;
        const auto& progress = researcher.getResearchProgress();
        const auto found = progress.find(&technology("Lenses"));
        if (c.progressAfter < 0.0) {
            // Completing removes the entry as well, so a missing entry stands both for a finished
            // target and for a computer player's unbound points.
            EXPECT_EQ(found, progress.end()) << label;
        } else {
            // Ends the test before the end iterator could be read.
            ASSERT_NE(found, progress.end()) << label;
            EXPECT_DOUBLE_EQ(found->second, c.progressAfter) << label;
        }
    }
}

TEST_F(PlayerResearch, SwitchingTargetsKeepsWhatWasSpent) {
    player->setResearchingTechnology(&technology("Fusion"));
    player->setResearchLeftOver(40);
    player->processResearch();
    player->setResearchingTechnology(&technology("Lenses"));
    // The 40 points are bound to Fusion and do not count toward another target.
    EXPECT_DOUBLE_EQ(player->getResearch(), 0.0);
    player->setResearchLeftOver(10);
    player->processResearch();
    player->setResearchingTechnology(&technology("Fusion"));
    // Back on Fusion the 40 return, untouched by the 10 spent on Lenses in between.
    EXPECT_DOUBLE_EQ(player->getResearch(), 40.0);
    player->setResearchingTechnology(&technology("Lenses"));
    EXPECT_DOUBLE_EQ(player->getResearch(), 10.0);

    // A computer player's points all stay unbound and follow every target.
    other->setAIControlled(true);
    other->setResearchingTechnology(&technology("Fusion"));
    other->setResearchLeftOver(40);
    other->processResearch();
    other->setResearchingTechnology(&technology("Basics"));
    // The 40 show up for Basics too, since they were never bound to Fusion.
    EXPECT_DOUBLE_EQ(other->getResearch(), 40.0);
    EXPECT_TRUE(other->getResearchProgress().empty());

    // No target: a step does nothing.
    other->setResearchingTechnology(nullptr);
    // Passing null clears the target, unlike a technology out of reach, which leaves the old one
    // in place.
    EXPECT_EQ(other->getResearchingTechnology(), nullptr);
    other->processResearch();
    EXPECT_DOUBLE_EQ(other->getResearchLeftOver(), 40.0);
    // Basics was the target with 40 points at hand, but no step ran before the target was cleared,
    // so it was not completed.
    EXPECT_TRUE(other->getTechnologies().empty());
}

TEST_F(PlayerResearch, TargetsNeedTheirRequirements) {
    // Bo lacks Basics, so Lenses is out of reach; Fusion needs nothing.
    other->setResearchingTechnology(&technology("Lenses"));
    // Refused without an error. There was no target before, so there is none now.
    EXPECT_EQ(other->getResearchingTechnology(), nullptr);
    other->setResearchingTechnology(&technology("Fusion"));
    other->setResearchingTechnology(&technology("Lenses"));
    // A refused choice keeps the target that was set before.
    EXPECT_EQ(other->getResearchingTechnology(), &technology("Fusion"));

    // Researchable: in display order, neither hidden nor owned nor out of
    // reach.
    // (Genetics and Optics are the shared map data's, open to all.)
    EXPECT_EQ(names(other->getResearchableTechnologies()),
              (std::vector<std::string>{"Basics", "Fusion", "Genetics", "Optics"}));
    // Owning Basics takes it off the list and brings Lenses in; the rest is the same as for Bo.
    EXPECT_EQ(names(player->getResearchableTechnologies()),
              (std::vector<std::string>{"Fusion", "Genetics", "Lenses", "Optics"}));
}

TEST_F(PlayerResearch, CompletionAnnouncesEraCompletionAndNewOptions) {
    // Bo has met Ada and hears of her era; Cy has not.
    Player& third = *addPlayer("Cy");
    // Recorded on Bo's side, which is the side that decides whether he hears of Ada's era.
    other->addContact(*player);
    Completions completions;
    // The log keeps message types; this second receiver is needed to see which player and
    // technology were announced.
    world->addReceiver(&completions);
    takeEvents();
    log.clear();
    const int ada = static_cast<int>(player->getID());
    player->completeResearch(technology("Lenses"));
    EXPECT_EQ(player->getEra(), 1u);
    // The order is part of the check: the era first, then the completion, then the discoveries by
    // kind, with unit types before armours and advancements. Bo's entry carries Ada's ID as data,
    // because the event is about her and not about its receiver. Cy has no entry.
    const std::vector<Raised> expected = {
        {Event::FlavorEra1Entered, ada, "", ""},
        {Event::Era1Entered, ada, "", id(*player)},
        {Event::Era1Entered, static_cast<int>(other->getID()), "", id(*player)},
        {Event::ResearchComplete, ada, "Lenses", ""},
        // Trooper0 was available before and is not announced.
        {Event::DiscoveredUnitType, ada, "Scout", ""},
        {Event::DiscoveredArmorType, ada, "Mail", ""},
        {Event::DiscoveredArmorType, ada, "Plate", ""},
        {Event::DiscoveredAdvancement, ada, "Festival", ""},
        {Event::DiscoveredAdvancement, ada, "Sails", ""},
    };
    const std::vector<Raised> raised = takeEvents();
    // Stops on a different length, so that the loop below cannot read past the end of the shorter
    // list.
    ASSERT_EQ(raised.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(raised[i] == expected[i]) << "event " << i << " is of type " << raised[i].type << " for "
                                              << raised[i].receiver << " \"" << raised[i].text << "\"";
    }
    ASSERT_EQ(log.count(WorldMessage::RESEARCH_COMPLETED), 1u);
    // Has to hold before front() may be used.
    ASSERT_EQ(completions.completed.size(), 1u);
    EXPECT_EQ(completions.completed.front().first, player);
    EXPECT_EQ(completions.completed.front().second, &technology("Lenses"));
    // The era change announces the player after the discoveries.
    EXPECT_EQ(log.types.back(), WorldMessage::PLAYER_CHANGED);
    EXPECT_EQ(third.getEra(), 0u);

    // An owned technology changes and sends nothing.
    log.clear();
    // Ada owns Lenses since the first call, so the second one has to return without raising an
    // event or sending a message.
    player->completeResearch(technology("Lenses"));
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_TRUE(log.types.empty());
    // The receiver is a local object and the world outlives the test body, so it is taken off
    // before it goes out of scope.
    world->removeReceiver(&completions);
}

TEST_F(PlayerResearch, ErasRiseByTierAndNeverFall) {
    const struct {
        std::vector<const char*> completed;
        unsigned int era;
        std::vector<unsigned int> eraEvents;
    } cases[] = {
        {{"Lenses"}, 1, {Event::FlavorEra1Entered, Event::Era1Entered}},
        // From era 0 a tier-2 technology skips era 1.
        {{"Fusion"}, 2, {Event::FlavorEra2Entered, Event::Era2Entered}},
        {{"Lenses", "Fusion"},
         2,
         {Event::FlavorEra1Entered, Event::Era1Entered, Event::FlavorEra2Entered, Event::Era2Entered}},
        // A tier-1 technology in era 2 raises nothing.
        {{"Fusion", "Lenses"}, 2, {Event::FlavorEra2Entered, Event::Era2Entered}},
        {{"Secret"}, 0, {}},
    };
    for (const auto& c : cases) {
        // A new player has met nobody, so the events hold its own era entries and none for other
        // players.
        Player& researcher = *addPlayer("R");
        researcher.addTechnology(technology("Basics"));
        takeEvents();
        for (const char* name : c.completed) {
            // Grants the technology outright, without a target or points, in the order the case
            // lists them.
            researcher.completeResearch(technology(name));
        }
        // The era is the highest tier completed so far: Lenses then Fusion goes 1, 2, while Fusion
        // then Lenses goes straight to 2 and stays there.
        EXPECT_EQ(researcher.getEra(), c.era) << c.completed.front();
        std::vector<unsigned int> eraEvents;
        for (const Raised& raised : takeEvents()) {
            // Completing also raises completion and discovery events. They are filtered out here,
            // which leaves the era events in the order they were raised.
            if (raised.type == Event::FlavorEra1Entered || raised.type == Event::FlavorEra2Entered ||
                raised.type == Event::Era1Entered || raised.type == Event::Era2Entered) {
                eraEvents.push_back(raised.type);
            }
        }
        EXPECT_EQ(eraEvents, c.eraEvents) << c.completed.front();
    }
}

TEST_F(PlayerResearch, NewOptionsTestWithoutChangingTheSet) {
    // A copy, not a reference, so that a change made to the player's set during the test would
    // show up in the comparison.
    const auto before = player->getTechnologies();
    const std::vector<std::string> expected = {"Scout", "Mail", "Plate", "Festival", "Sails"};
    std::vector<std::string> found;
    // Gives unit types, armours and advancements in one list, in the same order as the discovery
    // events of a completion.
    for (const auto* option : player->getNewOptions(technology("Lenses"))) {
        found.push_back(option->getName());
    }
    EXPECT_EQ(found, expected);
    // Finding the options means asking what the player could use with and without the technology.
    // Whatever is done for that must leave the owned set as it was.
    EXPECT_EQ(player->getTechnologies(), before);

    // Owned, the technology stays owned; its options are the same.
    player->addTechnology(technology("Lenses"));
    // For an owned technology the question becomes what it adds compared with not having it, so
    // the count stays at five.
    EXPECT_EQ(player->getNewOptions(technology("Lenses")).size(), expected.size());
    EXPECT_EQ(player->getTechnologies().count(&technology("Lenses")), 1u);
    // One kind at a time: Fusion makes an armour available and no unit type.
    EXPECT_TRUE(other->getNewOptions(world->getSorter().getUnitTypes(), technology("Fusion")).empty());
    const auto armours = other->getNewOptions(world->getSorter().getArmorTypes(), technology("Fusion"));
    ASSERT_EQ(armours.size(), 1u);
    EXPECT_EQ(armours.front()->getName(), "Titan");
    EXPECT_TRUE(other->getTechnologies().empty());
}

TEST_F(PlayerResearch, AdvancementsAreHeldForTheirDurationOnce) {
    Unit& scout = *new Unit(*world);
    // The unit gets its owner and tile before it joins the manager. It is there to show that a
    // player's attributes reach its units.
    scout.setPlayer(player);
    scout.setTerritory(&tile(*world, 1, 1));
    world->getUnitManager().add(&scout);
    // The starting amount is not fixed by the test, so the reward is measured as a difference.
    const double food = player->getFood();
    auto& registry = world->getAdvancementManager();
    Advancement* sails = &registry.get("Sails");
    Advancement* festival = &registry.get("Festival");
    // The shared map data's Calm and Zeal need nothing and come at once.
    const tarsune::world::SetByName<Advancement> free = {&registry.get("Calm"), &registry.get("Zeal")};
    // Takes its argument by value and adds the two free advancements to that copy, so each
    // expectation names just what Lenses brings.
    const auto with = [&free](tarsune::world::SetByName<Advancement> more) {
        more.insert(free.begin(), free.end());
        return more;
    };
    player->acquireAdvancements();
    EXPECT_EQ(player->getAdvancements(), free) << "Lenses is not owned yet";

    player->addTechnology(technology("Lenses"));
    player->acquireAdvancements();
    EXPECT_EQ(player->getAdvancements(), with({sails, festival}));
    // Measured after both advancements came in one call; the same sum is checked again further
    // down to show that it was paid once.
    EXPECT_DOUBLE_EQ(player->getFood(), food + 3.0);
    // Festival is the one with a limit, 3. Sails has no entry, which means it is held for good.
    ASSERT_EQ(player->getAdvancementDurations().size(), 1u);
    EXPECT_EQ(player->getAdvancementDurations().begin()->second, 3u);
    // What the advancements grant reaches the player and its units.
    EXPECT_EQ(player->getAttributes(), (std::set<std::string>{"AlwaysHeal", "TravelOnWater"}));
    EXPECT_TRUE(player->hasTravelOnWater());
    // The unit was added before the advancements came, so the grant has to reach units that
    // already exist.
    EXPECT_TRUE(scout.hasAttribute(Attribute::ALWAYS_HEAL));
    EXPECT_TRUE(scout.hasAttribute(Attribute::TRAVEL_ON_WATER));
    EXPECT_FALSE(scout.hasAttribute(Attribute::CONVERT_NATIVE));
    EXPECT_EQ(player->getAdvancementModifiers().getModifiers().size(), 2u);
    EXPECT_EQ(player->getModifiers().getModifiers().size(), 2u);

    // Acquired in this processing, Festival is held through the next two
    // and expires at the start of the third.
    for (unsigned int turn = 1; turn <= 2; ++turn) {
        player->proceedAdvancementDurations();
        EXPECT_EQ(player->getAdvancements().count(festival), 1u) << "turn " << turn;
        // Counts down 3, 2, 1. The step that would bring it to 0 removes the advancement instead
        // of storing a zero.
        EXPECT_EQ(player->getAdvancementDurations().at(festival), 3u - turn);
    }
    player->proceedAdvancementDurations();
    EXPECT_EQ(player->getAdvancements(), with({sails}));
    // Only advancements that ran out are listed here. Sails is still held and therefore absent.
    EXPECT_EQ(player->getCompletedAdvancements(), (tarsune::world::SetByName<Advancement>{festival}));
    EXPECT_TRUE(player->getAdvancementDurations().empty());
    // The attribute goes with the advancement that granted it, while the one from Sails stays.
    EXPECT_FALSE(scout.hasAttribute(Attribute::ALWAYS_HEAL));
    EXPECT_TRUE(scout.hasAttribute(Attribute::TRAVEL_ON_WATER));

    // Completed, never again; held for good, never twice.
    player->acquireAdvancements();
    // Lenses is still owned, so Festival's requirement is met; its place among the completed ones
    // is what keeps it from coming back.
    EXPECT_EQ(player->getAdvancements(), with({sails}));
    EXPECT_DOUBLE_EQ(player->getFood(), food + 3.0);
    // More steps than Festival's whole duration, to show that an advancement without an entry does
    // not run out.
    for (int i = 0; i < 5; ++i) {
        player->proceedAdvancementDurations();
    }
    EXPECT_EQ(player->getAdvancements(), with({sails}));
}

TEST_F(PlayerResearch, FactionModifiersComeAfterTheAdvancements) {
    // One effect adds an attribute that nothing else here grants, the other removes one that Sails
    // grants, so both directions can be seen.
    writeGame("Factions/Seers.xml", "<faction color=\"Blue\">" + effects("<attribute add=\"ConvertNative\"/>"
                                                                            "<attribute remove=\"TravelOnWater\"/>") +
                                        "</faction>");
    // The faction file has to exist before the data is read, so the world is made and loaded again
    // and the test creates its own player in it.
    makeWorld(true);
    load();
    Player& seer = *new Player(*world, "S", "Seers");
    world->getPlayerManager().add(&seer);
    // The faction's effects hold from creation, before any technology or advancement.
    EXPECT_EQ(seer.getAttributes(), (std::set<std::string>{"ConvertNative"}));
    EXPECT_EQ(seer.getFactionModifiers().getModifiers().size(), 1u);
    seer.addTechnology(world->getTechnologyManager().get("Basics"));
    seer.addTechnology(world->getTechnologyManager().get("Lenses"));
    seer.acquireAdvancements();
    // The faction takes away what Sails grants.
    EXPECT_FALSE(seer.hasTravelOnWater());
    EXPECT_TRUE(seer.hasAttribute("AlwaysHeal"));
    seer.setFaction(nullptr);
    // Sails is still held, so its grant shows again as soon as the faction is gone, without
    // acquiring anything anew.
    EXPECT_TRUE(seer.hasTravelOnWater());
    EXPECT_FALSE(seer.hasAttribute("ConvertNative"));
    EXPECT_TRUE(seer.getFactionModifiers().isEmpty());
}

TEST_F(PlayerResearch, BestArmourIsTheStrongestThePlayerMayUse) {
    // Names the unit type with nothing fitted, armour included, so the result comes from what the
    // player may use and not from the spec.
    const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    // Without Lenses only Hide and None qualify; "Best" itself never does.
    ASSERT_NE(player->getBestArmor(spec), nullptr);
    // Hide beats None, the other choice open without Lenses.
    EXPECT_EQ(player->getBestArmor(spec)->getName(), "Hide");
    // Mail and Plate are equally strong: the first in registry order wins.
    player->addTechnology(technology("Lenses"));
    // Lenses opens Mail and Plate, both stronger than Hide.
    EXPECT_EQ(player->getBestArmor(spec)->getName(), "Mail");
    player->addTechnology(technology("Fusion"));
    EXPECT_EQ(player->getBestArmor(spec)->getName(), "Titan");
}

TEST_F(PlayerResearch, OnlyServerComputerPlayersWithAFactionGetProducables) {
    const auto producable = [this](Player& subject) {
        std::vector<std::string> result;
        for (const auto* spec : subject.getProducableUnitSpecs()) {
            result.push_back(spec->getName());
        }
        return result;
    };
    Player& ai = *addPlayer("AI", "Pilgrims");
    // Set after the player was created, so the list has to be refreshed by hand once.
    ai.setAIControlled(true);
    ai.refreshProducables();
    std::vector<std::string> before = producable(ai);
    EXPECT_FALSE(before.empty());
    for (const std::string& name : before) {
        // Scout and Plate both need Lenses. The spec's name contains the names of its parts, so
        // searching the text finds them.
        EXPECT_EQ(name.find("Scout"), std::string::npos) << name;
        EXPECT_EQ(name.find("Plate"), std::string::npos) << name;
    }
    ai.addTechnology(technology("Basics"));
    ai.addTechnology(technology("Lenses"));
    // No refresh is called here: adding a technology updates the list by itself.
    std::vector<std::string> after = producable(ai);
    EXPECT_GT(after.size(), before.size());
    // A spec that combines both new parts has to be there, not just each of them on its own.
    EXPECT_NE(std::find(after.begin(), after.end(),
                        world->getUnitSpecManager().get("Scout", "None", "None", "Plate")->getName()),
              after.end());

    // A human player, or one without faction, keeps an empty list.
    Player& human = *addPlayer("H", "Pilgrims");
    human.addTechnology(technology("Lenses"));
    // Neither the added technology nor the explicit refresh fills the list for a human player.
    human.refreshProducables();
    EXPECT_TRUE(human.getProducableUnitSpecs().empty());
    Player& factionless = *addPlayer("F");
    factionless.setAIControlled(true);
    // Control by the computer is not enough. Without a faction the refresh leaves the list empty.
    factionless.refreshProducables();
    EXPECT_TRUE(factionless.getProducableUnitSpecs().empty());
}

TEST_F(PlayerResearch, OwnedTechnologyTotals) {
    // Gives the data a technology with another kind of reward and a cost of 7, which no other
    // total here could produce by accident.
    writeGame("Technologies/Alchemy.xml",
              "<technology category=\"Physics\" reward=\"Advancement\" tier=\"0\" cost=\"7\"/>");
    makeWorld(true);
    load();
    Player& owner = *new Player(*world, "O", "");
    world->getPlayerManager().add(&owner);
    auto& registry = world->getTechnologyManager();
    for (const char* name : {"Basics", "Lenses", "Alchemy"}) {
        owner.addTechnology(registry.get(name));
    }
    // Basics 10, Lenses 50 and Alchemy 7 add up to 67.
    EXPECT_DOUBLE_EQ(owner.getAccumulatedResearchCost(), 67.0);
    // Picks from the owned technologies by the reward they are marked with. Alchemy is owned but
    // marked otherwise, so it is left out.
    EXPECT_EQ(names(owner.getTechnologiesWithReward(Technology::Unit)), (std::vector<std::string>{"Basics", "Lenses"}));
    EXPECT_EQ(names(owner.getTechnologiesWithReward(Technology::Advancement)), (std::vector<std::string>{"Alchemy"}));
    // A kind that no owned technology carries gives an empty list.
    EXPECT_TRUE(owner.getTechnologiesWithReward(Technology::Weapon).empty());
    owner.removeTechnology(registry.get("Lenses"));
    // The total follows the owned set and drops by the cost of Lenses: 67 - 50 = 17.
    EXPECT_DOUBLE_EQ(owner.getAccumulatedResearchCost(), 17.0);
}

} // namespace
