/*
 * Prepares the ground for tests of relations between players. SetUp writes the faction files,
 * loads the worlds, adds the players and attaches a message log last. Tests then reach a player's
 * relations through of() and move the clock with setTurn() or loggedAgo(). The current turn
 * belongs to the world and is shared by all these helpers, so a changed turn affects what is
 * logged afterwards.
 */
#pragma once

// A server world with three faction players and a native player, for the
// diplomacy tests.

#include <gtest/gtest.h>

#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MapTesting.h"

namespace tarsune::testing {

class DiplomacyFixture : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\"/>");
        loadWorlds("8 6");
        a = add("Ada", "Pilgrims");
        b = add("Bo", "Concord");
        c = add("Cy", "Pilgrims");
        natives = add("", "Swarm");
        for (tarsune::world::Player* player : {a, b, c}) {
            player->setHumanControlled(true);
        }
        natives->setAIControlled(true);
        // Turn 40 leaves loggedAgo() room to go back by up to 40 turns.
        setTurn(40);
        // Attached after the players are added, so the log holds nothing from the steps above.
        world->addReceiver(&messages);
    }

    void TearDown() override {
        world->removeReceiver(&messages);
        MapTest::TearDown();
    }

    tarsune::world::Player* add(const std::string& name, const std::string& faction) {
        auto* player = new tarsune::world::Player(*world, name, faction);
        world->getPlayerManager().add(player);
        return player;
    }

    void setTurn(unsigned int turn) { world->getParameters().setTurn(turn); }
    unsigned int turn() const { return world->getParameters().getTurn(); }

    static tarsune::world::Diplomacy& of(tarsune::world::Player* player) { return player->getDiplomacy(); }

    // Logs an action of the player toward the other as made that many turns
    // before the current one.
    void loggedAgo(tarsune::world::Player* actor, unsigned int type, tarsune::world::Player* other,
                   unsigned int turns) {
        // The number of turns must not exceed the current turn, or the unsigned difference wraps.
        // At turn 40 with 15 turns, the action is logged at turn 25 and the clock then returns to
        // 40.
        const unsigned int now = turn();
        setTurn(now - turns);
        of(actor).logAction(type, *other);
        setTurn(now);
    }

    tarsune::world::Player* a = nullptr;
    tarsune::world::Player* b = nullptr;
    tarsune::world::Player* c = nullptr;
    tarsune::world::Player* natives = nullptr;
    MessageLog messages;
};

} // namespace tarsune::testing
