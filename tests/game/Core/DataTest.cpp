/*
 * Runs the data loader over real files in a temporary home and checks which copy of a file wins,
 * what is logged and which thread builds. A TestLoader passes its Steps through two managers,
 * whose factories build counted resources and record the loader's state in a Build. Game files lie
 * below "../Data/" and user copies below the per-user path, so the path a resource holds shows
 * which copy was taken. Factory hooks let a test refuse a file or hold the loading thread in the
 * middle of a build. Builds can come from several threads, so the records are guarded by a mutex.
 */
#include "game/Core/Data.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Logger.h"
#include "engine/Core/Project.h"
#include "engine/Core/Resource.h"
#include "engine/Core/ResourceFactory.h"
#include "engine/Core/ResourceManager.h"
#include "tests/game/Core/DataFolderTesting.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"
#include "tests/support/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using tarsune::core::Data;

// A resource that is only counted.
class CountedResource : public orvek::core::Resource {
public:
    CountedResource(const std::string& name, const std::string& path) : Resource(name, path) {}
};

// What the loader looked like while one resource was built.
struct Build {
    std::string name;
    std::string path;
    // The manager the loader reported as loading at that moment; tests compare it by address with
    // the managers of the TestLoader.
    const orvek::core::Progressable* published;
    bool complete;
    std::thread::id thread;
};

// Counts and records every resource it builds.
class CountingFactory : public orvek::core::ResourceFactory<CountedResource> {
public:
    CountedResource* createFromFile(const std::string& name, const std::string& path) override {
        // The hook runs on the building thread, before the mutex is taken and before anything is
        // recorded. A test can therefore block here and still call getBuilds, which does not yet
        // show this file.
        if (beforeBuild) {
            beforeBuild();
        }
        // A refused file throws before it is recorded, so getBuilds lists successful builds only.
        if (refuses && refuses(path)) {
            throw std::runtime_error("cut off");
        }
        // The loader is asked before the lock is taken, so its getters never run while this mutex
        // is held.
        Build build{name, path, loader->getLoadingManager(), loader->isLoadingComplete(), std::this_thread::get_id()};
        std::lock_guard<std::mutex> lock(mutex);
        builds.push_back(build);
        return new CountedResource(name, path);
    }

    // Returns a copy made under the lock, so a caller can walk it while workers go on adding
    // records.
    std::vector<Build> getBuilds() const {
        std::lock_guard<std::mutex> lock(mutex);
        return builds;
    }

    // Set by the TestLoader constructor, and needed before the first build because createFromFile
    // reads it without a null check.
    const Data* loader = nullptr;
    std::function<void()> beforeBuild;
    // Whether the file at the path is one the factory cannot build.
    std::function<bool(const std::string&)> refuses;

private:
    mutable std::mutex mutex;
    std::vector<Build> builds;
};

using Manager = orvek::core::ResourceManager<CountedResource>;

// One folder step of the test loader.
struct Step {
    // Index into both managers and factories of the TestLoader, so 0 or 1.
    int manager;
    std::string name;
    // Appended to the directory as plain text, so it carries its own trailing slash: "../Data/"
    // and "Things/" give "../Data/Things/".
    std::string folder;
    // With 1 the loading thread builds the files itself; with 3 the builds happen on other
    // threads, as the threaded test checks.
    unsigned int threads;
};

// A loader over two managers of counted resources that accept ".txt" files;
// its body runs the given steps and marks loading complete.
class TestLoader : public Data {
public:
    explicit TestLoader(std::vector<Step> steps) : steps(std::move(steps)), managers{Manager(&factories[0]), Manager(&factories[1])} {
        for (int index = 0; index < 2; ++index) {
            factories[index].loader = this;
            managers[index].addExtension(".txt");
        }
    }

    // The stop has to happen in this destructor. The loading thread uses steps, factories and
    // managers, and these are destroyed as soon as this body ends, before the base class
    // destructor runs.
    ~TestLoader() override { stopLoading(); }

    // The body shared by load and loadThreaded: load runs it on the caller's thread, loadThreaded
    // on a new one. The steps run strictly in order, and completion is marked after the last.
    void loadThreadMain(const std::string& directory) override {
        bodyThread = std::this_thread::get_id();
        for (const Step& step : steps) {
            setFromDirectory(managers[step.manager], step.name, directory + step.folder, step.threads);
        }
        setLoadingComplete();
    }

