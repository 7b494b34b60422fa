#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

#include "engine/Core/StringManager.h"

namespace orvek::core {

class Validator;

// The settings table: a string table bound to one settings file and to the
// validator that decides which settings are read and which are written back.
// Several programs may share the file (two clients of one user): a write puts
// only what this table changed over the file as it stands then, so another
// program's change survives.
class ConfigManager : public StringManager {
public:
    // How long a write waits for another program's write to the same folder.
    static constexpr std::chrono::milliseconds WRITE_WAIT{2000};

    explicit ConfigManager(const std::string& rootName);
    ~ConfigManager() override;

    const std::string& getFile() const { return file; }
    void setFile(const std::string& path) { file = path; }
    // Not owned; the caller keeps the validator alive as long as the table.
    Validator* getValidator() const { return validator; }
    void setValidator(Validator* patterns) { validator = patterns; }

    // Reads the settings file; without a validator every entry is accepted.
    // The values held then count as the file's (takeAsStored).
    void readFromFile();
    // Counts the validated settings the table holds now as the ones its file
    // holds: a later write puts only what changes after this over the file.
    // The defaults a program fills in after reading count so too.
    void takeAsStored();
    // Writes the validated settings, sorted by name, over the file as it
    // stands now: a setting this table changed since it last read or wrote
    // the file takes this table's value, any other keeps the valid value the
    // file holds (another program's change), or this table's where the file
    // has none. Reading the file and replacing it run under the lock of its
    // folder, so that two writers take turns. Throws when no validator is set
    // or the file cannot be written; the table itself is left as it was.
    void writeToFile();

private:
    std::string file;
    Validator* validator = nullptr;
    // The validated settings as this table last read or wrote them.
    std::unordered_map<std::string, std::string> stored;
};

} // namespace orvek::core
