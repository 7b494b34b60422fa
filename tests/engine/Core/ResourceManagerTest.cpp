/*
 * Tests ResourceManager on small files in a temporary folder: which files a listing accepts and
 * how it names them, loading with one worker or a pool, the work counters, reload, rename and
 * deletion. The manager lists a folder, has its factory build a resource for each accepted file
 * and stores the result under its name. CountingFactory records the calls and their threads,
 * CountingResource adds its life-cycle steps to global counters, and TestManager shows the
 * manager's protected sets. The fixture zeroes the counters before each test.
 */
#include "engine/Core/Exception.h"
#include "engine/Core/GenericResourceFactory.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LanguageResourceFactory.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Resource.h"
#include "engine/Core/ResourceManager.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using orvek::core::Exception;
using orvek::core::GenericResourceFactory;
using orvek::core::LanguageManager;
using orvek::core::LanguageResourceFactory;
using orvek::core::Resource;
using orvek::core::ResourceFactory;
using orvek::core::ResourceManager;

using testsupport::readFile;

// Life-cycle steps of every CountingResource, over all threads.
struct Counters {
    // Atomic because pool workers construct resources at the same time, and plain integers could
    // lose increments.
    std::atomic<int> constructed{0};
    std::atomic<int> destroyed{0};
    std::atomic<int> loads{0};
    std::atomic<int> builds{0};
    std::atomic<int> releases{0};

    // The five stores are separate steps, so this belongs where no load is running, as in SetUp.
    void reset() {
        constructed = 0;
        destroyed = 0;
        loads = 0;
        builds = 0;
        releases = 0;
    }
};

// Global, since the resources are built by factories and deleted by managers, and neither hands a
// counter on.
Counters counters;

// A resource whose data is its file's text. Like the game's resources it reads
// its file in the constructor, and refuses a file whose text is "bad".
class CountingResource : public Resource {
public:
    // An empty path means no file is read, which lets tests make resources by name alone. The
    // count comes last: a constructor that throws is not counted, and as its destructor does not
    // run either, constructed and destroyed stay comparable.
    CountingResource(const std::string& name, const std::string& path) : Resource(name, path) {
        if (!path.empty()) {
            content = readFile(path);
        }
        if (content == "bad") {
            throw Exception("Unreadable resource \"" + name + "\".");
        }
        ++counters.constructed;
    }
    CountingResource(const std::string& name, unsigned char* address, unsigned int size)
        : Resource(name, address, size) {
        ++counters.constructed;
    }
    ~CountingResource() override { ++counters.destroyed; }

    // The member count tells what happened to this one resource, the global one what happened to
    // all of them together. load() and release() do the same.
    void build() override {
        ++builds;
        ++counters.builds;
    }
    // The constructor reads its file without calling this, so loads counts reloads only.
    void load() override {
        ++loads;
        ++counters.loads;
        // A resource made from a memory block has no file to read again; for it the call is only
        // counted.
        if (getMedium() == MEDIUM_DISK) {
            content = readFile(getPath());
        }
    }
    void release() override {
        ++releases;
        ++counters.releases;
    }

    std::string content;
    int builds = 0;
    int loads = 0;
    int releases = 0;
};

// Counts its calls and the threads they come from, and declines the paths it
// is told to decline.
class CountingFactory : public ResourceFactory<CountingResource> {
public:
    CountingResource* createFromFile(const std::string& name, const std::string& path) override {
        {
            // Several workers may be in here at once. The lock covers just the two records, so the
            // resources themselves are still built in parallel.
            std::lock_guard<std::mutex> lock(mutex);
            ++calls;
            threads.insert(std::this_thread::get_id());
        }
        // Null means declined, which lets a load go on, while an exception from the constructor
        // ends it. The set is read without the lock, so tests fill it before they start a load.
        if (declined.count(path) != 0) {
            return nullptr;
        }
        return new CountingResource(name, path);
    }

    // Full paths as the manager passes them, not resource names.
    std::set<std::string> declined;
    std::mutex mutex;
    int calls = 0;
    // Each thread appears once, so the size is the number of threads that really built something.
    std::set<std::thread::id> threads;
};

// Exposes the configuration so that its sets can be inspected.
class TestManager : public ResourceManager<CountingResource> {
public:
    using ResourceManager<CountingResource>::ResourceManager;

