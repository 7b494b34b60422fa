// The seats' secrets a client keeps for a client of the same user started
// later: a file of the user's alone, replaced whole, that holds each game's
// newest seat and goes with its last one; damaged or foreign files give
// nothing away and stop nothing.

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/FileLock.h"
#include "engine/Core/Project.h"
#include "game/Client/Core/SeatSecrets.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"

namespace {

namespace fs = std::filesystem;
using tarsune::client::core::SeatSecrets;
using Seat = SeatSecrets::Seat;

const std::string SECRET_A(64, 'a');
const std::string SECRET_B = std::string(32, '0') + std::string(32, 'F');
const std::string IDENTITY = "0123456789abcdef0123456789abcdef";

class SeatSecretsTest : public ::testing::Test {
protected:
    void SetUp() override {
        loggerState.quiet();
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
    }
    void TearDown() override {
        home.reset();
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
    }

    static fs::perms permissions() { return fs::status(SeatSecrets::getPath()).permissions() & fs::perms::all; }

    testsupport::LoggerState loggerState;
    std::unique_ptr<testsupport::TemporaryHome> home = std::make_unique<testsupport::TemporaryHome>("Seats");
};

TEST_F(SeatSecretsTest, AKeptSeatIsInAFileOfTheUsersAloneAndGoesWithItsLastSeat) {
    EXPECT_TRUE(SeatSecrets::read().empty());
    // Whatever the umask would let others have, the file is the owner's.
    const mode_t before = ::umask(0);
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4000, SECRET_A}));
    ::umask(before);
    ASSERT_TRUE(fs::exists(SeatSecrets::getPath()));
    EXPECT_EQ(permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SeatSecrets::keep({"games.example.net", 7003, SECRET_B}));
    // A game's new seat takes the place of its old one.
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4000, SECRET_B}));
    EXPECT_EQ(SeatSecrets::read(),
              (std::vector<Seat>{{"games.example.net", 7003, SECRET_B}, {"127.0.0.1", 4000, SECRET_B}}));
    // Only the file itself is left in its folder: every write was whole.
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SeatSecrets::getPath()).parent_path())) {
        files += entry.path().filename().string().rfind("SeatSecrets", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);

    ASSERT_TRUE(SeatSecrets::forget("127.0.0.1", 4000));
    EXPECT_EQ(SeatSecrets::read(), (std::vector<Seat>{{"games.example.net", 7003, SECRET_B}}));
    // Another port is another game.
    ASSERT_TRUE(SeatSecrets::forget("games.example.net", 7004));
    EXPECT_EQ(SeatSecrets::read().size(), 1u);
    ASSERT_TRUE(SeatSecrets::forget("games.example.net", 7003));
    EXPECT_FALSE(fs::exists(SeatSecrets::getPath()));
    EXPECT_TRUE(SeatSecrets::forget("games.example.net", 7003));
}

TEST_F(SeatSecretsTest, OnlyTheNewestSeatsAreKept) {
    for (unsigned int port = 1; port <= SeatSecrets::MAX_SEATS + 3; ++port) {
        ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", static_cast<unsigned short>(port), SECRET_A}));
    }
    const std::vector<Seat> seats = SeatSecrets::read();
    ASSERT_EQ(seats.size(), SeatSecrets::MAX_SEATS);
    EXPECT_EQ(seats.front().port, 4);
    EXPECT_EQ(seats.back().port, SeatSecrets::MAX_SEATS + 3);
}

TEST_F(SeatSecretsTest, ASeatOfAFormNoServerGivesIsNotKept) {
    const std::vector<Seat> bad = {
        {"", 4000, SECRET_A},
        {"127.0.0.1", 0, SECRET_A},
        {"127.0.0.1", 4000, ""},
        {"127.0.0.1", 4000, std::string(63, 'a')},
        {"127.0.0.1", 4000, std::string(63, 'a') + "g"},
        {"127.0.0.1", 4000, std::string(63, 'a') + "\n"},
        {"a host", 4000, SECRET_A},
        {"tab\there", 4000, SECRET_A},
        {std::string(254, 'h'), 4000, SECRET_A},
        // A game's identity is 32 lowercase hexadecimal digits, or none.
        {"127.0.0.1", 4000, SECRET_A, std::string(31, 'a')},
        {"127.0.0.1", 4000, SECRET_A, std::string(33, 'a')},
        {"127.0.0.1", 4000, SECRET_A, std::string(32, 'A')},
        {"127.0.0.1", 4000, SECRET_A, std::string(31, 'a') + "\t"},
    };
    for (const Seat& seat : bad) {
        SCOPED_TRACE(seat.host + " " + std::to_string(seat.port) + " " + seat.secret + " " + seat.identity);
        EXPECT_FALSE(SeatSecrets::keep(seat));
    }
    EXPECT_FALSE(fs::exists(SeatSecrets::getPath()));
}

