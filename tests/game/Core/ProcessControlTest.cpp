#include "game/Core/ProcessControl.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "tests/game/Core/ProcessTableTesting.h"

using orvek::core::Process;
using tarsune::core::ProcessControl;
using tarsune::testing::RawRecord;
using tarsune::testing::waitUntil;

namespace {

// Every test works in a folder of its own laid out like the product:
// <root>/Binaries/Tarsune and TarsuneServer are copies of the peer program,
// <root>/Binaries/Other a third copy that is neither; the working directory is
// <root>/Binaries, against which the table completes its executable names.
// The table's name carries a suffix unique to the test.
class ProcessControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ProcessControlTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "Binaries");
        std::filesystem::create_directories(root / "Home");
        for (const char* name : {"Tarsune", "TarsuneServer", "Other"}) {
            std::filesystem::copy_file(std::filesystem::path(TEST_PROGRAMS_DIR) / "ProcessControlPeer",
                                       root / "Binaries" / name);
            std::filesystem::permissions(root / "Binaries" / name, std::filesystem::perms::owner_all);
        }
        tarsune::testing::useOwnProcessTable();
        setenv("HOME", (root / "Home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        name = ProcessControl::getSharedMemoryName();
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(root / "Binaries");
    }

    void TearDown() override {
        for (auto& peer : peers) {
            peer->terminate(true);
        }
        peers.clear();
        std::filesystem::current_path(savedDirectory);
        shm_unlink(("/" + name).c_str());
        shm_unlink(("/" + name + ".lock").c_str());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    Process& startPeer(const std::string& executable, const std::vector<std::string>& arguments) {
        std::vector<std::string> line = {"../Binaries/" + executable};
        line.insert(line.end(), arguments.begin(), arguments.end());
        peers.push_back(std::make_unique<Process>(line, Process::Context()));
        return *peers.back();
    }

    bool objectExists() const { return std::filesystem::exists("/dev/shm/" + name); }

    RawRecord readRecord() const { return tarsune::testing::readRecord(name); }

    bool recordHoldsClient(int id) const {
        const RawRecord record = readRecord();
        for (int slot : record.clientIDs) {
            if (slot == id) {
                return true;
            }
        }
        return false;
    }

    // The ID of a process that has ended and been reaped.
    int endedProcessID() {
        Process process({"../Binaries/Other"}, Process::Context());
        const int id = process.getID();
        process.wait();
        return id;
    }

    // Waits a generous while for the process to end; false when it still runs.
    static bool ends(Process& process) {
        return waitUntil([&] { return !process.isRunning(); });
    }

    std::filesystem::path root;
    std::filesystem::path savedDirectory;
    std::string name;
    std::vector<std::unique_ptr<Process>> peers;
};

// Calls a function whenever standard output is flushed, as the logger does
// after each echoed line: a way into code that runs while the table holds its
// lock on this thread.
class FlushHook : public std::streambuf {
public:
    explicit FlushHook(std::function<void()> hook) : hook(std::move(hook)) {}

protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    int sync() override {
        hook();
        return 0;
    }

private:
    std::function<void()> hook;
};

TEST_F(ProcessControlTest, NameIsPerUserWithTheTestSuffix) {
    const std::string prefix = "TarsuneProcessControl-" + orvek::core::toString(static_cast<unsigned int>(geteuid()));
    EXPECT_EQ(name.rfind(prefix + "-Test", 0), 0u) << name;

    setenv(ProcessControl::NAME_SUFFIX_VARIABLE.c_str(), "../x", 1);
    EXPECT_EQ(ProcessControl::getSharedMemoryName(), prefix);
    unsetenv(ProcessControl::NAME_SUFFIX_VARIABLE.c_str());
    EXPECT_EQ(ProcessControl::getSharedMemoryName(), prefix);
}

TEST_F(ProcessControlTest, NewTableIsEmptyPrivateAndHasTheSharedLayout) {
    const ProcessControl table;
    struct stat status;
    ASSERT_EQ(stat(("/dev/shm/" + name).c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 32);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(("/dev/shm/" + name + ".lock").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EXPECT_EQ(table.getClientCount(), 0);
    EXPECT_EQ(table.getServerCount(), 0);
    EXPECT_TRUE(table.getServers().empty());
    EXPECT_TRUE(table.hasServer(0));
    EXPECT_EQ(table.getServerPort(0), 0);

    // addClient and addServer verify nothing, so any IDs show the layout.
    EXPECT_TRUE(table.addClient(0x11223344));
    EXPECT_TRUE(table.addClient(0x55667788));
    EXPECT_TRUE(table.addServer(0x0a0b0c0d, 0xbeef));
    const RawRecord record = readRecord();
    EXPECT_EQ(record.clientIDs[0], 0x11223344);
    EXPECT_EQ(record.clientIDs[1], 0x55667788);
    EXPECT_EQ(record.clientIDs[2], 0);
    EXPECT_EQ(record.serverID, 0x0a0b0c0d);
    EXPECT_EQ(record.serverPort, 0xbeef);
    unsigned char bytes[32];
    std::memcpy(bytes, &record, sizeof(bytes));
    EXPECT_EQ(bytes[0], 0x44); // little-endian
    EXPECT_EQ(bytes[24], 0x0d);
    EXPECT_EQ(bytes[28], 0xef);
    EXPECT_EQ(bytes[29], 0xbe);
}

TEST_F(ProcessControlTest, SixClientsRegisterAtOnceAndASeventhIsRefused) {
    ProcessControl table;
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(startPeer("Tarsune", {"client"}).getID());
    }
    ASSERT_TRUE(waitUntil([&] { return table.getClientCount() == 6; }));
    const RawRecord record = readRecord();
    EXPECT_EQ(std::set<int>(std::begin(record.clientIDs), std::end(record.clientIDs)),
              std::set<int>(ids.begin(), ids.end()));
    for (int id : ids) {
        EXPECT_TRUE(table.hasClient(id));
    }

    Process& seventh = startPeer("Tarsune", {"client"});
    ASSERT_TRUE(ends(seventh));
    EXPECT_EQ(seventh.getExitStatus(), 2);
    EXPECT_EQ(table.getClientCount(), 6);

    // A client that leaves normally frees its slot for the next one.
    const int freed = static_cast<int>(std::find(std::begin(record.clientIDs), std::end(record.clientIDs), ids[2]) -
                                       std::begin(record.clientIDs));
    kill(ids[2], SIGTERM);
    ASSERT_TRUE(ends(*peers[2]));
    EXPECT_EQ(peers[2]->getExitStatus(), 0);
    EXPECT_EQ(table.getClientCount(), 5);
    const int next = startPeer("Tarsune", {"client"}).getID();
    ASSERT_TRUE(waitUntil([&] { return recordHoldsClient(next); }));
    EXPECT_EQ(readRecord().clientIDs[freed], next);
}

TEST_F(ProcessControlTest, ChangesWaitForTheLockAndAHolderThatDiesReleasesIt) {
    const ProcessControl table;
    const std::filesystem::path ready = root / "ready";
    Process& holder = startPeer("Tarsune", {"hold", ready.string()});
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(ready); }));

    std::atomic<bool> done{false};
    bool added = false;
    std::thread client([&] {
        added = table.addClient(5151);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done); // blocked by the holder, however long it waits
    EXPECT_FALSE(recordHoldsClient(5151));

    holder.terminate(true); // killed while holding the lock
    client.join();
    EXPECT_TRUE(added);
    EXPECT_TRUE(recordHoldsClient(5151));
}