    std::size_t blacklistSize() const { return blacklist.size(); }
    std::size_t extensionCount() const { return extensions.size(); }
    std::size_t size() const { return data.size(); }

    // Every stored name with the stored resource's text.
    std::map<std::string, std::string> contents() const {
        // The sorted map makes two managers comparable whatever order their workers stored things
        // in.
        std::map<std::string, std::string> result;
        for (const auto& entry : data) {
            result[entry.first] = entry.second->content;
        }
        return result;
    }
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { counters.reset(); }

    void TearDown() override {
        // A folder a test locked must open again for the temporary folder to go.
        std::error_code error;
        // Only one test makes this folder. For the others the error_code form reports the missing
        // path in error instead of throwing.
        fs::permissions(root + "Locked", fs::perms::owner_all, error);
    }

    // Writes the text to a file below the root, creating its folders.
    std::string write(const std::string& relative, const std::string& text) {
        testsupport::writeFile(root + relative, text);
        return root + relative;
    }

    // Must be declared before root, which is initialised from it; members are initialised in the
    // order of their declaration.
    testsupport::TemporaryDirectory temporary{"ResourceManagerTest"};
    // Ends in a separator because names are what remains of a path after the directory text is cut
    // off.
    const std::string root = temporary.string() + "/";
};

using Names = std::map<std::string, std::string>;

// Drops the order of the listing, which the file system decides. Files that share a name would
// collapse into one entry, so a test about such files has to look at the list itself.
Names asMap(const TestManager::FileList& files) {
    Names result;
    for (const auto& file : files) {
        result[file.first] = file.second;
    }
    return result;
}

TEST_F(ResourceManagerTest, NewManagerIsEmptyAndAcceptsNothing) {
    CountingFactory factory;
    TestManager manager(&factory);
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_EQ(manager.getWorkTotal(), 0u);
    EXPECT_EQ(manager.getWorkDone(), 0u);
    EXPECT_FALSE(manager.hasExtension(".xml"));

    write("Dir/A.xml", "a");
    // No extension has been added, so even an existing .xml file is passed over and the factory is
    // not asked.
    manager.setFromDirectory(root + "Dir/", 1);
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_EQ(factory.calls, 0);
}

TEST_F(ResourceManagerTest, ConfigurationKeepsOneOfEachAndTheFirstRule) {
    // A null factory will do for tests that never load from a file.
    TestManager manager(nullptr);
    manager.addExtension(".xml");
    manager.addExtension(".xml");
    manager.addExtension(".png");
    EXPECT_EQ(manager.extensionCount(), 2u);
    // Extensions are compared exactly, with their dot and their case.
    EXPECT_TRUE(manager.hasExtension(".xml"));
    EXPECT_FALSE(manager.hasExtension(".XML"));
    EXPECT_FALSE(manager.hasExtension("xml"));

    manager.addToBlacklist(boost::regex(".*Ambient/.*"));
    manager.addToBlacklist(boost::regex(".*Ambient/.*"));
    EXPECT_EQ(manager.blacklistSize(), 1u);
    // The same expression with another flag is a different entry; the exact repeat above was
    // dropped.
    manager.addToBlacklist(boost::regex(".*Ambient/.*", boost::regex::icase));
    EXPECT_EQ(manager.blacklistSize(), 2u);

    manager.addRenameRule("LowQuality/", "");
    // The first rule for a text stays in force: Sub/LowQuality/Item becomes Sub/Item, not
    // Sub/MediumQuality/Item.
    manager.addRenameRule("LowQuality/", "MediumQuality/");
    const std::string path = write("Dir/Sub/LowQuality/Item.xml", "x");
    EXPECT_EQ(asMap(manager.getFiles(root + "Dir/")), (Names{{"Sub/Item", path}}));
}

