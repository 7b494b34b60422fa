/*
 * Checks how a Skin turns an XML document into typed values, read from a file or from memory, and
 * how one bound skin serves the static calls. The fixture writes the same text to a temporary file
 * and to a string, so a test can build a skin either way and alter its copy. Key paths leave out
 * the root element, yet error messages name it. The binding is shared by the whole process, so
 * SetUp insists that no skin is bound before a test starts. The last test loads a skin through
 * SkinManager and requires the listed keys to be present.
 */
#include "engine/GUI/Skin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/SkinManager.h"
#include "engine/Core/GenericResourceFactory.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/support/TestFiles.h"

namespace {

using orvek::gui::Skin;

// The gaps are deliberate test data: topDelta is empty, rightDelta is no number, bottomDelta is
// absent and broken lacks a bottomMargin.
const std::string DOCUMENT = R"(<?xml version="1.0"?>
<skin>
	<!-- a comment between elements -->
	<pane>
		<background texture="GUI/Pane" leftMargin="2.5" topDelta="" rightDelta="wide"/>
		<content leftMargin="1" rightMargin="2" topMargin="3" bottomMargin="4"/>
	</pane>
	<broken leftMargin="1" rightMargin="2" topMargin="3"/>
	<button pressedSoundVariations="3" dimension="120 28"/>
</skin>
)";

// A skin read from the text in memory; the text must outlive it.
std::unique_ptr<Skin> fromMemory(std::string& text) {
    // The non-const reference keeps a temporary string from being passed, whose buffer would be
    // gone after the call.
    return std::make_unique<Skin>("memory", reinterpret_cast<unsigned char*>(text.data()),
                                  static_cast<unsigned int>(text.size()));
}

// Exceptions of other types are not caught here and fail the test that called.
std::string message(const std::function<void()>& action) {
    try {
        action();
    } catch (const orvek::core::Exception& error) {
        return error.what();
    }
    // Searching this for a non-empty name finds nothing, so an action that fails to throw is
    // noticed by the caller's check.
    return "";
}

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skin left bound by an earlier test would alter what the static calls return. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_FALSE(Skin::isBound());
        path = (directory.path() / "skin.xml").string();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a Skin opens the path.
        std::ofstream(path) << DOCUMENT;
        text = DOCUMENT;
    }

    testsupport::TemporaryDirectory directory{"tarsune-skin"};
    std::string path;
    // Buffer for fromMemory. As a fixture member it outlives the skins that are local to a test
    // body.
    std::string text;
};

TEST_F(SkinTest, AFileAndTheSameDocumentInMemoryGiveTheSameValues) {
    Skin disk("disk", path);
    std::unique_ptr<Skin> memory = fromMemory(text);
    for (const Skin* skin : {&disk, memory.get()}) {
        EXPECT_EQ(skin->getValue<std::string>("pane.background.<xmlattr>.texture"), "GUI/Pane");
        EXPECT_FLOAT_EQ(skin->getValue<float>("pane.background.<xmlattr>.leftMargin"), 2.5f);
        // The default differs from the stored 3, so a failed read cannot pass for a good one.
        EXPECT_EQ(skin->getValue<unsigned int>("button.<xmlattr>.pressedSoundVariations", 1u), 3u);
        const orvek::core::Box margin = skin->getMargin("pane.content");
        // Left and top form the minimum corner, right and bottom the maximum: margins 1, 2, 3, 4
        // in document order become (1, 3) and (2, 4).
        EXPECT_EQ(margin.getMinCorner(), orvek::core::Vector(1.0f, 3.0f, 0.0f, 1.0f));
        EXPECT_EQ(margin.getMaxCorner(), orvek::core::Vector(2.0f, 4.0f, 0.0f, 1.0f));
        // A Vector parsed from two numbers fills the rest with 0 and 1.
        EXPECT_EQ(orvek::core::Vector(skin->getValue<std::string>("button.<xmlattr>.dimension")),
                  orvek::core::Vector(120.0f, 28.0f, 0.0f, 1.0f));
    }
}

