#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/LexicalCast.h"
#include "engine/Input/Input.h"
#include "engine/Video/PNG.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Game/Game.h"
#include "engine/Core/Process.h"
#include "game/Core/ProcessControl.h"
#include "tests/support/TestFiles.h"
#include "tests/game/Core/ProcessTableTesting.h"
// Last: the window system's headers define short macro names.
#include "tests/game/Client/Game/WindowCloser.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using tarsune::core::ProcessControl;

const std::string CLIENT = std::string(TARSUNE_BINARIES_DIR) + "/Tarsune";

// The process table's record exactly as the shared object holds it.
struct TableRecord {
    int clientIDs[6];
    int serverID;
    unsigned short serverPort;
    unsigned short padding;
};

// Runs the client in a home of its own, from <root>/Binaries with a copy of
// the game's data set in <root>/Data, on a process table of its own.
class ClientGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::make_unique<testsupport::TemporaryDirectory>("ClientGameTest");
        root = directory->path();
        fs::create_directories(root / "Binaries");
        fs::copy(fs::path(TARSUNE_SOURCE_DIR) / "Data", root / "Data", fs::copy_options::recursive);
        userData = root / "data" / "Orvek Studios" / "Tarsune";
        suffix = tarsune::testing::useOwnProcessTable("ClientGameTest");
        tableName = ProcessControl::getSharedMemoryName();
    }

    void TearDown() override {
        for (auto& client : liveClients) {
            client->terminate(true);
        }
        liveClients.clear();
        shm_unlink(("/" + tableName).c_str());
        shm_unlink(("/" + tableName + ".lock").c_str());
        directory.reset();
    }

    // OpenAL Soft's null driver gives the client a device without output.
    // The client runs its main loop until its window is closed: the test asks
    // the window to close, as a player does, as soon as it exists. A client
    // that has not ended within the time limit is killed and the run fails.
    // The leak checker's own tracer now and then crashes at the client's exit
    // on a loaded machine ("LeakSanitizer has encountered a fatal error", exit
    // status 1), a fault of the sanitizer runtime after the client has done
    // its work: such a run is made once more. Any other status other than 0
    // prints the end of the client's error output into the test's output.
    int runClient(const std::string& arguments, const std::string& audioDrivers = "null") {
        int status = runClientOnce(arguments, audioDrivers);
        std::string earlierErrors;
        for (int retry = 0; retry < 2 && status == 1 && leakTracerCrashed(); ++retry) {
            std::cerr << "the leak checker's tracer crashed at the client's exit; running the client again\n";
            earlierErrors += testsupport::readFile(root / "stderr.txt");
            status = runClientOnce(arguments, audioDrivers);
        }
        // What the client said in every attempt: the first run of a fresh
        // home warns of what a later one no longer meets.
        if (!earlierErrors.empty()) {
            testsupport::writeFile(root / "stderr.txt", earlierErrors + testsupport::readFile(root / "stderr.txt"));
        }
        if (status != 0) {
            const std::string errors = testsupport::readFile(root / "stderr.txt");
            const std::string log = testsupport::readFile(userData / "Logs" / "Tarsune.log");
            std::cerr << "the client exited with status " << status << "; the end of its error output:\n"
                      << errors.substr(errors.size() > 4000 ? errors.size() - 4000 : 0)
                      << "\nthe end of its log:\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0) << "\n";
        }
        return status;
    }

    bool leakTracerCrashed() const {
        const std::string errors = testsupport::readFile(root / "stderr.txt");
        return errors.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
               errors.find("ERROR: AddressSanitizer") == std::string::npos &&
               errors.find("ERROR: LeakSanitizer: detected memory leaks") == std::string::npos &&
               errors.find("runtime error:") == std::string::npos;
    }

    int runClientOnce(const std::string& arguments, const std::string& audioDrivers) {
        const fs::path pidFile = root / "client.pid";
        fs::remove(pidFile);
        const std::string command = "cd '" + (root / "Binaries").string() + "' && { env ALSOFT_DRIVERS='" +
                                    audioDrivers + "' HOME='" + root.string() +
                                    "' XDG_DATA_HOME='" + (root / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (root / "config").string() + "' " + ProcessControl::NAME_SUFFIX_VARIABLE +
                                    "='" + suffix + "' '" + CLIENT + "' " + arguments + " > '" +
                                    (root / "stdout.txt").string() + "' 2> '" + (root / "stderr.txt").string() +
                                    "' & echo $! > '" + pidFile.string() + "'; wait $!; }";
        std::future<int> run = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
        clienttesting::WindowCloser closer;
        pid_t client = 0;
        bool closed = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (client == 0) {
                std::ifstream(pidFile) >> client;
            }
            // The window is closed once the menu screen has been created,
            // so that the loading thread has done its work.
            if (client != 0 && !closed && menuShown()) {
                closed = closer.close(client);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                if (client != 0) {
                    ::kill(client, SIGKILL);
                }
                run.wait();
                ADD_FAILURE() << "the client did not end within the time limit";
                return -1;
            }
        }
        const int status = run.get();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether the client's log tells that its screens exist.
    bool menuShown() const {
        const std::vector<std::string> lines = logLines();
        return std::find(lines.begin(), lines.end(), "Complete.") != lines.end();
    }

    // The log's messages without their time stamps.
    std::vector<std::string> logLines() const {
        std::ifstream stream(userData / "Logs" / "Tarsune.log");
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(stream, line)) {
            const std::string::size_type end = line.find("] ");
            lines.push_back(line.rfind("[", 0) == 0 && end != std::string::npos ? line.substr(end + 2) : line);
        }
        return lines;
    }

    // The lines that follow one another in the log, in this order (others may
    // lie between them).
    static void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
        auto position = lines.begin();
        for (const std::string& text : expected) {
            position = std::find(position, lines.end(), text);
            ASSERT_NE(position, lines.end()) << "missing in order: " << text;
            ++position;
        }
    }

    bool tableExists() const { return fs::exists("/dev/shm/" + tableName); }

    // The table recognises a client by its executable, "../Binaries/Tarsune"
    // from the working folder: a link there to the real program makes the
    // test's clients count as live clients.
    void linkClientIntoBinaries() {
        if (!fs::exists(root / "Binaries" / "Tarsune")) {
            fs::create_symlink(CLIENT, root / "Binaries" / "Tarsune");
        }
    }

    // A client that keeps running: its log file is a pipe that nobody reads,
    // so it waits in its start-up, before it touches the process table.
    int startLiveClient() {
        const fs::path logs = userData / "Logs";
        fs::create_directories(logs);
        const std::string pipe = "Blocked" + std::to_string(liveClients.size());
        EXPECT_EQ(::mkfifo((logs / pipe).c_str(), 0600), 0);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        liveClients.push_back(std::make_unique<orvek::core::Process>(
            std::vector<std::string>{CLIENT, "--no-update", "--log-file=" + pipe}, orvek::core::Process::Context()));
        return liveClients.back()->getID();
    }

    // The ID of a client process that has ended: a real child, reaped.
    static int endedProcessID() {
        orvek::core::Process process({"/bin/true"}, orvek::core::Process::Context());
        const int id = process.getID();
        process.wait();
        return id;
    }

    TableRecord readTable() const {
        TableRecord record;
        std::memset(&record, 0xff, sizeof(record));
        std::ifstream file("/dev/shm/" + tableName, std::ios::binary);
        file.read(reinterpret_cast<char*>(&record), sizeof(record));
        EXPECT_EQ(file.gcount(), static_cast<std::streamsize>(sizeof(record)));
        return record;
    }

    std::unique_ptr<testsupport::TemporaryDirectory> directory;
    fs::path root;
    fs::path userData;
    std::string suffix;
    std::string tableName;
    std::vector<std::unique_ptr<orvek::core::Process>> liveClients;
    testsupport::TemporaryHome environment{"ClientGameTestHome"}; // restores HOME and the XDG folders
};

