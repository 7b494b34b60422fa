/*
 * Checks how XMLDataManager turns the children of an XML element into owned objects stored by
 * name. Part is a small data class that records its own destruction, so the tests see not only
 * what is stored but also when an object is deleted. They cover duplicate names, reloading, a
 * child that fails to construct, and nodes that are not data.
 */
#include "engine/Core/XMLDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/XMLReader.h"

#include "engine/Core/Exception.h"
#include "tests/support/Exceptions.h"

namespace {

using boost::property_tree::ptree;

// Log of destroyed parts as "name=value", shared by the tests. Parts still stored when a test ends
// are logged as well, which is why the fixture clears it before each test.
std::vector<std::string> partDeaths;

// A data element: <tag name="..." value="..."/>; the tag "bad" is refused.
class Part {
public:
    // The name is required, as get without a default throws when it is missing, while the value
    // falls back to empty text. When the tag is refused the constructor throws, so the destructor
    // never runs and the log gets no entry for that part.
    explicit Part(const ptree::value_type& entry)
        : tag(entry.first),
          name(entry.second.get<std::string>("<xmlattr>.name")),
          value(entry.second.get<std::string>("<xmlattr>.value", "")) {
        if (tag == "bad") {
            throw orvek::core::Exception("Invalid tag: \"" + tag + "\".");
        }
    }
    ~Part() { partDeaths.push_back(name + "=" + value); }
    const std::string& getName() const { return name; }
    const std::string& getValue() const { return value; }
    const std::string& getTag() const { return tag; }

private:
    std::string tag;
    std::string name;
    std::string value;
};

// Makes the inherited container public so that the tests can count entries directly.
class Parts : public orvek::core::XMLDataManager<Part> {
public:
    ~Parts() override = default;
    using orvek::core::DataManager<Part>::data;
};

// Returns a copy of the element at the path, because the parsed tree ends with this function.
ptree element(const std::string& xml, const std::string& path) {
    ptree tree;
    orvek::core::XMLReader::readText(xml, tree);
    return tree.get_child(path);
}

class XMLDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { partDeaths.clear(); }
};

TEST_F(XMLDataManagerTest, ChildrenStoredByNameLaterDuplicateWins) {
    Parts parts;
    parts.load(element("<states>"
                       "<state name=\"idle\" value=\"1\"/>"
                       "<state name=\"move\" value=\"2\"/>"
                       "<state name=\"idle\" value=\"3\"/>"
                       "</states>",
                       "states"));
    EXPECT_EQ(parts.data.size(), 2u);
    EXPECT_EQ(parts.get("idle").getValue(), "3");
    EXPECT_EQ(parts.get("move").getValue(), "2");
    // The first "idle" was deleted when the later one took its place; the other two are still
    // alive.
    EXPECT_EQ(partDeaths, std::vector<std::string>{"idle=1"});
}

TEST_F(XMLDataManagerTest, ReloadDeletesEverythingOfThePreviousLoad) {
    Parts parts;
    parts.load(element("<s><a name=\"x\" value=\"1\"/><a name=\"y\" value=\"2\"/></s>", "s"));
    parts.load(element("<s><a name=\"z\" value=\"3\"/></s>", "s"));
    // Sorted because the test does not depend on the order in which old entries are deleted.
    std::sort(partDeaths.begin(), partDeaths.end());
    EXPECT_EQ(partDeaths, (std::vector<std::string>{"x=1", "y=2"}));
    EXPECT_EQ(parts.contains("x"), nullptr);
    EXPECT_EQ(parts.get("z").getValue(), "3");

    // An element without children is a valid load that leaves the manager empty; the third death
    // is "z".
    parts.load(element("<s/>", "s"));
    EXPECT_TRUE(parts.data.empty());
    EXPECT_EQ(partDeaths.size(), 3u);
}

TEST_F(XMLDataManagerTest, FailingThirdChildKeepsTheFirstTwo) {
    Parts parts;
    // Parsed outside the lambda, so that only an exception from load itself can satisfy the check.
    const ptree tree = element("<s>"
                               "<a name=\"one\"/>"
                               "<a name=\"two\"/>"
                               "<bad name=\"three\"/>"
                               "<a name=\"four\"/>"
                               "</s>",
                               "s");
    // Children are taken in document order and the exception ends the load. What was stored before
    // it stays, and "four" is never reached.
    EXPECT_EQ(testsupport::thrownText<orvek::core::Exception>([&] { parts.load(tree); }), "Invalid tag: \"bad\".");
    EXPECT_NE(parts.contains("one"), nullptr);
    EXPECT_NE(parts.contains("two"), nullptr);
    EXPECT_EQ(parts.contains("three"), nullptr);
    EXPECT_EQ(parts.contains("four"), nullptr);
    EXPECT_EQ(parts.data.size(), 2u);
    EXPECT_TRUE(partDeaths.empty());
}

TEST_F(XMLDataManagerTest, AttributesAndCommentsOfTheElementAreNotChildren) {
    Parts parts;
    const ptree tree = element("<attributes kind=\"feature\" count=\"2\">"
                       "<!-- a comment between the data -->"
                       "<attribute name=\"Food\" value=\"2\"/>"
                       "<!-- another -->"
                       "<attribute name=\"Energy\" value=\"1\"/>"
                       "</attributes>",
                       "attributes");
    // The property tree keeps attributes and comments as child nodes with special names. These
    // checks make sure the nodes are present, since otherwise the load below would prove nothing
    // about skipping them.
    ASSERT_EQ(tree.count("<xmlcomment>"), 2u);
    ASSERT_EQ(tree.count("<xmlattr>"), 1u);
    parts.load(tree);
    EXPECT_EQ(parts.data.size(), 2u);
    EXPECT_EQ(parts.get("Food").getValue(), "2");
    EXPECT_EQ(parts.get("Energy").getTag(), "attribute");
}

} // namespace
