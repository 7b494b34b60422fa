/*
 * A write through the tested class goes to a temporary file beside the target, and only a commit
 * puts it in the target's place. The fixture gives each test a fresh folder under /tmp with one
 * file holding "old". Tests then read the target's bytes and count the folder's entries to see
 * which state the disk is in. The last test covers leftovers of processes that ended in mid-write.
 */
#include "engine/Core/PendingFile.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FileLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orvek::core::PendingFile;

class PendingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/PendingFileTest.XXXXXX";
        // mkdtemp fills in the X's in place, so the pattern is a writable array and is copied to
        // root only afterwards.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        target = root + "/file";
        std::ofstream(target, std::ios::binary) << "old";
    }
    void TearDown() override { fs::remove_all(root); }

    std::string read() const {
        std::ifstream stream(target, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }
    // Counts direct children only: 1 for the target alone, 2 while a temporary file lies beside
    // it.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(root), fs::directory_iterator()));
    }

    std::string root;
    std::string target;
};

TEST_F(PendingFileTest, CommitReplacesTheTargetWithItsMode) {
    {
        PendingFile file(target, 0600);
        ASSERT_TRUE(file.isOpen());
        // The text is three letters, a zero byte and five letters. The explicit length 9 carries
        // it past the zero byte; a string-based write would stop after 3.
        file.write("new\0bytes", 9);
        EXPECT_EQ(read(), "old") << "the target stays as it was until the commit";
        file.commit();
    }
    EXPECT_EQ(read(), std::string("new\0bytes", 9));
    EXPECT_EQ(entries(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // 0077 masks the group's and others' bits, none of which mode 0600 may leave set.
    EXPECT_EQ(status.st_mode & 0077, 0u);
}

TEST_F(PendingFileTest, AbandonedFileIsRemoved) {
    {
        PendingFile file(target, 0644);
        ASSERT_TRUE(file.isOpen());
        file.write("partial", 7);
        // The second entry is the temporary file; leaving the scope without a commit must remove
        // it.
        EXPECT_EQ(entries(), 2u);
    }
    EXPECT_EQ(read(), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PendingFileTest, FailuresAreReported) {
    {
        // Cleared first, so that the ENOENT seen below comes from the constructor, which reports
        // failure through isOpen() and errno instead of throwing.
        errno = 0;
        PendingFile file(root + "/missing/file", 0644);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(errno, ENOENT);
    }
    // A folder standing where the file must go cannot be replaced.
    fs::create_directories(root + "/folder/inside");
    {
        PendingFile file(root + "/folder", 0644);
        ASSERT_TRUE(file.isOpen());
        file.write("x", 1);
        try {
            file.commit();
            FAIL() << "no exception";
        } catch (const orvek::core::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Could not replace \"" + root + "/folder\": "), std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(fs::is_directory(root + "/folder/inside"));
    // The target and the folder: the failed commit left no temporary file behind.
    EXPECT_EQ(entries(), 2u);
}


// The ID of a process that has ended: a child's, once it is reaped.
pid_t endedProcess() {
    const pid_t pid = ::fork();
    // The child leaves through _exit, so it neither runs the test program's exit handlers nor
    // flushes buffers copied from it.
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(PendingFileTest, RemoveStaleTakesOnlyTheFilesOfEndedWrites) {
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getpid());
    fs::create_directories(root + "/Saved/Games");
    fs::create_directories(root + "/folder.tmp" + ended + "-0-1");
    // A removable name is a non-empty name, ".tmp", a process ID, and exactly two more numbers,
    // joined by dashes. Each false row breaks one condition, so a failure points to the rule that
    // was lost.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"file.tmp" + ended + "-0-123", true},
        {"Saved/Games/Auto Save 1.TarsuneSave.tmp" + ended + "-7-99", true},
        {"file.tmp" + running + "-1-123", false}, // its process runs
        {"locked.tmp" + ended + "-0-1", false},   // another process holds it
        {"file.tmp" + ended + "-2", false},
        {"file.tmp" + ended + "-2-3-4", false},
        {"file.tmpx" + ended + "-2-3", false},
        {"file.tmp-1-2", false},
        {"file.tmp0-1-2", false},
        {".tmp" + ended + "-1-2", false},
        {"notes.tmp", false},
    };
    for (const auto& c : cases) {
        std::ofstream(root + "/" + c.name) << "partial";
    }
    // This name belongs to an ended process, so the lock alone protects the file and must be held
    // across the clean-up.
    const std::unique_ptr<orvek::core::FileLock> lock = orvek::core::FileLock::tryFile(root + "/locked.tmp" + ended + "-0-1");
    ASSERT_NE(lock, nullptr);
    // A write under way in this process.
    PendingFile pending(target, 0644);
    ASSERT_TRUE(pending.isOpen());
    pending.write("new", 3);

    // The two rows marked true, one of them in a subfolder. The pending write is not counted, and
    // its commit below still succeeds.
    EXPECT_EQ(PendingFile::removeStale(root), 2u);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(root + "/" + c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(root + "/folder.tmp" + ended + "-0-1"));
    pending.commit();
    EXPECT_EQ(read(), "new");
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(PendingFile::removeStale(root + "/missing"), 0u);
}

} // namespace
