/*
 * Shows the credits as one markup text in a scrolling field above an OK button. The constructor
 * builds the field, then the bar, and leaves the panel hidden until someone shows it.
 * getCreditsText joins translated headings with fixed names on each call, and onMessage swaps the
 * panel for the main menu when OK is activated.
 */
#include "game/Client/GUI/Menu/CreditsPanel.h"

#include <array>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

// Every name here is made up.
const std::array<const char*, 10> GIVEN_NAMES = {"Aren",  "Belis", "Corvin", "Dalia", "Emrik",
                                                  "Fenna", "Garo",  "Helka",  "Ivor",  "Jessa"};
const std::array<const char*, 11> FAMILY_NAMES = {"Ashgrove", "Brennick", "Caldmoor", "Dunwell",  "Elbrant", "Farrowby",
                                                   "Greyholt", "Hallwick", "Ingmere",  "Jorvalen", "Kestrel"};

} // namespace

CreditsPanel::CreditsPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(320.0f, 300.0f), "Credits",
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      buttonBar(nullptr),
      creditsField(nullptr),
      hud(hud),
      okButton(nullptr) {
    createCreditsField();
    createButtonBar();
    setVisible(false, false);
    setBlendFactor(0.0);
    addReceiver(this);
}

CreditsPanel::~CreditsPanel() = default;

std::string CreditsPanel::getCreditsText() const {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    std::string text = language.get("Credits/DesignAndProgramming");
    // Puts the break before each entry, so the heading that starts the text has none above it and
    // the text does not end in one. An empty entry gives a blank line.
    auto line = [&text](const std::string& entry) { text += "<br/>" + entry; };
    line("Maren Holloway");
    line("Tobin Quarry");
    line(language.get("Credits/Graphics"));
    line("Ilse Varnam");
    line(language.get("Credits/Music"));
    line("Osric Fennimore");
    line(language.get("Credits/Sound"));
    line("Petra Lindqvale");
    line(language.get("Credits/Writing"));
    line("Nadia Corwell");
    line("Rufus Amberline");
    line("");
    line("SKYWARD HARBOR INTERACTIVE");
    line("Wendel Orchard");
    line(language.get("Credits/SpecialThanks"));
    line("Open-Source Software");
    line(language.get("Credits/BetaTesting"));
    for (unsigned int i = 0; i < BETA_TESTERS; ++i) {
        // The given name changes with each step and the family name after every ten: i = 23 gives
        // index 3 and index 2, "Dalia Caldmoor". Ten given and eleven family names make exactly
        // 110 different pairs; a larger BETA_TESTERS needs more names, or the second index runs
        // past its array.
        line(std::string(GIVEN_NAMES[i % GIVEN_NAMES.size()]) + " " + FAMILY_NAMES[i / GIVEN_NAMES.size()]);
    }
    return text;
}

void CreditsPanel::createCreditsField() {
    auto ownedCreditsField = getFactory().createTextField();
    // The raw pointer is taken before addChild receives the ownership; from then on it is only a
    // way to reach the field.
    creditsField = ownedCreditsField.get();
    const Vector content = getContent().getDimension();
    // The field leaves room below it for one button line and 8 units of spacing.
    creditsField->setDimension(Vector(content.getX(), content.getY() - orvek::gui::Button::getDefaultDimension().getY() - 8.0f));
    creditsField->setAlignment(orvek::core::Alignment::TOP_CENTER);
    addChild(std::move(ownedCreditsField));
    creditsField->set(orvek::video::Text(getCreditsText()), true);
    // Comes after the text is set, so that the panel opens at the first heading.
    creditsField->getScrollBar()->scrollToBeginning();
}

void CreditsPanel::createButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    okButton = DialogParts::addButton(*this, *buttonBar, "GUI/OK", true);
}

void CreditsPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (message.getSender() == okButton && message == orvek::gui::MessageType::ACTIVATED) {
        hud.getMenuPanel()->setVisible(true, true);
        setVisible(false, true);
    }
}

} // namespace tarsune::client::gui::menu
