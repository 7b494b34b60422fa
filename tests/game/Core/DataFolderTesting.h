#pragma once

// A fixture base shared by the tests of the data loader, the client loader
// layers and the language listing.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Project.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"

namespace tarsune::testing {

// Runs a test suite from <root>/Binaries of a fresh temporary home <root>, so
// that the game data folder "../Data/" is <root>/Data, with the per-user data
// below <root>/data. SetUp of a derived fixture starts with empty game and
// user data through clearData.
class DataFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = std::make_unique<testsupport::TemporaryHome>("DataFolderTest");
        root = home->string();
        std::filesystem::create_directories(root / "Binaries");
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");
        // The base folder is asked of the environment once and then kept: point
        // it at this suite's home (the suites of one program share it).
        resetUserDataPath();
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(root / "Binaries");
    }

    static void TearDownTestSuite() {
        std::filesystem::current_path(savedDirectory);
        home.reset();
        resetUserDataPath();
    }

    static void resetUserDataPath() {
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
    }

    static void clearData() {
        std::filesystem::remove_all(root / "Data");
        std::filesystem::remove_all(root / "data");
    }

    static std::filesystem::path gameData() { return root / "Data"; }
    static std::filesystem::path userData() { return root / "data" / "Orvek Studios" / "Tarsune" / "Data"; }

    // The messages of a log file without their time stamps.
    static std::vector<std::string> readLogLines(const std::filesystem::path& path) {
        std::ifstream stream(path);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(stream, line)) {
            const std::string::size_type end = line.find("] ");
            lines.push_back(end != std::string::npos ? line.substr(end + 2) : line);
        }
        return lines;
    }

    // The tests log to files of their own; the logger is as it was after each.
    testsupport::LoggerState loggerState;

    inline static std::unique_ptr<testsupport::TemporaryHome> home;
    inline static std::filesystem::path root;
    inline static std::filesystem::path savedDirectory;
};

} // namespace tarsune::testing