TEST_F(ResourceManagerTest, SetStoresUnderTheResourcesOwnName) {
    TestManager manager(nullptr);
    manager.set(new CountingResource("Font", ""));
    CountingResource* second = new CountingResource("Font", "");
    // The manager owns what it is given. Storing a second resource under the same name deletes the
    // first, so the old pointer must not be used after this.
    manager.set(second);
    EXPECT_EQ(counters.destroyed, 1);
    EXPECT_EQ(manager.contains("Font"), second);
    EXPECT_EQ(&manager.get("Font"), second);
    manager.set(new CountingResource("Other", ""));
    EXPECT_EQ(manager.size(), 2u);
    // Work counts files handled, and set() handles none.
    EXPECT_EQ(manager.getWorkDone(), 0u);
    // get() throws for an unknown name, where contains() returns null.
    EXPECT_THROW(manager.get("Missing"), Exception);
}

TEST_F(ResourceManagerTest, SetFromFileCountsEveryFileItHandled) {
    CountingFactory factory;
    TestManager manager(&factory);
    const std::string good = write("Font.xml", "first");
    const std::string declined = write("Declined.xml", "x");
    const std::string bad = write("Bad.xml", "bad");
    factory.declined.insert(declined);

    CountingResource* font = manager.setFromFile("Font", good);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(manager.contains("Font"), font);
    EXPECT_EQ(font->content, "first");
    EXPECT_EQ(manager.getWorkDone(), 1u);

    // A declined file yields null and stores nothing, yet counts as handled, so the work done goes
    // from 1 to 2.
    EXPECT_EQ(manager.setFromFile("Declined", declined), nullptr);
    EXPECT_EQ(manager.contains("Declined"), nullptr);
    EXPECT_EQ(manager.getWorkDone(), 2u);

    // A file whose constructor throws is not counted; the work done stays at 2.
    EXPECT_THROW(manager.setFromFile("Bad", bad), Exception);
    EXPECT_EQ(manager.contains("Bad"), nullptr);
    EXPECT_EQ(manager.getWorkDone(), 2u);

    // A direct load replaces a held name; it checks no extension either.
    std::ofstream(good, std::ios::binary) << "second";
    CountingResource* replaced = manager.setFromFile("Font", good);
    EXPECT_EQ(manager.contains("Font"), replaced);
    EXPECT_EQ(replaced->content, "second");
    // The one destroyed is the first Font. The bad file never became a complete object and so does
    // not show up here.
    EXPECT_EQ(counters.destroyed, 1);
    EXPECT_EQ(manager.size(), 1u);
    // The total is set by folder loads; single files leave it at zero.
    EXPECT_EQ(manager.getWorkTotal(), 0u);
}

TEST_F(ResourceManagerTest, ListingNamesFilesByTheirPathBelowTheDirectory) {
    TestManager manager(nullptr);
    manager.addExtension(".xml");
    manager.addExtension(".png");
    manager.addToBlacklist(boost::regex(".*Ambient/.*"));
    manager.addRenameRule("LowQuality/", "");
    manager.addRenameRule("Deep/", "Flat/");

    const std::string dir = root + "Dir/";
    // Only the last extension is cut, so Item.tar.png keeps its .tar. A rule replaces the first
    // match only, which leaves one of the two LowQuality folders in the name of E. LowQ.xml keeps
    // its name, as the rule's text ends in a separator.
    const Names expected{
        {"A", write("Dir/A.xml", "")},
        {"Sub/B", write("Dir/Sub/B.png", "")},
        {"Sub/Item.tar", write("Dir/Sub/Item.tar.png", "")},
        {"Sub/LowQuality/E", write("Dir/Sub/LowQuality/LowQuality/E.xml", "")},
        {"Flat/LowQ", write("Dir/Deep/LowQ.xml", "")},
    };
    // These must all be left out: an extension in the wrong case, none at all, one that was not
    // added, and two files below a blacklisted folder at different depths.
    write("Dir/Sub/Upper.PNG", "");
    write("Dir/Sub/NoExtension", "");
    write("Dir/Sub/Other.txt", "");
    write("Dir/Ambient/D.xml", "");
    write("Dir/Sub/Ambient/F.png", "");
    // A folder whose name ends in an accepted extension is still no file.
    fs::create_directories(dir + "Empty/Folder.xml");
    EXPECT_EQ(asMap(manager.getFiles(dir)), expected);

    // Without the trailing separator the names keep a leading one.
    const Names withoutSeparator = asMap(manager.getFiles(root + "Dir"));
    // Cutting the text up to Dir from the path leaves /A, so callers have to pass the separator.
    EXPECT_EQ(withoutSeparator.count("/A"), 1u);
    EXPECT_EQ(withoutSeparator.size(), expected.size());

    // Names already held are not listed; the listing changes nothing.
    manager.set(new CountingResource("Sub/B", ""));
    // The held resource has no path; the name alone decides that the file is skipped.
    const Names listed = asMap(manager.getFiles(dir));
    EXPECT_EQ(listed.size(), expected.size() - 1);
    EXPECT_EQ(listed.count("Sub/B"), 0u);
    EXPECT_EQ(manager.size(), 1u);
    EXPECT_EQ(manager.getWorkTotal(), 0u);

    // A missing folder gives an empty list and no exception.
    EXPECT_TRUE(manager.getFiles(root + "Missing/").empty());
}