TEST_F(SeatSecretsTest, TheTextsLinesThatAreNoSeatArePassedOverAndTheRestIsRead) {
    struct Case {
        std::string text;
        std::vector<Seat> seats;
        std::size_t skipped;
    };
    const std::string header = SeatSecrets::HEADER + "\n";
    const std::string good = "127.0.0.1\t4000\t" + SECRET_A;
    const std::vector<Case> cases = {
        {"", {}, 0},
        {header, {}, 0},
        {header + good + "\n", {{"127.0.0.1", 4000, SECRET_A}}, 0},
        {header + good, {{"127.0.0.1", 4000, SECRET_A}}, 0},
        {"TarsuneSeats 2\n" + good + "\n", {}, 1},
        {good + "\n", {}, 1},
        {header + "127.0.0.1\t0\t" + SECRET_A + "\n" + good + "\n", {{"127.0.0.1", 4000, SECRET_A}}, 1},
        {header + "127.0.0.1\t65536\t" + SECRET_A + "\n", {}, 1},
        {header + "127.0.0.1\t4x\t" + SECRET_A + "\n", {}, 1},
        {header + "127.0.0.1\t4000\n", {}, 1},
        {header + "127.0.0.1\t4000\t" + SECRET_A + "\textra\n", {}, 1},
        {header + "127.0.0.1\t4000\t" + SECRET_A + "\r\n", {}, 1},
        {header + "\n\n" + good + "\n\n", {{"127.0.0.1", 4000, SECRET_A}}, 0},
        // The later line of one game wins.
        {header + good + "\n127.0.0.1\t4000\t" + SECRET_B + "\n", {{"127.0.0.1", 4000, SECRET_B}}, 0},
        // The game's identity is a fourth field; a line without one (an
        // older client's) reads as before.
        {header + good + "\t" + IDENTITY + "\n", {{"127.0.0.1", 4000, SECRET_A, IDENTITY}}, 0},
        {header + good + "\t" + IDENTITY + "\n::1\t7003\t" + SECRET_B + "\n",
         {{"127.0.0.1", 4000, SECRET_A, IDENTITY}, {"::1", 7003, SECRET_B}}, 0},
        {header + good + "\t\n", {}, 1},
        {header + good + "\t" + IDENTITY.substr(1) + "\n", {}, 1},
        {header + good + "\t" + std::string(32, 'G') + "\n", {}, 1},
        {header + good + "\t" + IDENTITY + "\textra\n", {}, 1},
        {header + good + "\t" + IDENTITY + "\n127.0.0.1\t4000\t" + SECRET_B + "\n",
         {{"127.0.0.1", 4000, SECRET_B}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t skipped = 99;
        EXPECT_EQ(SeatSecrets::parse(c.text, skipped), c.seats);
        EXPECT_EQ(skipped, c.skipped);
    }
    // What format writes, parse reads back.
    const std::vector<Seat> seats = {{"127.0.0.1", 4000, SECRET_A}, {"::1", 65535, SECRET_B, IDENTITY}};
    std::size_t skipped = 99;
    EXPECT_EQ(SeatSecrets::parse(SeatSecrets::format(seats), skipped), seats);
    EXPECT_EQ(skipped, 0u);
    // A seat without identity is written in the older form, which older
    // clients read.
    EXPECT_EQ(SeatSecrets::format({{"127.0.0.1", 4000, SECRET_A}}), header + good + "\n");
}

TEST_F(SeatSecretsTest, AFileOthersMayReadIsNotTrustedAndTheNextWriteMakesItTheUsersAlone) {
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4000, SECRET_A}));
    fs::permissions(SeatSecrets::getPath(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    EXPECT_TRUE(SeatSecrets::read().empty());
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4001, SECRET_B}));
    EXPECT_EQ(permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SeatSecrets::read(), (std::vector<Seat>{{"127.0.0.1", 4001, SECRET_B}}));
}

