/*
 * Lists the folders and saved games of one directory, shows a picture and details for the selected
 * row and deletes a save once the player has confirmed. refresh rebuilds the rows and ends in
 * refreshInfo, which fills the pane and calls refresh in turn when the selected file has become
 * unreadable. A row's name is its full path, so selecting, entering and deleting need nothing but
 * the row. Descriptions come from the start of each file, and a file that yields none is logged
 * and left out. Derived panels join in through the virtual refresh, setEnabled and onMessage.
 * getLastSave finds the newest single-player save without using the list.
 */
#include "game/Client/GUI/SaveLoadPanel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/RegularFile.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/SaveGamePanel.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/SavedGames.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui {

namespace {

namespace fs = std::filesystem;
using orvek::video::Text;

// Handed to the shared confirmation panel and returned with its answer, so that onMessage can tell
// a delete answer from one to a derived panel's question.
const std::string DELETE_TAG = "Delete";

// What a saved game says of itself, read from the start of its file only.
struct Description {
    // While this is false, date and properties stay empty, because describe fills them for
    // compatible games only.
    bool compatible = false;
    // The internal name, not the one shown. It is checked against the world's factions only for a
    // compatible game, so only then may it be looked up.
    std::string faction;
    std::string version;
    std::string revision;
    std::string date;
    std::string properties;
};

// The first bytes of a gzip file (a plain file reads through), at most the
// limit, so that a crafted file cannot make the listing exhaust memory.
std::string readPrefix(const std::string& path, std::size_t limit) {
    // Only a regular file: a named pipe among the saves would block the
    // listing, and the menu's hint at the newest save, for ever.
    const int fd = orvek::core::RegularFile::open(path);
    if (fd < 0) {
        ORVEK_THROW("Cannot open \"" + path + "\": " + std::strerror(errno) + ".");
    }
    // On success the gzFile takes the descriptor over and gzclose closes it; on failure the
    // descriptor is still open and has to be closed here.
    gzFile file = gzdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        ORVEK_THROW("Cannot open \"" + path + "\".");
    }
    // The limit counts unpacked bytes, so a small file that unpacks to a huge one still costs no
    // more than this buffer.
    std::string content(limit, '\0');
    std::size_t filled = 0;
    // Reads in pieces of at most 16384 bytes. With a limit of 65536 and 20000 unpacked bytes, the
    // calls give 16384, 3616 and then 0, which ends the loop.
    while (filled < limit) {
        const int read = gzread(file, content.data() + filled, static_cast<unsigned int>(std::min<std::size_t>(limit - filled, 16384)));
        // Zero is the end of the file and a negative value an error; either way the bytes read so
        // far are kept, and parsing them decides whether they are enough.
        if (read <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(read);
    }
    gzclose(file);
    content.resize(filled);
    return content;
}

// Reads the header and, for a compatible game, the parameters; throws for a
// file that is no readable saved game or names a faction this client does not
// know.
Description describe(tarsune::world::World& world, const std::string& path) {
    const std::string content = readPrefix(path, SaveLoadPanel::DESCRIPTION_PREFIX);
    tarsune::world::SaveGameHeader header;
    // A separate object takes the save's parameters, so the running world's own are not the ones
    // being filled.
    tarsune::world::WorldParameters parameters(world);
    Description description;
    description.compatible = tarsune::world::SavedGames::describe(content, path, header, &parameters);
    description.faction = header.getPlayerFaction();
    description.version = header.getVersion().toString();
    description.revision = header.getVersion().getRevision();
    if (description.compatible) {
        // Tested here so that the later lookups of the display name and the picture find their
        // faction.
        if (world.getFactionManager().contains(description.faction) == nullptr) {
            ORVEK_THROW("Unknown faction \"" + description.faction + "\" in \"" + path + "\".");
        }
        description.date = parameters.getDate(world.getLanguageManager());
        description.properties = parameters.getProperties();
    }
    return description;
}

// Turns the exceptions of describe into an empty result, so that one bad file costs its own row
// and not the whole listing.
std::optional<Description> tryDescribe(tarsune::world::World& world, const std::string& path) {
    try {
        return describe(world, path);
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("Saved game left out: ") + error.what());
        return std::nullopt;
    }
}