TEST_F(ClientGameTest, RunLoadsTheLanguageTablesAndQuitsInOrder) {
    // With --debug, so that the log holds the loading thread's timer.
    ASSERT_EQ(runClient("--no-update --debug"), 0);

    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), CLIENT);
    expectInOrder(lines, {"Initializing config ...", "Loading config ...", "Initializing process control ...",
                          "Initializing network ...", "Initializing input ...", "Initializing video ...",
                          "Creating window ...", "Initializing audio ...", "Initializing cinematics ...",
                          "Initializing world ...", "Initializing GUI ...",
                          "Loading language ...", "Loading shaders ...", "Loading meshes ...", "Loading textures ...",
                          "Loading animations ...", "Loading sounds ...", "Loading cinematics audio ...",
                          "Loading music ...", "Loading music ...", "Loading cinematics video ...",
                          "Building resources ..."});
    ASSERT_GE(lines.size(), 3u);
    // The loading thread's timer comes after its last step; the main thread
    // builds the resources meanwhile, and the video module releases them at quit.
    const auto timer = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return ::testing::Matches(MatchesRegex("Loading: [0-9]+ ms"))(line);
    });
    ASSERT_NE(timer, lines.end());
    EXPECT_GT(timer - lines.begin(),
              std::find(lines.begin(), lines.end(), "Loading cinematics video ...") - lines.begin());
    EXPECT_EQ(lines[lines.size() - 2], "Releasing resources ...");
    EXPECT_EQ(lines.back(), "Quit.");
    EXPECT_THAT(lines, Not(Contains("Loading user language ...")));
    // The client was the table's only user: it left and removed the table.
    EXPECT_FALSE(tableExists());
}