TEST_F(SkinTest, MissingAndMalformedValuesThrowWithoutADefaultAndGiveTheDefaultWithOne) {
    std::unique_ptr<Skin> skin = fromMemory(text);
    struct Case {
        std::string key;
        std::string shouldName;
    };
    // The first two keys exist but do not convert to float, so the message speaks of a conversion.
    // The third is missing, so the message gives its full path with the root in front.
    const std::vector<Case> cases = {
        {"pane.background.<xmlattr>.topDelta", "conversion"},
        {"pane.background.<xmlattr>.rightDelta", "conversion"},
        {"pane.background.<xmlattr>.bottomDelta", "skin.pane.background.<xmlattr>.bottomDelta"},
    };
    for (const Case& c : cases) {
        // This local hides the fixture's text, which the skin was built from.
        const std::string text = message([&] { skin->getValue<float>(c.key); });
        EXPECT_NE(text.find(c.shouldName), std::string::npos) << text;
        EXPECT_FLOAT_EQ(skin->getValue<float>(c.key, 12.0f), 12.0f) << c.key;
    }
    EXPECT_EQ(skin->getValue<std::string>("pane.nothing.<xmlattr>.texture", ""), "");
    // Three of the four margins are there; getMargin has no default to fall back on and must name
    // the missing one.
    const std::string missing = message([&] { skin->getMargin("broken"); });
    EXPECT_NE(missing.find("skin.broken.<xmlattr>.bottomMargin"), std::string::npos) << missing;
}

TEST_F(SkinTest, ReadingTheDocumentAgainReplacesTheValuesAlreadyRead) {
    Skin skin("disk", path);
    const std::string margin = "pane.background.<xmlattr>.leftMargin";
    const std::string texture = "pane.background.<xmlattr>.texture";
    const std::string added = "pane.background.<xmlattr>.bottomDelta";
    // The second pass repeats the reads, so a value or default remembered from the first must come
    // out the same.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FLOAT_EQ(skin.getValue<float>(margin, 9.0f), 2.5f);
        EXPECT_EQ(skin.getValue<std::string>(texture, ""), "GUI/Pane");
        EXPECT_FLOAT_EQ(skin.getValue<float>(added, 7.0f), 7.0f);
    }
    std::string changed = DOCUMENT;
    // The count 16 is the length of the text searched for, so the old attribute is replaced whole
    // and bottomDelta is added after it.
    changed.replace(changed.find("leftMargin=\"2.5\""), 16, "leftMargin=\"4\" bottomDelta=\"6\"");
    changed.replace(changed.find("GUI/Pane"), 8, "GUI/Other");
    std::ofstream(path) << changed;
    // Reads the path given to the constructor again, now with the changed text.
    skin.load();
    EXPECT_FLOAT_EQ(skin.getValue<float>(margin, 9.0f), 4.0f);
    EXPECT_EQ(skin.getValue<std::string>(texture, ""), "GUI/Other");
    // This key gave the default 7 before the reload; that earlier miss must not hide the new 6.
    EXPECT_FLOAT_EQ(skin.getValue<float>(added, 7.0f), 6.0f);
    EXPECT_FLOAT_EQ(skin.getValue<float>(added), 6.0f);
}

TEST_F(SkinTest, BindingSelectsTheActiveSkinAndDestroyingItUnbindsIt) {
    const std::string unbound = message([] { Skin::getActive(); });
    // Guards the subtraction below, which would wrap around for a message shorter than the 14
    // characters expected. Only the end is compared, so text may stand before it.
    ASSERT_GE(unbound.size(), std::string("No skin bound.").size());
    EXPECT_EQ(unbound.substr(unbound.size() - std::string("No skin bound.").size()), "No skin bound.");
    {
        Skin first("first", path);
        std::string second = "<skin><pane><background texture='Other'/></pane></skin>";
        std::unique_ptr<Skin> other = fromMemory(second);
        first.bind();
        EXPECT_EQ(&Skin::getActive(), &first);
        other->bind();
        EXPECT_EQ(Skin::getActive().getValue<std::string>("pane.background.<xmlattr>.texture"), "Other");
        // Destroying the active skin leaves none bound; the binding does not go back to the first
        // skin.
        other.reset();
        EXPECT_FALSE(Skin::isBound());
        // Bound again so that the end of this block tests destruction of a skin on the stack.
        first.bind();
    }
    EXPECT_FALSE(Skin::isBound());
}