    std::vector<Step> steps;
    // Declared before managers, which keep pointers into this array: members are destroyed in
    // reverse order, so the factories outlive the managers.
    CountingFactory factories[2];
    Manager managers[2];
    std::thread::id bodyThread;
};

void writeFile(const fs::path& path, const std::string& text = "x") {
    testsupport::writeFile(path, text);
}

class DataTest : public tarsune::testing::DataFolderTest {
protected:
    // Tests that loop over cases call this again by hand to get empty folders and an empty log for
    // each round.
    void SetUp() override {
        clearData();
        fs::create_directories(gameData());
        orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
    }

    static std::vector<std::string> logLines() { return readLogLines(root / "test.log"); }

    // Maps each asked name to the path its resource was built from. A name the manager lacks maps
    // to an empty path, so a missing resource shows up as a difference in the comparison.
    static std::map<std::string, std::string> held(const Manager& manager, const std::vector<std::string>& names) {
        std::map<std::string, std::string> paths;
        for (const std::string& name : names) {
            const CountedResource* resource = manager.contains(name);
            paths[name] = resource != nullptr ? resource->getPath() : "";
        }
        return paths;
    }

    // Waits a bounded time; false when loading never completed.
    static bool waitForCompletion(const Data& loader) {
        return testsupport::waitUntil([&] { return loader.isLoadingComplete(); });
    }

};

// The user directory is the user data path followed by the game path without its leading "../", so
// "../Data/Video/Textures/" ends in "Data/Video/Textures/". A text shorter than that prefix, such
// as "ab", throws.
TEST_F(DataTest, UserDirectoryMirrorsTheGameDataBelowTheUserDataPath) {
    const std::string user = orvek::core::Project::getUserDataPath();
    EXPECT_EQ(user, (root / "data" / "Orvek Studios" / "Tarsune").string() + "/");
    EXPECT_EQ(Data::getUserDirectory(Data::DIRECTORY), user + "Data/");
    EXPECT_EQ(Data::getUserDirectory(Data::DIRECTORY + "Video/Textures/"), user + "Data/Video/Textures/");
    EXPECT_THROW(Data::getUserDirectory("ab"), std::out_of_range);
}

TEST_F(DataTest, UserCopyIsReadFirstAndWinsOverTheGameFile) {
    // One thread and four threads must give the same result, so neither the winner nor the log
    // order may depend on scheduling.
    for (unsigned int threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        SetUp();
        writeFile(gameData() / "Things" / "a.txt");
        writeFile(gameData() / "Things" / "b.txt");
        writeFile(gameData() / "Things" / "Deep" / "c.txt");
        // Only ".txt" was added to the managers, so this file must not add to the build or work
        // counts.
        writeFile(gameData() / "Things" / "ignored.png");
        writeFile(userData() / "Things" / "a.txt");
        writeFile(userData() / "Things" / "d.txt");

        TestLoader loader({{0, "things", "Things/", threads}});
        loader.load(Data::DIRECTORY);

        const std::string user = Data::getUserDirectory(Data::DIRECTORY) + "Things/";
        EXPECT_EQ(held(loader.managers[0], {"a", "b", "Deep/c", "d"}),
                  (std::map<std::string, std::string>{{"a", user + "a.txt"},
                                                      {"b", "../Data/Things/b.txt"},
                                                      {"Deep/c", "../Data/Things/Deep/c.txt"},
                                                      {"d", user + "d.txt"}}));
        // The game's a.txt is never built: four builds for four names.
        EXPECT_EQ(loader.factories[0].getBuilds().size(), 4u);
        // Work is counted per folder. The user folder has a and d to build; the game folder then
        // has b and Deep/c, as a is already held. The total is therefore 2 and not 4.
        EXPECT_EQ(loader.managers[0].getWorkDone(), 2u);
        EXPECT_EQ(loader.managers[0].getWorkTotal(), 2u);
        EXPECT_THAT(logLines(), ElementsAre("Loading user things ...", "Loading things ..."));
    }
}