TEST_F(ResourceManagerTest, BlacklistSeesTheDirectoryTextAndEmptyRulesPrefixNames) {
    TestManager manager(nullptr);
    manager.addExtension(".xml");
    const std::string path = write("Units/Sub/A.xml", "");
    EXPECT_EQ(asMap(manager.getFiles(root + "Units/")), (Names{{"Sub/A", path}}));
    // The expression is matched against the whole path, directory included. It hits Units/ there,
    // although the name Sub/A does not contain it.
    manager.addToBlacklist(boost::regex(".*Units/.*"));
    EXPECT_TRUE(manager.getFiles(root + "Units/").empty());

    TestManager prefixed(nullptr);
    prefixed.addExtension(".xml");
    // An empty text matches at the very start, so the rule puts Pre/ in front of Sub/A.
    prefixed.addRenameRule("", "Pre/");
    EXPECT_EQ(asMap(prefixed.getFiles(root + "Units/")), (Names{{"Pre/Sub/A", path}}));
}

TEST_F(ResourceManagerTest, UserCopyLoadedFirstHidesTheGameFile) {
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    write("User/Sub/Item.xml", "user");
    // Names are case-sensitive, so this is a second resource and not a replacement.
    write("User/sub/item.xml", "user lower case");
    const std::string declinedUser = write("User/Declined.xml", "user declined");
    factory.declined.insert(declinedUser);
    write("Game/Sub/Item.xml", "game");
    write("Game/Other.xml", "game other");
    write("Game/Declined.xml", "game declined");

    manager.setFromDirectory(root + "User/", 1);
    // All three files count, the declined one included.
    EXPECT_EQ(manager.getWorkTotal(), 3u);
    EXPECT_EQ(manager.getWorkDone(), 3u);
    manager.setFromDirectory(root + "Game/", 1);
    // The game's Sub/Item is neither loaded nor counted.
    EXPECT_EQ(manager.getWorkTotal(), 2u);
    // Each folder load starts its counters anew. Of the three game files only Other and Declined
    // remain: the declined user copy was never stored and so hides nothing.
    EXPECT_EQ(manager.getWorkDone(), 2u);
    // Three calls for the user's folder and two for the game's.
    EXPECT_EQ(factory.calls, 5);
    EXPECT_EQ(manager.contents(), (Names{{"Sub/Item", "user"},
                                         {"sub/item", "user lower case"},
                                         {"Other", "game other"},
                                         {"Declined", "game declined"}}));
}

TEST_F(ResourceManagerTest, FilesEndingInOneNameAreAllLoadedAndTheLaterWins) {
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    manager.addRenameRule("LowQuality/", "");
    write("Dir/Item.xml", "plain");
    write("Dir/LowQuality/Item.xml", "low");
    // Listed before the load, because afterwards the name Item is held and neither file would be
    // listed.
    const TestManager::FileList files = manager.getFiles(root + "Dir/");
    ASSERT_EQ(files.size(), 2u);
    manager.setFromDirectory(root + "Dir/", 1);
    EXPECT_EQ(manager.size(), 1u);
    // Names are checked against held ones when listing, not between loads. Both files are
    // therefore built, and storing the second deletes the first.
    EXPECT_EQ(counters.constructed, 2);
    EXPECT_EQ(counters.destroyed, 1);
    // Which file comes last is up to the file system, so the expected winner is taken from the
    // listing.
    EXPECT_EQ(manager.contains("Item")->getPath(), files.back().second);
}