// Whole seconds since 1970, as formatTime expects them. Two saves written within the same second
// therefore have equal times.
long long modificationTime(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        ORVEK_THROW("Cannot read the time of \"" + path.string() + "\".");
    }
    return static_cast<long long>(status.st_mtime);
}

// The saved-game row's caption; the stem, typed by a player, stays plain.
Text savedGameCaption(const std::string& stem, const std::string& time, const std::string& factionName,
                      const std::string& date) {
    // Two lines: the name with its time, then the faction and the date in grey. Only the piece
    // between them is markup, and the one value put into it is the formatted time.
    Text caption = Text::fromPlainLine(stem);
    caption << Text(" (" + time + ")<br/><style color='Gray'/>") << Text::fromPlainLine(factionName + ", " + date);
    return caption;
}

// The name must be a known faction; callers pass it only from a compatible description, where
// describe has checked it.
std::string factionDisplayName(tarsune::world::World& world, const std::string& name) {
    return world.getFactionManager().get(name).getDisplayName();
}

} // namespace

SaveLoadPanel::SaveLoadPanel(orvek::gui::GUI& gui)
    : orvek::gui::Panel(gui, orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(540.0f, 512.0f), "",
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      gameList(nullptr), baseDirectory(tarsune::world::SavedGames::getDirectory()),
      currentDirectory(baseDirectory), infoField(nullptr), infoLabel(nullptr), infoImage(nullptr),
      imageField(nullptr), infoContainer(nullptr), awaitingDelete(false) {
    // The info pane has to come first, because createGameList takes its width from infoField.
    createInfoContainer();
    createGameList();
    // The panel hears its own SHOWN message this way. The list is first filled then, not during
    // construction.
    addReceiver(this);
    setVisible(false, false);
    setBlendFactor(0.0);
}

SaveLoadPanel::~SaveLoadPanel() = default;

void SaveLoadPanel::createInfoContainer() {
    orvek::gui::GUIFactory& factory = getFactory();
    const orvek::core::Vector content = getContent().getDimension();
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    // Here and below, the raw pointer is kept before the unique_ptr is moved into the parent,
    // which owns the widget from then on.
    auto ownedInfoContainer = factory.createLayoutContainer(
        factory.createFlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT));
    infoContainer = ownedInfoContainer.get();
    // Leaves room below for one row of buttons and a gap: with a content height of 500 and buttons
    // of 24, the column is 500 - 24 - 8 = 468 high.
    infoContainer->setDimension(orvek::core::Vector(184.0f, content.getY() - buttonHeight - 8.0f));
    addChild(std::move(ownedInfoContainer));
    const float width = infoContainer->getDimension().getX();
    auto ownedImageField = factory.createField();
    imageField = ownedImageField.get();
    imageField->setDimension(orvek::core::Vector(width, 324.0f));
    imageField->setContentMargin(orvek::core::Vector(2.0f, 2.0f));
    infoContainer->addChild(std::move(ownedImageField));
    // Starts without size and texture and stays hidden until showPicture gives it both.
    auto ownedInfoImage = factory.createImage(orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f), "");
    infoImage = ownedInfoImage.get();
    infoImage->setVisible(false, false);
    imageField->addChild(std::move(ownedInfoImage));
    auto ownedInfoField = factory.createField();
    infoField = ownedInfoField.get();
    // The text field takes what the picture leaves: of a column 468 high, 468 - 324 - 4 = 140.
    infoField->setDimension(
        orvek::core::Vector(width, infoContainer->getDimension().getY() - imageField->getDimension().getY() - 4.0f));
    infoField->setContentMargin(orvek::core::Vector(4.0f, 4.0f));
    infoContainer->addChild(std::move(ownedInfoField));
    auto ownedInfoLabel = factory.createLabel(Text(""));
    infoLabel = ownedInfoLabel.get();
    // The label keeps the field's size and wraps its text, so long properties do not widen it.
    infoLabel->setAutoSize(false);
    infoLabel->setWordWrap(true);
    // Read after the content margin has been set, so that the label fits inside the margin.
    infoLabel->setDimension(infoField->getContent().getDimension());
    infoField->addChild(std::move(ownedInfoLabel));
}