// Without an audio device the client warns and runs on silently.
TEST_F(ClientGameTest, RunsWithoutAnAudioDevice) {
    ASSERT_EQ(runClient("--no-update", "no-such-driver"), 0);
    const std::vector<std::string> lines = logLines();
    auto warns = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(warns("Warning: Could not initialize audio system."), 1);
    EXPECT_EQ(warns("Warning: Could not close audio device."), 1);
    expectInOrder(lines, {"Initializing audio ...", "Initializing cinematics ...", "Loading sounds ...", "Quit."});
}

TEST_F(ClientGameTest, UserCopyOfTheChosenLanguageIsLoadedFirst) {
    fs::create_directories(userData / "Config");
    std::ofstream(userData / "Config" / "Tarsune.xml")
        << "<config><entry name=\"WrittenLanguage\" value=\"German\"/></config>\n";
    fs::create_directories(userData / "Data" / "Core" / "Languages" / "German");
    std::ofstream(userData / "Data" / "Core" / "Languages" / "German" / "Messages.xml")
        << "<language><entry name=\"Error\" value=\"Fehler\"/></language>\n";

    ASSERT_EQ(runClient("--no-update"), 0);
    expectInOrder(logLines(), {"Initializing GUI ...", "Loading user language ...", "Loading language ...", "Quit."});
}

// A damaged user's copy of one file of every kind the data loader reads (the
// language tables, the world's content, shaders, meshes, materials,
// textures, animations, height fields, sounds, music, the clips' sound and
// pictures) and of the GUI's fonts and skins: each is left out with a
// warning naming it, the game's own file takes its place, and the client
// starts.
TEST_F(ClientGameTest, DamagedUserCopiesGiveWayToTheGameFilesAndTheClientStarts) {
    const fs::path copies = userData / "Data";
    // The game's own file cut short.
    const auto cut = [&](const std::string& file, std::size_t size) {
        return std::make_pair(file, testsupport::readFile(root / "Data" / file).substr(0, size));
    };
    const std::vector<std::pair<std::string, std::string>> damaged = {
        cut("Core/Languages/English/Messages.xml", 200),
        {"World/Units/ATV0.xml", testsupport::readFile(root / "Data" / "World" / "Units" / "ATV0.xml").substr(0, 40)},
        cut("Video/Shaders/Border.xml", 150),
        {"Video/Meshes/Box.xml", "<mesh><vertices count=\"3\">1 2"},
        cut("Video/Materials/Border.xml", 60),
        cut("Video/Textures/Hills.png", 200),
        cut("Video/Animations/Arm/Bend.xml", 60),
        cut("Scene/Heightfields/Hills.png", 200),
        cut("Audio/Sounds/Interface/TurnStart.ogg", 300),
        cut("Audio/Sounds/Languages/English/Concord/Greet.ogg", 300),
        cut("Audio/Music/Menu.ogg", 300),
        cut("Cinematics/Clips/FrameCounter.ogg", 300),
        cut("Cinematics/Clips/MenuScreen.mkv", 300),
        {"Video/Fonts/DejaVuSans.ttf", std::string(4096, '\x7f')},
        cut("GUI/Skins/Tarsune.xml", 200),
    };
    for (const auto& [file, bytes] : damaged) {
        testsupport::writeFile(copies / file, bytes);
    }
    ASSERT_EQ(runClient("--no-update"), 0);
    const std::string log = testsupport::readFile(userData / "Logs" / "Tarsune.log");
    for (const auto& [file, bytes] : damaged) {
        EXPECT_THAT(log, HasSubstr("Warning: The user's copy \"" + (copies / file).string() + "\" cannot be loaded ("))
            << file;
        // The copy stays as the user left it.
        EXPECT_EQ(testsupport::readFile(copies / file), bytes) << file;
    }
    EXPECT_TRUE(menuShown());
}