TEST_F(ResourceManagerTest, MissingEmptyAndUnacceptedFoldersLoadNothing) {
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    write("Dir/A.xml", "a");
    write("Dir/B.xml", "b");
    manager.setFromDirectory(root + "Dir/", 1);
    ASSERT_EQ(manager.getWorkTotal(), 2u);

    // Missing and empty: the counters keep what the last load left.
    fs::create_directories(root + "Empty");
    write("EmptyFile", "");
    // The third entry is a path to a file, not to a folder, and the last is an empty path. All
    // four end before the counters are touched, with one worker as with several.
    for (const std::string& directory : {root + "Missing/", root + "Empty/", root + "EmptyFile", std::string()}) {
        for (unsigned int threads : {1u, 4u}) {
            SCOPED_TRACE(directory + " with " + std::to_string(threads));
            manager.setFromDirectory(directory, threads);
            EXPECT_EQ(manager.getWorkTotal(), 2u);
            EXPECT_EQ(manager.getWorkDone(), 2u);
        }
    }

    // A folder without an accepted file resets the counters to nothing.
    write("Texts/A.txt", "a");
    for (unsigned int threads : {0u, 1u, 8u}) {
        // Sets a total other than zero, so that the zero below shows that the load itself reset
        // it.
        manager.resetWork(5);
        manager.setFromDirectory(root + "Texts/", threads);
        EXPECT_EQ(manager.getWorkTotal(), 0u);
        EXPECT_EQ(manager.getWorkDone(), 0u);
    }
    // The two calls come from the first load; none of the later ones reached the factory.
    EXPECT_EQ(factory.calls, 2);
    EXPECT_EQ(manager.size(), 2u);
}

TEST_F(ResourceManagerTest, WorkCountsDeclinedFilesAndStopsAtAFailure) {
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    write("Dir/A.xml", "a");
    write("Dir/B.xml", "b");
    factory.declined.insert(write("Dir/C.xml", "c"));
    manager.setFromDirectory(root + "Dir/", 1);
    EXPECT_EQ(manager.getWorkTotal(), 3u);
    // The declined file counts as done. Otherwise the progress would stop at 2 of 3 and never
    // reach 1.0.
    EXPECT_EQ(manager.getWorkDone(), 3u);
    EXPECT_DOUBLE_EQ(manager.getProgress(), 1.0);
    EXPECT_EQ(manager.size(), 2u);
    EXPECT_EQ(manager.contains("C"), nullptr);

    for (unsigned int threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        TestManager failing(&factory);
        failing.addExtension(".xml");
        for (int i = 0; i < 6; ++i) {
            write("Failing/Good" + std::to_string(i) + ".xml", "good");
        }
        write("Failing/Bad.xml", "bad");
        EXPECT_THROW(failing.setFromDirectory(root + "Failing/", threads), Exception);
        EXPECT_EQ(failing.getWorkTotal(), 7u);
        // The bad file is never counted, so at most 6 of 7 are done. How many really are depends
        // on when its turn comes and on the other workers.
        EXPECT_LT(failing.getWorkDone(), 7u);
        // None of the files here is declined, so each one counted must also be stored, even when
        // the load ends in an exception.
        EXPECT_EQ(failing.size(), failing.getWorkDone());
        EXPECT_EQ(failing.contains("Bad"), nullptr);
    }
}

