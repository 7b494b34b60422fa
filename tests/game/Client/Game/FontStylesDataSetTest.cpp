// The shipped font styles: each choice of the video settings' font style loads
// its folder of fonts and text styles from the data set, with every style the
// game's screens and skins name, each on a face that is loaded and writes
// German and the Latin Extended-A letters; and the three choices look as their
// names say: "Futuristic" on faces of its own, "Plain" on the plain faces,
// "PlainLarge" on the same faces as "Plain" and larger in every style.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Input/Input.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Game/Game.h"
#include "tests/support/TestFiles.h"

namespace {

enum Choice : unsigned int { FUTURISTIC = 0, PLAIN = 1, PLAIN_LARGE = 2 };

// The styles the screens, the skins and the map's texts name.
const char* const STYLE_NAMES[] = {"Default", "Heading", "Huge",         "Large",        "Monospace",
                                   "Shadowed", "ShadowedHuge", "ShadowedLarge", "Small"};

// Each style's face and size as one choice loads them.
struct Look {
    std::string font;
    unsigned int size = 0;
};

class FontStylesDataSetTest : public ::testing::Test {
protected:
    // Loads the data set's fonts and styles as the game does for the choice
    // and checks what every choice must hold.
    std::map<std::string, Look> load(unsigned int choice) {
        orvek::video::Video video(input);
        orvek::video::FontManager& fonts = *video.getFontManager();
        orvek::video::StringStyleManager& styles = *video.getStringStyleManager();
        tarsune::client::game::Game::setFontStyle(fonts, styles, choice);
        const std::string folder = (testsupport::DATA / "Video" / "Fonts").string() + "/";
        fonts.setFromDirectory(folder, 1);
        styles.setFromDirectory(folder, 1);
        std::map<std::string, Look> looks;
        for (const char* name : STYLE_NAMES) {
            const orvek::video::StringStyle* style = styles.contains(name);
            if (style == nullptr) {
                ADD_FAILURE() << "choice " << choice << " has no style " << name;
                continue;
            }
            const orvek::video::Font* font = fonts.contains(style->getFont());
            if (font == nullptr) {
                ADD_FAILURE() << "choice " << choice << ": style " << name << " names the font \""
                              << style->getFont() << "\", which is not loaded";
                continue;
            }
            // "Grüße", a Czech and a Polish letter: German and Latin Extended-A.
            for (std::uint32_t code : {std::uint32_t('G'), std::uint32_t(0xFC), std::uint32_t(0xDF),
                                       std::uint32_t(0x10D), std::uint32_t(0x142)}) {
                EXPECT_NE(font->getGlyphIndex(code), font->getGlyphIndex(0))
                    << "choice " << choice << ": " << style->getFont() << " lacks the letter " << code;
            }
            looks[name] = Look{style->getFont(), style->getSize()};
        }
        for (const char* folderName : {"SciFi/", "Plain/", "PlainLarge/"}) {
            EXPECT_EQ(styles.contains(std::string(folderName) + "Default"), nullptr) << choice << folderName;
        }
        return looks;
    }

    orvek::input::Input input;
};

TEST_F(FontStylesDataSetTest, EachChoiceLoadsItsFolderAndLooksAsItsNameSays) {
    const std::map<std::string, Look> futuristic = load(FUTURISTIC);
    const std::map<std::string, Look> plain = load(PLAIN);
    const std::map<std::string, Look> large = load(PLAIN_LARGE);
    ASSERT_EQ(futuristic.size(), std::size(STYLE_NAMES));
    ASSERT_EQ(plain.size(), std::size(STYLE_NAMES));
    ASSERT_EQ(large.size(), std::size(STYLE_NAMES));
    for (const char* name : STYLE_NAMES) {
        const Look& f = futuristic.at(name);
        const Look& p = plain.at(name);
        const Look& l = large.at(name);
        EXPECT_GT(p.size, 0u) << name;
        EXPECT_EQ(l.font, p.font) << name << ": the large choice is the plain one, larger";
        EXPECT_GT(l.size, p.size) << name;
        // The monospace numbers may keep their face; every other style changes it.
        if (std::string(name) != "Monospace") {
            EXPECT_NE(f.font, p.font) << name << ": the futuristic choice has faces of its own";
        }
    }
    // The styles of one choice keep their order of sizes.
    for (const auto* looks : {&futuristic, &plain, &large}) {
        EXPECT_LT(looks->at("Small").size, looks->at("Default").size);
        EXPECT_LT(looks->at("Default").size, looks->at("Large").size);
        EXPECT_LT(looks->at("Large").size, looks->at("Huge").size);
    }
}

} // namespace