TEST_F(DataTest, AUserCopyThatCannotBeLoadedGivesWayToTheGameFileWithAWarningNamingIt) {
    for (unsigned int threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        SetUp();
        writeFile(gameData() / "Things" / "a.txt");
        writeFile(gameData() / "Things" / "b.txt");
        writeFile(userData() / "Things" / "a.txt", "damaged");
        writeFile(userData() / "Things" / "b.txt");
        // A user's copy of a folder that cannot be inspected: a link to itself.
        writeFile(gameData() / "Others" / "c.txt");
        fs::create_directories(userData());
        // Following this link never ends, so the file system reports an error instead of simply
        // "not there".
        fs::create_symlink(userData() / "Others", userData() / "Others");

        TestLoader loader({{0, "things", "Things/", threads}, {1, "others", "Others/", threads}});
        // The decision rests on the content and not on the name: the user's a.txt holds "damaged",
        // while the game's a.txt holds "x" and is built.
        loader.factories[0].refuses = [](const std::string& path) {
            return testsupport::readFile(path) == "damaged";
        };
        ASSERT_NO_THROW(loader.load(Data::DIRECTORY));

        const std::string user = Data::getUserDirectory(Data::DIRECTORY);
        // The refused user copy leaves the name a free, so the later game pass fills it. The
        // user's b is unaffected by its damaged neighbour.
        EXPECT_EQ(held(loader.managers[0], {"a", "b"}),
                  (std::map<std::string, std::string>{{"a", "../Data/Things/a.txt"}, {"b", user + "Things/b.txt"}}));
        EXPECT_EQ(held(loader.managers[1], {"c"}), (std::map<std::string, std::string>{{"c", "../Data/Others/c.txt"}}));
        const std::vector<std::string> lines = logLines();
        // Both pieces must stand in the same log line, so a warning about another file cannot
        // satisfy the check.
        const auto warned = [&](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find("Warning: ") != std::string::npos && line.find(text) != std::string::npos;
            });
        };
        EXPECT_TRUE(warned("The user's copy \"" + user + "Things/a.txt\" cannot be loaded (cut off)")) << lines.size();
        EXPECT_TRUE(warned(user + "Others")) << lines.size();
        EXPECT_TRUE(loader.isLoadingComplete());
    }
}

TEST_F(DataTest, UserCopyThatIsMissingEmptyOrNoFolderIsSkipped) {
    const std::vector<std::function<void()>> userCopies = {
        [] {},
        [] { fs::create_directories(userData() / "Things"); },
        [] { writeFile(userData() / "Things", "not a folder"); },
    };
    for (std::size_t index = 0; index < userCopies.size(); ++index) {
        SCOPED_TRACE(index);
        SetUp();
        writeFile(gameData() / "Things" / "a.txt");
        // Must follow SetUp, which would delete the copy again.
        userCopies[index]();

        TestLoader loader({{0, "things", "Things/", 1}});
        loader.load(Data::DIRECTORY);

        EXPECT_EQ(held(loader.managers[0], {"a"}).at("a"), "../Data/Things/a.txt");
        // No "Loading user things ..." line appears: a user folder with nothing to load is passed
        // over silently.
        EXPECT_THAT(logLines(), ElementsAre("Loading things ..."));
    }
}

// SetUp creates the Data folder but no Things below it. The folder is still announced in the log,
// and loading still completes.
TEST_F(DataTest, MissingGameFolderIsLoggedAndLoadsNothing) {
    TestLoader loader({{0, "things", "Things/", 4}});
    loader.load(Data::DIRECTORY);
    EXPECT_TRUE(loader.factories[0].getBuilds().empty());
    EXPECT_THAT(logLines(), ElementsAre("Loading things ..."));
    EXPECT_TRUE(loader.isLoadingComplete());
}