TEST_F(ResourceManagerTest, ThreadedLoadGivesTheSameResultAsOneWorker) {
    for (int folder = 0; folder < 5; ++folder) {
        for (int file = 0; file < 12; ++file) {
            // Gives 60 files, four to each innermost folder: file 9 of folder 4 is
            // Folder4/Deeper/2/File9. The text equals the name, so a resource stored under a wrong
            // name would show.
            const std::string relative = "Folder" + std::to_string(folder) + "/Deeper/" + std::to_string(file / 4) +
                                         "/File" + std::to_string(file);
            write("Dir/" + relative + ".xml", relative);
        }
    }
    write("Dir/Ambient/Skipped.xml", "skipped");
    write("Dir/Folder0/Skipped.txt", "skipped");

    std::map<unsigned int, Names> results;
    for (unsigned int threads : {1u, 2u, 8u, 100u}) {
        SCOPED_TRACE(threads);
        CountingFactory factory;
        TestManager manager(&factory);
        manager.addExtension(".xml");
        manager.addToBlacklist(boost::regex(".*Ambient/.*"));
        factory.declined.insert(root + "Dir/Folder3/Deeper/1/File5.xml");
        manager.set(new CountingResource("Folder4/Deeper/2/File9", ""));
        manager.setFromDirectory(root + "Dir/", threads);
        // Of 60 accepted files one is already held and not listed, which leaves 59 to load. One of
        // these is declined, so 58 are stored, and the held one brings the size back to 59.
        EXPECT_EQ(factory.calls, 59);
        EXPECT_EQ(manager.getWorkTotal(), 59u);
        EXPECT_EQ(manager.getWorkDone(), 59u);
        EXPECT_EQ(manager.size(), 59u);
        // One worker loads on the calling thread; a pool never on it.
        if (threads < 2) {
            EXPECT_EQ(factory.threads, std::set<std::thread::id>{std::this_thread::get_id()});
        } else {
            EXPECT_EQ(factory.threads.count(std::this_thread::get_id()), 0u);
            // A bound and not an exact number, since a quick worker may take the files before
            // another gets one.
            EXPECT_LE(factory.threads.size(), threads);
        }
        results[threads] = manager.contents();
    }
    EXPECT_EQ(results[1].count("Folder3/Deeper/1/File5"), 0u);
    // The resource set by hand has no text; the file's own text here would mean that it had been
    // replaced.
    EXPECT_EQ(results[1]["Folder4/Deeper/2/File9"], "");
    EXPECT_EQ(results[1]["Folder2/Deeper/0/File3"], "Folder2/Deeper/0/File3");
    EXPECT_EQ(results[2], results[1]);
    EXPECT_EQ(results[8], results[1]);
    EXPECT_EQ(results[100], results[1]);
    // Each manager ended with its pass of the loop, so all that was built must be gone by now.
    EXPECT_EQ(counters.constructed, counters.destroyed);
}

TEST_F(ResourceManagerTest, PoolHasNoMoreWorkersThanFiles) {
    write("Dir/A.xml", "a");
    write("Dir/B.xml", "b");
    write("Dir/C.xml", "c");
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    manager.setFromDirectory(root + "Dir/", 8);
    EXPECT_EQ(manager.size(), 3u);
    // Eight workers were asked for, but there are only three files to share.
    EXPECT_LE(factory.threads.size(), 3u);
}

TEST_F(ResourceManagerTest, UnreadableSubfolderIsThrownBeforeAnythingLoads) {
    // The superuser can read the folder in spite of its permissions, so nothing would be thrown.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    write("Locked/Inner/A.xml", "a");
    write("Locked/B.xml", "b");
    // Only the inner folder is closed. B.xml beside it could be read, but the listing fails first
    // and so it is not loaded either.
    fs::permissions(root + "Locked/Inner", fs::perms::none);
    for (unsigned int threads : {1u, 4u}) {
        EXPECT_THROW(manager.setFromDirectory(root + "Locked/", threads), fs::filesystem_error);
    }
    // TearDown opens only the outer folder again, so the inner one is opened here or it could not
    // be removed.
    fs::permissions(root + "Locked/Inner", fs::perms::owner_all);
    EXPECT_EQ(factory.calls, 0);
    EXPECT_EQ(manager.size(), 0u);
}

// Changes the text and sets the time to 100 seconds after the old one, so the change shows even if
// both writes fall within one tick of the file system's clock. The stream is closed before the
// time is set; closing it later would write the file once more.
void touchLater(const std::string& path, const std::string& text) {
    const auto before = fs::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(path, before + std::chrono::seconds(100));
}

