#pragma once

#include <string>

namespace tarsune::world {

class SaveGameHeader;
class World;
class WorldParameters;

// Where saved games live (folders below the per-user data directory, joined
// at each call), the extension of a saved-game file, and the file itself: a
// gzip file holding the saved-game header record followed by the world as the
// server sent it.
class SavedGames {
public:
    SavedGames() = delete;

    static const std::string EXTENSION;

    // The per-user data directory followed by "SavedGames/".
    static std::string getDirectory();
    static std::string getSinglePlayerDirectory();
    static std::string getMultiplayerDirectory();

    // The file of the saved game of that name in the directory: the name
    // followed by the extension. A name that could lead anywhere else is
    // refused with orvek::core::Exception: empty, holding a path separator,
    // a drive colon, "..", or a control character.
    static std::string getPath(const std::string& directory, const std::string& name);

    // Writes the header record of the world (this program's version and the
    // controlled player's faction), then the save data unchanged, compressed
    // into the file. Throws when the world has no controlled player or the
    // file cannot be written; an existing file is then left as it was.
    static void write(const World& world, const std::string& saveData, const std::string& path);
    // The whole uncompressed content, header included, as it goes to the
    // server. Throws "Invalid save game: "<name>"." when the content does not
    // begin with the header record, and "Invalid save game: "<name>": the
    // file is damaged (<reason>)." when the gzip data fails its check or
    // ends before its trailer.
    static std::string read(const std::string& path);
    // Loads the saved game at the path into the world (World::load). A file
    // that does not begin as a saved game, or whose gzip data is damaged, is
    // refused as read refuses it, before the world changes; one whose
    // records are cut off or bad is refused with "Invalid save game:
    // "<name>": " and the reason, the world left empty.
    static void load(World& world, const std::string& path);
    // Reads the header record at the start of the content into the header;
    // true when this program can load the game (a compatible version). For
    // such a game the world-parameters record that follows is read into the
    // parameters when they are given. Throws as read does, or when a record
    // is short or out of range.
    static bool describe(const std::string& content, const std::string& name, SaveGameHeader& header,
                         WorldParameters* parameters);
};

} // namespace tarsune::world
