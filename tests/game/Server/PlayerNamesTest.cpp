// The names players join under: what is kept of a name, the form in which
// names are compared, so that one that only looks like another is the other,
// and the numbering of a name that is taken.

#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/GlyphCoverage.h"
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
        // No font of the client draws these: they are seated as their plain
        // letters.
        {"full-width letters", "\uFF2D\uFF41\uFF52\uFF41\uFF3F\uFF28\uFF4F\uFF53\uFF54", "Mara_Host"},
        {"a mathematical bold capital", "\U0001D40Cara_Host", "Mara_Host"},
        {"a circled capital", "\u24C2ara_Host", "Mara_Host"},
        {"capitals", "MARA_HOST", "MARA_HOST"},
        {"rn for the m", "rnara_Host", "rnara_Host"},
        {"a digit zero for the O", "Mara_H0st", "Mara_H0st"},
        {"bytes of no character", "Mara\xFF_Host\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xE2\x80", "Mara_Host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(playernames::clean(c.name), c.kept);
        EXPECT_EQ(playernames::folded(c.name), playernames::folded(host));
        EXPECT_EQ(playernames::folded(playernames::clean(c.name)), playernames::folded(c.name));
        EXPECT_TRUE(playernames::alike(playernames::clean(c.name), host));
        EXPECT_TRUE(playernames::alike(c.name, host));
        EXPECT_TRUE(playernames::alike(host, c.name));
        EXPECT_EQ(playernames::unique(playernames::clean(c.name),
                                      [&](const std::string& candidate) { return playernames::alike(candidate, host); }),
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
        // Letters the client draws as the one box: alike with each other,
        // and the box is seen.
        {"Mara_H\u0434st", "Mara_H\u0436st", true},
        {"Mara_H\u0434st", "Mara_Host", false},
        {"Mara_H\u043Est", "Mara_Host", false},
        {"\u041C\u0430ra_Host", "Mara_Host", false},
        {"Mara_\u0397ost", "Mara_Host", false},
        {"MARA_HO\u0405T", "MARA_HOST", false},
        {"\u03A3\u03BF\u03C6\u03AF\u03B1", "\u03A3\u03BF\u03C6\u03B9\u03B1", true},
        {"Mara_H\u0562st", "Mara_H\u0563st", true},
        {"Mara_H\u0562st", "Mara_Host", false},
        {"Mara_Host\u4E00", "Mara_Host", false},
        {"Mara_Host\u4E00", "Mara_Host\u4E01", true},
        {"\u4E00Mara_Host", "Mara_Host", false},
        {"\u4E00Mara_Host", "\u4E02Mara_Host", true},
        {"\u4E00\u4E01\u4E02", "\u4E02\u4E01\u4E00", true},
        {"\u4E00\u4E01\u4E02", "\u4E00\u4E01", false},
        {"\u4E00\u4E01\u4E02", "Player", false},
        // A mark that makes no letter with the one before it is drawn on
        // its own: a box where the font lacks it.
        {"Mara_Host\u0301", "Mara_Host", false},
        {"Mara_Host\u0301", "Mara_Host\u0302", true},
        {"Mara_Host \u0301", "Mara_Host", false},
        // Letters of one script that draw alike.
        {"PauI", "Paul", true},
        {"0skar_Guest", "Oskar_Guest", true},
        {"rnara_Host", "mara_Host", true},
        {"\u00D0", "\u0110", true},
        {"\u00D0ani", "\u0110ani", true},
        {"\u00D0ANI", "\u0110ANI", true},
        {"\u00F0ani", "\u0111ani", false},
        {"Pau1", "Paul", true},
        {"MIA", "mia", true},
        {"paui", "paul", false},
        {"Mia", "Mla", false},
        {"Ivan", "lvan", true},
        {"ivan", "lvan", false},
        {"Mara_Hostl", "Mara_HostI", true},
        {"Mara_Host1", "Mara_Hostl", true},
        {"Mara_Host|", "Mara_Hostl", true},
        {"Mara_Host", "Mara_H\u00F6st", false},
        {"Mara_Host", "Mara_Ho\u015Ft", false},
        {"J\u00F8rn", "J\u00F6rn", false},
        {"\uFB01ne", "fine", true},
        {"\u2163", "iv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.one + " / " + c.other);
        EXPECT_EQ(playernames::alike(c.one, c.other), c.same);
        EXPECT_EQ(playernames::alike(c.other, c.one), c.same);
        // Names of one folded form are alike.
        if (!c.same) {
            EXPECT_NE(playernames::folded(c.one), playernames::folded(c.other));
        }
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
        // A name not cut compares as the name seated.
        if (kept.size() + 4 < playernames::LENGTH_MAX && kept != "Player") {
            ASSERT_EQ(playernames::folded(kept), form) << round;
        }
    }
}

// A name of letters with marks is seated composed, as the client draws it,
// and the compatibility forms that no font of the client draws as their
// plain letters.
TEST(PlayerNames, ANameIsSeatedComposedAsTheClientDrawsIt) {
    struct Case {
        std::string name;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"Ma\u0301ra_Host", "M\u00E1ra_Host"},
        {"MA\u0301RA", "M\u00C1RA"},
        {"Z\u030Coe\u0308", "\u017Do\u00EB"},
        {"w\u0301", "\u1E83"},
        // No letter with this mark: the mark stays, and is drawn as the box.
        {"Mara_Host\u0301", "Mara_Host\u0301"},
        {"q\u0301", "q\u0301"},
        {"\uFF2D\uFF41\uFF52\uFF41", "Mara"},
        {"\U0001D5C6\U0001D5BA\U0001D5CB\U0001D5BA", "mara"},
        {"\u2460\u2461", "12"},
        {"\uFB01ne", "fine"},
        {"\u2116 1", "No 1"},
        // A composed letter the client does not draw stays: it is drawn as
        // the box.
        {"\u1EA1", "\u1EA1"},
        // What has no plain form stays, and is drawn as the box.
        {"\u4E00Mara", "\u4E00Mara"},
        {"Mara_Host\u4E00", "Mara_Host\u4E00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playernames::clean(c.name), c.kept);
        EXPECT_EQ(playernames::clean(c.kept), c.kept);
    }
}

// Every character is seated as the client draws it, and compares so: one
// that not every font of the client draws, and that has no plain form those
// fonts draw, compares as the box; one they all draw never does.
TEST(PlayerNames, EveryCharacterComparesAsTheClientDrawsIt) {
    const std::string boxed = "a\u4E00b";
    for (char32_t code = 1; code < 0x30000; ++code) {
        if ((code >= 0xD800 && code <= 0xDFFF) || lookalikes::isInvisible(code) || lookalikes::isBlank(code)) {
            continue;
        }
        const std::string character = lookalikes::encode(std::u32string(1, code));
        const std::string name = "a" + character + "b";
        const std::string kept = playernames::clean(name);
        ASSERT_TRUE(isUTF8(kept)) << std::hex << static_cast<unsigned int>(code);
        ASSERT_EQ(playernames::clean(kept), kept) << std::hex << static_cast<unsigned int>(code);
        ASSERT_EQ(playernames::folded(kept), playernames::folded(name)) << std::hex << static_cast<unsigned int>(code);
        // The name seated, each character no font draws shown as a box.
        std::u32string shown;
        for (const char32_t seated : lookalikes::decode(kept)) {
            shown += orvek::core::GlyphCoverage::isDrawn(seated) ? seated : U'\u4E00';
        }
        ASSERT_TRUE(playernames::alike(name, lookalikes::encode(shown))) << std::hex << static_cast<unsigned int>(code);
        if (orvek::core::GlyphCoverage::isDrawn(code)) {
            ASSERT_FALSE(playernames::alike(name, boxed)) << std::hex << static_cast<unsigned int>(code);
        } else if (kept == name) {
            ASSERT_TRUE(playernames::alike(name, boxed)) << std::hex << static_cast<unsigned int>(code);
        }
    }
}

} // namespace
