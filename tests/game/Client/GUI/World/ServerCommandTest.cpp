// The client's mirror checks a command before it sends and applies it: what
// its own world refuses goes nowhere, and the world screen's caption gives
// the player the server's reason.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Core/Command.h"
#include "game/World/City.h"
#include "game/World/Commands/TransferColonists.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using tarsune::client::gui::ServerCommand;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::TransferColonists;
using worldmodestesting::Sent;

// Each case passes one colonist transfer to ServerCommand::perform and compares four outcomes: the
// returned refusal, the commands sent, the city's workers and the caption on the world screen. An
// accepted transfer is sent once and changes the client's world at once, while a refused one
// changes nothing but the caption. The two cities are set up alike and differ in owner and place.
class ServerCommandTest : public worldmodestesting::WorldModesTest {
protected:
    void SetUp() override {
        WorldModesTest::SetUp();
        own = &addCity(2, 2, *human);
        foreign = &addCity(12, 8, *computer);
        for (City* city : {own, foreign}) {
            city->setPopulation(4);
            city->setProductionColonists(4);
        }
        // Empties the queue last, so that a case finds only what it sent itself.
        received();
    }

    std::string caption() const { return hud().getMessageLabel()->getCaption().toString(); }

    City* own = nullptr;
    City* foreign = nullptr;
};

TEST_F(ServerCommandTest, TheMirrorTakesOnlyWhatItsWorldAcceptsAndShowsTheReasonOfARefusal) {
    hud().getMessageLabel()->setCaption(orvek::video::Text(""), false);
    const struct {
        const char* what;
        City* city;
        unsigned int to;
        // Empty for a transfer that must be accepted.
        std::optional<std::string> reason;
    } cases[] = {
        {"a transfer in the player's own city", own, 3, std::nullopt},
        {"a transfer in another player's city", foreign, 3, "The city belongs to another player."},
        {"a transfer into the pool it leaves", own, 2, "Colonist pools 2 and 2 are no transfer."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Read anew for each case, because the accepted transfer has already taken a worker from
        // the player's city.
        const unsigned int workers = k.city->getWorkers();
        const std::string before = caption();
        const std::optional<std::string> refusal =
            ServerCommand::perform(*gui, TransferColonists(*k.city, 2, k.to, 1), *world);
        const std::vector<Sent> sent = received();
        // Only whether there is a refusal is compared here; its wording is checked through the
        // caption.
        EXPECT_EQ(refusal.has_value(), k.reason.has_value());
        if (k.reason) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(k.city->getWorkers(), workers);
            EXPECT_EQ(caption(), *k.reason);
            EXPECT_TRUE(hud().getMessageLabel()->isVisible());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].command, Command::TRANSFER_COLONISTS);
            // The worker has already left the pool, without an answer from the server.
            EXPECT_EQ(k.city->getWorkers(), workers - 1);
            EXPECT_EQ(caption(), before);
        }
    }
}

} // namespace
