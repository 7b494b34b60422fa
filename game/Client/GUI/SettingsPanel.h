#pragma once

#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/VisibilityGroup.h"
#include "game/Client/GUI/DialogReturn.h"
#include "game/Client/GUI/LabeledComponent.h"

namespace orvek::gui {
class Button;
class CheckBox;
class Container;
class DropList;
class List;
class PercentageSlider;
class TextBox;
}

namespace tarsune::client::gui {

class GUI;

// The settings dialog: six categories on the left, the page of the chosen one
// on the right, OK below (Enter, keypad Enter and Escape press it too). Each
// page writes every change of a control into the settings table at once and
// applies some at once; OK sends the server-side settings in a game, writes
// the settings file, stores the text language for the launcher and closes,
// announcing a restart when a change calls for one.
class SettingsPanel : public orvek::gui::Panel {
public:
    static const orvek::core::Vector CATEGORY_LIST_DIMENSION;
    static const orvek::core::Vector CATEGORY_CONTAINER_DIMENSION;

    // The automation keys and the former orders they allow, in page order.
    struct FormerOrder {
        const char* key;
        const char* order;
    };
    static const std::vector<FormerOrder> FORMER_ORDERS;

    // The base of the six pages: a receiver of the dialog, so that every
    // page reloads its controls when the dialog is shown.
    class SettingsContainer : public orvek::gui::LayoutContainer {
    public:
        explicit SettingsContainer(SettingsPanel& panel);
        ~SettingsContainer() override;

    protected:
        SettingsPanel& panel;
        // True for the dialog's SHOWN message.
        bool isDialogShown(const orvek::core::Message& message) const;
    };

    // The labelled rows: a caption of "Settings/" and the key, and a control.
    class TextBox : public LabeledComponent<orvek::gui::TextBox> {
    public:
        TextBox(orvek::gui::GUI& gui, const std::string& key);
        orvek::gui::TextBox* getTextBox() const { return getComponent(); }
    };
    class Slider : public LabeledComponent<orvek::gui::PercentageSlider> {
    public:
        Slider(orvek::gui::GUI& gui, const std::string& key);
        orvek::gui::PercentageSlider* getSlider() const { return getComponent(); }
    };
    class DropList : public LabeledComponent<orvek::gui::DropList> {
    public:
        DropList(orvek::gui::GUI& gui, const std::string& key);
        orvek::gui::DropList* getDropList() const { return getComponent(); }
    };
    class CheckBox : public LabeledComponent<orvek::gui::CheckBox> {
    public:
        CheckBox(orvek::gui::GUI& gui, const std::string& key);
        orvek::gui::CheckBox* getCheckBox() const { return getComponent(); }
    };

    class GeneralSettings : public SettingsContainer {
    public:
        explicit GeneralSettings(SettingsPanel& panel);
        void onMessage(const orvek::core::Message& message) override;
        Slider* getSlider(const std::string& key) const;
        CheckBox* getCheckBox(const std::string& key) const;
        orvek::gui::Button* getResetTipsButton() const { return resetTipsButton; }

    private:
        // Shows or hides the grid of the world screen's map.
        void showGrid(bool visible);

        std::vector<std::pair<std::string, Slider*>> sliders;
        std::vector<std::pair<std::string, CheckBox*>> checkBoxes;
        orvek::gui::Button* resetTipsButton;
    };

    class AutomationSettings : public SettingsContainer {
    public:
        explicit AutomationSettings(SettingsPanel& panel);
        void onMessage(const orvek::core::Message& message) override;
        CheckBox* getCheckBox(const std::string& key) const;

    private:
        std::vector<std::pair<std::string, CheckBox*>> checkBoxes;
    };

    class VideoSettings : public SettingsContainer {
    public:
        explicit VideoSettings(SettingsPanel& panel);
        void onMessage(const orvek::core::Message& message) override;
        DropList* getDisplayMode() const { return displayMode; }
        DropList* getResolution() const { return resolution; }
        DropList* getFontStyle() const { return fontStyle; }
        DropList* getTextureQuality() const { return textureQuality; }
        DropList* getShadowQuality() const { return shadowQuality; }
        CheckBox* getVerticalSynchronization() const { return verticalSynchronization; }
        CheckBox* getAntiAliasing() const { return antiAliasing; }

