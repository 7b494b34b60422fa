/*
 * Checks how the texture manager picks a wrapping mode and a size bound for a texture by matching
 * its name against patterns, and which file it takes when a user's and the game's directory both
 * offer one. The first test needs only the rules and no graphics context. The others write small
 * pictures into temporary directories, load them through a real context and look at the resulting
 * textures. Order matters throughout: rules are set before the directories are read, and the
 * user's directory is read before the game's.
 */
#include "engine/Video/TextureManager.h"

#include "engine/Video/PNG.h"
#include "engine/Video/Texture.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using orvek::core::Vector;
using orvek::video::Texture;
using orvek::video::TextureManager;

// Writes a 4 by 4 RGB picture, 48 bytes of pixels, and makes the directories above it. It returns
// void because the assertion needs that; a failure leaves only this helper, not the test that
// called it.
void writeImage(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(orvek::video::PNG::write(path.string(), std::vector<unsigned char>(4 * 4 * 3, 90), Vector(4.0f, 4.0f),
                                         24));
}

// Narrows the candidates to those the manager holds. The result is a set, so the order of the
// candidates does not matter.
std::set<std::string> names(const TextureManager& manager, const std::vector<std::string>& candidates) {
    std::set<std::string> held;
    for (const std::string& name : candidates) {
        if (manager.contains(name) != nullptr) {
            held.insert(name);
        }
    }
    return held;
}

TEST(TextureManager, WrappingRules) {
    TextureManager manager(nullptr);
    EXPECT_EQ(manager.getWrapping("Anything"), std::nullopt);
    EXPECT_FLOAT_EQ(manager.getMaxAnisotropy(), 1.0f);

    // The pattern has to match the whole name. "GUI" lacks the slash and "My/GUI/Cursor" has
    // something in front, so neither gets the rule.
    manager.setWrapping(boost::regex("GUI/.*"), 1);
    struct Case {
        const char* name;
        std::optional<std::uint32_t> wrapping;
    };
    const Case single[] = {
        {"GUI/Buttons/Close", 1u}, {"GUI/Cursor", 1u}, {"Units/Tank", std::nullopt},
        {"GUIBuffer", std::nullopt}, {"GUI", std::nullopt}, {"My/GUI/Cursor", std::nullopt},
    };
    for (const Case& c : single) {
        EXPECT_EQ(manager.getWrapping(c.name), c.wrapping) << c.name;
    }

    // Rules are tried in the order they were added and the first match wins: "Terrain/Grass" fits
    // both and gets 0, while "Terrain" fits only the second and gets 1.
    TextureManager ordered(nullptr);
    ordered.setWrapping(boost::regex("Terrain/.*"), 0);
    ordered.setWrapping(boost::regex(".*"), 1);
    const Case firstWins[] = {{"Terrain/Grass", 0u}, {"Units/Tank", 1u}, {"Terrain", 1u}};
    for (const Case& c : firstWins) {
        EXPECT_EQ(ordered.getWrapping(c.name), c.wrapping) << c.name;
    }
}

TEST(TextureManager, TexturesTakeTheirRuleWhenCreated) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("TextureManagerTest");
    TextureManager& manager = *context->getTextureManager();
    manager.setWrapping(boost::regex("GUI/.*"), 1);

    writeImage(folder.path() / "GUI/Buttons/Close.png");
    writeImage(folder.path() / "Units/Tank.png");
    writeImage(folder.path() / "Units/Capital.PNG");
    writeImage(folder.path() / "Units/Tank.xml");
    // Names are paths below the directory without the extension, so the .png and the .xml file
    // would both be "Units/Tank".
    manager.setFromDirectory(folder.string() + "/", 2);
    EXPECT_EQ(names(manager, {"GUI/Buttons/Close", "Units/Tank", "Units/Capital"}),
              (std::set<std::string>{"GUI/Buttons/Close", "Units/Tank"}))
        << "extensions match exactly";
    EXPECT_EQ(manager.get("GUI/Buttons/Close").getWrapping(), Texture::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(manager.get("Units/Tank").getWrapping(), Texture::WRAP_REPEAT);

    // The wrapping above is the value each texture recorded. The textures are rebuilt before the
    // same setting is read back from OpenGL.
    manager.rebuild();
    EXPECT_EQ(videotesting::textureParameter(manager.get("GUI/Buttons/Close").getID(), GL_TEXTURE_WRAP_S),
              GL_CLAMP_TO_EDGE);
    EXPECT_EQ(videotesting::textureParameter(manager.get("Units/Tank").getID(), GL_TEXTURE_WRAP_S), GL_REPEAT);

    // A render target keeps its own clamp when no rule matches its name.
    Texture buffer(*context, "GUIBuffer", Vector(8.0f, 8.0f), Texture::RGB8, Texture::LINEAR);
    EXPECT_EQ(buffer.getWrapping(), Texture::WRAP_CLAMP_TO_EDGE);
    // A rule added later changes no texture that exists.
    manager.setWrapping(boost::regex("Units/.*"), 1);
    EXPECT_EQ(manager.get("Units/Tank").getWrapping(), Texture::WRAP_REPEAT);
}

TEST(TextureManager, APictureBeyondItsBoundIsRefusedAndAUsersCopyGivesWayToTheGamesOwn) {
    videotesting::Context context;
    testsupport::TemporaryDirectory user("TextureManagerUser");
    testsupport::TemporaryDirectory game("TextureManagerGame");
    TextureManager& manager = *context->getTextureManager();
    // GUI pictures of at most 4 by 4 RGB pixels.
    manager.setPixelBound(boost::regex("GUI/.*"), 4 * 4 * 3);
    EXPECT_EQ(manager.getPixelBound("GUI/Button"), 48u);
    EXPECT_EQ(manager.getPixelBound("Units/Tank"), orvek::video::PNG::MAX_BUFFER_SIZE);

    // The user's button is larger than the bound, the user's tank is as
    // large (it has no bound), and the game's own button fits.
    const std::vector<unsigned char> large(5 * 4 * 3, 60);
    std::filesystem::create_directories(user.path() / "GUI");
    std::filesystem::create_directories(user.path() / "Units");
    ASSERT_TRUE(orvek::video::PNG::write((user.path() / "GUI/Button.png").string(), large, Vector(5.0f, 4.0f), 24));
    ASSERT_TRUE(orvek::video::PNG::write((user.path() / "Units/Tank.png").string(), large, Vector(5.0f, 4.0f), 24));
    writeImage(game.path() / "GUI/Button.png");
    writeImage(game.path() / "Units/Tank.png");
    // The user's directory comes first, so its tank is kept when the game's is read. Its button
    // was refused, which leaves the name free for the game's own.
    manager.setFromUserDirectory(user.string() + "/", 2);
    manager.setFromDirectory(game.string() + "/", 2);

    EXPECT_EQ(manager.get("GUI/Button").getPath(), game.string() + "/GUI/Button.png");
    EXPECT_EQ(manager.get("GUI/Button").getDimension().getX(), 4.0f);
    EXPECT_EQ(manager.get("Units/Tank").getPath(), user.string() + "/Units/Tank.png");
    EXPECT_EQ(manager.get("Units/Tank").getDimension().getX(), 5.0f);
}

} // namespace
