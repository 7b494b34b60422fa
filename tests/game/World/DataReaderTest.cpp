/*
 * Checks how DataReader turns attribute text into a double, an int or an unsigned int. One table
 * pairs each text with its expected reading under the three rules, and a single loop feeds every
 * row to the bare converters, then to the getters with a default, then to the required getters.
 * For a text that breaks a rule, the converters return an empty optional, the defaulted getters
 * fall back and the required ones throw. A second test covers an attribute that is absent instead
 * of malformed.
 */
#include "game/World/DataReader.h"

#include <optional>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/World/WorldTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using tarsune::world::DataReader;

// One text under each of the three number rules: what it reads as, or
// nothing when it breaks the rule.
struct NumberCase {
    const char* text;
    std::optional<double> real;
    std::optional<int> whole;
    std::optional<unsigned int> count;
};

// The rows at the type limits sit on both sides of each edge: 2147483647 fits all three types,
// 2147483648 only the double and the unsigned int, 4294967296 only the double. The whole-number
// rules judge the spelling and not the value, so 1e3 is refused although it equals 1000. The
// lowest int is written as a subtraction because the literal 2147483648 does not fit a 32-bit int
// before the minus applies.
const std::vector<NumberCase> NUMBER_CASES = {
    {"2", 2.0, 2, 2u},
    {"+2", 2.0, 2, 2u},
    {" 7\t", 7.0, 7, 7u},
    {"-3", -3.0, -3, std::nullopt},
    {"-0", -0.0, 0, 0u},
    {"1.5", 1.5, std::nullopt, std::nullopt},
    {"1e3", 1000.0, std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt, std::nullopt},
    {"   ", std::nullopt, std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt, std::nullopt},
    {"2x", std::nullopt, std::nullopt, std::nullopt},
    {"two", std::nullopt, std::nullopt, std::nullopt},
    {"1 2", std::nullopt, std::nullopt, std::nullopt},
    {"--1", std::nullopt, std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt, std::nullopt},
    {"nan", std::nullopt, std::nullopt, std::nullopt},
    {"1e999", std::nullopt, std::nullopt, std::nullopt},
    {"2147483647", 2147483647.0, 2147483647, 2147483647u},
    {"2147483648", 2147483648.0, std::nullopt, 2147483648u},
    {"-2147483648", -2147483648.0, -2147483647 - 1, std::nullopt},
    {"4294967295", 4294967295.0, std::nullopt, 4294967295u},
    {"4294967296", 4294967296.0, std::nullopt, std::nullopt},
    {"99999999999999999999999", 1e23, std::nullopt, std::nullopt},
};

TEST(DataReaderTest, OneRuleForEveryNumber) {
    for (const NumberCase& c : NUMBER_CASES) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // An empty optional equals only another empty one, so a text wrongly accepted as 0 fails
        // here too.
        EXPECT_EQ(DataReader::toDouble(c.text), c.real);
        EXPECT_EQ(DataReader::toInt(c.text), c.whole);
        EXPECT_EQ(DataReader::toUnsignedInt(c.text), c.count);

        // An optional attribute takes its default where the rule fails ...
        const boost::property_tree::ptree element =
            tarsune::testing::parseElement(std::string("<e n=\"") + c.text + "\"/>");
        // The defaults 0.25, -9 and 9 are readings of no row in the table, so a fallback cannot be
        // mistaken for a parsed value.
        EXPECT_EQ(DataReader::getDouble(element, "<xmlattr>.n", 0.25), c.real.value_or(0.25));
        EXPECT_EQ(DataReader::getInt(element, "<xmlattr>.n", -9), c.whole.value_or(-9));
        EXPECT_EQ(DataReader::getUnsignedInt(element, "<xmlattr>.n", 9u), c.count.value_or(9u));

        // ... and a required one fails, naming the attribute and its text.
        const std::string invalid = std::string("Invalid n: \"") + c.text + "\".";
        if (c.real) {
            EXPECT_EQ(DataReader::getRequiredDouble(element, "<xmlattr>.n"), *c.real);
        } else {
            // The whole message is compared, and it names the attribute as n, without the path
            // prefix that the getter was given.
            EXPECT_EQ(testsupport::thrownMessage([&] { DataReader::getRequiredDouble(element, "<xmlattr>.n"); }),
                      invalid);
        }
        if (c.whole) {
            EXPECT_EQ(DataReader::getRequiredInt(element, "<xmlattr>.n"), *c.whole);
        } else {
            EXPECT_EQ(testsupport::thrownMessage([&] { DataReader::getRequiredInt(element, "<xmlattr>.n"); }),
                      invalid);
        }
        if (c.count) {
            EXPECT_EQ(DataReader::getRequiredUnsignedInt(element, "<xmlattr>.n"), *c.count);
        } else {
            EXPECT_EQ(
                testsupport::thrownMessage([&] { DataReader::getRequiredUnsignedInt(element, "<xmlattr>.n"); }),
                invalid);
        }
    }
}

TEST(DataReaderTest, AbsentValues) {
    const boost::property_tree::ptree element = tarsune::testing::parseElement("<e other=\"1\"/>");
    EXPECT_EQ(DataReader::getDouble(element, "<xmlattr>.n", 0.5), 0.5);
    EXPECT_EQ(DataReader::getInt(element, "<xmlattr>.n", -4), -4);
    EXPECT_EQ(DataReader::getUnsignedInt(element, "<xmlattr>.n", 4u), 4u);
    // A required number that is absent fails as every absent required
    // attribute does.
    try {
        DataReader::getRequiredInt(element, "<xmlattr>.n");
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& error) {
        // Here the message carries the full path, unlike the one for an invalid text.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("No such node (<xmlattr>.n)"));
    }
}

} // namespace