// A resolution in the settings file that the display cannot open, in a
// window or on the full screen: the client warns and starts at the nearest
// resolution the display offers.
TEST_F(ClientGameTest, AResolutionTheDisplayCannotOpenGivesWayAndTheClientStarts) {
    struct Case {
        std::string resolution;
        const char* mode;
    };
    for (const Case& c : {Case{"800x600", "1"}, Case{"99999x99999", "0"}, Case{"16384x16384", "1"}}) {
        SCOPED_TRACE(c.resolution + " in mode " + c.mode);
        fs::create_directories(userData / "Config");
        std::ofstream(userData / "Config" / "Tarsune.xml")
            << "<config><entry name=\"DisplayMode\" value=\"" << c.mode
            << "\"/><entry name=\"FullScreenResolution\" value=\"" << c.resolution
            << "\"/><entry name=\"WindowedResolution\" value=\"" << c.resolution << "\"/></config>\n";
        ASSERT_EQ(runClient("--no-update"), 0);
        const std::string log = testsupport::readFile(userData / "Logs" / "Tarsune.log");
        for (const char* key : {"WindowedResolution", "FullScreenResolution"}) {
            EXPECT_THAT(log, HasSubstr("Warning: The display offers no resolution " + c.resolution + " (setting " +
                                       key + ")"));
        }
    }
}

// The first start creates the registry key of the player's language, as an
// installer would, and says nothing of the language not being stored there
// yet: its log holds no error at all. A language stored there later is read
// without a warning.
TEST_F(ClientGameTest, FirstStartCreatesTheRegistryKeyOfTheLanguage) {
    const fs::path key = root / "config" / "Software" / "Brellin Games" / "Tarsune";
    ASSERT_EQ(runClient("--no-update"), 0);
    ASSERT_TRUE(fs::is_regular_file(key));
    EXPECT_THAT(testsupport::readFile(root / "stderr.txt"), Not(HasSubstr("registry key")));
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("registry key"))));
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("Error:"))));

    std::ofstream(key) << "Language=DE\n";
    ASSERT_EQ(runClient("--no-update"), 0);
    EXPECT_THAT(testsupport::readFile(root / "stderr.txt"), Not(HasSubstr("registry key")));
    EXPECT_EQ(testsupport::readFile(key), "Language=DE\n");
}

// Started from a folder without "../Data/" beside it, the client finds nothing
// to show its GUI with: it says which folder it looked for and ends through
// the crash path, naming the first file of its splash screen it could not read.
TEST_F(ClientGameTest, MissingDataFolderIsWarnedAboutByName) {
    fs::remove_all(root / "Data");
    for (const bool fileInItsPlace : {false, true}) {
        if (fileInItsPlace) {
            std::ofstream(root / "Data") << "not a folder";
        }
        ASSERT_EQ(runClient("--no-update"), 3) << fileInItsPlace;
        EXPECT_THAT(testsupport::readFile(root / "stderr.txt"),
                    HasSubstr("Warning: No game data folder at \"" + (root / "Data").string() +
                              "/\" (\"../Data/\" from the working folder \"" + (root / "Binaries").string() +
                              "\"); nothing is loaded from it."))
            << fileInItsPlace;
        const std::vector<std::string> lines = logLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Error: ") != std::string::npos &&
                   line.find("[../Data/Video/Shaders/MinimalTextured.xml]") != std::string::npos;
        })) << fileInItsPlace;
    }
}