TEST_F(DataTest, ThreadPublishesEachManagerAndCompletesAfterTheLastFolder) {
    for (const char* name : {"a", "b", "c"}) {
        writeFile(gameData() / "First" / (std::string(name) + ".txt"));
        writeFile(gameData() / "Second" / (std::string(name) + ".txt"));
    }
    writeFile(userData() / "Second" / "u.txt");

    TestLoader loader({{0, "firsts", "First/", 1}, {1, "seconds", "Second/", 3}});
    EXPECT_EQ(loader.getLoadingManager(), nullptr);
    EXPECT_FALSE(loader.isLoadingComplete());

    loader.loadThreaded(Data::DIRECTORY);
    ASSERT_TRUE(waitForCompletion(loader)) << "loading never completed";
    EXPECT_EQ(loader.getLoadingManager(), nullptr);
    // Completion does not make the loader reusable; a second start is refused although the thread
    // has finished its work.
    EXPECT_EQ(testsupport::thrownMessage([&] { loader.loadThreaded(Data::DIRECTORY); }), "The loading thread has already been started.");
    loader.stopLoading();
    // Also once the thread has been joined, the loader never starts again.
    EXPECT_EQ(testsupport::thrownMessage([&] { loader.loadThreaded(Data::DIRECTORY); }), "The loading thread has already been started.");

    EXPECT_NE(loader.bodyThread, std::this_thread::get_id());
    const std::vector<Build> first = loader.factories[0].getBuilds();
    const std::vector<Build> second = loader.factories[1].getBuilds();
    ASSERT_EQ(first.size(), 3u);
    // The user's u.txt plus the game's a, b and c.
    ASSERT_EQ(second.size(), 4u);
    for (const Build& build : first) {
        EXPECT_EQ(build.published, &loader.managers[0]);
        EXPECT_FALSE(build.complete);
        // One worker: the loading thread itself builds.
        EXPECT_EQ(build.thread, loader.bodyThread);
    }
    for (const Build& build : second) {
        EXPECT_EQ(build.published, &loader.managers[1]);
        EXPECT_FALSE(build.complete);
        // With three workers the loading thread builds nothing itself, not even the single file of
        // the user folder.
        EXPECT_NE(build.thread, loader.bodyThread);
    }
    // The counters started again for the game folder: 3 for a, b and c, without the user's u.txt.
    EXPECT_EQ(loader.managers[1].getWorkDone(), 3u);
    EXPECT_EQ(loader.managers[1].getWorkTotal(), 3u);
    EXPECT_THAT(logLines(), ElementsAre("Loading firsts ...", "Loading user seconds ...", "Loading seconds ..."));
}

TEST_F(DataTest, LoadRunsTheBodyOnTheCallingThread) {
    writeFile(gameData() / "Things" / "a.txt");
    TestLoader loader({{0, "things", "Things/", 1}});
    loader.load(Data::DIRECTORY);
    EXPECT_EQ(loader.bodyThread, std::this_thread::get_id());
    EXPECT_TRUE(loader.isLoadingComplete());
    EXPECT_EQ(loader.getLoadingManager(), nullptr);
}

// Destroying the loader while a folder loads waits for that folder and leaves
// out the folders after it.
TEST_F(DataTest, DestroyingTheLoaderWhileLoadingStopsAndWaitsForTheThread) {
    writeFile(gameData() / "First" / "a.txt");
    writeFile(gameData() / "Second" / "b.txt");

    auto* loader = new TestLoader({{0, "firsts", "First/", 1}, {1, "seconds", "Second/", 1}});
    std::atomic<bool> building(false);
    std::atomic<bool> release(false);
    // Set before the thread starts, because the hook is an unguarded field that the loading thread
    // reads.
    loader->factories[0].beforeBuild = [&] {
        building.store(true);
        // Bounded, so that a test that fails before the release still ends.
        testsupport::waitUntil([&] { return release.load(); });
    };
    CountingFactory& secondFactory = loader->factories[1];
    loader->loadThreaded(Data::DIRECTORY);
    if (!testsupport::waitUntil([&] { return building.load(); })) {
        ADD_FAILURE() << "the first folder never started to load";
        // Releasing first lets the thread finish at once; otherwise the delete would wait until
        // the hook's own time limit.
        release.store(true);
        delete loader;
        return;
    }

    std::atomic<bool> destroyed(false);
    // The delete blocks until the thread ends, and the thread waits for release, which this test
    // sets. Deleting on the test's own thread would hold up that release.
    std::thread destroyer([&] {
        delete loader;
        destroyed.store(true);
    });
    // The destructor has asked for the stop and now waits for the thread,
    // which is still building its first file.
    EXPECT_TRUE(testsupport::waitUntil([&] { return loader->isStopRequested(); })) << "no stop was asked for";
    EXPECT_FALSE(destroyed.load());
    EXPECT_TRUE(secondFactory.getBuilds().empty());
    release.store(true);
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    // The second folder is not even announced, so the stop took effect before its step did any
    // work.
    EXPECT_THAT(logLines(), ElementsAre("Loading firsts ..."));
}

} // namespace
