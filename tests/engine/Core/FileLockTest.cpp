/*
 * Checks that a lock on a file or folder admits one holder, even within a single process. A lock
 * lasts as long as its FileLock object; a held lock is reported as a null pointer, other failures
 * as an exception.
 */
#include "engine/Core/FileLock.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "tests/support/TestFiles.h"

namespace {

using orvek::core::FileLock;

class FileLockTest : public ::testing::Test {
protected:
    testsupport::TemporaryDirectory temporary{"FileLockTest"};
    const std::string root = temporary.string();
};

// One holder at a time, for a file and for a folder alike; an ended holder
// lets the next one in.
TEST_F(FileLockTest, OneHolderAtATime) {
    const std::string file = root + "/Tarsune.log";
    std::unique_ptr<FileLock> first = FileLock::tryFile(file);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(FileLock::tryFile(file), nullptr);
    first.reset();
    // This temporary lock ends with the statement.
    EXPECT_NE(FileLock::tryFile(file), nullptr);

    std::unique_ptr<FileLock> folder = FileLock::folder(root, std::chrono::milliseconds(0));
    ASSERT_NE(folder, nullptr);
    // The steady clock is immune to changes of the system time. Only the lower bound is checked,
    // since a busy machine may wait longer than 50 ms.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FileLock::folder(root, std::chrono::milliseconds(50)), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    folder.reset();
    EXPECT_NE(FileLock::folder(root, std::chrono::milliseconds(0)), nullptr);

    // tryFile() creates a missing file but not its parent folder, and folder() accepts only an
    // existing directory.
    EXPECT_THROW(FileLock::tryFile(root + "/missing/file"), orvek::core::Exception);
    EXPECT_THROW(FileLock::folder(root + "/missing", std::chrono::milliseconds(0)), orvek::core::Exception);
    EXPECT_THROW(FileLock::folder(file, std::chrono::milliseconds(0)), orvek::core::Exception);
}

} // namespace
