/*
 * Tests a registry that maps names to heap objects and owns them. The key question is when an
 * object is deleted, so most tests store objects that write their label into a list owned by the
 * fixture when destroyed, then compare that list after each replacement, removal, clearing or
 * destruction. Plain strings serve where just lookup, error text or identifiers matter.
 */
#include "engine/Core/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Core/Exception.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::DataManager;

// Counts its destructions in a shared tally.
struct Tracked {
    // Keeps a pointer to the list, which must outlive the object. The fixture's list does, since
    // registries are local to the test bodies.
    Tracked(std::vector<std::string>* deaths, std::string label) : deaths(deaths), label(std::move(label)) {}
    ~Tracked() { deaths->push_back(label); }
    std::vector<std::string>* deaths;
    std::string label;
};

class DataManagerTest : public ::testing::Test {
protected:
    std::vector<std::string> deaths;
    // Returns an owning pointer; the test passes it to a registry or deletes it itself.
    Tracked* make(const std::string& label) { return new Tracked(&deaths, label); }
};

TEST_F(DataManagerTest, StoresAndLooksUpByExactName) {
    DataManager<Tracked> registry;
    Tracked* a = make("a");
    Tracked* b = make("b");
    Tracked* e = make("empty");
    // Names differ by case and by trailing space, and the empty name is an ordinary key.
    registry.set("Name", a);
    registry.set("name", b);
    registry.set("", e);

    EXPECT_EQ(registry.contains("Name"), a);
    EXPECT_EQ(&registry.get("Name"), a);
    EXPECT_EQ(registry.contains("name"), b);
    EXPECT_EQ(registry.contains(""), e);
    EXPECT_EQ(registry.contains("NAME"), nullptr);
    EXPECT_EQ(registry.contains("Name "), nullptr);
    EXPECT_TRUE(deaths.empty());
}

TEST_F(DataManagerTest, SetUnderTakenNameDeletesOldObjectOnce) {
    DataManager<Tracked> registry;
    registry.set("x", make("first"));
    Tracked* second = make("second");
    registry.set("x", second);
    // The old object goes during set itself, not when the registry ends.
    EXPECT_EQ(deaths, std::vector<std::string>{"first"});
    EXPECT_EQ(registry.contains("x"), second);

    // Storing the very object already held keeps it alive and stored.
    registry.set("x", second);
    EXPECT_EQ(deaths, std::vector<std::string>{"first"});
    EXPECT_EQ(registry.contains("x"), second);
    EXPECT_EQ(registry.get("x").label, "second");
}

TEST_F(DataManagerTest, GetOfMissingNameThrowsLocatedText) {
    DataManager<std::string> registry;
    try {
        registry.get("Missing");
        FAIL() << "no exception";
    } catch (const orvek::core::Exception& exception) {
        const std::string text = exception.what();
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test. No directory may precede the file name.
        EXPECT_EQ(text.rfind("DataManager.h:", 0), 0u) << text;
        // The text includes the function's full signature, so changing the declaration of get
        // means changing this expectation.
        EXPECT_NE(text.find("orvek::core::DataManager<T>::get(const std::string&) const [with T = "), std::string::npos)
            << text;
        const std::string tail = ": Error: \"Missing\" does not exist.";
        // Without this check a shorter text would make the unsigned subtraction below wrap around,
        // and substr would throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    }
}

TEST_F(DataManagerTest, NullEntryCountsAsAbsent) {
    DataManager<Tracked> registry;
    // A stored null is indistinguishable from a missing name: lookup gives null, get throws the
    // usual text, and removal with deletion has nothing to destroy.
    registry.set("null", nullptr);
    EXPECT_EQ(registry.contains("null"), nullptr);
    EXPECT_EQ(testsupport::thrownMessage([&] { registry.get("null"); }), "\"null\" does not exist.");
    registry.remove("null", true);
    EXPECT_TRUE(deaths.empty());
    // A later store under that name is an ordinary new entry.
    Tracked* t = make("t");
    registry.set("null", t);
    EXPECT_EQ(registry.contains("null"), t);
}

TEST_F(DataManagerTest, RemoveDeletesOnlyWhenAsked) {
    DataManager<Tracked> registry;
    Tracked* kept = make("kept");
    registry.set("kept", kept);
    registry.set("gone", make("gone"));

    registry.remove("absent", true);
    EXPECT_TRUE(deaths.empty());

    // Removal without deletion hands ownership back, so the object has to stay alive for the
    // delete below.
    registry.remove("kept", false);
    EXPECT_EQ(registry.contains("kept"), nullptr);
    EXPECT_TRUE(deaths.empty());
    delete kept;  // The caller owns it again.

    registry.remove("gone", true);
    EXPECT_EQ(registry.contains("gone"), nullptr);
    // The first entry comes from the test's own delete, the second from the registry.
    EXPECT_EQ(deaths, (std::vector<std::string>{"kept", "gone"}));
}

TEST_F(DataManagerTest, ClearWithAndWithoutDeletion) {
    DataManager<Tracked> registry;
    registry.clear(true);
    registry.clear(false);
    EXPECT_TRUE(deaths.empty());

    Tracked* a = make("a");
    Tracked* b = make("b");
    registry.set("a", a);
    registry.set("b", b);
    // Forgets the entries but leaves both objects alive, which is why they can be stored again
    // below.
    registry.clear(false);
    EXPECT_EQ(registry.contains("a"), nullptr);
    EXPECT_EQ(registry.contains("b"), nullptr);
    EXPECT_TRUE(deaths.empty());

    registry.set("a", a);
    registry.set("b", b);
    registry.set("n", nullptr);
    registry.clear(true);
    // Three names were stored but just two objects, since the null entry adds no destruction.
    EXPECT_EQ(deaths.size(), 2u);
    EXPECT_EQ(registry.contains("a"), nullptr);
}

TEST_F(DataManagerTest, DestructorDeletesEveryObjectOnce) {
    {
        DataManager<Tracked> registry;
        registry.set("a", make("a"));
        registry.set("b", make("b"));
        registry.set("n", nullptr);
    }
    // Sorted because the test does not depend on the order in which the registry deletes its
    // objects.
    std::vector<std::string> sorted = deaths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b"}));
    // Emptied so the check after the next registry sees only what that one does.
    deaths.clear();
    { DataManager<Tracked> empty; }
    EXPECT_TRUE(deaths.empty());
}

TEST_F(DataManagerTest, HandsOutIdentifierTexts) {
    DataManager<std::string> registry;
    // Identifiers count up from 1, and a released one is handed out before a new number: after 1
    // and 2, releasing 1 gives 1 again, then 3.
    EXPECT_EQ(registry.generateIDString(), "1");
    EXPECT_EQ(registry.generateIDString(), "2");
    registry.releaseIDString("1");
    EXPECT_EQ(registry.generateIDString(), "1");
    EXPECT_EQ(registry.generateIDString(), "3");
}

TEST_F(DataManagerTest, StringRegistryOwnsItsValues) {
    DataManager<std::string> registry;
    registry.set("key", new std::string("one"));
    registry.set("key", new std::string("two"));
    // The second store replaces the first value, whose string the registry has to delete.
    EXPECT_EQ(registry.get("key"), "two");
}

} // namespace
