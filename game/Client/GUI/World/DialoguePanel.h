#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/GUI/Panel.h"
#include "game/Client/GUI/World/VoiceLine.h"

namespace orvek::gui {
class Button;
class Cinematic;
class Field;
class Image;
class Label;
class LayoutContainer;
class List;
class TextField;
} // namespace orvek::gui

namespace tarsune::world {
class DiplomacyAction;
class World;
class Player;
} // namespace tarsune::world

namespace tarsune::client::gui::world {

class WorldHUD;

// A dialogue with another player, the partner: the partner leader's clip,
// chosen by the partner's standing and animated through transition clips when
// it changes, the partner's message and the answers the player may give. It
// opens by itself for a first meeting and for every action another player
// addresses to the controlled player; actions of a third player wait until
// the open dialogue is closed. Answers go to the server as diplomacy commands.
// The partner's message is spoken by its recording, if there is one, when the
// dialogue shows it; hiding the dialogue silences it.
class DialoguePanel : public orvek::gui::Panel {
public:
    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 389.0f;
    static constexpr float CONTACT_WIDTH = 184.0f;

    // The four fields an answer sends, kept beside its row.
    struct Option {
        unsigned int code = 0;
        std::string amount;
        std::string dealType;
        std::string caption;
    };

    explicit DialoguePanel(WorldHUD& hud);
    ~DialoguePanel() override;

    // Starts a dialogue with the player: a first meeting when the flag is set,
    // else a greeting worded by the player's standing. Nothing for a defeated
    // player; queued while a dialogue with someone else is open.
    void startDialogue(tarsune::world::Player& player, bool firstMeeting);
    // Shows the action now: partner, message, answers, then a show request.
    // An action whose texts cannot be formed is logged and dropped: false.
    bool refreshForAction(const tarsune::world::DiplomacyAction& action);
    // Makes the player the partner, clearing the clips of another partner.
    void setPlayer(tarsune::world::Player& player);
    // The partner's message for the action; false, with the field unchanged,
    // when the action's texts cannot be formed.
    bool setMessage(const tarsune::world::DiplomacyAction& action);
    void refreshStanding();
    void refreshCinematic(double grade);
    orvek::gui::Cinematic* addCinematic(const std::string& name, bool repeat);
    void clearCinematicQueue();

    void setOptions(const tarsune::world::DiplomacyAction& action);
    void addGenericOptions(const tarsune::world::DiplomacyAction& action);
    // Appends one answer; an answer whose text cannot be formed is left out
    // with a warning (false).
    bool addOption(unsigned int code, const std::string& amount, const std::string& dealType,
                   const std::string& caption);

    // Forgets the partner, every waiting action and a pending show, and
    // hides: the dialogue never outlives its game.
    void reset();

    void update(unsigned int elapsed) override;
    void setVisible(bool visible, bool notify) override;
    void onMessage(const orvek::core::Message& message) override;

    tarsune::world::Player* getPartner() const;
    bool isShowPending() const { return showPending; }
    std::size_t getQueuedActionCount() const { return actionQueue.size(); }
    const std::deque<orvek::gui::Cinematic*>& getCinematicQueue() const { return cinematicQueue; }
    const std::string& getCurrentStanding() const { return currentStanding; }
    const std::string& getPreviousStanding() const { return previousStanding; }
    const std::vector<Option>& getOptions() const { return options; }
    orvek::gui::Field* getCinematicField() const { return cinematicField; }
    orvek::gui::Image* getPortraitImage() const { return portraitImage; }
    orvek::gui::TextField* getMessageField() const { return messageField; }
    orvek::gui::Label* getPartnerLabel() const { return partnerLabel; }
    orvek::gui::Label* getControllerLabel() const { return controllerLabel; }
    orvek::gui::List* getOptionsList() const { return optionsList; }
    orvek::gui::Button* getProfileButton() const { return profileButton; }
    orvek::gui::Button* getCloseButton() const { return closeButton; }
    // The recording of the partner's message: its name is the language key
    // of the message's text in the spoken language.
    VoiceLine& getVoice() { return voice; }

private:
    // A waiting action, held by player IDs so that a player who is gone
    // when its turn comes drops the entry.
    struct QueuedAction {
        unsigned int code = 0;
        unsigned int actorID = 0;
        unsigned int receiverID = 0;
        std::string amount;
        std::string dealType;
        std::string caption;
    };

    void createContactContainer();
    void createDialogueContainer();
    void createButtonBar();
    // The height the answers' list is left below the names and the message.
    float optionsHeight();
    // Fits the list to the names' heights and lays the column out again.
    void fitColumn();
    void queue(const tarsune::world::DiplomacyAction& action);
    // The oldest waiting action whose players still exist, removed from the
    // queue; false when none is left.
    bool showNextQueued();
    void chooseOption(const Option& option);
    // The text of a dialogue key spoken by the speaker's faction to the
    // addressee's leader, and the language key it was found under; false
    // when the key has no text.
    bool dialogueText(const tarsune::world::Player& speaker, const tarsune::world::Player& addressee,
                      const std::string& key, const std::string& argument, std::string& result,
                      std::string& textKey) const;
    // The front clip's picture, or the partner leader's still picture when
    // the clip cannot be played.
    void refreshPortrait();
    std::string text(const std::string& key) const;
    tarsune::world::World& getWorld() const;

    orvek::gui::Button* profileButton;
    orvek::gui::LayoutContainer* buttonBar;
    std::deque<orvek::gui::Cinematic*> cinematicQueue;
    orvek::gui::Button* closeButton;
    orvek::gui::LayoutContainer* contactContainer;
    orvek::gui::LayoutContainer* dialogueContainer;
    WorldHUD& worldHUD;
    orvek::gui::Field* cinematicField;
    orvek::gui::Image* portraitImage;
    orvek::gui::TextField* messageField;
    orvek::gui::Label* partnerLabel;
    orvek::gui::Label* controllerLabel;
    orvek::gui::List* optionsList;
    std::vector<Option> options;
    std::string previousStanding;
    int partnerID;
    std::deque<QueuedAction> actionQueue;
    bool showPending;
    std::string currentStanding;
    VoiceLine voice;
    // The language key of the message to speak once the dialogue shows it
    // (empty: spoken already, or nothing new).
    std::string unspokenKey;
};

} // namespace tarsune::client::gui::world
