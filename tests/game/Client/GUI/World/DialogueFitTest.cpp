// The dialogue's texts stay inside its panel: the partner's name with the
// standing, the player's own name, the message and the answers, for every
// playable faction as partner and every standing it can show, in English and
// German, in a window 1024 and 1280 wide. A drawn picture of the longest
// heading in each language is saved for a person to look at.

#include <filesystem>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Display.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/FactionManager.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/DiplomacyTesting.h"

namespace {

using orvek::core::Vector;

// Each name is looked up in the faction manager, so it must match a faction known to the test
// world. Tideborn, Verdant and Wayfarers are written by the fixture below.
const char* const PLAYABLE[] = {"Bastion", "Concord", "Forge", "Tideborn", "Verdant", "Wayfarers"};

// The fixture loads the shipped texts of a language, sets the window's width and measures the open
// dialogue. The checks build on each other: expectInside() compares boxes, expectTextInside() adds
// the size of the text, and expectDialogueFits() applies both to the whole panel and checks the
// order of its rows.
class DialogueFitTest : public diplomacytesting::DiplomacyTest {
protected:
    void writeMoreContent() override {
        DiplomacyTest::writeMoreContent();
        writeGame("Factions/Tideborn.xml", "<faction color=\"Yellow\" sex=\"Male\"/>");
        writeGame("Factions/Verdant.xml", "<faction color=\"Green\" sex=\"Female\"/>");
        writeGame("Factions/Wayfarers.xml", "<faction color=\"White\" sex=\"Male\"/>");
    }

    // Every shipped text of the language in place of the one before.
    void useLanguage(const std::string& name) {
        // The texts come from the game's own data folder in the source tree, because the test is
        // only worth something with the wording that players see.
        const std::filesystem::path folder =
            std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / "Core" / "Languages" / name;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().extension() != ".xml") {
                continue;
            }
            boost::property_tree::ptree document;
            boost::property_tree::read_xml(file.path().string(), document,
                                           boost::property_tree::xml_parser::no_comments);
            for (const auto& [tag, entry] : document.get_child("language")) {
                // The children of the root can include other nodes, such as its attributes, which
                // have no name and value to read.
                if (tag != "entry") {
                    continue;
                }
                // The file's name is the first part of the key, so an entry "ProductionQueue" in
                // GUI.xml becomes "GUI/ProductionQueue".
                const std::string key = file.path().stem().string() + "/" + entry.get<std::string>("<xmlattr>.name");
                const std::string value = entry.get<std::string>("<xmlattr>.value");
                language->set(key, value);
                // The text goes into both language managers, or part of the dialogue could stay in
                // the former language. Nothing is cleared first, so a key that the new language
                // lacks keeps its old text.
                core->getLanguageManager()->set(key, value);
            }
        }
    }

    // The display, the GUI and the screen each hold a size of their own and all have to agree. The
    // HUD is aligned only after that, and one frame is run before anything is measured.
    void useWidth(float width) {
        video->getDisplay()->setMode(orvek::video::Display::WINDOWED, orvek::video::Display::Resolution(width, 768.0f));
        gui->setDimension(Vector(width, 768.0f));
        screen->setDimension(Vector(width, 768.0f));
        hud().align();
        frames(1);
    }

    // The box of a component, from the window's top left.
    struct Box {
        float left, top, right, bottom;
    };
    static Box boxOf(orvek::gui::Component& component) {
        // Absolute positions are used because the components have different parents, and relative
        // ones could not be compared with the panel.
        const Vector& at = component.getAbsolutePosition();
        const Vector& size = component.getDimension();
        return {at.getX(), at.getY(), at.getX() + size.getX(), at.getY() + size.getY()};
    }

    // The component lies inside the panel, and a label's text inside the label.
    void expectInside(orvek::gui::Component& component, const std::string& what) {
        const Box panel = boxOf(dialogue());
        const Box box = boxOf(component);
        // A component may touch the panel's edge, since equal values pass.
        EXPECT_GE(box.left, panel.left) << what;
        EXPECT_LE(box.right, panel.right) << what;
        EXPECT_GE(box.top, panel.top) << what;
        EXPECT_LE(box.bottom, panel.bottom) << what;
    }
    void expectTextInside(orvek::gui::Label& label, const std::string& what) {
        expectInside(label, what);
        const float width = label.getDimension().getX();
        const float height = label.getDimension().getY();
        // The text as shown is measured and not the caption, because the two can differ once the
        // label has fitted its text.
        const orvek::video::Text& shown = label.getShownText();
        EXPECT_LE(static_cast<float>(shown.getMaxLineWidth(*video)), width) << what << ": " << shown.toString();
        EXPECT_LE(static_cast<float>(shown.getHeight(*video)), height) << what << ": " << shown.toString();
    }

    // Every text of the open dialogue lies inside the panel; the rows of the
    // column do not overlap one another.
    void expectDialogueFits(const std::string& what) {
        tarsune::client::gui::world::DialoguePanel& panel = dialogue();
        orvek::gui::Label& partner = *panel.getPartnerLabel();
        orvek::gui::Label& controller = *panel.getControllerLabel();
        orvek::gui::TextField& message = *panel.getMessageField();
        orvek::gui::List& options = *panel.getOptionsList();
        expectTextInside(partner, what + " partner " + partner.getCaption().toString());
        expectTextInside(controller, what + " controller");
        expectInside(message, what + " message");
        expectInside(options, what + " options");
        // The list gives the order from top to bottom. Each row must end before the next begins,
        // though they may touch.
        const std::vector<orvek::gui::Component*> column = {&partner, &message, &controller, &options};
        for (std::size_t i = 1; i < column.size(); ++i) {
            EXPECT_LE(boxOf(*column[i - 1]).bottom, boxOf(*column[i]).top) << what << " row " << i;
        }
        EXPECT_LE(boxOf(options).bottom, boxOf(*panel.getCloseButton()).top) << what;
        const float listWidth = options.getDimension().getX();
        for (orvek::gui::AbstractListItem* item : options.getItems()) {
            auto* row = dynamic_cast<orvek::gui::ListItem*>(item);
            ASSERT_NE(row, nullptr);
            orvek::gui::Label& label = *row->getCenterLabel();
            // An answer is measured against the width of the list, as it has to fit there whatever
            // size its own label has.
            EXPECT_LE(static_cast<float>(label.getShownText().getMaxLineWidth(*video)), listWidth)
                << what << " answer " << label.getShownText().toString();
        }
    }

    // The test ends in a saved picture, which needs something really drawn.
    bool drawsForReal() const override { return true; }
};

