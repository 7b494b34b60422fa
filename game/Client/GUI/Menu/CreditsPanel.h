#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class LayoutContainer;
class TextField;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The credits: one scrolling text of section headings and names, closed
// with OK (or Enter), which brings the main menu back.
class CreditsPanel : public orvek::gui::Panel {
public:
    // How many beta testers the credits thank.
    static constexpr unsigned int BETA_TESTERS = 110;

    explicit CreditsPanel(MenuHUD& hud);
    ~CreditsPanel() override;

    void onMessage(const orvek::core::Message& message) override;
    // The whole credits markup, in the loaded language.
    std::string getCreditsText() const;

    orvek::gui::TextField* getCreditsField() const { return creditsField; }
    orvek::gui::Button* getOKButton() const { return okButton; }

private:
    void createCreditsField();
    void createButtonBar();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::TextField* creditsField;
    MenuHUD& hud;
    orvek::gui::Button* okButton;
};

} // namespace tarsune::client::gui::menu