// A file of another user, however private, is not this user's: it gives no
// seat away, and the next write replaces it with one of the user's own.
TEST_F(SeatSecretsTest, AFileOfAnotherUserIsNotTrustedAndTheNextWriteMakesItTheUsersOwn) {
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4000, SECRET_A}));
    const uid_t other = ::getuid() + 4242;
    if (::chown(SeatSecrets::getPath().c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "this user may not give a file away";
    }
    EXPECT_EQ(permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(SeatSecrets::read().empty());
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4001, SECRET_B}));
    struct stat status {};
    ASSERT_EQ(::stat(SeatSecrets::getPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, ::getuid());
    EXPECT_EQ(SeatSecrets::read(), (std::vector<Seat>{{"127.0.0.1", 4001, SECRET_B}}));
}

// Another client of the user that holds the lock of the file's folder has
// it to itself: a keep waits for the lock and then writes over what that
// client wrote meanwhile, keeping its seats.
TEST_F(SeatSecretsTest, AKeepWaitsForTheFolderLockAndLosesNoSeatTheHolderWrote) {
    ASSERT_TRUE(SeatSecrets::keep({"127.0.0.1", 4000, SECRET_A}));
    const std::string folder = fs::path(SeatSecrets::getPath()).parent_path().string();
    std::unique_ptr<orvek::core::FileLock> held = orvek::core::FileLock::folder(folder, std::chrono::seconds(5));
    ASSERT_NE(held, nullptr);
    std::atomic<pid_t> keeper{0};
    std::atomic<bool> kept{false};
    std::thread other([&] {
        keeper = static_cast<pid_t>(::syscall(SYS_gettid));
        EXPECT_TRUE(SeatSecrets::keep({"127.0.0.1", 4002, SECRET_B}));
        kept = true;
    });
    // The keeper either has written (it did not wait) or sleeps between its
    // tries for the lock: the only sleep of a keep.
    const auto sleeping = [&] {
        const pid_t id = keeper.load();
        if (id == 0) {
            return false;
        }
        std::ifstream file("/proc/self/task/" + std::to_string(id) + "/syscall");
        long number = -1;
        file >> number;
        return number == SYS_clock_nanosleep || number == SYS_nanosleep;
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return kept.load() || sleeping(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(kept.load()) << "the keep did not wait for the lock";
    // What the holder writes under its lock.
    {
        std::ofstream file(SeatSecrets::getPath(), std::ios::trunc);
        file << SeatSecrets::format({{"127.0.0.1", 4000, SECRET_A}, {"127.0.0.1", 4001, SECRET_A}});
    }
    held.reset();
    other.join();
    EXPECT_EQ(SeatSecrets::read(), (std::vector<Seat>{{"127.0.0.1", 4000, SECRET_A},
                                                     {"127.0.0.1", 4001, SECRET_A},
                                                     {"127.0.0.1", 4002, SECRET_B}}));
}

TEST_F(SeatSecretsTest, ADamagedFileLosesOnlyItsDamagedLinesAndAFolderInItsPlaceStopsNothing) {
    testsupport::writeFile(SeatSecrets::getPath(),
                           SeatSecrets::HEADER + "\n127.0.0.1\t4000\t" + SECRET_A + "\n\x01\xff garbage\n");
    fs::permissions(SeatSecrets::getPath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SeatSecrets::read(), (std::vector<Seat>{{"127.0.0.1", 4000, SECRET_A}}));
    fs::remove(SeatSecrets::getPath());
    fs::create_directories(SeatSecrets::getPath());
    EXPECT_TRUE(SeatSecrets::read().empty());
    EXPECT_FALSE(SeatSecrets::keep({"127.0.0.1", 4000, SECRET_A}));
}

} // namespace