// A language file of the game's own that cannot be read fails on the
// loading thread after the client has registered: the crash path takes the
// client out of the table and exits with status 3.
TEST_F(ClientGameTest, CrashAfterRegistrationLeavesTheProcessTable) {
    std::ofstream(root / "Data" / "Core" / "Languages" / "English" / "Broken.xml") << "<language><entry";

    EXPECT_EQ(runClient("--no-update"), 3);

    const std::vector<std::string> lines = logLines();
    expectInOrder(lines, {"Initializing process control ...", "Initializing GUI ...", "Loading language ..."});
    EXPECT_THAT(lines, Not(Contains("Quit.")));
    EXPECT_TRUE(fs::exists(userData / "Logs" / "Tarsune.error.log"));
    // The table outlives the crashed client, without the client in it.
    ASSERT_TRUE(tableExists());
    const TableRecord record = readTable();
    for (int slot : record.clientIDs) {
        EXPECT_EQ(slot, 0);
    }
}

TEST_F(ClientGameTest, SeventhClientIsRefused) {
    linkClientIntoBinaries();
    std::vector<int> others;
    for (int i = 0; i < 6; ++i) {
        others.push_back(startLiveClient());
    }
    {
        ProcessControl table(tableName);
        for (int id : others) {
            ASSERT_TRUE(table.addClient(id));
        }

        EXPECT_EQ(runClient("--no-update"), 3);

        const std::vector<std::string> lines = logLines();
        expectInOrder(lines, {"Initializing config ...", "Initializing process control ..."});
        EXPECT_THAT(lines, Not(Contains("Initializing GUI ...")));
        bool refused = false;
        for (const std::string& line : lines) {
            refused = refused || line.find("Error: Maximum number of clients running.") != std::string::npos;
        }
        EXPECT_TRUE(refused);
        const TableRecord record = readTable();
        EXPECT_THAT(record.clientIDs, ElementsAreArray(others));
    }
}

// The texture quality setting picks one of the three quality folders, whose
// textures lose the folder from their names; the other two are not loaded.
TEST(ClientGameTextureQuality, OneQualityFolderIsLoaded) {
    testsupport::TemporaryDirectory folder("ClientGameTextureQuality");
    // The width tells the folder: 1 low, 2 medium, 3 high, 4 outside them.
    const std::pair<std::string, float> files[] = {{"LowQuality/Units/Tank.png", 1.0f},
                                                   {"MediumQuality/Units/Tank.png", 2.0f},
                                                   {"HighQuality/Units/Tank.png", 3.0f},
                                                   {"HighQuality/GUI/Cursor.png", 3.0f},
                                                   {"Terrain/Grass.png", 4.0f}};
    for (const auto& [path, width] : files) {
        fs::create_directories((folder.path() / path).parent_path());
        ASSERT_TRUE(orvek::video::PNG::write((folder.path() / path).string(),
                                             std::vector<unsigned char>(std::size_t(width) * 3, 9),
                                             orvek::core::Vector(width, 1.0f), 24));
    }
    struct Case {
        unsigned int quality;
        float tankWidth;
        bool cursor;
    };
    const Case cases[] = {{0, 1.0f, false}, {1, 2.0f, false}, {2, 3.0f, true}, {3, 0.0f, false}, {7, 0.0f, false}};
    orvek::input::Input input;
    for (const Case& c : cases) {
        orvek::video::Video video(input);
        orvek::video::TextureManager& textures = *video.getTextureManager();
        tarsune::client::game::Game::setTextureQuality(textures, c.quality);
        textures.setFromDirectory(folder.string() + "/", 1);

        const orvek::video::Texture* tank = textures.contains("Units/Tank");
        EXPECT_EQ(tank != nullptr ? tank->getDimension().getX() : 0.0f, c.tankWidth) << c.quality;
        EXPECT_EQ(textures.contains("GUI/Cursor") != nullptr, c.cursor) << c.quality;
        EXPECT_NE(textures.contains("Terrain/Grass"), nullptr) << c.quality;
        for (const char* prefixed : {"LowQuality/Units/Tank", "MediumQuality/Units/Tank", "HighQuality/Units/Tank"}) {
            EXPECT_EQ(textures.contains(prefixed), nullptr) << c.quality << " " << prefixed;
        }
    }
}

