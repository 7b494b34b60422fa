/*
 * Checks the scores, grades, weights, modifiers and victory progress that Statistics works out for
 * a player, and the record that carries them to another world. The fixture sets up two humans, a
 * computer player and the natives; a test then either builds cities, units and standings and runs
 * process(), or puts scores straight in with a Record. The turn must be set before process(),
 * because it decides the length of the histories and scales the victory progress. Players are
 * processed in table order, so one of them sees the new scores of those before it and the old
 * scores of those after it. The record tests send the result through the Serializer into the
 * mirror world.
 */
#include "game/World/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/SetUnitDesigns.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::City;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::Statistics;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// A server world on an 8 x 6 map with two human players, a computer player
// and the natives; buildings, a unit type and a technology with costs.
class StatisticsTest : public tarsune::testing::MapTest {
protected:
    // The definitions are written before loadWorlds reads them. The order of the add calls gives
    // the IDs the tests rely on: Ada 0, Bo 1, the computer player 2, the natives 3. The message
    // log joins last, so what the set-up announces stays out of the counts.
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        writeGame("Buildings/Lab.xml", "<building cost=\"100\" upkeep=\"1\"/>");
        writeGame("Buildings/Farm.xml", "<building cost=\"50\" upkeep=\"1\"/>");
        writeGame("Units/Guard.xml", unitText("Trooper", "cost=\"40\""));
        writeGame("Technologies/Fusion.xml",
                  "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\" cost=\"30\"/>");
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        a = add("Ada", "Pilgrims");
        b = add("Bo", "Pilgrims");
        c = add("", "Pilgrims");
        natives = add("", "Swarm");
        a->setHumanControlled(true);
        b->setHumanControlled(true);
        c->setAIControlled(true);
        natives->setAIControlled(true);
        world->addReceiver(&messages);
    }

    // The reverse of SetUp: the log is a member of this fixture and leaves the world before the
    // base takes things down.
    void TearDown() override {
        world->removeReceiver(&messages);
        MapTest::TearDown();
    }

    // The player is handed to the manager and not deleted here; the pointer returned is for the
    // tests to work with.
    Player* add(const std::string& name, const std::string& faction) {
        auto* player = new Player(*world, name, faction);
        world->getPlayerManager().add(player);
        return player;
    }

    // The city gets its content from a record and has no tile. The names must be those of loaded
    // building types. The owner is set before the city joins the manager.
    City* addCity(Player* owner, unsigned int population, const std::vector<std::string>& buildings) {
        City::Record record(*world);
        record.values = true;
        record.population = population;
        for (const std::string& name : buildings) {
            record.buildings.insert(&world->getBuildingTypeManager().get(name));
        }
        auto* city = new City(*world);
        city->apply(record);
        city->setPlayer(owner);
        world->getCityManager().add(city);
        return city;
    }

    // All units stand on the tile at 2, 2 and carry no weapon, device or armour, so the type alone
    // sets the cost. Health is a share of 1 and scales the military score: 0.5 gives half the
    // cost. The spec is dereferenced unchecked, so the type must be loaded.
    Unit* addUnit(Player* owner, const std::string& type, double health) {
        const auto& spec = *world->getUnitSpecManager().get(type, "None", "None", "None");
        auto* unit = new Unit(*world, spec, tile(*world, 2, 2), *owner);
        unit->setHealth(health);
        world->getUnitManager().add(unit);
        return unit;
    }

    // Moves the turn alone; the statistics change when process() runs next.
    void setTurn(unsigned int turn) { world->getParameters().setTurn(turn); }

    // The statistics step of the player set: every player in table order.
    void processAll() {
        // The table can hold empty slots, which are passed over.
        for (Player* player : world->getPlayerManager().getItems()) {
            if (player != nullptr) {
                player->getStatistics().process();
            }
        }
    }

    // changeStanding takes a difference, so the present standing is subtracted to reach an
    // absolute value: from 0.5 to 0.75 it passes 0.25. The standing is what the first player
    // thinks of the second.
    static void setStanding(Player* from, Player* toward, double value) {
        from->getDiplomacy().changeStanding(value - from->getDiplomacy().getStanding(*toward), *toward);
    }

    // One turn of history with the given latest scores.
    static void setScores(Player* player, double economy, double military, double research, double diplomacy = 0.0) {
        // Each history gets a single entry, which is then its latest score, and the total is the
        // sum of the four. The record's victory progress stays at its default.
        Statistics::Record record;
        record.economyScores = {economy};
        record.militaryScores = {military};
        record.researchScores = {research};
        record.diplomacyScores = {diplomacy};
        record.totalScores = {economy + military + research + diplomacy};
        player->getStatistics().apply(record);
    }

    static Statistics& of(Player* player) { return player->getStatistics(); }

    // Counts by type, because a single step can add events of other kinds as well.
    std::size_t eventsOfType(unsigned int type) const {
        std::size_t count = 0;
        for (const Event* event : world->getEventManager().getItems()) {
            count += event != nullptr && event->getType() == type ? 1 : 0;
        }
        return count;
    }

    // Not owned by the fixture: each was handed to the world's player manager by add(). The names
    // in the comments below are Ada for a and Bo for b.
    Player* a = nullptr;
    Player* b = nullptr;
    Player* c = nullptr;
    Player* natives = nullptr;
    tarsune::testing::MessageLog messages;
};

