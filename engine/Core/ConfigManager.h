#pragma once

#include <string>

#include "engine/Core/StringManager.h"

namespace orvek::core {

class Validator;

// The settings table: a string table bound to one settings file and to the
// validator that decides which settings are read and which are written back.
class ConfigManager : public StringManager {
public:
    explicit ConfigManager(const std::string& rootName);
    ~ConfigManager() override;

    const std::string& getFile() const { return file; }
    void setFile(const std::string& path) { file = path; }
    // Not owned; the caller keeps the validator alive as long as the table.
    Validator* getValidator() const { return validator; }
    void setValidator(Validator* patterns) { validator = patterns; }

    // Reads the settings file; without a validator every entry is accepted.
    void readFromFile();
    // Writes the validated settings, sorted by name; throws when no validator
    // is set.
    void writeToFile() const;

private:
    std::string file;
    Validator* validator = nullptr;
};

} // namespace orvek::core
