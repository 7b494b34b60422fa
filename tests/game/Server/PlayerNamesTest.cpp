// The names players join under: what is kept of a name, the form in which
// names are compared, so that one that only looks like another is the other,
// and the numbering of a name that is taken.

#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Server/LookAlikes.h"
#include "game/Server/PlayerNames.h"

namespace {

namespace lookalikes = tarsune::server::lookalikes;
namespace playernames = tarsune::server::playernames;

bool isUTF8(const std::string& text) { return lookalikes::encode(lookalikes::decode(text)) == text; }

// Names that look like "Mara_Host" on a player's screen: each is kept as the
// others will see it and compared as that name.
TEST(PlayerNames, ANameThatLooksLikeAnotherIsThatName) {
    struct Case {
        const char* what;
        std::string name;
        std::string kept;
    };
    const std::string host = "Mara_Host";
    const std::vector<Case> cases = {
        {"a trailing space", "Mara_Host ", "Mara_Host"},
        {"a leading space", " Mara_Host", "Mara_Host"},
        {"a zero-width space", "Mara\u200B_Host", "Mara_Host"},
        {"a zero-width joiner", "Mara_\u200DHost", "Mara_Host"},
        {"a zero-width non-joiner", "Ma\u200Cra_Host", "Mara_Host"},
        {"a byte-order mark", "\uFEFFMara_Host", "Mara_Host"},
        {"a right-to-left override", "\u202EMara_Host\u202C", "Mara_Host"},
        {"a soft hyphen", "Mara_Ho\u00ADst", "Mara_Host"},
        {"a no-break space", "Mara_Host\u00A0", "Mara_Host"},
        {"a narrow no-break space and an em space", "\u202F\u2003Mara_Host", "Mara_Host"},
        {"a Cyrillic o", "Mara_H\u043Est", "Mara_H\u043Est"},
        {"Cyrillic a and capital M", "\u041C\u0430ra_Host", "\u041C\u0430ra_Host"},
        {"a Greek capital eta", "Mara_\u0397ost", "Mara_\u0397ost"},
        {"Cyrillic dze and capitals", "MARA_HO\u0405T", "MARA_HO\u0405T"},
        {"full-width letters", "\uFF2D\uFF41\uFF52\uFF41\uFF3F\uFF28\uFF4F\uFF53\uFF54",
         "\uFF2D\uFF41\uFF52\uFF41\uFF3F\uFF28\uFF4F\uFF53\uFF54"},
        {"a mathematical bold capital", "\U0001D40Cara_Host", "\U0001D40Cara_Host"},
        {"a combining mark", "Mara_Host\u0301", "Mara_Host\u0301"},
        {"a combining mark after a space", "Mara_Host \u0301", "Mara_Host \u0301"},
        {"capitals", "MARA_HOST", "MARA_HOST"},
        {"bytes of no character", "Mara\xFF_Host\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xE2\x80", "Mara_Host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(playernames::clean(c.name), c.kept);
        EXPECT_EQ(playernames::folded(c.name), playernames::folded(host));
        EXPECT_EQ(playernames::folded(playernames::clean(c.name)), playernames::folded(host));
        EXPECT_EQ(playernames::unique(playernames::clean(c.name),
                                      [&](const std::string& form) { return form == playernames::folded(host); }),
                  c.kept + " (2)");
    }
}

// What stays apart: names that differ in what a player sees.
TEST(PlayerNames, NamesThatDifferOnScreenStayApart) {
    struct Case {
        std::string one;
        std::string other;
        bool same;
    };
    const std::vector<Case> cases = {
        {"Mara_Host", "Mara_Hast", false},
        {"Mara_Host", "Mara Host", false},
        {"Mara_Host", "Mara_Host2", false},
        {"Mara_Host", "M\u00E1ra_Host", false},
        // A letter with its mark as one character or as two.
        {"M\u00E1ra_Host", "Ma\u0301ra_Host", true},
        {"M\u00C1RA", "m\u00E1ra", true},
        {"\u00C6gir", "\u00E6GIR", true},
        // Blanks of any kind and number between words are one space.
        {"Mara Host", "Mara\u00A0\u2003 Host", true},
        // Letters the client draws as one box look alike to its players.
        {"Mara_H\u0434st", "Mara_H\u0436st", true},
        {"Mara_H\u0434st", "Mara_Host", false},
        {"\uFB01ne", "fine", true},
        {"\u2163", "iv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.one + " / " + c.other);
        EXPECT_EQ(playernames::folded(c.one) == playernames::folded(c.other), c.same);
    }
}

// What is left of a name: "Player" for one that shows nothing, and a long
// one cut within the longest name, never inside a character nor before a
// blank.
TEST(PlayerNames, ANameIsKeptWithinItsBoundAsValidText) {
    struct Case {
        std::string name;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"", "Player"},
        {" \u00A0\u200B\uFEFF ", "Player"},
        {"\xFF\xFE", "Player"},
        {"Mara \t\n Host", "Mara Host"},
        {std::string(31, 'x') + "\u00E9", std::string(31, 'x')},
        {std::string(31, 'x') + " y", std::string(31, 'x')},
        {std::string(40, 'x'), std::string(32, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playernames::clean(c.name), c.kept);
    }
    // Any bytes: valid UTF-8 within the bound that cleans and folds to
    // itself.
    std::mt19937 random(104);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 48, '\0');
        for (char& byte : bytes) {
            // Mostly the bytes of multi-byte sequences.
            byte = static_cast<char>(random() % 4 == 0 ? random() % 0x80 : 0x80 + random() % 0x80);
        }
        const std::string kept = playernames::clean(bytes);
        ASSERT_TRUE(isUTF8(kept)) << round;
        ASSERT_LE(kept.size(), playernames::LENGTH_MAX) << round;
        ASSERT_EQ(playernames::clean(kept), kept) << round;
        const std::string form = playernames::folded(bytes);
        ASSERT_TRUE(isUTF8(form)) << round;
        ASSERT_EQ(playernames::folded(form), form) << round;
    }
}

// Every character folds to a form that folds to itself, and only to codes
// the client draws or its box.
TEST(PlayerNames, EveryCharacterFoldsToADrawnForm) {
    for (char32_t code = 1; code < 0x20000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const std::string name = "a" + lookalikes::encode(std::u32string(1, code));
        const std::string form = playernames::folded(name);
        ASSERT_EQ(playernames::folded(form), form) << std::hex << static_cast<unsigned int>(code);
        for (const char32_t folded : lookalikes::decode(form)) {
            ASSERT_TRUE(folded <= 0x17F || folded == 0xFFFD) << std::hex << static_cast<unsigned int>(code);
        }
    }
}

} // namespace