void SaveLoadPanel::createGameList() {
    orvek::gui::GUIFactory& factory = getFactory();
    const orvek::core::Vector content = getContent().getDimension();
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    auto ownedGameList = factory.createList();
    gameList = ownedGameList.get();
    // The list takes the width beside the info column: with a content of 520 and a column of 184,
    // that is 520 - 184 - 4 = 332. Its height matches the column's.
    gameList->setDimension(orvek::core::Vector(content.getX() - infoField->getDimension().getX() - 4.0f,
                                               content.getY() - buttonHeight - 8.0f));
    gameList->setMinItemHeight(32);
    // The list's SELECTED message is what makes onMessage refresh the info pane when the player
    // picks another row.
    gameList->addReceiver(this);
    addChild(std::move(ownedGameList));
}

// The month names come from a fixed table, so the text does not change with the system's locale.
// The time is shown in the local time zone.
std::string SaveLoadPanel::formatTime(long long seconds) {
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted gives an empty text instead of a failure.
    if (localtime_r(&time, &local) == nullptr) {
        return "";
    }
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 picks "Mar" from the table.
    std::snprintf(buffer, sizeof(buffer), "%04d-%s-%02d %02d:%02d:%02d", local.tm_year + 1900, MONTHS[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

// "/a/b/" loses its last slash and is cut behind the one before, which gives "/a/"; "/" strips to
// nothing and gives "/" again. The result ends in a slash, as isFolderRow and the code that
// appends file names need it.
std::string SaveLoadPanel::getParentDirectory(const std::string& directory) {
    std::string path = directory;
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "/";
    }
    return path.substr(0, slash + 1);
}

void SaveLoadPanel::refresh() {
    tarsune::client::gui::GUI& clientGUI = static_cast<tarsune::client::gui::GUI&>(getGUI());
    tarsune::world::World& world = *clientGUI.getWorld();
    gameList->clearItems();
    orvek::gui::GUIFactory& factory = getFactory();
    // Compared element by element, so that "X/" and "X" are the same place.
    if (fs::path(currentDirectory).lexically_normal() != fs::path(baseDirectory).lexically_normal() &&
        (fs::path(currentDirectory) / "").lexically_normal() != (fs::path(baseDirectory) / "").lexically_normal()) {
        // The way up is offered everywhere but at the base directory itself. The row's name is the
        // parent's path, so entering it works like entering any other folder.
        gameList->addItem(factory.createListItem(getParentDirectory(currentDirectory), Text(""), Text::fromPlainText("../"),
                                                 Text("")),
                          true);
    }
    // Sorted by time while the directory is walked; a multimap, so that saves with equal times all
    // keep their place.
    std::multimap<long long, fs::path> saves;
    std::error_code error;
    // Trouble while opening or walking the directory lands in error and ends the loop without an
    // exception; the entries found up to then are still listed.
    for (fs::directory_iterator entry(currentDirectory, error), end; !error && entry != end; entry.increment(error)) {
        // Kept apart from error, so that an entry whose kind cannot be read does not end the whole
        // walk.
        std::error_code kindError;
        if (fs::is_directory(entry->path(), kindError)) {
            const std::string name = entry->path().filename().string() + "/";
            // Folders are added as they are met and the saves only after the walk, so folders
            // stand above them.
            gameList->addItem(factory.createListItem(currentDirectory + name, Text(""), Text::fromPlainLine(name), Text("")),
                              true);
        } else if (entry->path().extension().string() == tarsune::world::SavedGames::EXTENSION) {
            try {
                // A file that vanishes between the walk and this call makes modificationTime
                // throw; only that file is then left out.
                saves.emplace(modificationTime(entry->path()), entry->path());
            } catch (const std::exception& timeError) {
                ORVEK_WARNING(std::string("Saved game left out: ") + timeError.what());
            }
        }
    }
    if (error) {
        ORVEK_WARNING("Cannot list \"" + currentDirectory + "\": " + error.message());
    }
    // Newest first; of equal times the one walked later comes first.
    for (auto save = saves.rbegin(); save != saves.rend(); ++save) {
        const std::string path = save->second.string();
        const std::optional<Description> description = tryDescribe(world, path);
        if (!description) {
            continue;
        }
        const std::string stem = save->second.stem().string();
        const std::string time = formatTime(save->first);
        Text caption("");
        if (description->compatible) {
            caption = savedGameCaption(stem, time, factionDisplayName(world, description->faction), description->date);
        } else {
            // An incompatible game still gets a row, so that the player sees it and can delete it.
            // Faction and date are missing there because the one is unchecked and the other
            // unread.
            caption = Text("<style color='DarkGray'/>");
            caption << Text::fromPlainLine(stem)
                    << Text(" (" + time + ")<br/>" + getCore()->getLanguageManager()->get("GUI/Incompatible"));
        }
        gameList->addItem(factory.createListItem(path, Text(""), caption, Text("")), true);
    }
    if (gameList->getSelectedItemID() < 0 && !gameList->isEmpty()) {
        gameList->setSelectedItemID(0, true);
    }
    // Needed for an empty list as well, where it clears the pane and switches the buttons off.
    refreshInfo();
}

// Each way out sets the buttons through setEnabled or leaves that to the nested refresh, so they
// fit the row that is selected in the end.
void SaveLoadPanel::refreshInfo() {
    if (gameList->getSelectedItemID() < 0) {
        infoImage->setVisible(false, false);
        infoLabel->setCaption(Text(""), true);
        setEnabled(false);
        return;
    }
    const std::string path = gameList->getSelectedItem()->getName();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Folder rows end in "/"; the parent row stands even where no folder has
    // been made yet, and listing anew would only bring it back.
    if (fs::is_directory(status) || isFolderRow(path)) {
        showPicture("Directory");
        infoLabel->setCaption(Text("<style name='Small'/>" + getCore()->getLanguageManager()->get("GUI/Directory")), true);
        setEnabled(true);
        return;
    }
    tarsune::world::World& world = *static_cast<tarsune::client::gui::GUI&>(getGUI()).getWorld();
    // A file that is gone yields no description without being opened, which spares a misleading
    // warning about its contents.
    const std::optional<Description> description =
        error || !fs::exists(status) ? std::nullopt : tryDescribe(world, path);
    // refresh drops files it cannot describe, so the failed row does not come back and the mutual
    // calls come to an end. It has also filled the pane for the newly selected row, so nothing is
    // left to do here.
    if (!description) {
        // Vanished or no longer readable: list the directory anew.
        refresh();
        return;
    }
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    if (description->compatible) {
        showPicture(world.getFactionManager().get(description->faction).getImage());
        infoLabel->setCaption(Text(description->properties), true);
    } else {
        showPicture("IncompatibleSaveGame");
        // Version and revision come from the file, so they are added as plain text; revision 345
        // shows as "(r345)".
        infoLabel->setCaption(Text(language.get("GUI/Incompatible") + "<br/>" + language.get("GUI/Version") + ": ") <<
                                  Text::fromPlainLine(description->version + " (r" + description->revision + ")"),
                              true);
    }
    // Incompatible games count as well, since such a file can still be deleted or overwritten.
    setEnabled(true);
}

// Either shows the new picture or hides the image, so that the picture of the row before does not
// stay beside the new text.
void SaveLoadPanel::showPicture(const std::string& texture) {
    // A picture the data set lacks leaves the pane without one.
    if (getVideo().getTextureManager()->contains(texture) == nullptr) {
        ORVEK_WARNING("No picture \"" + texture + "\" for the saved-games pane.");
        infoImage->setVisible(false, false);
        return;
    }
    infoImage->setTexture(texture);
    // The picture fills the upper field.
    infoImage->setDimension(imageField->getContent().getDimension());
    infoImage->setVisible(true, false);
}

bool SaveLoadPanel::enterDirectory(const std::string& path) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        return false;
    }
    // The path is kept as given and file names are put directly behind it, so it has to end in a
    // slash. When the folder does not exist, the list and the current directory stay as they were.
    currentDirectory = path;
    refresh();
    return true;
}