// Works through the whole score step with known costs: gathering, the turn order among players,
// the message count, defeat, a skipped turn and a turn set back.
TEST_F(StatisticsTest, ScoresGatheredOverAFewTurns) {
    addCity(a, 3, {"Lab", "Farm"});
    addCity(b, 1, {"Farm"});
    addCity(natives, 2, {"Lab"});
    addUnit(a, "Guard", 0.5);
    addUnit(b, "Guard", 1.0);
    addUnit(natives, "Guard", 1.0);
    a->addTechnology(world->getTechnologyManager().get("Fusion"));
    setStanding(b, a, 0.75);
    setStanding(c, a, 0.25);
    setStanding(a, b, 0.625);
    setStanding(c, b, 0.375);

    // The start of the game adds no entry.
    setTurn(0);
    processAll();
    EXPECT_TRUE(of(a).getEconomyScores().empty());
    EXPECT_DOUBLE_EQ(of(a).getTotalScore(), 0.0);
    // One message for each of the three players outside the natives, although no history has
    // grown.
    EXPECT_EQ(messages.count(WorldMessage::STATISTICS_CHANGED), 3u);

    for (unsigned int turn = 1; turn <= 3; ++turn) {
        setTurn(turn);
        processAll();
        for (Player* player : {a, b, c}) {
            const Statistics& statistics = of(player);
            for (const auto* history : {&statistics.getDiplomacyScores(), &statistics.getEconomyScores(),
                                        &statistics.getMilitaryScores(), &statistics.getResearchScores(),
                                        &statistics.getTotalScores()}) {
                // One entry per turn played, in all five histories alike.
                EXPECT_EQ(history->size(), turn) << player->getName();
            }
        }
    }
    // Buildings at their cost, units at health times cost, technologies at
    // their research cost, each in credits.
    EXPECT_DOUBLE_EQ(of(a).getEconomyScore(), 150.0 * 8.0);
    // A factor of 8 applies to buildings and units and one of 4 to technologies: Ada has (100 +
    // 50) x 8 = 1200, 0.5 x 40 x 8 = 160 and 30 x 4 = 120.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryScore(), 0.5 * 40.0 * 8.0);
    EXPECT_DOUBLE_EQ(of(a).getResearchScore(), 30.0 * 4.0);
    EXPECT_DOUBLE_EQ(of(b).getEconomyScore(), 50.0 * 8.0);
    EXPECT_DOUBLE_EQ(of(b).getMilitaryScore(), 40.0 * 8.0);
    EXPECT_DOUBLE_EQ(of(b).getResearchScore(), 0.0);
    // The computer player has nothing but the others' regard.
    EXPECT_DOUBLE_EQ(of(c).getEconomyScore() + of(c).getMilitaryScore() + of(c).getResearchScore(), 0.0);
    EXPECT_DOUBLE_EQ(of(c).getTotalScore(), of(c).getDiplomacyScore());

    // In turn 1, the players after Ada had no scores yet when hers were
    // made; Bo saw Ada's of the same turn.
    const double adaStrength = (1200.0 + 160.0 + 120.0) / 3.0;
    // A player's strength is the mean of economy, military and research: 1480 / 3 for Ada and 720
    // / 3 = 240 for Bo. The diplomacy score is the mean over the others of their standing times
    // their strength.
    const double boStrength = (400.0 + 320.0 + 0.0) / 3.0;
    EXPECT_DOUBLE_EQ(of(a).getDiplomacyScores()[0], 0.0);
    EXPECT_DOUBLE_EQ(of(b).getDiplomacyScores()[0], (0.625 * adaStrength + 0.375 * 0.0) / 2.0);
    // By turn 3 Bo's scores are known, so Ada gets 0.75 x 240 / 2 = 90; the computer player has no
    // strength and adds nothing, yet counts in the division by 2. Her total is 90 + 1480 = 1570.
    EXPECT_DOUBLE_EQ(of(a).getDiplomacyScore(), (0.75 * boStrength + 0.25 * 0.0) / 2.0);
    EXPECT_DOUBLE_EQ(of(a).getTotalScore(),
                     of(a).getDiplomacyScore() + 1200.0 + 160.0 + 120.0);
    // Three from turn 0 and three from each of the turns 1 to 3.
    EXPECT_EQ(messages.count(WorldMessage::STATISTICS_CHANGED), 12u);

    // The natives get no statistics.
    EXPECT_TRUE(of(natives).getTotalScores().empty());
    EXPECT_TRUE(of(natives).getEconomyScores().empty());

    // A defeated player keeps its history; its new entries are 0.
    const std::vector<double> before = of(b).getEconomyScores();
    b->setDefeated(true);
    setTurn(5);
    processAll();
    const std::vector<double>& economy = of(b).getEconomyScores();
    // Turn 4 was not processed, so the history grows by two entries at once, index 3 for turn 4
    // and index 4 for turn 5. The size is asserted before those indexes are read.
    ASSERT_EQ(economy.size(), 5u);
    EXPECT_EQ(std::vector<double>(economy.begin(), economy.begin() + 3), before);
    EXPECT_DOUBLE_EQ(economy[3], 0.0); // a skipped turn is padded
    for (double score : {of(b).getEconomyScore(), of(b).getMilitaryScore(), of(b).getResearchScore(),
                         of(b).getDiplomacyScore(), of(b).getTotalScore()}) {
        EXPECT_DOUBLE_EQ(score, 0.0);
    }
    // A turn set back cuts the histories.
    setTurn(2);
    processAll();
    EXPECT_EQ(of(a).getTotalScores().size(), 2u);
}

// Progress is a share of the goal, capped at 1, times a modifier that rises with the turn. The
// natives' city of 8 would upset the shares if it were counted.
TEST_F(StatisticsTest, VictoryProgressGrowsWithTheTurn) {
    addCity(a, 3, {"Lab"});
    addCity(b, 1, {"Farm"});
    addCity(natives, 8, {});
    addUnit(b, "Guard", 1.0);
    a->addTechnology(world->getTechnologyManager().get("Fusion"));
    struct Case {
        unsigned int turn;
        double modifier;
    };
    // The modifier is turn / 50 and stops at 1: turn 10 gives 0.2, turn 25 gives 0.5, turn 80
    // still 1.
    for (const Case& step : {Case{0, 0.0}, Case{10, 0.2}, Case{25, 0.5}, Case{50, 1.0}, Case{80, 1.0}}) {
        SCOPED_TRACE(step.turn);
        setTurn(step.turn);
        processAll();
        EXPECT_DOUBLE_EQ(of(a).getVictoryProgressTurnModifier(), step.modifier);
        // Populations 3 and 1 of 4 outside the natives; 0.75 x 4 = 3.
        EXPECT_DOUBLE_EQ(of(a).getMilitaryVictoryProgress(), step.modifier);
        EXPECT_DOUBLE_EQ(of(b).getMilitaryVictoryProgress(), step.modifier / 3.0);
        // Threshold 0.75 x 30; Ada holds all of it.
        EXPECT_DOUBLE_EQ(of(a).getResearchVictoryProgress(), step.modifier);
        EXPECT_DOUBLE_EQ(of(b).getResearchVictoryProgress(), 0.0);
    }
    EXPECT_DOUBLE_EQ(world->getResearchVictoryThreshold(), 0.75 * 30.0);

    // A victory that is not allowed keeps its progress.
    world->getParameters().setAllowMilitaryVictory(false);
    // City 0 is Ada's, the first one added. While the victory is switched off her progress stands
    // at 1; once it is allowed again the next step finds her without colonists and sets it to 0.
    world->getCityManager().remove(0, true);
    setTurn(81);
    processAll();
    EXPECT_DOUBLE_EQ(of(a).getMilitaryVictoryProgress(), 1.0);
    world->getParameters().setAllowMilitaryVictory(true);
    processAll();
    EXPECT_DOUBLE_EQ(of(a).getMilitaryVictoryProgress(), 0.0);
}