TEST_F(DialogueFitTest, EveryTextOfTheDialogueStaysInsideItsPanel) {
    // Two widths, two languages, six factions and 21 standings make 504 dialogues to measure, and
    // four pictures.
    for (const float width : {1024.0f, 1280.0f}) {
        useWidth(width);
        for (const char* name : {"English", "German"}) {
            useLanguage(name);
            std::string widest;
            float widestWidth = 0.0f;
            for (const char* faction : PLAYABLE) {
                computer->setFaction(&world->getFactionManager().get(faction));
                // Every standing from hatred to admiration.
                for (int step = 0; step <= 20; ++step) {
                    // The standing is worked out from a whole number, so 0 gives 0.0, 10 gives 0.5
                    // and 20 gives 1.0 without rounding errors adding up.
                    setStanding(*computer, *human, step * 0.05);
                    // The dialogue is reset before each start so that its heading is made anew
                    // from the faction and standing just set.
                    dialogue().reset();
                    dialogue().startDialogue(*computer, false);
                    ASSERT_TRUE(dialogue().isVisible());
                    const std::string what = std::string(name) + " " + faction + " " + std::to_string(step) +
                                             " at " + std::to_string(static_cast<int>(width));
                    expectDialogueFits(what);
                    // Here the full caption is measured, so a heading that the label had to fit
                    // still counts with its real length.
                    const float drawn =
                        static_cast<float>(dialogue().getPartnerLabel()->getCaption().getMaxLineWidth(*video));
                    if (drawn > widestWidth) {
                        widestWidth = drawn;
                        // The faction and the step are kept in one string, for example
                        // "Verdant#12", which is taken apart after the loops: the name before the
                        // sign, and 12 * 0.05 = 0.6 as the standing.
                        widest = std::string(faction) + "#" + std::to_string(step);
                    }
                }
            }
            // The longest heading of the language, drawn.
            const std::size_t hash = widest.find('#');
            computer->setFaction(&world->getFactionManager().get(widest.substr(0, hash)));
            setStanding(*computer, *human, std::stoi(widest.substr(hash + 1)) * 0.05);
            dialogue().reset();
            dialogue().startDialogue(*computer, false);
            // The map's HUD, the report and the tip are put out of the way so that nothing covers
            // the dialogue in the picture.
            hud().getMapHUD()->setVisible(false, true);
            dialogue().bringToFront();
            dismissReportAndTip(false, true);
            // The panel fades in, so the picture has to wait until it is fully opaque.
            ASSERT_TRUE(runUntil([this] { return dialogue().getBlendFactor() == 1.0; }));
            expectDialogueFits(std::string(name) + " drawn");
            gui->render();
            // Language and width are part of the file's name, as in DialogueFitGerman1280.png, so
            // the four pictures do not overwrite one another.
            EXPECT_TRUE(video->getDisplay()->capturePNG(
                (clientguitesting::screenshotFolder() /
                 ("DialogueFit" + std::string(name) + std::to_string(static_cast<int>(width)) + ".png"))
                    .string()));
        }
    }
}

} // namespace