// The crash path may run while this very thread is inside an operation of the
// table (a crash handler interrupting it): removeClient then must not wait for
// the lock that its own thread holds. Run in a child so that a deadlock ends
// as a failure, not as a hung test.
TEST_F(ProcessControlTest, RemoveClientFromWithinAnOperationOfTheSameThreadDoesNotWait) {
    const int stale = endedProcessID();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const ProcessControl table;
        table.addClient(4711);
        table.addServer(stale, 9);
        bool called = false;
        FlushHook hook([&] {
            if (!called) {
                called = true;
                table.removeClient(4711);
            }
        });
        orvek::core::logger.setPrintDebug(true);
        std::cout.rdbuf(&hook);
        // Verifying the stale server logs its debug lines under the lock.
        table.getServerCount();
        _exit(called ? 0 : 1);
    }
    int status = 0;
    const bool ended = waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "removeClient waited for its own thread";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const RawRecord record = readRecord();
    EXPECT_EQ(record.clientIDs[0], 0);
    EXPECT_EQ(record.serverID, 0);
}

// Another thread that keeps the table (stopped by the crash, say) must not keep
// the crash path from ending either.
TEST_F(ProcessControlTest, RemoveClientDoesNotWaitForeverForAnotherThread) {
    const ProcessControl table;
    ASSERT_TRUE(table.addClient(4848));
    ASSERT_TRUE(table.addServer(endedProcessID(), 9));
    std::atomic<std::thread::id> keeperID;
    std::promise<void> inside;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    bool signalled = false;
    FlushHook hook([&] {
        if (std::this_thread::get_id() == keeperID.load() && !signalled) {
            signalled = true;
            inside.set_value();
            released.wait_for(std::chrono::seconds(120)); // beyond waitUntil
        }
    });
    std::streambuf* const saved = std::cout.rdbuf(&hook);
    orvek::core::logger.setPrintDebug(true);
    // The verification of the stale server logs, and so stops, under the lock.
    std::thread keeper([&] {
        keeperID = std::this_thread::get_id();
        table.getServerCount();
    });
    const bool kept = inside.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;

    std::future<void> removal = std::async(std::launch::async, [&] { table.removeClient(4848); });
    const bool returned = waitUntil([&] {
        return removal.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    release.set_value();
    keeper.join();
    removal.get();
    orvek::core::logger.setPrintDebug(false);
    std::cout.rdbuf(saved);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(returned);
}

// A process that keeps the lock (hung, or stopped in a debugger) must not keep
// a crashing client from ending: removeClient gives up waiting and clears its
// own entry all the same.
TEST_F(ProcessControlTest, RemoveClientDoesNotWaitForeverForAnotherProcesssLock) {
    const ProcessControl table;
    ASSERT_TRUE(table.addClient(4747));
    const std::filesystem::path ready = root / "ready";
    Process& holder = startPeer("Tarsune", {"hold", ready.string()});
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(ready); }));

    std::future<void> removal = std::async(std::launch::async, [&] { table.removeClient(4747); });
    const bool returned = waitUntil([&] {
        return removal.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    holder.terminate(true); // lets a waiting removal go on before the future ends
    removal.get();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(recordHoldsClient(4747));
}

TEST_F(ProcessControlTest, EntriesOfEndedClientsAreClearedByVerifyingCallsOnly) {
    ProcessControl table;
    const int live = startPeer("Tarsune", {"client"}).getID();
    Process& doomed = startPeer("Tarsune", {"client"});
    const int dead = doomed.getID();
    ASSERT_TRUE(waitUntil([&] { return recordHoldsClient(live) && recordHoldsClient(dead); }));

    doomed.terminate(true); // killed: it cannot remove its entry
    EXPECT_TRUE(recordHoldsClient(dead));
    EXPECT_FALSE(table.hasClient(dead));
    EXPECT_FALSE(recordHoldsClient(dead));
    EXPECT_TRUE(table.hasClient(live));
    EXPECT_EQ(table.getClientCount(), 1);

    // Six stale slots block addClient until a verifying call clears them.
    table.removeClient(live);
    std::vector<int> ended;
    for (int i = 0; i < 6; ++i) {
        ended.push_back(endedProcessID());
        EXPECT_TRUE(table.addClient(ended.back()));
    }
    EXPECT_FALSE(table.addClient(live));
    const RawRecord stale = readRecord();
    EXPECT_EQ(std::vector<int>(std::begin(stale.clientIDs), std::end(stale.clientIDs)), ended);
    EXPECT_EQ(table.getClientCount(), 0);
    EXPECT_TRUE(table.addClient(live));
    EXPECT_EQ(readRecord().clientIDs[0], live);
}

TEST_F(ProcessControlTest, AnIDRegisteredAgainMovesToTheLowestFreeSlot) {
    const ProcessControl table;
    EXPECT_TRUE(table.addClient(101));
    EXPECT_TRUE(table.addClient(102));
    EXPECT_TRUE(table.addClient(103));
    table.removeClient(101);
    EXPECT_TRUE(table.addClient(103));
    const RawRecord record = readRecord();
    EXPECT_EQ(record.clientIDs[0], 103);
    EXPECT_EQ(record.clientIDs[1], 102);
    EXPECT_EQ(record.clientIDs[2], 0);
}

TEST_F(ProcessControlTest, AnEntryOfAProcessRunningAnotherExecutableIsCleared) {
    const ProcessControl table;
    const int stranger = startPeer("Other", {"client"}).getID();
    ASSERT_TRUE(waitUntil([&] { return recordHoldsClient(stranger); }));
    EXPECT_FALSE(table.hasClient(stranger));
    EXPECT_FALSE(recordHoldsClient(stranger));

    // A client executable in the server slot is no server either.
    const int client = startPeer("Tarsune", {"server", "4321"}).getID();
    ASSERT_TRUE(waitUntil([&] { return readRecord().serverID == client; }));
    EXPECT_EQ(table.getServerPort(client), 0);
    EXPECT_EQ(readRecord().serverID, 0);
    EXPECT_EQ(readRecord().serverPort, 0);
    EXPECT_TRUE(table.getServers().empty());

    const int server = startPeer("TarsuneServer", {"server", "4321"}).getID();
    ASSERT_TRUE(waitUntil([&] { return readRecord().serverID == server; }));
    EXPECT_TRUE(table.hasServer(server));
    EXPECT_EQ(table.getServerPort(server), 4321);
    EXPECT_EQ(table.getServerPort(client), 0);
    EXPECT_EQ(table.getServerCount(), 1);
    EXPECT_EQ(table.getServers(), std::vector<int>{server});
    // The slot is taken by a live server: another ID is refused.
    EXPECT_FALSE(table.addServer(client, 1));
    EXPECT_TRUE(table.addServer(server, 1234));
    EXPECT_EQ(table.getServerPort(server), 1234);
}

TEST_F(ProcessControlTest, AMissingExpectedExecutableClearsTheSlotWithoutThrowing) {
    auto table = std::make_unique<ProcessControl>();
    EXPECT_TRUE(table->addClient(endedProcessID()));
    EXPECT_TRUE(table->addServer(endedProcessID(), 5));
    std::filesystem::remove(root / "Binaries" / "Tarsune");
    std::filesystem::remove(root / "Binaries" / "TarsuneServer");
    EXPECT_EQ(table->getClientCount(), 0);
    EXPECT_EQ(table->getServerCount(), 0);
    EXPECT_TRUE(table->addClient(endedProcessID()));
    EXPECT_NO_THROW(table.reset());
    EXPECT_FALSE(objectExists());
}

TEST_F(ProcessControlTest, TheLastUserRemovesTheObject) {
    auto table = std::make_unique<ProcessControl>();
    Process& client = startPeer("Tarsune", {"client"});
    ASSERT_TRUE(waitUntil([&] { return recordHoldsClient(client.getID()); }));
    table.reset();
    EXPECT_TRUE(objectExists()); // a live client remains

    kill(client.getID(), SIGTERM);
    ASSERT_TRUE(ends(client));
    EXPECT_EQ(client.getExitStatus(), 0);
    EXPECT_FALSE(objectExists());
    EXPECT_FALSE(std::filesystem::exists("/dev/shm/" + name + ".lock"));

    // A live server alone keeps the object; a stale entry does not.
    table = std::make_unique<ProcessControl>();
    Process& server = startPeer("TarsuneServer", {"server", "7"});
    ASSERT_TRUE(waitUntil([&] { return readRecord().serverID == server.getID(); }));
    const int serverID = server.getID();
    table.reset();
    EXPECT_TRUE(objectExists());
    server.terminate(true); // killed: its entry stays behind
    EXPECT_TRUE(objectExists());
    table = std::make_unique<ProcessControl>();
    EXPECT_EQ(readRecord().serverID, serverID);
    table.reset();
    EXPECT_FALSE(objectExists());
}

TEST_F(ProcessControlTest, ATableWhoseObjectWasRemovedMeanwhileWritesToTheCurrentOne) {
    const ProcessControl early;
    // The last other user leaves while `early` has registered nothing yet.
    std::make_unique<ProcessControl>().reset();
    EXPECT_FALSE(objectExists());

    EXPECT_TRUE(early.addClient(4242));
    ASSERT_TRUE(objectExists());
    EXPECT_EQ(readRecord().clientIDs[0], 4242);
    const ProcessControl later;
    EXPECT_TRUE(later.addClient(4343));
    EXPECT_EQ(readRecord().clientIDs[1], 4343);
}

TEST_F(ProcessControlTest, AnEmptyObjectLeftByADeadCreatorIsUsable) {
    const int handle = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(handle, 0);
    close(handle);
    const ProcessControl table;
    EXPECT_EQ(table.getClientCount(), 0);
    EXPECT_TRUE(table.addClient(77));
    EXPECT_EQ(readRecord().clientIDs[0], 77);
}

TEST_F(ProcessControlTest, AnOwnObjectOpenToOthersIsMadePrivate) {
    for (const std::string& object : {name, name + ".lock"}) {
        const int handle = shm_open(("/" + object).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(ftruncate(handle, object == name ? 32 : 0), 0);
        ASSERT_EQ(fchmod(handle, 0666), 0);
        close(handle);
    }
    const ProcessControl table;
    for (const std::string& object : {name, name + ".lock"}) {
        struct stat status;
        ASSERT_EQ(stat(("/dev/shm/" + object).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << object;
    }
}

} // namespace

// The crash path may interrupt this thread at any instruction of an operation,
// also right after the in-process lock was taken and before its holder was
// recorded, or right after the holder was forgotten and before the lock was
// given back. A removal from a signal handler must never wait for its own
// thread there. Signals rain on a thread that runs operations in a loop, and
// every removal they make is timed (the windows are a few instructions wide,
// so the signals come as fast as they can for a few seconds). Runs in a child, so that a removal stuck
// for good ends as a failure too.
TEST_F(ProcessControlTest, RemoveClientFromASignalAtAnyPointOfAnOperationNeverWaitsForItsOwnThread) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static const ProcessControl* table = nullptr;
        static std::atomic<long> slowest{0};
        static std::atomic<int> removals{0};
        const ProcessControl own;
        table = &own;
        struct sigaction action {};
        action.sa_handler = [](int) {
            timespec begin{};
            timespec end{};
            clock_gettime(CLOCK_MONOTONIC, &begin);
            table->removeClient(4711);
            clock_gettime(CLOCK_MONOTONIC, &end);
            const long micros = (end.tv_sec - begin.tv_sec) * 1000000L + (end.tv_nsec - begin.tv_nsec) / 1000;
            if (micros > slowest.load()) {
                slowest.store(micros);
            }
            removals.fetch_add(1);
        };
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);

        const pthread_t worker = pthread_self();
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end && slowest.load() < 500000) {
                pthread_kill(worker, SIGUSR1);
            }
            stop.store(true);
        });
        while (!stop.load()) {
            own.addClient(4711);
            own.getClientCount();
        }
        sender.join();
        std::signal(SIGUSR1, SIG_IGN);
        // Half a second is far more than any removal takes without waiting.
        _exit(removals.load() > 0 && slowest.load() < 500000 ? 0 : 1);
    }
    int status = 0;
    const bool ended = waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "a removal on the crash path got stuck";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a removal waited for the lock that its own thread held";
}
