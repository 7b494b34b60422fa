// The saved game on its way to the server, alone: read and checked once when
// it is chosen, refused with its reason when it is no readable saved game,
// and sent later as it was read, whatever became of the file since.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Utilities.h"
#include "game/Client/GUI/SavedGameLoader.h"
#include "game/Core/Command.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using tarsune::client::gui::SavedGameLoader;
using tarsune::core::Command;

class SavedGameLoaderTest : public ::testing::Test {
protected:
    // A gzip file of the bytes in the folder.
    std::string gzip(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder.path() / name).string();
        orvek::core::Compressor().compressData(bytes, path, 6);
        return path;
    }
    std::string plain(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder.path() / name).string();
        testsupport::writeFile(path, bytes);
        return path;
    }
    std::string pipe(const std::string& name) const {
        const std::string path = (folder.path() / name).string();
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    // The saved game followed by spaces up to the size.
    std::string padded(std::size_t size) const { return savedGame + std::string(size - savedGame.size(), ' '); }
    // The message that reaches the server next.
    orvek::network::NetworkMessage arrived() {
        return networktest::next(pair.serverNetwork, pair.server());
    }

    const std::string savedGame =
        testsupport::readFile(fs::path(TARSUNE_SOURCE_DIR) / "fuzz" / "corpus" / "WorldState" / "saved-game");
    testsupport::TemporaryDirectory folder{"saved-game-loader"};
    networktest::ClockGuard clock;
    networktest::LoopbackPair pair;
    SavedGameLoader loader;
};

TEST_F(SavedGameLoaderTest, AFileThatIsNoReadableSavedGameIsRefusedWithItsReasonAndLeavesNothingPending) {
    ASSERT_FALSE(savedGame.empty());
    const std::string whole = gzip("Whole.sav", savedGame);
    const std::string bytes = testsupport::readFile(whole);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing file", (folder.path() / "Missing.sav").string(), "no gzip file"},
        {"a plain file, even one holding a saved game", plain("Plain.sav", savedGame), "no gzip file"},
        {"a cut-off gzip file", plain("Cut.sav", bytes.substr(0, bytes.size() / 2)), "no gzip file"},
        {"an empty gzip file", gzip("Empty.sav", ""), "no gzip file"},
        {"a gzip file of something else", gzip("Stranger.sav", "a gzip file of something else"),
         "Invalid save game"},
        // No writer ever opens it: a read of the pipe would wait for ever.
        {"a named pipe", pipe("Pipe.sav"), "no gzip file"},
        // A saved game padded beyond what one message to the server carries.
        {"a saved game too big for the connection",
         gzip("Huge.sav", padded(orvek::network::tcp::Utilities::MAXPAYLOADSIZE + 1)), "more than the connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loader.read(whole));
        EXPECT_FALSE(loader.read(c.path));
        EXPECT_NE(loader.getRefusal().find(c.reason), std::string::npos) << loader.getRefusal();
        EXPECT_FALSE(loader.isPending());
        EXPECT_EQ(loader.getPath(), "");
    }
}

TEST_F(SavedGameLoaderTest, TheLargestGameOneMessageCarriesGoesWholeAndTheConnectionStays) {
    ASSERT_TRUE(pair.connected());
    const std::string largest = padded(orvek::network::tcp::Utilities::MAXPAYLOADSIZE);
    ASSERT_TRUE(loader.read(gzip("Largest.sav", largest))) << loader.getRefusal();
    loader.send(pair.client(), false);
    orvek::network::NetworkMessage message = arrived();
    EXPECT_EQ(message.getCommand(), Command::WORLD);
    EXPECT_EQ(message.getPayload().size(), largest.size());
    EXPECT_TRUE(message.getPayload() == largest);
    // The server's end has kept the connection that carried it.
    EXPECT_TRUE(pair.server().isConnected(static_cast<unsigned int>(pair.serverID)));
}

TEST_F(SavedGameLoaderTest, TheGameGoesAsItWasReadOnceAsWorldOrToTheLobby) {
    ASSERT_TRUE(pair.connected());
    for (const bool toLobby : {false, true}) {
        SCOPED_TRACE(toLobby);
        const std::string path = gzip("Game.sav", savedGame);
        ASSERT_TRUE(loader.read(path)) << loader.getRefusal();
        EXPECT_EQ(loader.getRefusal(), "");
        EXPECT_TRUE(loader.isPending());
        EXPECT_EQ(loader.getPath(), path);
        // What became of the file after the choice does not matter.
        fs::remove(path);
        loader.send(pair.client(), toLobby);
        EXPECT_FALSE(loader.isPending());
        orvek::network::NetworkMessage message = arrived();
        EXPECT_EQ(message.getCommand(), toLobby ? Command::LOAD_IN_LOBBY : Command::WORLD);
        EXPECT_EQ(message.getPayload(), savedGame);
    }
}

} // namespace