// With no colonists and no research cost both threshold and share are 0, and 0 / 0 in floating
// point is NaN. The progress has to be a plain 0 instead.
TEST_F(StatisticsTest, ProgressWithNothingToCompareIsDefined) {
    // No cities at all, no technology with a cost.
    auto empty = std::make_unique<tarsune::world::World>(*language, true);
    {
        tarsune::testing::WorldLoader loader(*empty);
        // Replaces the Fusion file, which affects the world loaded next; the fixture's world has
        // read the old one already and keeps its cost of 30.
        writeGame("Technologies/Fusion.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\"/>");
        loader.load(tarsune::core::Data::DIRECTORY);
    }
    auto* alone = new Player(*empty, "Ada", "Pilgrims");
    empty->getPlayerManager().add(alone);
    auto* other = new Player(*empty, "Bo", "Pilgrims");
    empty->getPlayerManager().add(other);
    empty->getParameters().setTurn(50);
    for (Player* player : {alone, other}) {
        player->getStatistics().process();
        const Statistics& statistics = player->getStatistics();
        for (double value : {statistics.getEconomyVictoryProgress(), statistics.getMilitaryVictoryProgress(),
                             statistics.getResearchVictoryProgress()}) {
            // NaN compares false with everything, so it would slip past checks such as "progress
            // >= 0.75" without a sign.
            EXPECT_FALSE(std::isnan(value));
        }
        EXPECT_DOUBLE_EQ(statistics.getMilitaryVictoryProgress(), 0.0);
        EXPECT_DOUBLE_EQ(statistics.getResearchVictoryProgress(), 0.0);
    }
    // The threshold belongs to each world: this one has none, the fixture's
    // world its own.
    EXPECT_DOUBLE_EQ(empty->getResearchVictoryThreshold(), 0.0);
    EXPECT_DOUBLE_EQ(world->getResearchVictoryThreshold(), 0.75 * 30.0);
}

// The event goes out when the progress reaches 0.75 from below. First the rule is tried directly
// with pairs of values, then through process() on a real world.
TEST_F(StatisticsTest, NearVictoryIsAnnouncedOncePerCrossing) {
    struct Case {
        double progress;
        double previous;
        bool sent;
    };
    // The limit itself counts as near: from 0.74 to 0.75 sends, from 0.75 to 0.8 does not, as the
    // earlier value was there already. A jump from 0 to 1 sends one event.
    const Case cases[] = {
        {0.75, 0.74, true}, {0.8, 0.75, false}, {0.7, 0.8, false}, {0.76, 0.7, true},
        {0.74, 0.0, false}, {1.0, 0.0, true},   {0.75, 0.75, false},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.progress);
        const std::size_t before = world->getEventManager().getItems().size();
        of(b).sendVictoryProgressEvents(step.progress, step.previous, Event::NewsEconomyVictoryNear);
        // Asserted, because back() below is meant to be the event just sent.
        ASSERT_EQ(world->getEventManager().getItems().size(), before + (step.sent ? 1u : 0u));
        if (step.sent) {
            const Event& event = *world->getEventManager().getItems().back();
            EXPECT_EQ(event.getType(), static_cast<unsigned int>(Event::NewsEconomyVictoryNear));
            // The receiver is -1 and not an ID from the player table; the data is one byte, the ID
            // of the player who is near.
            EXPECT_EQ(event.getReceiver(), -1);
            EXPECT_EQ(event.getData().getData(), std::string(1, static_cast<char>(b->getID())));
        }
    }

    // Through the step: Ada's city holds every non-native colonist; from
    // turn 38 (0.76) the military victory is near, announced once.
    addCity(a, 4, {});
    // Ada's share is capped at 1, so the progress equals turn / 50: 0.72, 0.74, 0.76, 0.78, 0.8.
    // The limit is crossed once, at turn 38.
    for (unsigned int turn = 36; turn <= 40; ++turn) {
        setTurn(turn);
        of(a).process();
    }
    EXPECT_EQ(eventsOfType(Event::NewsMilitaryVictoryNear), 1u);
    // Falling back and rising again announces it again.
    City* rival = addCity(b, 4, {});
    // With Bo's 4 colonists Ada holds 4 of 8 against a goal of 6, so the progress is 4 / 6 x 0.8,
    // about 0.53. Removing the rival lifts it back to 0.8, a second crossing.
    of(a).process();
    EXPECT_LT(of(a).getMilitaryVictoryProgress(), 0.75);
    world->getCityManager().remove(rival->getID(), true);
    of(a).process();
    EXPECT_EQ(eventsOfType(Event::NewsMilitaryVictoryNear), 2u);

    // A client that computed the progress sends nothing.
    auto* mirrored = new Player(*mirror, "Ada", "Pilgrims");
    mirror->getPlayerManager().add(mirrored);
    // From 0.1 to 0.9 crosses the limit, so on the server world this call would have added an
    // event.
    mirrored->getStatistics().sendVictoryProgressEvents(0.9, 0.1, Event::NewsResearchVictoryNear);
    EXPECT_TRUE(mirror->getEventManager().getItems().empty());
}