TEST_F(ResourceManagerTest, ReloadReadsOnlyChangedFilesWhenAsked) {
    CountingFactory factory;
    TestManager manager(&factory);
    manager.addExtension(".xml");
    const std::string a = write("Dir/A.xml", "a");
    write("Dir/B.xml", "b");
    write("Dir/C.xml", "c");

    // With nothing stored, either kind of reload has nothing to do and returns zero.
    EXPECT_EQ(manager.reload(true), 0u);
    EXPECT_EQ(manager.reload(false), 0u);

    manager.setFromDirectory(root + "Dir/", 2);
    // Loading noted each file's time, so straight afterwards nothing counts as changed.
    EXPECT_EQ(manager.reload(true), 0u);
    EXPECT_EQ(counters.loads, 0);

    touchLater(a, "a2");
    EXPECT_EQ(manager.reload(true), 1u);
    EXPECT_EQ(manager.contains("A")->loads, 1);
    EXPECT_EQ(manager.contains("A")->content, "a2");
    EXPECT_EQ(counters.loads, 1);
    // The reload above noted the new time, so the same change is not read twice.
    EXPECT_EQ(manager.reload(true), 0u);
    EXPECT_EQ(counters.loads, 1);

    // A full reload records no time: the change is still seen afterwards.
    touchLater(a, "a3");
    // Takes all three files whatever their time: one load before and three now make four.
    EXPECT_EQ(manager.reload(false), 3u);
    EXPECT_EQ(counters.loads, 4);
    EXPECT_EQ(manager.contains("B")->loads, 1);
    EXPECT_EQ(manager.contains("A")->content, "a3");
    EXPECT_EQ(manager.reload(true), 1u);
    EXPECT_EQ(counters.loads, 5);

    // A memory block never changes on disk.
    unsigned char block[2] = {1, 2};
    manager.set(new CountingResource("Block", block, sizeof(block)));
    EXPECT_EQ(manager.reload(true), 0u);
    EXPECT_EQ(manager.contains("Block")->loads, 0);
    // The three files and the block. Its load() is called although there is no file behind it.
    EXPECT_EQ(manager.reload(false), 4u);
    EXPECT_EQ(manager.contains("Block")->loads, 1);
    // A reload calls load() alone; it neither releases nor builds.
    EXPECT_EQ(counters.builds + counters.releases, 0);
    EXPECT_EQ(manager.size(), 4u);
    // Still the count of the folder load; reloading does not add to it.
    EXPECT_EQ(manager.getWorkDone(), 3u);
}

TEST_F(ResourceManagerTest, ReloadOfAVanishedFileThrowsAndIsRetried) {
    CountingFactory factory;
    TestManager manager(&factory);
    const std::string a = write("A.xml", "a");
    manager.setFromFile("A", a);
    const std::string kept = a + ".kept";
    fs::rename(a, kept);
    // The time of a missing file cannot be read, and that error reaches the caller.
    EXPECT_THROW(manager.reload(true), fs::filesystem_error);
    fs::rename(kept, a);
    touchLater(a, "a2");
    // The resource stayed in the manager with its old time, so once the file is back its change is
    // noticed as usual.
    EXPECT_EQ(manager.reload(true), 1u);
    EXPECT_EQ(manager.contains("A")->content, "a2");
}

TEST_F(ResourceManagerTest, RenameMovesOrSwapsWithoutDeleting) {
    TestManager manager(nullptr);
    CountingResource* first = new CountingResource("First", "");
    CountingResource* second = new CountingResource("Second", "");
    manager.set(first);
    manager.set(second);
    const std::string warning = "Warning: Resource with name ";

    // The last argument allows a swap with a name already taken. It does not help when the
    // resource to rename is missing.
    manager.rename("Missing", "Other", true);
    EXPECT_NE(orvek::core::logger.getLastMessage().find(warning + "\"Missing\" does not exist. Doing nothing."),
              std::string::npos);
    EXPECT_EQ(manager.size(), 2u);

    manager.rename("First", "Second", false);
    EXPECT_NE(orvek::core::logger.getLastMessage().find(warning + "\"Second\" already exists. Doing nothing."),
              std::string::npos);
    EXPECT_EQ(manager.contains("First"), first);
    EXPECT_EQ(manager.contains("Second"), second);
    EXPECT_EQ(first->getName(), "First");

    // Makes a known last message. If it is still the last one afterwards, renaming to the same
    // name gave no warning.
    orvek::core::logger.logInfo("marker");
    manager.rename("First", "First", false);
    EXPECT_NE(orvek::core::logger.getLastMessage().find("marker"), std::string::npos);
    EXPECT_EQ(manager.contains("First"), first);

    manager.rename("First", "Moved", false);
    EXPECT_EQ(manager.contains("First"), nullptr);
    EXPECT_EQ(manager.contains("Moved"), first);
    EXPECT_EQ(first->getName(), "Moved");
    EXPECT_EQ(manager.size(), 2u);

    // The name is taken and swapping is allowed, so the two trade places. Both resources must also
    // learn their new names, or their entries and getName() would disagree.
    manager.rename("Moved", "Second", true);
    EXPECT_EQ(manager.contains("Second"), first);
    EXPECT_EQ(manager.contains("Moved"), second);
    EXPECT_EQ(first->getName(), "Second");
    EXPECT_EQ(second->getName(), "Moved");
    EXPECT_EQ(manager.size(), 2u);
    // Rename only moves pointers. Storing over a held name with set() would have deleted one of
    // the two.
    EXPECT_EQ(counters.destroyed, 0);
}