TEST_F(SkinTest, DisabledCaptionsTakeTheSkinsColourOrDarkGray) {
    using orvek::core::Color;
    EXPECT_EQ(Skin::getDisabledColor(), Color::DARKGRAY) << "no skin bound";
    struct Case {
        std::string element;
        Color expected;
    };
    // A missing element, a missing attribute, an unknown name and an unfinished rgba all end in
    // dark gray, without an exception.
    const std::vector<Case> cases = {
        {"", Color::DARKGRAY},
        {"<disabled/>", Color::DARKGRAY},
        {"<disabled color='LightGray'/>", Color::LIGHTGRAY},
        {"<disabled color='rgba(0.6 0.62 0.66 1)'/>", Color(0.6f, 0.62f, 0.66f, 1.0f)},
        {"<disabled color='NoSuchColour'/>", Color::DARKGRAY},
        {"<disabled color='rgba(0.5'/>", Color::DARKGRAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Declared before the skin, so it is destroyed after it. The skin's end unbinds it before
        // the next case.
        std::string document = "<skin>" + c.element + "</skin>";
        std::unique_ptr<Skin> skin = fromMemory(document);
        skin->bind();
        EXPECT_EQ(Skin::getDisabledColor(), c.expected);
    }
}

TEST_F(SkinTest, AnUnreadableDocumentFailsTheConstructor) {
    struct Case {
        std::string text;
        std::string shouldName;
    };
    const std::vector<Case> cases = {
        {"<skin><pane></skin>", "<unspecified file>"},
        {"not xml at all <", "<unspecified file>"},
    };
    // Copied, not referenced, because fromMemory needs a string it may modify and the list is
    // const.
    for (Case c : cases) {
        std::string& body = c.text;
        const std::string text = message([&] { fromMemory(body); });
        EXPECT_NE(text.find(c.shouldName), std::string::npos) << text;
    }
    const std::string missingFile = message([] { Skin("gone", "/nonexistent/skin.xml"); });
    EXPECT_NE(missingFile.find("/nonexistent/skin.xml"), std::string::npos) << missingFile;
}

TEST_F(SkinTest, TheManagerLoadsTheDataSetsSkinByName) {
    // Declared before the manager that holds its address, so it is destroyed later.
    orvek::core::GenericResourceFactory<Skin> factory;
    orvek::gui::SkinManager manager(&factory);
    manager.addExtension(".xml");
    manager.setFromDirectory(guitesting::dataDirectory() + "GUI/Skins/", 1);
    Skin& skin = manager.get("Default");
    // Every surface type and content type the widgets read is there.
    for (const char* surface : {"pane.background", "field.background", "headline.background", "panel.background",
                                "hint.background", "button.background", "highlight", "bar.background", "glow",
                                "shadow", "banner.background", "banner2.background",
                                "turnNotification.background"}) {
        // Without a default a missing key throws, so this covers absent textures as well as empty
        // ones.
        EXPECT_FALSE(skin.getValue<std::string>(std::string(surface) + ".<xmlattr>.texture").empty()) << surface;
    }
    for (const char* content : {"pane", "field", "headline", "panel", "hint", "button", "banner", "banner2"}) {
        EXPECT_NO_THROW(skin.getMargin(std::string(content) + ".content")) << content;
    }
    for (const char* key : {"panel.title.<xmlattr>.height", "panel.title.<xmlattr>.leftMargin",
                            "panel.title.<xmlattr>.rightMargin", "panel.title.<xmlattr>.topMargin"}) {
        EXPECT_NO_THROW(skin.getValue<float>(key)) << key;
    }
    for (const char* key : {"button.background.<xmlattr>.dimension", "button.background.<xmlattr>.minDimension",
                            "button.background.<xmlattr>.pressedTexture", "imageButton.<xmlattr>.dimension",
                            "textBox.<xmlattr>.dimension"}) {
        // Read as strings, so presence is checked but not whether the text parses as a dimension.
        EXPECT_FALSE(skin.getValue<std::string>(key).empty()) << key;
    }
}

} // namespace