// The font style picks one folder of fonts and text styles the same way;
// "Plain/" and "PlainLarge/" are told apart.
TEST(ClientGameFontStyle, OneFolderOfFontsAndStylesIsLoaded) {
    testsupport::TemporaryDirectory folder("ClientGameFontStyle");
    const fs::path data = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Video" / "Fonts";
    for (const char* sub : {"SciFi", "Plain", "PlainLarge"}) {
        fs::create_directories(folder.path() / sub);
        fs::copy_file(data / "Plain" / "Default.xml", folder.path() / sub / (std::string(sub) + "Style.xml"));
        fs::copy_file(data / "DejaVuSansMono.ttf", folder.path() / sub / (std::string(sub) + "Font.ttf"));
    }
    const char* const names[] = {"SciFi", "Plain", "PlainLarge"};
    orvek::input::Input input;
    for (unsigned int style : {0u, 1u, 2u, 5u}) {
        orvek::video::Video video(input);
        orvek::video::FontManager& fonts = *video.getFontManager();
        orvek::video::StringStyleManager& styles = *video.getStringStyleManager();
        tarsune::client::game::Game::setFontStyle(fonts, styles, style);
        fonts.setFromDirectory(folder.string() + "/", 1);
        styles.setFromDirectory(folder.string() + "/", 1);
        for (unsigned int level = 0; level < 3; ++level) {
            const std::string name = names[level];
            EXPECT_EQ(styles.contains(name + "Style") != nullptr, level == style) << style << " " << name;
            EXPECT_EQ(fonts.contains(name + "Font") != nullptr, level == style) << style << " " << name;
            EXPECT_EQ(styles.contains(name + "/" + name + "Style"), nullptr) << style << " " << name;
        }
    }
}

// Clients killed without leaving the table must not lock later starts out:
// the start verifies the table first and drops the entries of processes that
// have ended, and keeps those of live clients.
TEST_F(ClientGameTest, EntriesOfEndedClientsDoNotLockLaterStartsOut) {
    linkClientIntoBinaries();
    struct Case {
        int live;
        int ended;
    };
    for (const Case& c : {Case{0, 6}, Case{1, 5}, Case{5, 1}}) {
        std::vector<int> live;
        for (int i = 0; i < c.live; ++i) {
            live.push_back(startLiveClient());
        }
        ProcessControl table(tableName);
        for (int i = 0; i < c.ended; ++i) {
            ASSERT_TRUE(table.addClient(endedProcessID()));
        }
        for (int id : live) {
            ASSERT_TRUE(table.addClient(id));
        }

        ASSERT_EQ(runClient("--no-update"), 0) << c.live << " live";
        const std::vector<std::string> lines = logLines();
        expectInOrder(lines, {"Initializing process control ...", "Initializing GUI ...", "Quit."});
        // Only the live clients are left: the ended ones were dropped, and the
        // client took itself out at its quit; with none left, the table went.
        if (live.empty()) {
            EXPECT_FALSE(tableExists());
            continue;
        }
        const TableRecord record = readTable();
        std::vector<int> left;
        for (int slot : record.clientIDs) {
            if (slot != 0) {
                left.push_back(slot);
            }
        }
        EXPECT_THAT(left, ::testing::UnorderedElementsAreArray(live)) << c.live << " live";
        for (auto& client : liveClients) {
            client->terminate(true);
        }
        liveClients.clear();
        for (int id : live) {
            table.removeClient(id);
        }
        for (const fs::path& pipe : fs::directory_iterator(userData / "Logs")) {
            if (pipe.filename().string().rfind("Blocked", 0) == 0) {
                fs::remove(pipe);
            }
        }
    }
}

} // namespace