TEST_F(ResourceManagerTest, ReleaseThenRebuildVisitsEachResourceOnce) {
    TestManager manager(nullptr);
    // Both must cope with an empty manager.
    manager.rebuild();
    manager.release();
    EXPECT_EQ(counters.builds + counters.releases, 0);

    for (const char* name : {"A", "B", "C"}) {
        manager.set(new CountingResource(name, ""));
    }
    manager.release();
    manager.rebuild();
    EXPECT_EQ(manager.size(), 3u);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(manager.contains(name)->releases, 1);
        EXPECT_EQ(manager.contains(name)->builds, 1);
        // Rebuilding uses build() and does not read the file again.
        EXPECT_EQ(manager.contains(name)->loads, 0);
    }
}

TEST_F(ResourceManagerTest, DestructionDeletesEveryResourceOnceAndKeepsTheFactory) {
    CountingFactory factory;
    {
        auto* manager = new TestManager(&factory);
        manager->addExtension(".xml");
        write("Dir/A.xml", "a");
        write("Dir/B.xml", "b");
        manager->setFromDirectory(root + "Dir/", 2);
        manager->set(new CountingResource("C", ""));
        orvek::core::Progressable* progressable = manager;
        // Deleting through the base class works only with a virtual destructor; the count of three
        // shows that the manager's own cleanup ran.
        delete progressable;
    }
    EXPECT_EQ(counters.constructed, 3);
    EXPECT_EQ(counters.destroyed, 3);
    // The factory still works after the manager is gone. What it returns belongs to the caller,
    // who deletes it here.
    delete factory.createFromFile("A", root + "Dir/A.xml");
    EXPECT_EQ(counters.destroyed, 4);
}

// A content type that looks up its text in the language table.
class TranslatedResource : public Resource {
public:
    // The table's key is Units/ plus the resource's name, so Scout looks up Units/Scout. The file
    // itself is not read, which is why empty files are enough below.
    TranslatedResource(LanguageManager& languages, const std::string& name, const std::string& path)
        : Resource(name, path), text(languages.get("Units/" + name)) {}
    std::string text;
};

TEST_F(ResourceManagerTest, EngineFactoriesBuildFromTheirArguments) {
    GenericResourceFactory<CountingResource> generic;
    const std::string path = write("A/B.xml", "content");
    CountingResource* resource = generic.createFromFile("A/B", path);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->getName(), "A/B");
    EXPECT_EQ(resource->getPath(), path);
    EXPECT_EQ(resource->content, "content");
    delete resource;

    // The constructor's exception passes through; nothing stays allocated.
    EXPECT_THROW(generic.createFromFile("Bad", write("Bad.xml", "bad")), Exception);

    LanguageManager languages("language");
    languages.set("Units/Scout", "Scout unit");
    LanguageResourceFactory<TranslatedResource> translated(languages);
    ResourceManager<TranslatedResource> manager(&translated);
    manager.addExtension(".xml");
    write("Units/Scout.xml", "");
    write("Units/Tank.xml", "");
    // A missing text throws from the constructor and ends the load.
    EXPECT_THROW(manager.setFromDirectory(root + "Units/", 1), Exception);
    // Scout may or may not have been stored before Tank failed. The next load gives the same
    // result either way, because it skips held names and loads the rest.
    languages.set("Units/Tank", "Tank unit");
    manager.setFromDirectory(root + "Units/", 2);
    ASSERT_NE(manager.contains("Scout"), nullptr);
    EXPECT_EQ(manager.contains("Scout")->text, "Scout unit");
    EXPECT_EQ(manager.get("Tank").text, "Tank unit");
}

} // namespace
