#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace orvek::core {

// The program's command line: "--name" or "--name=value" arguments, the options
// the application declares, and the values given for them.
class ArgumentManager {
public:
    class Option {
    public:
        Option(const std::string& name, const std::string& valueName, const std::string& description, bool hidden);

        // Length of the listing's left column: "  --name" or "  --name=VALUE".
        unsigned int getPrintLength() const;
        // The left column padded (or cut) to `width`, then the description.
        std::string getPrintLine(unsigned int width) const;

        const std::string& getName() const { return name; }
        const std::string& getValueName() const { return valueName; }
        const std::string& getDescription() const { return description; }
        bool isHidden() const { return hidden; }

    private:
        std::string description;
        bool hidden;
        std::string name;
        std::string valueName;
    };

    ArgumentManager(int count, char** vector);

    void setRawArguments(int count, char** vector);
    const std::vector<std::string>& getRawArguments() const;

    void addOption(const std::string& name, const std::string& valueName, const std::string& description,
                   bool hidden = false);
    // Parses the raw arguments into values; bad arguments are warned about and skipped.
    void set();
    bool has(const std::string& name) const;
    // The value given for the option; warns and returns "" when it was not given.
    std::string get(const std::string& name) const;
    // "Options:" and one line per visible option, in name order.
    void streamOptions(std::ostream& stream) const;

private:
    std::map<std::string, std::string> values;
    std::map<std::string, Option> options;
    std::vector<std::string> rawArguments;
};

} // namespace orvek::core
