/*
 * Brings the client's interface up in two stages and keeps it running. init() loads enough to show
 * the splash screen; create() has to follow it, since it uses that screen, and builds the rest
 * when the game data is there. The pointers to the pane, dialogs and screens are null until
 * create(), so update(), align() and saveSettings() test those they use. Notices share one message
 * panel and are not put over one that is still visible.
 */
#include "game/Client/GUI/GUI.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Core/CPU.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/SkinManager.h"
#include "engine/Video/Display.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/Core/SettingsWriter.h"
#include "game/Client/GUI/CinematicScreen.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/Data.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SplashScreen.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/Video.h"

namespace tarsune::client::gui {

namespace {

// Every text style name below the folder (the file's path below it without
// ".xml"), for those the manager holds.
void buildStyles(orvek::video::Video& video, const std::string& directory) {
    // The overloads with an error code keep a missing or unreadable folder from throwing. Here it
    // means there is nothing to build; in the loop below, a failure to open or advance ends the
    // walk.
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        return;
    }
    orvek::video::StringStyleManager& styles = *video.getStringStyleManager();
    for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".xml") {
            continue;
        }
        std::filesystem::path relative = it->path().lexically_relative(directory);
        relative.replace_extension();
        // A file "Menu/Title.xml" below the folder is tried as "Menu/Title" and then as "Title".
        // The first name the manager holds is built and ends the search; a file known under
        // neither name is passed over.
        for (const std::string& name : {relative.generic_string(), relative.filename().string()}) {
            if (orvek::video::StringStyle* style = styles.contains(name)) {
                style->build(video);
                break;
            }
        }
    }
}

} // namespace

GUI::GUI(orvek::audio::Audio& audio, orvek::core::Core& core, orvek::input::Input& input,
         orvek::cinematics::Cinematics& cinematics, orvek::network::Network& network,
         tarsune::client::scene::Video& video,
         tarsune::world::World& world, tarsune::client::core::ServerManager& serverManager,
         tarsune::client::gui::Data& data)
    : orvek::gui::GUI(video, input, &audio, &core, &network, &cinematics),
      cinematicScreen(nullptr),
      confirmationPanel(nullptr),
      created(false),
      data(&data),
      settingsUnsaved(false),
      menuScreen(nullptr),
      messagePanel(nullptr),
      serverManager(&serverManager),
      splashScreen(nullptr),
      statusPane(nullptr),
      sceneVideo(video),
      world(&world),
      worldScreen(nullptr) {
    // The cap holds until the end of create(), so that a slow frame during loading moves the
    // splash screen on by 17 ms at most instead of skipping part of it.
    setMaxElapsedTime(MAX_ELAPSED_TIME, 0);
}

GUI::~GUI() = default;

void GUI::update(unsigned int elapsed) {
    orvek::gui::GUI::update(elapsed);
    if (serverManager != nullptr) {
        serverManager->reap();
        // In the running game (its screen shows and reads the network), once
        // no other notice shows, so that neither the lobby nor the start of a
        // game is held up by it: the game goes on without the server's log.
        if (messagePanel != nullptr && !messagePanel->isVisible() && worldScreen != nullptr &&
            worldScreen->isVisible() && getCommunicator() == worldScreen && serverManager->takeLogFailure()) {
            // takeLogFailure() is the last operand of the condition, so it is asked only when the
            // notice can be shown at once; until then the failure stays with the server manager.
            const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
            messagePanel->showKeepingCommunicator(language.get("Messages/Info"),
                                                  language.get("Messages/ServerLogFailed"), nullptr);
        }
    }
}

void GUI::init() {
    setFactory(new GUIFactory(*this, *world));
    loadSplashData();
    // The skin can be found only after loadSplashData() has read the skin folders, and it is bound
    // before the splash screen is built.
    getSkinManager().get("Tarsune").bind();
    orvek::gui::GUI::init();
    splashScreen = addChild(std::make_unique<SplashScreen>(*this));
}