        // The side of the square shadow map for a shadow quality.
        static unsigned int getShadowMapSize(int quality);

    private:
        std::string resolutionKey() const;
        void selectResolution();
        void frameChanged();

        DropList* displayMode;
        DropList* resolution;
        DropList* fontStyle;
        DropList* textureQuality;
        DropList* shadowQuality;
        CheckBox* verticalSynchronization;
        CheckBox* antiAliasing;
    };

    class AudioSettings : public SettingsContainer {
    public:
        explicit AudioSettings(SettingsPanel& panel);
        void onMessage(const orvek::core::Message& message) override;
        Slider* getSlider(const std::string& key) const;

        // The settings keys and the mixer's volume groups, in page order.
        static const std::vector<std::pair<std::string, std::string>> VOLUMES;

    private:
        std::vector<Slider*> sliders;
    };

    class NetworkSettings : public SettingsContainer {
    public:
        explicit NetworkSettings(SettingsPanel& panel);
        void onMessage(const orvek::core::Message& message) override;
        TextBox* getServerPort() const { return serverPort; }

    private:
        TextBox* serverPort;
    };

    class LanguageSettings : public SettingsContainer {
    public:
        explicit LanguageSettings(SettingsPanel& panel);
        void onMessage(const orvek::core::Message& message) override;
        DropList* getWrittenLanguage() const { return writtenLanguage; }
        DropList* getSpokenLanguage() const { return spokenLanguage; }

    private:
        DropList* writtenLanguage;
        DropList* spokenLanguage;
    };

    SettingsPanel(GUI& gui, orvek::gui::Panel* returnPanel);
    ~SettingsPanel() override;

    void onMessage(const orvek::core::Message& message) override;
    // Sends the disabled former orders when a game runs with a controlled
    // player on an open connection to its server.
    void sendServerSideSettings() const;
    void sendDisabledFormerOrders() const;

    bool isRestartRequired() const { return restartRequired; }
    void setRestartRequired(bool required) { restartRequired = required; }
    // The panel the dialog was opened from and shows again on OK.
    orvek::gui::Panel* getReturnPanel() const { return returnPanel.get(); }
    void setReturnPanel(orvek::gui::Panel* panel) { returnPanel.from(panel); }
    // Opened from elsewhere (a shortcut over the map): OK and its notice
    // show no panel this time; the return panel stays for the next opening
    // from it.
    void openFromElsewhere() { returnPanel.fromElsewhere(); }
    GUI& getClientGUI() const { return clientGUI; }

    orvek::gui::List* getCategoryList() const { return categoryList; }
    orvek::gui::Button* getOKButton() const { return okButton; }
    GeneralSettings* getGeneralSettings() const { return generalSettings; }
    AutomationSettings* getAutomationSettings() const { return automationSettings; }
    VideoSettings* getVideoSettings() const { return videoSettings; }
    AudioSettings* getAudioSettings() const { return audioSettings; }
    NetworkSettings* getNetworkSettings() const { return networkSettings; }
    LanguageSettings* getLanguageSettings() const { return languageSettings; }

    // The language as the launcher stores it: "EN", "DE", or the name.
    static std::string getRegistryLanguage(const std::string& writtenLanguage);

private:
    void confirm();
    void showAfterwards(bool writeFailed);

    GUI& clientGUI;
    orvek::gui::List* categoryList;
    orvek::gui::Container* categoryContainer;
    GeneralSettings* generalSettings;
    AutomationSettings* automationSettings;
    VideoSettings* videoSettings;
    AudioSettings* audioSettings;
    NetworkSettings* networkSettings;
    LanguageSettings* languageSettings;
    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* okButton;
    bool restartRequired;
    DialogReturn returnPanel;
    orvek::gui::VisibilityGroup visibilityGroup;
};

} // namespace tarsune::client::gui
