#pragma once

#include <cstddef>
#include <string>

#include "engine/GUI/Panel.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/DialogReturn.h"

namespace orvek::gui {
class Button;
class Label;
class LayoutContainer;
}

namespace tarsune::client::gui {

// The client's one notice: a title, a text and an OK button. Showing it logs
// the notice, hides the panel it was given and stops the processing of
// network messages; OK shows that panel again and makes it the
// communicator, unless the player went back to that panel another way while
// the notice showed. Not modal.
class MessagePanel : public orvek::gui::Panel {
public:
    explicit MessagePanel(orvek::gui::GUI& gui);
    ~MessagePanel() override;

    // The most characters of an outside text that a notice quotes.
    static constexpr std::size_t QUOTE_MAX = 240;

    // Title and message are display texts and may hold markup.
    void show(const std::string& title, const std::string& message, orvek::gui::Panel* panel);
    // The message as built, its markup not yet parsed: our own language texts
    // as markup, outside texts as plain runs (quote).
    void show(const std::string& title, const orvek::video::Text& message, orvek::gui::Panel* panel);
    void show(const std::string& title, const char* message, orvek::gui::Panel* panel) {
        show(title, std::string(message), panel);
    }
    // A notice over a conversation that goes on afterwards (a running game,
    // the lobby): the communicator of the moment pauses while it shows and
    // gets the network back on OK, unless another one took it meanwhile; the
    // panel, if any, is hidden and shown again on OK but reads no network.
    void showKeepingCommunicator(const std::string& title, const std::string& message, orvek::gui::Panel* panel);
    void showKeepingCommunicator(const std::string& title, const orvek::video::Text& message,
                                 orvek::gui::Panel* panel);
    void showKeepingCommunicator(const std::string& title, const char* message, orvek::gui::Panel* panel) {
        showKeepingCommunicator(title, std::string(message), panel);
    }

    // A text from outside (a server's reason, a loader's refusal, a name of a
    // save) as a notice shows it: never markup, on one line (its control
    // characters drawn as the missing-glyph box, runs of spaces as one),
    // cut to QUOTE_MAX characters, in quotes and in a colour of its own, so
    // that no line of it reads as the client's own words.
    static orvek::video::Text quote(const std::string& outside);
    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::Label* getMessageLabel() const { return messageLabel; }
    orvek::gui::Button* getOKButton() const { return okButton; }
    orvek::gui::Panel* getReturnPanel() const { return returnPanel.get(); }

private:
    // The notice no longer listens to its return panel.
    void stopWatching();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Label* messageLabel;
    orvek::gui::Button* okButton;
    // Hidden by show; OK shows it again unless it was shown meanwhile (the
    // player already went back, and may have closed it since). The notice
    // listens to it while it shows.
    DialogReturn returnPanel;
    // The communicator that OK gives the network back to, while
    // keepingCommunicator is set.
    orvek::gui::Component* keptCommunicator;
    bool keepingCommunicator;
};

} // namespace tarsune::client::gui
