/*
 * Turns the program's arguments into named option values and prints the option list. The raw
 * arguments are stored first and parsed only by set, which accepts just the options declared by
 * then, so addOption calls must come before it. Lookups see nothing until set has run.
 */
#include "engine/Core/ArgumentManager.h"

#include "engine/Core/Logger.h"

#include <algorithm>

namespace orvek::core {

ArgumentManager::Option::Option(const std::string& name, const std::string& valueName,
                                const std::string& description, bool hidden)
    : description(description), hidden(hidden), name(name), valueName(valueName) {}

unsigned int ArgumentManager::Option::getPrintLength() const {
    const auto length = static_cast<unsigned int>(name.size());
    // The 4 counts the two spaces and two dashes, the 5 also the equals sign: "size" with value
    // name "N" gives 4 + 1 + 5 = 10. It must match the text getPrintLine builds.
    return valueName.empty() ? length + 4 : length + static_cast<unsigned int>(valueName.size()) + 5;
}

std::string ArgumentManager::Option::getPrintLine(unsigned int width) const {
    std::string left = "  --" + name;
    if (!valueName.empty()) {
        left += "=" + valueName;
    }
    left.resize(width, ' ');
    return left + description;
}

ArgumentManager::ArgumentManager(int count, char** vector) { setRawArguments(count, vector); }

void ArgumentManager::setRawArguments(int count, char** vector) {
    rawArguments.clear();
    // Index 0, the program name, is left out. A null entry becomes an empty string, which set then
    // reports as invalid.
    for (int i = 1; i < count; ++i) {
        rawArguments.emplace_back(vector[i] != nullptr ? vector[i] : "");
    }
}

const std::vector<std::string>& ArgumentManager::getRawArguments() const { return rawArguments; }

void ArgumentManager::addOption(const std::string& name, const std::string& valueName,
                                const std::string& description, bool hidden) {
    // Declaring a name again replaces the earlier option.
    options.insert_or_assign(name, Option(name, valueName, description, hidden));
}

void ArgumentManager::set() {
    for (const std::string& argument : rawArguments) {
        if (argument.size() <= 2 || argument[0] != '-' || argument[1] != '-') {
            ORVEK_WARNING("Invalid argument \"" + argument + "\".");
            continue;
        }
        const std::string rest = argument.substr(2);
        // Only the first equals sign splits: "--size=a=b" gives the name "size" and the value
        // "a=b". Without one the value is empty, yet has still reports the option as given.
        const std::size_t equals = rest.find('=');
        const std::string name = equals == std::string::npos ? rest : rest.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : rest.substr(equals + 1);
        if (options.count(name) == 0) {
            ORVEK_WARNING("Unknown option \"" + name + "\".");
            continue;
        }
        // When an option is repeated, the last value wins. Values from an earlier set call stay
        // unless overwritten.
        values[name] = value;
    }
}

bool ArgumentManager::has(const std::string& name) const { return values.count(name) != 0; }

std::string ArgumentManager::get(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) {
        ORVEK_WARNING("Argument \"" + name + "\" not set.");
        return "";
    }
    return found->second;
}

void ArgumentManager::streamOptions(std::ostream& stream) const {
    unsigned int longest = 0;
    for (const auto& [name, option] : options) {
        if (!option.isHidden()) {
            longest = std::max(longest, option.getPrintLength());
        }
    }
    // Two spaces part the longest visible option from its description; hidden options do not widen
    // the column.
    const unsigned int width = longest + 2;
    stream << "Options:" << std::endl;
    for (const auto& [name, option] : options) {
        if (!option.isHidden()) {
            stream << option.getPrintLine(width) << std::endl;
        }
    }
}

} // namespace orvek::core