void GUI::loadSplashData() {
    const std::string& directory = tarsune::core::Data::DIRECTORY;
    const std::string user = tarsune::core::Data::getUserDirectory(directory);
    orvek::video::Video& video = getVideo();

    orvek::core::logger.logInfo("Loading splash shaders ...");
    orvek::video::ShaderManager& shaders = *video.getShaderManager();
    // One name serves as both key and file name: "Font" is read from "Video/Shaders/Font.xml" and
    // held as "Font".
    for (const char* name : {"MinimalTextured", "DefaultTextured", "Font"}) {
        shaders.setFromFile(name, directory + "Video/Shaders/" + name + ".xml");
    }

    orvek::core::logger.logInfo("Loading splash textures ...");
    orvek::video::TextureManager& textures = *video.getTextureManager();
    for (const char* name : {"BrellinGamesLogo", "OrvekStudiosLogo", "VelmorinLogo", "SplashBackground"}) {
        textures.setFromFile(name, directory + "Video/Textures/" + name + ".png");
    }

    // A name already held is skipped, so the user's copy wins; a copy that
    // cannot be loaded gives way to the game's own file.
    orvek::core::logger.logInfo("Loading fonts ...");
    const std::string fonts = "Video/Fonts/";
    video.getFontManager()->setFromUserDirectory(user + fonts, orvek::core::CPU::getHardwareConcurrency());
    video.getFontManager()->setFromDirectory(directory + fonts, orvek::core::CPU::getHardwareConcurrency());
    video.getStringStyleManager()->setFromUserDirectory(user + fonts, orvek::core::CPU::getHardwareConcurrency());
    video.getStringStyleManager()->setFromDirectory(directory + fonts, orvek::core::CPU::getHardwareConcurrency());

    orvek::core::logger.logInfo("Loading skins ...");
    const std::string skins = "GUI/Skins/";
    getSkinManager().setFromUserDirectory(user + skins, orvek::core::CPU::getHardwareConcurrency());
    getSkinManager().setFromDirectory(directory + skins, orvek::core::CPU::getHardwareConcurrency());

    // Comes last, when the shaders, textures, fonts and skins above have been read.
    video.getDisplay()->buildResources();
}

void GUI::create() {
    orvek::video::Video& video = getVideo();
    // The loading thread has been at work since the call in loadSplashData(), so the display's
    // resources are built again before the screens are made.
    video.getDisplay()->buildResources();
    const std::string& directory = tarsune::core::Data::DIRECTORY;
    // The folders supply just the names; the style comes from the manager. A name found in both
    // folders therefore leads to the same style twice, not to two versions of it.
    buildStyles(video, tarsune::core::Data::getUserDirectory(directory) + "Video/Fonts/");
    buildStyles(video, directory + "Video/Fonts/");

    orvek::core::logger.logInfo("Creating screens ...");
    // The pane and the dialogs come before the screens, so a screen that asks for one of them
    // while it is being built gets a pointer that is already set.
    statusPane = addChild(std::make_unique<StatusPane>(*this));
    confirmationPanel = addChild(std::make_unique<ConfirmationPanel>(*this));
    messagePanel = addChild(std::make_unique<MessagePanel>(*this));
    worldScreen = addChild(std::make_unique<world::WorldScreen>(*this, *world));
    cinematicScreen = addChild(std::make_unique<CinematicScreen>(*this, *world));
    menuScreen = addChild(std::make_unique<menu::MenuScreen>(*this, *world));
    align();

    // The splash screen is raised over the new children first, so the menu becomes visible beneath
    // it and is uncovered when the splash screen hides.
    splashScreen->bringToFront();
    menuScreen->setVisible(true, true);
    splashScreen->setVisible(false, true);

    // Set after the last screen is in place, so isCreated() being true means the getters for the
    // pane, dialogs and screens return objects.
    created = true;
    orvek::core::logger.logInfo("Complete.");
    setMaxElapsedTime(0, 0);
}

void GUI::align() {
    // The null tests are needed because setDimension() also leads here, and the root can be
    // resized before create() has run.
    if (statusPane != nullptr) {
        statusPane->center();
    }
    if (messagePanel != nullptr) {
        messagePanel->center();
    }
    if (confirmationPanel != nullptr) {
        confirmationPanel->center();
    }
}

void GUI::setDimension(const orvek::core::Vector& dimension) {
    // The root takes its new size first, since the panels are then centred in it.
    orvek::gui::GUI::setDimension(dimension);
    align();
}

bool GUI::isLoadingComplete() const { return data->isLoadingComplete(); }

bool GUI::saveSettings(orvek::gui::GUI& gui) {
    const bool written = tarsune::client::core::SettingsWriter::write(*gui.getCore()->getConfigManager());
    // A widget on a bare toolkit root has no notice to show.
    GUI* client = dynamic_cast<GUI*>(&gui);
    if (client == nullptr) {
        return written;
    }
    MessagePanel* notice = client->messagePanel;
    // A run of failures is reported once: for the results failed, failed, written, failed, the
    // notice is due at the first and the fourth. A null panel means create() has not run yet, and
    // the failure is then told by the return value alone.
    if (!written && !client->settingsUnsaved && notice != nullptr && !notice->isVisible()) {
        const orvek::core::LanguageManager& language = *gui.getCore()->getLanguageManager();
        notice->showKeepingCommunicator(language.get("Messages/Error"), language.get("Messages/SettingsNotSaved"),
                                        nullptr);
    }
    // The flag follows the result of the write, whether or not a notice was shown for it.
    client->settingsUnsaved = !written;
    return written;
}

// The unchecked cast relies on init() having installed a GUIFactory. Code that knows just the
// toolkit's GUI type can use GUIFactory::of(), which checks.
GUIFactory& GUI::getFactory() const { return static_cast<GUIFactory&>(orvek::gui::GUI::getFactory()); }

} // namespace tarsune::client::gui