// Two scales share one table. Against others the steps are 0, 0.4, 0.8, 1.2 and 1.6, and 0 or less
// is grade 0; the normalized scale steps at 0.2, 0.4, 0.6 and 0.8 and starts at grade 1. A score
// on a step keeps the lower grade: 0.4 is 1 and 2, while 0.41 is 2 and 3.
TEST(StatisticsGrades, ThresholdsAreStrict) {
    struct Case {
        double score;
        unsigned int againstOthers;
        unsigned int normalized;
    };
    const Case cases[] = {
        {-1.0, 0, 1}, {0.0, 0, 1},  {0.1, 1, 1},  {0.2, 1, 1},  {0.21, 1, 2}, {0.4, 1, 2}, {0.41, 2, 3},
        {0.6, 2, 3},  {0.61, 2, 4}, {0.8, 2, 4},  {0.81, 3, 5}, {1.2, 3, 5},  {1.21, 4, 5}, {1.6, 4, 5},
        {1.61, 5, 5}, {2.0, 5, 5},  {5.0, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Statistics::getGradeFromScoreAgainstOthers(c.score), c.againstOthers) << c.score;
        EXPECT_EQ(Statistics::getGradeFromNormalizedScore(c.score), c.normalized) << c.score;
    }
    // One point icon per grade, so grade 0 is an empty text.
    EXPECT_EQ(Statistics::getGradeStringFromGrade(0), "");
    EXPECT_EQ(Statistics::getGradeStringFromGrade(3),
              "<icon texture='GUI/Point'/><icon texture='GUI/Point'/><icon texture='GUI/Point'/>");
}

// A score against others is the own score divided by the mean of the other undefeated players
// outside the natives. The grades and the text shown to the player follow from it.
TEST_F(StatisticsTest, ScoresAgainstOthersGradesAndTexts) {
    language->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/English/");
    // Ada has twice the others' mean economy (Bo 100, the computer 0 count:
    // their mean is 50, hers 200 is 4 times it); military exactly 1.6 times.
    setScores(a, 200.0, 160.0, 0.0, 30.0);
    setScores(b, 100.0, 100.0, 50.0, 30.0);
    setScores(c, 0.0, 100.0, 50.0, 30.0);
    // Far above everyone else, so that counting the natives would change every figure below.
    setScores(natives, 1000.0, 1000.0, 1000.0, 1000.0);
    EXPECT_DOUBLE_EQ(of(a).getEconomyScoreAgainstOthers(), 4.0);
    // 160 against a mean of 100. The step at 1.6 is strict, so the grade is 4 and not 5.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryScoreAgainstOthers(), 1.6);
    EXPECT_DOUBLE_EQ(of(a).getResearchScoreAgainstOthers(), 0.0);
    EXPECT_DOUBLE_EQ(of(a).getDiplomacyScoreAgainstOthers(), 1.0);
    EXPECT_EQ(of(a).getEconomyGrade(), 5u);
    EXPECT_EQ(of(a).getMilitaryGrade(), 4u);
    EXPECT_EQ(of(a).getResearchGrade(), 0u);
    EXPECT_DOUBLE_EQ(of(b).getEconomyScoreAgainstOthers(), 1.0);
    EXPECT_EQ(of(b).getEconomyGrade(), 3u);
    EXPECT_DOUBLE_EQ(of(c).getEconomyScoreAgainstOthers(), 0.0);
    EXPECT_EQ(of(c).getEconomyGrade(), 0u);

    const std::string point = "<icon texture='GUI/Point'/>";
    const std::string bullet = "<br/><icon texture='GUI/Bullet'/>";
    // Military first, then economy; research (grade 0) is left out.
    EXPECT_EQ(of(a).getString(), bullet + "Military " + point + point + point + point + bullet + "Economy " +
                                     point + point + point + point + point + bullet + "Diplomacy " + point +
                                     point + point);
    EXPECT_EQ(of(c).getString().find("Economy"), std::string::npos);

    // Twice the others' mean is grade 5 too.
    setScores(a, 200.0, 200.0, 0.0, 30.0);
    EXPECT_DOUBLE_EQ(of(a).getMilitaryScoreAgainstOthers(), 2.0);
    EXPECT_EQ(of(a).getMilitaryGrade(), 5u);

    // Alone among the undefeated non-natives: 5 in every category with a score.
    b->setDefeated(true);
    c->setDefeated(true);
    // With nobody to compare with, the size of the score no longer matters: 1 is enough for the
    // full 5.
    setScores(a, 1.0, 1.0, 1.0, 1.0);
    for (double score : {of(a).getEconomyScoreAgainstOthers(), of(a).getMilitaryScoreAgainstOthers(),
                         of(a).getResearchScoreAgainstOthers(), of(a).getDiplomacyScoreAgainstOthers()}) {
        EXPECT_DOUBLE_EQ(score, 5.0);
    }
    EXPECT_EQ(of(a).getResearchGrade(), 5u);
    // A defeated player shows no grades.
    EXPECT_EQ(of(b).getString(), "");
}

// This grade comes from the standings themselves and not from the diplomacy score, so no step has
// to be processed.
TEST_F(StatisticsTest, DiplomacyGradeChoosesTheAdvisorText) {
    language->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/English/");
    struct Case {
        double fromB;
        double fromC;
        unsigned int grade;
    };
    // The mean of the others' standings toward Ada, graded strictly.
    const Case cases[] = {
        {0.875, 0.75, 5}, {0.75, 0.625, 4}, {0.5, 0.5, 3}, {0.375, 0.25, 2}, {0.125, 0.0, 1},
    };
    // The mean goes through the normalized scale: 0.875 and 0.75 give 0.8125, above 0.8 and so
    // grade 5; 0.125 and 0 give 0.0625 and grade 1.
    for (const Case& step : cases) {
        setStanding(b, a, step.fromB);
        setStanding(c, a, step.fromC);
        EXPECT_EQ(of(a).getDiplomacyGrade(), step.grade) << step.fromB << " " << step.fromC;
        EXPECT_EQ(of(a).getDiplomacyAdvisorString(), language->get("Advisors/Diplomacy" + std::to_string(step.grade)));
    }
    // Nobody left to ask: grade 0 and its own text.
    b->setDefeated(true);
    c->setDefeated(true);
    EXPECT_EQ(of(a).getDiplomacyGrade(), 0u);
    EXPECT_EQ(of(a).getDiplomacyAdvisorString(), language->get("Advisors/Diplomacy0"));
    // Makes sure the comparisons above can tell one text from another.
    EXPECT_NE(language->get("Advisors/Diplomacy0"), language->get("Advisors/Diplomacy5"));
}