void SaveLoadPanel::promptDeleteConfirmation() {
    ConfirmationPanel* confirmation = static_cast<tarsune::client::gui::GUI&>(getGUI()).getConfirmationPanel();
    if (confirmation == nullptr) {
        return;
    }
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    confirmation->show(DELETE_TAG, language.get("GUI/DeleteSavedGameTitle"), language.get("GUI/DeleteSavedGameMessage"),
                       nullptr);
    // Listens for this one question only; onMessage removes the receiver when an answer with the
    // delete tag arrives.
    confirmation->addReceiver(this);
    awaitingDelete = true;
}

void SaveLoadPanel::deleteSelectedSave() {
    const int selected = gameList->getSelectedItemID();
    if (selected < 0) {
        return;
    }
    orvek::gui::AbstractListItem* item = gameList->getSelectedItem();
    std::error_code error;
    // remove returns false without an error when the file was already gone, so both results are
    // tested. In either case the row stays and the selection does not move.
    if (!fs::remove(item->getName(), error) || error) {
        ORVEK_WARNING("Cannot delete \"" + item->getName() + "\".");
        return;
    }
    // The item pointer must not be used after this, since its row has left the list.
    gameList->removeItem(static_cast<unsigned int>(selected));
    // The row below has moved up to the same index: after deleting row 2 of rows 0 to 4, the
    // former row 3 is selected as row 2. After deleting row 4 the index lies behind the end, and
    // the selection is cleared.
    if (selected < static_cast<int>(gameList->getItemCount())) {
        gameList->setSelectedItemID(selected, true);
    } else {
        gameList->clearSelection();
    }
    refreshInfo();
}

