/*
 * Checks the modifier effects that change the world itself instead of a number: they create
 * operations, give technologies and place units. A test builds a modifier list from a piece of
 * XML, applies it to the player and then compares the managers with the messages that the recorder
 * received. The last test goes the other way and loads data with misspelt names, where the load
 * has to fail and say which file and which name is wrong. Tests that apply effects call loadWorld
 * first, since the player is null before it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/Modifiers.h"
#include "game/World/ModifiersEffect.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;

// Records the messages the world sends.
class Recorder : public orvek::core::Messenger {
public:
    // Type and data share an index. The data pointer is stored without a copy, so tests can
    // compare it with the address of the created object.
    void onMessage(const orvek::core::Message& message) override {
        types.push_back(message.getType());
        data.push_back(message.getData());
    }
    std::vector<unsigned int> types;
    std::vector<void*> data;
};

// The effects that act on the world: operations, technologies and units.
class ModifiersEffectTest : public tarsune::testing::WorldFolderTest {
protected:
    // Order matters: the files come before the load that reads them, and the recorder is attached
    // last, so that a test starts with no messages from the setup.
    void loadWorld() {
        writeDefaultParts();
        writeGame("Operations/Scan.xml", tarsune::testing::operationText("Satellite"));
        writeGame("Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
        load();
        // The unit spec the units effect names.
        auto* spec = new tarsune::world::UnitSpec(*world);
        world->getUnitSpecManager().set(spec->getName(), spec);
        player = new tarsune::world::Player(*world, "P", "");
        world->getPlayerManager().add(player);
        world->addReceiver(&recorder);
    }

    // The world belongs to the base fixture and would outlive the recorder, which is a member of
    // this class. Removing the receiver here keeps the world from sending to a destroyed object
    // while it is torn down.
    void TearDown() override {
        if (world) {
            world->removeReceiver(&recorder);
        }
        WorldFolderTest::TearDown();
    }

    // Wraps the text in one modifier without conditions, so the effects apply whatever the
    // context. The caller owns the list and, with it, the modifiers read.
    static std::unique_ptr<tarsune::world::Modifiers> effects(const std::string& text) {
        auto modifiers = std::make_unique<tarsune::world::Modifiers>();
        modifiers->load(tarsune::testing::parseElement("<modifiers><modifier><effects>" + text +
                                                       "</effects></modifier></modifiers>"));
        return modifiers;
    }

    // Starts from a fresh world, so one case leaves nothing loaded for the next. If the load
    // succeeds, the returned text contains none of the expected parts and the check in the caller
    // fails with it.
    std::string loadFailure() {
        makeWorld(false);
        try {
            load();
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }

    tarsune::world::Player* player = nullptr;
    Recorder recorder;
};

TEST_F(ModifiersEffectTest, OperationsAreCreatedAndAnnouncedOneByOne) {
    loadWorld();
    // The operations keep a pointer to this local city. They are deleted again before the function
    // ends, so none of them outlives it.
    tarsune::world::City city(*world);
    tarsune::world::BuildingType* granter = nullptr;
    struct Case {
        const char* attributes;
        std::size_t created;
    };
    // A missing or unreadable count falls back to one operation, while an explicit zero creates
    // none.
    for (const Case& c : {Case{"count=\"3\"", 3}, Case{"", 1}, Case{"count=\"x\"", 1}, Case{"count=\"0\"", 0}}) {
        // With the old operations gone, the numbering starts again at 0, which the ID check below
        // relies on. The recorder is cleared after the deletion so that messages about it are not
        // counted.
        world->getOperationManager().deleteAll(true);
        recorder.types.clear();
        recorder.data.clear();
        effects(std::string("<operations name=\"Scan\" ") + c.attributes + "/>")
            ->modifyOperations(*player, &city, granter);
        const auto operations = player->getOperations();
        ASSERT_EQ(operations.size(), c.created) << c.attributes;
        // Comparing the whole list asks for one creation message per operation and no other
        // message; for a count of zero it must be empty.
        ASSERT_EQ(recorder.types, std::vector<unsigned int>(c.created, tarsune::world::WorldMessage::OPERATION_CREATED));
        for (std::size_t i = 0; i < operations.size(); ++i) {
            EXPECT_EQ(operations[i]->getID(), i);
            EXPECT_EQ(&operations[i]->getType(), &world->getOperationTypeManager().get("Scan"));
            EXPECT_EQ(operations[i]->getCity(), &city);
            EXPECT_EQ(operations[i]->getBuildingType(), nullptr);
            // The message carries the operation itself, and the messages come in the order of
            // creation.
            EXPECT_EQ(recorder.data[i], operations[i]);
        }
    }
    // Other effects ignore the operation.
    world->getOperationManager().deleteAll(true);
    // Passing no city is fine here, because neither effect creates an operation.
    effects("<food add=\"1\"/><technologies name=\"Optics\"/>")->modifyOperations(*player, nullptr, nullptr);
    EXPECT_TRUE(player->getOperations().empty());
}

TEST_F(ModifiersEffectTest, TechnologiesAreGiven) {
    loadWorld();
    effects("<technologies name=\"Optics\"/>")->modifyTechnologies(*player);
    // Looked up by address: the player holds the manager's own technology object, not a copy. The
    // size check that follows rules out extra ones.
    EXPECT_EQ(player->getTechnologies().count(&world->getTechnologyManager().get("Optics")), 1u);
    EXPECT_EQ(player->getTechnologies().size(), 1u);
}

TEST_F(ModifiersEffectTest, UnitsAppearOnTheTerritory) {
    loadWorld();
    tarsune::world::Territory territory(*world);
    const auto spawn = effects("<units type=\"Trooper0\" weaponType=\"None\" deviceType=\"None\" armorType=\"None\"/>");
    spawn->modifyUnits(*player, territory);
    // The same list can be applied again: the second call adds another unit on the same territory,
    // so the IDs are 0 and 1.
    spawn->modifyUnits(*player, territory);
    ASSERT_EQ(recorder.types, std::vector<unsigned int>(2, tarsune::world::WorldMessage::UNIT_CREATED));
    for (unsigned int id = 0; id < 2; ++id) {
        const tarsune::world::Unit& unit = world->getUnitManager().get(id);
        EXPECT_EQ(recorder.data[id], &unit);
        // A new unit starts in its appearing state, although it already has its player and
        // territory.
        EXPECT_EQ(unit.getState(), tarsune::world::Unit::STATE_APPEAR);
        EXPECT_EQ(unit.getPlayer(), player);
        ASSERT_TRUE(unit.hasTerritory());
        EXPECT_EQ(unit.getTerritory(), &territory);
        EXPECT_EQ(unit.getSpec().getName(), "-Trooper0+None+None+None");
    }
    // The units stand on the local territory: they leave before it does.
    world->getUnitManager().deleteAll(true);
}

TEST_F(ModifiersEffectTest, NamesAreCheckedWhenTheDataLoads) {
    struct Case {
        const char* effect;
        const char* message;
    };
    // The unknown unit spec is reported by its joined name: a minus, the type, then the three
    // parts, with a plus between them.
    const Case cases[] = {
        {"<operations name=\"Scna\"/>", "Unknown operation type \"Scna\"."},
        {"<technologies name=\"Optix\"/>", "Unknown technology \"Optix\"."},
        {"<units type=\"Trooper9\" weaponType=\"None\" deviceType=\"None\" armorType=\"None\"/>",
         "Unknown unit spec \"-Trooper9+None+None+None\"."},
    };
    for (const Case& c : cases) {
        // Without this, the files of the previous case, including its faulty building, would still
        // be there for the next load.
        clearData();
        writeDefaultParts();
        writeGame("Operations/Scan.xml", tarsune::testing::operationText("Satellite"));
        writeGame("Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
        writeGame("Buildings/Lab.xml", std::string("<building upkeep=\"1\"><modifiers><modifier><effects>") + c.effect +
                                           "</effects></modifier></modifiers></building>");
        const std::string message = loadFailure();
        // The message has to lead to the culprit from both ends: the data file that holds the
        // modifiers and the name that could not be found.
        EXPECT_THAT(message, HasSubstr("Modifiers of \"Buildings/Lab\"")) << c.effect;
        EXPECT_THAT(message, HasSubstr(c.message)) << c.effect;
    }
    // A building's cooldown modifiers are a list of their own, and the error names that list
    // instead of the ordinary one.
    clearData();
    writeDefaultParts();
    writeGame("Buildings/Lab.xml", "<building upkeep=\"1\"><cooldownModifiers><modifier><effects>"
                                   "<operations name=\"Gone\"/></effects></modifier></cooldownModifiers></building>");
    EXPECT_THAT(loadFailure(), HasSubstr("Cooldown modifiers of \"Buildings/Lab\""));
}

} // namespace