// Reads the language files without a world. Grades are turned into keys at run time, so a text
// missing in one language would otherwise show up when a player first reaches that grade.
TEST(StatisticsData, EveryStatisticsTextExistsInEnglishAndGerman) {
    std::vector<std::string> keys = {"GUI/Military", "GUI/Economy", "GUI/Research", "GUI/Diplomacy"};
    for (unsigned int grade = 0; grade <= 5; ++grade) {
        keys.push_back("Advisors/Diplomacy" + std::to_string(grade));
    }
    for (const char* language : {"English", "German"}) {
        orvek::core::LanguageManager table("language");
        table.setFromDirectory(std::string("../Data/Core/Languages/") + language + "/");
        for (const std::string& key : keys) {
            // contains() returns a pointer, which is null for an absent key.
            EXPECT_NE(table.contains(key), nullptr) << language << " " << key;
        }
    }
}

// A weight is the own value divided by the sum of own and other, from 0 to 1, with 0.5 where both
// are 0. Military adds the player's other enemies to the opposing side.
TEST_F(StatisticsTest, WeightsTowardAnotherPlayer) {
    setScores(a, 300.0, 100.0, 0.0);
    setScores(b, 100.0, 100.0, 0.0);
    setScores(c, 0.0, 200.0, 0.0);
    setScores(natives, 0.0, 500.0, 0.0);
    // 300 / (300 + 100); seen from Bo it is the remaining quarter.
    EXPECT_DOUBLE_EQ(of(a).getEconomyWeight(*b), 0.75);
    EXPECT_DOUBLE_EQ(of(b).getEconomyWeight(*a), 0.25);
    EXPECT_DOUBLE_EQ(of(a).getResearchWeight(*b), 0.5); // both 0
    EXPECT_DOUBLE_EQ(of(a).getMilitaryWeight(*b), 0.5);
    // Ada's other enemies stand with Bo; native enemies do not count.
    a->getDiplomacy().enterWar(*c);
    a->getDiplomacy().enterWar(*natives);
    // The computer player's 200 join Bo's 100 on the other side, so the weight is 100 / 400 =
    // 0.25. The natives' 500 are left out although Ada is at war with them.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryWeight(*b), 100.0 / (100.0 + 100.0 + 200.0));
    // The computer player is both the opponent and an enemy, and its 200 are counted once.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryWeight(*c), 100.0 / (100.0 + 200.0));
    // Military 0.25, economy 0.75 and research 0.5 have a mean of 0.5.
    EXPECT_DOUBLE_EQ(of(a).getAverageWeight(*b), (0.25 + 0.75 + 0.5) / 3.0);
    // The highest single category, not the total, which is 400 for Ada.
    EXPECT_DOUBLE_EQ(of(a).getHighestScore(), 300.0);

    // Both without military and without enemies: an even split.
    setScores(a, 0.0, 0.0, 0.0);
    setScores(b, 0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(of(b).getMilitaryWeight(*a), 0.5);
    EXPECT_DOUBLE_EQ(of(b).getHighestScore(), 0.0);

    // Victory progress, cities and explored territories.
    Statistics::Record progress;
    // The rest of this record is empty, so applying it sets the progress without giving any
    // scores. The two players lead in different kinds of victory: 0.6 / (0.6 + 0.2) = 0.75.
    progress.researchVictoryProgress = 0.6;
    of(a).apply(progress);
    progress.researchVictoryProgress = 0.0;
    progress.economyVictoryProgress = 0.2;
    of(b).apply(progress);
    EXPECT_DOUBLE_EQ(of(a).getHighestVictoryProgress(), 0.6);
    EXPECT_DOUBLE_EQ(of(a).getVictoryWeight(*b), 0.75);
    EXPECT_DOUBLE_EQ(of(a).getVictoryWeight(*c), 1.0);
    EXPECT_DOUBLE_EQ(of(c).getVictoryWeight(*natives), 0.5);

    addCity(a, 1, {});
    addCity(a, 1, {});
    addCity(a, 1, {});
    addCity(b, 1, {});
    // Three cities against one. The computer player has none: it weighs 0 against Bo, and Ada
    // weighs 1 against it.
    EXPECT_DOUBLE_EQ(of(a).getCityWeight(*b), 0.75);
    EXPECT_DOUBLE_EQ(of(c).getCityWeight(*b), 0.0);
    EXPECT_DOUBLE_EQ(of(a).getCityWeight(*c), 1.0); // no rival in land

    a->setExploredTerritoriesByID({1, 2, 3});
    b->setExploredTerritoriesByID({4});
    EXPECT_DOUBLE_EQ(of(a).getExploredTerritoriesWeight(*b), 0.75);
    EXPECT_DOUBLE_EQ(of(c).getExploredTerritoriesWeight(*natives), 0.5);
}

// Covers the bonus for computer players, then the economy and the military modifier, each with its
// own fallbacks. The scores are set directly and no step is processed in between, so units added
// on the way do not alter them.
TEST_F(StatisticsTest, Modifiers) {
    // The computer player against the best human score of each kind.
    setScores(a, 100.0, 50.0, 10.0);
    // The best human values come from different players: economy 100 from Ada, military 80 and
    // research 40 from Bo.
    setScores(b, 60.0, 80.0, 40.0);
    struct Case {
        double economy;
        double military;
        double research;
        double bonus;
    };
    const Case cases[] = {
        // Leads every human everywhere: the largest of 100/200, 80/160, 40/80.
        {200.0, 160.0, 80.0, 0.5},
        {400.0, 160.0, 80.0, 0.5},
        // Behind in one kind: no bonus.
        {200.0, 160.0, 20.0, 1.0},
        // No research at all: that ratio is infinite.
        {200.0, 160.0, 0.0, 1.0},
    };
    for (const Case& step : cases) {
        // The bonus is the largest ratio of best human score to own score while it stays below 1,
        // and 1 otherwise. With 400 economy the first ratio drops to 0.25, but military and
        // research still hold it at 0.5. With research 20 the ratio is 40 / 20 = 2, hence 1.
        setScores(c, step.economy, step.military, step.research);
        EXPECT_DOUBLE_EQ(of(c).getAIMoraleBonusModifier(), step.bonus) << step.economy << " " << step.research;
    }
    // A human without research score: every computer player gets 1.
    setScores(b, 60.0, 80.0, 0.0);
    setScores(a, 100.0, 50.0, 0.0);
    EXPECT_DOUBLE_EQ(of(c).getAIMoraleBonusModifier(), 1.0);
    // Only computer players in the world.
    a->setAIControlled(true);
    b->setAIControlled(true);
    EXPECT_DOUBLE_EQ(of(c).getAIMoraleBonusModifier(), 1.0);

    // Economy: the others' mean (natives left out, defeated ones in) over the own.
    setScores(a, 100.0, 0.0, 0.0);
    setScores(b, 300.0, 0.0, 0.0);
    setScores(c, 0.0, 0.0, 0.0);
    setScores(natives, 900.0, 900.0, 0.0);
    c->setDefeated(true);
    // (300 + 0) / 2 = 150 over Ada's 100. Leaving out the defeated computer player would give 3
    // and counting the natives still more.
    EXPECT_DOUBLE_EQ(of(a).getEconomyModifier(), 1.5);
    EXPECT_DOUBLE_EQ(of(c).getEconomyModifier(), 1.0); // no own score
    setScores(b, 0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(of(a).getEconomyModifier(), 1.0); // the others' sum is 0

    // Military: 10 without military; twice the defenders needed over those
    // there while the cities lack them; else the others' mean over the own.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryModifier(), 10.0);
    setScores(a, 0.0, 100.0, 0.0);
    setScores(b, 0.0, 400.0, 0.0);
    EXPECT_DOUBLE_EQ(of(a).getMilitaryModifier(), 2.0); // (400 + 0) / 2 / 100
    City* city = addCity(a, 1, {});
    // The number of units at which the shortage ends for this one city: the city's recommended
    // count and one more.
    const unsigned int needed = city->getRecommendedDefenderCount() + 1;
    addUnit(a, "Guard", 1.0);
    // If a single unit were enough, the branch for missing defenders would not be reached.
    ASSERT_LT(1u, needed);
    // One guard is there, so the division is by 1; a need of 3 would give 2 x 3 / 1 = 6.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryModifier(), 2.0 * needed);
    for (unsigned int i = 1; i < needed; ++i) {
        addUnit(a, "Guard", 1.0);
    }
    // With enough defenders the comparison of scores decides again: a mean of 200 over Ada's 100.
    EXPECT_DOUBLE_EQ(of(a).getMilitaryModifier(), 2.0);
    setScores(b, 0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(of(a).getMilitaryModifier(), 1.0);
}

// The progress is the credits divided by three quarters of what the other players' holdings would
// cost, held between 0 and 1 and then multiplied by the turn modifier.
TEST_F(StatisticsTest, EconomyProgressWeighsCreditsAgainstTheOthersBuyout) {
    // Bo's buyout: a city of 5 with a farm, (10 x 5 + 50) x 2, and a guard,
    // 2 x 40; together 280, of which three quarters are 210. The natives'
    // city is not bought out.
    addCity(b, 5, {"Farm"});
    addUnit(b, "Guard", 0.5);
    addCity(natives, 8, {"Lab"});
    // Pins the sum that the cases are built on. Bo's guard has half its health, yet counts with
    // its full cost.
    ASSERT_DOUBLE_EQ(b->getBuyoutCost(), 280.0);
    struct Case {
        unsigned int turn;
        double credits;
        double progress;
    };
    const Case cases[] = {
        {50, 105.0, 0.5}, {50, 210.0, 1.0},  {50, 420.0, 1.0},  {50, 0.0, 0.0},  {50, -50.0, 0.0},
        {25, 420.0, 0.5}, {25, 105.0, 0.25}, {80, 157.5, 0.75}, {0, 420.0, 0.0},
    };
    // The cap comes before the modifier: 420 credits are 2 x 210, capped at 1, and turn 25 makes
    // 0.5 of it. With the modifier first it would be 1. A debt counts as 0.
    for (const Case& step : cases) {
        SCOPED_TRACE(std::to_string(step.turn) + " " + std::to_string(step.credits));
        setTurn(step.turn);
        a->setCredits(step.credits);
        of(a).process();
        EXPECT_DOUBLE_EQ(of(a).getEconomyVictoryProgress(), step.progress);
    }
    // Bo still counts when defeated; Ada's own city never does.
    b->setDefeated(true);
    addCity(a, 9, {"Lab"});
    setTurn(50);
    a->setCredits(105.0);
    of(a).process();
    // 105 / 210 as before: neither Bo's defeat nor Ada's new city has changed the sum.
    EXPECT_DOUBLE_EQ(of(a).getEconomyVictoryProgress(), 0.5);
    // Bo against Ada's buyout, (10 x 9 + 100) x 2 = 380, with the credits he has.
    b->setCredits(0.75 * 380.0 / 4.0);
    of(b).process();
    EXPECT_DOUBLE_EQ(of(b).getEconomyVictoryProgress(), 0.25);
    // A victory that is not allowed keeps its progress.
    world->getParameters().setAllowEconomyVictory(false);
    a->setCredits(420.0);
    of(a).process();
    // The 420 credits would have given 1; the value is the one from the last step in which the
    // victory was allowed.
    EXPECT_DOUBLE_EQ(of(a).getEconomyVictoryProgress(), 0.5);
}

// With a buyout of 0 the ratio would be 0 / 0 or a division by zero, so the sign of the credits
// decides instead.
TEST_F(StatisticsTest, EconomyProgressWithNobodyToBuyOut) {
    // Only the natives own anything: any credits are enough, a debt never.
    addCity(natives, 8, {"Lab"});
    addUnit(natives, "Guard", 1.0);
    setTurn(50);
    // The type of the list is deduced from the first pair; the other braces are converted to it.
    for (const auto& [credits, progress] : {std::pair{0.0, 1.0}, {10.0, 1.0}, {-1.0, 0.0}, {1e9, 1.0}}) {
        a->setCredits(credits);
        of(a).process();
        EXPECT_DOUBLE_EQ(of(a).getEconomyVictoryProgress(), progress) << credits;
        EXPECT_FALSE(std::isnan(of(a).getEconomyVictoryProgress()));
    }
}

// The same crossing rule as for the direct calls, this time reached through process(), which
// compares the new progress with the one kept from the step before.
TEST_F(StatisticsTest, NearEconomyVictoryIsAnnouncedThroughTheStep) {
    addCity(b, 5, {"Farm"});
    addUnit(b, "Guard", 1.0);
    setTurn(50);
    // 0.75 of 210 is 157.5.
    for (double credits : {150.0, 160.0, 170.0, 100.0, 200.0}) {
        // At turn 50 the modifier is 1, so the progress is credits / 210: about 0.71, 0.76, 0.81,
        // 0.48 and 0.95.
        a->setCredits(credits);
        of(a).process();
    }
    std::vector<const Event*> near;
    for (const Event* event : world->getEventManager().getItems()) {
        if (event != nullptr && event->getType() == Event::NewsEconomyVictoryNear) {
            near.push_back(event);
        }
    }
    // Crossed at 160 and again at 200 after falling back at 100.
    ASSERT_EQ(near.size(), 2u);
    for (const Event* event : near) {
        EXPECT_EQ(event->getReceiver(), -1);
        // Ada's ID is 0, so the data is a string of one zero byte, which differs from an empty
        // string.
        EXPECT_EQ(event->getData().getData(), std::string(1, static_cast<char>(a->getID())));
    }
}

// Ties the morale of a computer player to the bonus modifier m tested above, once with m = 0.5 and
// once with m = 1. For difficulty 3 that is 4 x 1.5 = 6 and 4 x 2 = 8.
TEST_F(StatisticsTest, MoraleFromDifficultyFollowsTheBonusModifier) {
    setScores(a, 100.0, 100.0, 100.0);
    setScores(b, 50.0, 50.0, 50.0);
    struct Case {
        unsigned int difficulty;
        double withHalf;
        double withOne;
    };
    // 2m - 4, 0, 2(m + 1), 4(m + 1), 8(m + 1), and 0 for anything else.
    const Case cases[] = {{0, -3.0, -2.0}, {1, 0.0, 0.0}, {2, 3.0, 4.0}, {3, 6.0, 8.0}, {4, 12.0, 16.0}, {5, 0.0, 0.0}};
    for (const Case& step : cases) {
        SCOPED_TRACE(step.difficulty);
        c->setDifficulty(step.difficulty);
        // Leading every human everywhere: the largest of 0.5, 0.25 and 1/3.
        setScores(c, 200.0, 400.0, 300.0);
        // Asserted first, so that a wrong modifier is not mistaken for a wrong formula.
        ASSERT_DOUBLE_EQ(of(c).getAIMoraleBonusModifier(), 0.5);
        EXPECT_DOUBLE_EQ(c->getMoraleFromDifficulty(), step.withHalf);
        // Behind Ada in economy: no bonus.
        setScores(c, 50.0, 400.0, 300.0);
        // Ada's 100 over 50 is a ratio of 2, which makes m = 1.
        EXPECT_DOUBLE_EQ(c->getMoraleFromDifficulty(), step.withOne);
    }
    // A human player gains nothing whatever the difficulty.
    a->setDifficulty(4);
    EXPECT_DOUBLE_EQ(a->getMoraleFromDifficulty(), 0.0);
}

// The record.

class StatisticsRecordTest : public StatisticsTest {
protected:
    // Takes the bytes from Packet itself, so the expected records hold whatever the byte order of
    // a double in it.
    static std::string doubleBytes(double value) {
        Packet packet;
        packet << value;
        return packet.getData();
    }
};

// The layout is a header of three bytes, five histories with a two-byte count each, and three
// doubles: 3 + 10 + 24 = 37 bytes here. The body is the same in every pass.
TEST_F(StatisticsRecordTest, EmptyHistoriesAreTenZeroBytesAndThreeDoubles) {
    Statistics::Record progress;
    progress.economyVictoryProgress = 0.25;
    progress.militaryVictoryProgress = 0.5;
    progress.researchVictoryProgress = 1.0;
    of(b).apply(progress);
    for (unsigned int pass : {Serializer::Pass::REMOVE, Serializer::Pass::FULL, Serializer::Pass::VALUES,
                              Serializer::Pass::REFERENCES, Serializer::Pass::LINKS}) {
        Packet packet;
        world->getSerializer().serializeStatistics(of(b), packet, pass);
        // Built from a list of characters, so a zero among them would not end the string.
        const std::string header = {7, static_cast<char>(pass), static_cast<char>(b->getID())};
        EXPECT_EQ(packet.getData(),
                  header + std::string(10, '\0') + doubleBytes(0.25) + doubleBytes(0.5) + doubleBytes(1.0))
            << pass;
    }
}

// A whole world goes across first, then a single live record, then the bare body through the
// stream operators.
TEST_F(StatisticsRecordTest, RecordsRoundTripIntoAMirror) {
    a->addTechnology(world->getTechnologyManager().get("Fusion"));
    addUnit(b, "Guard", 0.5);
    // Turn 30 gives the modifier 30 / 50 = 0.6, and Ada holds all research, hence the 0.6 expected
    // in the mirror.
    for (unsigned int turn = 1; turn <= 30; ++turn) {
        setTurn(turn);
        processAll();
    }
    Packet stream;
    world->getSerializer().serializeWorld(stream);
    mirror->getSerializer().deserialize(stream);
    // Every player's record in each of the three runs.
    EXPECT_EQ(log.count(WorldMessage::STATISTICS_CHANGED), 3u * 4u);
    for (unsigned int id = 0; id < 4; ++id) {
        const Statistics& sent = world->getPlayerManager().get(id).getStatistics();
        const Statistics& read = mirror->getPlayerManager().get(id).getStatistics();
        EXPECT_EQ(read.getDiplomacyScores(), sent.getDiplomacyScores());
        EXPECT_EQ(read.getEconomyScores(), sent.getEconomyScores());
        EXPECT_EQ(read.getMilitaryScores(), sent.getMilitaryScores());
        EXPECT_EQ(read.getResearchScores(), sent.getResearchScores());
        EXPECT_EQ(read.getTotalScores(), sent.getTotalScores());
        EXPECT_DOUBLE_EQ(read.getEconomyVictoryProgress(), sent.getEconomyVictoryProgress());
        EXPECT_DOUBLE_EQ(read.getMilitaryVictoryProgress(), sent.getMilitaryVictoryProgress());
        EXPECT_DOUBLE_EQ(read.getResearchVictoryProgress(), sent.getResearchVictoryProgress());
    }
    EXPECT_EQ(mirror->getPlayerManager().get(0).getStatistics().getEconomyScores().size(), 30u);
    EXPECT_DOUBLE_EQ(mirror->getPlayerManager().get(0).getStatistics().getResearchVictoryProgress(), 0.6);
    EXPECT_DOUBLE_EQ(mirror->getPlayerManager().get(1).getStatistics().getMilitaryScore(), 0.5 * 40.0 * 8.0);

    // A live record replaces the histories and is announced.
    setTurn(31);
    processAll();
    Packet update;
    world->getSerializer().serializeStatistics(of(a), update, Serializer::Pass::FULL);
    // Drops the messages of the full load, so that the log shows the single record's effect alone.
    log.clear();
    mirror->getSerializer().deserialize(update);
    EXPECT_EQ(log.types, (std::vector<unsigned int>{WorldMessage::STATISTICS_CHANGED}));
    // The message points at the receiving world's statistics, the same object as before the
    // update, with its content replaced.
    EXPECT_EQ(log.data, (std::vector<void*>{&mirror->getPlayerManager().get(0).getStatistics()}));
    EXPECT_EQ(mirror->getPlayerManager().get(0).getStatistics().getTotalScores(), of(a).getTotalScores());

    // The stream operators carry the same body.
    Packet body;
    body << of(a);
    // A reference, so the computer player's own statistics in the sending world are overwritten;
    // the body has no header and names no player.
    Statistics& copy = of(c);
    body >> copy;
    EXPECT_EQ(copy.getTotalScores(), of(a).getTotalScores());
    EXPECT_DOUBLE_EQ(copy.getResearchVictoryProgress(), of(a).getResearchVictoryProgress());
}

// Each broken record must be refused as a whole: an error naming the place, no message, and the
// values in the mirror as they were.
TEST_F(StatisticsRecordTest, BadRecordsAreRefusedWithTheStatisticsUnchanged) {
    setScores(a, 10.0, 20.0, 30.0);
    Packet stream;
    world->getSerializer().serializeWorld(stream);
    mirror->getSerializer().deserialize(stream);
    Packet good;
    world->getSerializer().serializeStatistics(of(a), good, Serializer::Pass::FULL);
    const std::string record = good.getData();
    // Header 3, five histories (2 + 8, then four of 2 + 8), then the progress.
    const std::size_t firstScore = 3 + 2;
    // With one score in each history a history takes 2 + 8 = 10 bytes, so the progress starts at
    // byte 53, the military progress is at 61, the research progress at 69, and the record ends at
    // 77.
    const std::size_t economyProgress = 3 + 5 * 10;
    // Overwrites eight bytes in a copy, so the length stays right and the value alone is at fault.
    const auto patched = [&record](std::size_t at, double value) {
        std::string bytes = record;
        Packet number;
        number << value;
        bytes.replace(at, 8, number.getData());
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated header", record.substr(0, 2), "header"},
        {"truncated history", record.substr(0, firstScore + 3), "inside the diplomacy scores"},
        {"truncated progress", record.substr(0, record.size() - 4), "research victory progress"},
        {"history count beyond the body", record.substr(0, 3) + std::string("\xff\xff", 2) + record.substr(5),
         "inside the diplomacy scores"},
        {"unknown player", std::string({7, 1, 9}) + record.substr(3), "does not exist"},
        {"score not a number", patched(firstScore, std::numeric_limits<double>::quiet_NaN()), "not a number"},
        {"infinite score", patched(firstScore, std::numeric_limits<double>::infinity()), "not a number"},
        {"progress above 1", patched(economyProgress, 1.5), "outside 0 to 1"},
        {"negative progress", patched(economyProgress + 8, -0.1), "outside 0 to 1"},
        {"good record, then a bad one", record + record.substr(0, 9), "record 1"},
    };
    const Statistics& mirrored = mirror->getPlayerManager().get(0).getStatistics();
    for (const auto& c : cases) {
        log.clear();
        Packet packet(c.bytes);
        std::string error;
        // Records are numbered from 0, so "record 1" in the last case is the second. The good
        // record before it must not be applied either, which the empty log shows.
        EXPECT_FALSE(mirror->getSerializer().deserialize(packet, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.types.empty()) << c.what;
        EXPECT_EQ(mirrored.getEconomyScores(), (std::vector<double>{10.0})) << c.what;
        EXPECT_DOUBLE_EQ(mirrored.getEconomyVictoryProgress(), 0.0) << c.what;
    }
    // A client may not send statistics.
    Packet fromClient(record);
    // A returned optional that holds a value stands for a refusal.
    EXPECT_TRUE(tarsune::world::SetUnitDesigns().receive(*world, fromClient, 0).has_value());

    // The stream operator refuses the same way.
    Packet bad(record.substr(3, 12));
    Statistics& target = of(b);
    EXPECT_THROW(bad >> target, orvek::core::Exception);
    EXPECT_TRUE(of(b).getEconomyScores().empty());
}

// The long history is the last of the five, so an empty packet afterwards shows that the lengths
// are checked before the first byte is written. A half-written record would spoil the stream for
// all that follows.
TEST_F(StatisticsRecordTest, AHistoryTooLongForTheRecordWritesNothing) {
    Statistics::Record record;
    record.totalScores.assign(Packet::CONTAINER_ELEMENTS_MAX + 1, 1.0);
    of(a).apply(record);
    Packet packet;
    EXPECT_THROW(world->getSerializer().serializeStatistics(of(a), packet, Serializer::Pass::FULL),
                 orvek::core::Exception);
    EXPECT_TRUE(packet.getData().empty());
    // Exactly the maximum is still accepted, so the limit is inclusive. The packet can be used
    // again because the failed call left nothing in it.
    record.totalScores.resize(Packet::CONTAINER_ELEMENTS_MAX);
    of(a).apply(record);
    EXPECT_NO_THROW(world->getSerializer().serializeStatistics(of(a), packet, Serializer::Pass::FULL));
}

} // namespace