std::pair<std::string, std::string> SaveLoadPanel::getLastSave() const {
    tarsune::world::World& world = *static_cast<tarsune::client::gui::GUI&>(
                                         const_cast<SaveLoadPanel*>(this)->getGUI())
                                         .getWorld();
    // A file's time alone can mislead: a save written after the clock was
    // set back is older by its time than the saves before it. The rotations
    // record their order: the lowest slot of "Auto Save " or "Quick Save " is
    // that series' newest save, newer than every slot of it, so it stands for
    // its series with the latest time of the series.
    struct Series {
        // Zero means that no slot has been seen yet; real slots start at 1.
        unsigned int slot = 0;
        fs::path head;
        // The time of the lowest slot's own file, shown to the player. The latest time of the
        // series only ranks it against other saves.
        long long headTime = 0;
        long long latest = 0;
    };
    std::map<std::string, Series> rotations;
    long long best = 0;
    long long bestTime = 0;
    fs::path candidate;
    // The rank decides which save wins, while the time is only kept for display. A later save must
    // rank strictly higher, so at equal ranks a single save, considered during the walk, stays
    // ahead of a rotation.
    const auto consider = [&](const fs::path& path, long long rank, long long time) {
        if (rank > best) {
            best = rank;
            bestTime = time;
            candidate = path;
        }
    };
    std::error_code error;
    for (fs::directory_iterator entry(tarsune::world::SavedGames::getSinglePlayerDirectory(), error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        // A named pipe or a folder of the saves' name is no save to continue.
        if (entry->path().extension().string() != tarsune::world::SavedGames::EXTENSION ||
            !fs::is_regular_file(entry->path(), kindError)) {
            continue;
        }
        try {
            const long long time = modificationTime(entry->path());
            const std::optional<std::pair<std::string, unsigned int>> slot =
                SaveGamePanel::rotationSlotOf(entry->path().filename().string());
            if (!slot) {
                consider(entry->path(), time, time);
                continue;
            }
            Series& series = rotations[slot->first];
            // The directory is walked in no particular order, so the lowest slot is searched for
            // and not taken to come first.
            if (series.slot == 0 || slot->second < series.slot) {
                series.slot = slot->second;
                series.head = entry->path();
                series.headTime = time;
            }
            // Each slot of the series counts here, not only the lowest one.
            series.latest = std::max(series.latest, time);
        } catch (const std::exception& timeError) {
            ORVEK_WARNING(std::string("Saved game left out: ") + timeError.what());
        }
    }
    // Say the clock was set back: slot 1 has time 100, slot 2 has 500 and a named save 300. The
    // series ranks with 500 and beats the named save; slot 1 is the result, shown with its own
    // time of 100.
    for (const auto& [prefix, series] : rotations) {
        consider(series.head, series.latest, series.headTime);
    }
    // Reached when there is no save and also when the directory cannot be opened; the pair of
    // empty strings stands for "no last save".
    if (candidate.empty()) {
        return {};
    }
    const std::optional<Description> description = tryDescribe(world, candidate.string());
    // Only the winner is looked at: if it is unreadable or incompatible, no older save is offered
    // in its place.
    if (!description || !description->compatible) {
        return {};
    }
    // The description is markup: a "<" typed into the name cannot open a tag.
    std::string stem = candidate.stem().string();
    // Changes the shown text only: "a<b" appears as "a(b", while the returned path keeps the real
    // name.
    std::replace(stem.begin(), stem.end(), '<', '(');
    return {candidate.string(), stem + " (" + formatTime(bestTime) + ")<br/><style color='Gray'/>" +
                                    factionDisplayName(world, description->faction) + ", " + description->date};
}

// An ending slash is enough without asking the file system, so a parent row counts as a folder
// even before that folder exists. For other names an error during the check means no folder.
bool SaveLoadPanel::isFolderRow(const std::string& name) {
    if (!name.empty() && name.back() == '/') {
        return true;
    }
    std::error_code error;
    return fs::is_directory(name, error);
}

void SaveLoadPanel::cancel() {
    returnPanel.showTarget();
    setVisible(false, true);
}

// A derived panel calls this first and then examines the message itself, so a return here ends
// only the base's share of the work.
void SaveLoadPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (message.getSender() == this) {
        if (message == orvek::gui::MessageType::SHOWN) {
            // The files may have changed while the panel was hidden, for instance through an
            // automatic save, so each showing lists them anew.
            refresh();
        }
        return;
    }
    if (message.getSender() == gameList) {
        if (message == orvek::gui::MessageType::SELECTED) {
            refreshInfo();
        }
        return;
    }
    ConfirmationPanel* confirmation = static_cast<tarsune::client::gui::GUI&>(getGUI()).getConfirmationPanel();
    if (confirmation == nullptr || message.getSender() != confirmation) {
        return;
    }
    const bool confirmed = message == orvek::gui::MessageType::VALUE_CHANGED;
    // The confirmation's data is read as a tag only for its two answers, VALUE_CHANGED for yes and
    // ACTIVATED for no; its other messages end here.
    if (!confirmed && !(message == orvek::gui::MessageType::ACTIVATED)) {
        return;
    }
    const std::string* tag = static_cast<const std::string*>(message.getData());
    if (tag == nullptr || *tag != DELETE_TAG) {
        return;
    }
    // Removed after a refusal too, because promptDeleteConfirmation adds the receiver again for
    // the next question.
    confirmation->removeReceiver(this);
    // Deleting needs both a confirming answer and a question of this panel that is still open.
    if (confirmed && awaitingDelete) {
        awaitingDelete = false;
        deleteSelectedSave();
    }
    awaitingDelete = false;
}

} // namespace tarsune::client::gui
