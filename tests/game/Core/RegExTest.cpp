#include "game/Core/RegEx.h"

#include <gtest/gtest.h>

#include <string>

#include <boost/regex.hpp>

namespace {

using tarsune::core::RegEx;

struct Case {
    const char* pattern;
    const boost::regex* regex;
    std::string text;
    bool accepted;
};

TEST(RegExTest, PatternsMatchWholeTexts) {
    // 32 two-byte letters: 64 bytes. Lengths count bytes, not characters.
    std::string accents;
    for (int i = 0; i < 32; ++i) {
        accents += "\xC3\xA9";
    }
    const Case cases[] = {
        {"PORT", &RegEx::PORT, "", true},
        {"PORT", &RegEx::PORT, "65535", true},
        {"PORT", &RegEx::PORT, "99999", true},
        {"PORT", &RegEx::PORT, "123456", false},
        {"PORT", &RegEx::PORT, "+80", false},
        {"PORT", &RegEx::PORT, "-80", false},
        {"PORT", &RegEx::PORT, "80 ", false},
        {"SERVER_NAME", &RegEx::SERVER_NAME, "", false},
        {"SERVER_NAME", &RegEx::SERVER_NAME, " Game", false},
        {"SERVER_NAME", &RegEx::SERVER_NAME, "My Game 2 ", true},
        {"SERVER_NAME", &RegEx::SERVER_NAME, "G", true},
        {"SERVER_NAME", &RegEx::SERVER_NAME, std::string(32, 'a'), true},
        {"SERVER_NAME", &RegEx::SERVER_NAME, std::string(33, 'a'), false},
        {"SERVER_NAME", &RegEx::SERVER_NAME, "Game_1", false},
        {"RESOLUTION", &RegEx::RESOLUTION, "0x0", true},
        {"RESOLUTION", &RegEx::RESOLUTION, "1280x720", true},
        {"RESOLUTION", &RegEx::RESOLUTION, "1280 x 720", false},
        {"RESOLUTION", &RegEx::RESOLUTION, "1280X720", false},
        {"RESOLUTION", &RegEx::RESOLUTION, "x720", false},
        {"UNIT_NAME", &RegEx::UNIT_NAME, "", true},
        {"UNIT_NAME", &RegEx::UNIT_NAME, "Scout Mk 2", true},
        {"UNIT_NAME", &RegEx::UNIT_NAME, "Scout-2", false},
        {"UNIT_NAME", &RegEx::UNIT_NAME, "Scout+", false},
        {"UNIT_NAME", &RegEx::UNIT_NAME, "#1", false},
        {"UNIT_NAME", &RegEx::UNIT_NAME, std::string(65, 'u'), false},
        {"ACCOUNT_NAME", &RegEx::ACCOUNT_NAME, "", true},
        {"ACCOUNT_NAME", &RegEx::ACCOUNT_NAME, "player_01", true},
        {"ACCOUNT_NAME", &RegEx::ACCOUNT_NAME, "two words", false},
        {"ACCOUNT_NAME", &RegEx::ACCOUNT_NAME, "a.b", false},
        {"ACCOUNT_NAME", &RegEx::ACCOUNT_NAME, std::string(24, 'n'), true},
        {"ACCOUNT_NAME", &RegEx::ACCOUNT_NAME, std::string(25, 'n'), false},
        {"CHAT", &RegEx::CHAT, std::string(120, 'c'), true},
        {"CHAT", &RegEx::CHAT, std::string(121, 'c'), false},
        {"CITY_NAME", &RegEx::CITY_NAME, std::string(64, 'c'), true},
        {"CITY_NAME", &RegEx::CITY_NAME, std::string(65, 'c'), false},
        {"CITY_NAME", &RegEx::CITY_NAME, "", true},
        {"CITY_NAME", &RegEx::CITY_NAME, "New-Haven #2+", true},
        {"CITY_NAME", &RegEx::CITY_NAME, "Two\nLines", false},
        {"CITY_NAME", &RegEx::CITY_NAME, "Tab\tbed", false},
        {"CITY_NAME", &RegEx::CITY_NAME, std::string(1, '\0'), false},
        // Bytes are counted, not characters: 32 two-byte letters fill it.
        {"CITY_NAME", &RegEx::CITY_NAME, accents, true},
        {"CITY_NAME", &RegEx::CITY_NAME, accents + "e", false},
        {"HOST", &RegEx::HOST, std::string(253, 'h'), true},
        {"HOST", &RegEx::HOST, std::string(254, 'h'), false},
        {"ACCOUNT_PASSWORD", &RegEx::ACCOUNT_PASSWORD, "", true},
        {"ACCOUNT_PASSWORD", &RegEx::ACCOUNT_PASSWORD, "any -+# text", true},
        {"SERVER_PASSWORD", &RegEx::SERVER_PASSWORD, "p@ss word", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boost::regex_match(c.text, *c.regex), c.accepted) << c.pattern << " on \"" << c.text << '"';
    }
}

TEST(RegExTest, PatternTextsAreStoredAsWritten) {
    EXPECT_EQ(RegEx::RESOLUTION.str(), "[\\d]+x[\\d]+");
    EXPECT_EQ(RegEx::PORT.str(), "[\\d]{0,5}");
    EXPECT_EQ(RegEx::UNIT_NAME.str(), "[^-+#]{0,64}");
}

} // namespace
