#include "engine/Core/StringManager.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <locale.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/DirectoryReader.h"
#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"
#include "engine/Core/UserCopy.h"
#include "engine/Core/Validator.h"
#include "engine/Core/XMLReader.h"

namespace orvek::core {

namespace {

namespace ptree = boost::property_tree;

const char* const ENTRY = "entry";
const char* const NAME = "<xmlattr>.name";
const char* const VALUE = "<xmlattr>.value";

// Switches the calling thread to the C locale for the lifetime of the object,
// so that numbers are written and parsed with a point whatever the program's
// locale is.
class CLocale {
public:
    CLocale() {
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c != static_cast<locale_t>(nullptr)) {
            previous = ::uselocale(c);
        }
    }
    ~CLocale() {
        if (previous != static_cast<locale_t>(nullptr)) {
            ::uselocale(previous);
        }
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t previous = static_cast<locale_t>(nullptr);
};

// The value as a warning may show it: the values of secret keys (any name
// holding "password" in any case) are masked.
std::string shownValue(const std::string& name, const std::string& value) {
    std::string lower = name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (lower.find("password") != std::string::npos) {
        return "****";
    }
    return value;
}

// The file name of the path without its last extension.
std::string stemOf(const std::string& path) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    return fileName.substr(0, fileName.rfind('.'));
}

// Rethrows the active exception as an orvek::core::Exception carrying its text.
[[noreturn]] void rethrow() {
    try {
        throw;
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        ORVEK_THROW(e.what());
    }
}

} // namespace

StringManager::StringManager(const std::string& rootName) : rootName(rootName) {}

StringManager::~StringManager() = default;

unsigned int StringManager::getUnsignedInt(const std::string& name) const {
    const std::string& text = get(name);
    CLocale locale;
    return toUnsignedInt(text, 10);
}

int StringManager::getInt(const std::string& name) const {
    const std::string& text = get(name);
    CLocale locale;
    return toInt(text, 10);
}

float StringManager::getFloat(const std::string& name) const {
    const std::string& text = get(name);
    CLocale locale;
    return toFloat(text);
}

bool StringManager::getBool(const std::string& name) const {
    return toBool(get(name));
}

void StringManager::set(const std::string& name, const std::string& value) {
    auto copy = std::make_unique<std::string>(value);
    DataManager<std::string>::set(name, copy.get());
    copy.release();
}

void StringManager::set(const std::string& name, const char* value) {
    set(name, std::string(value));
}

void StringManager::set(const std::string& name, unsigned int value) {
    std::string text;
    {
        CLocale locale;
        text = toString(value);
    }
    set(name, text);
}

void StringManager::set(const std::string& name, int value) {
    std::string text;
    {
        CLocale locale;
        text = toString(value);
    }
    set(name, text);
}

void StringManager::set(const std::string& name, float value) {
    std::string text;
    {
        CLocale locale;
        text = toString(value);
    }
    set(name, text);
}

void StringManager::set(const std::string& name, bool value) {
    set(name, std::string(value ? "1" : "0"));
}

namespace {

// Stores the entries of a parsed document's root element: non-entry children
// are skipped, empty names are skipped, names already held keep their value,
// and values the validator rejects are skipped with a warning.
void addEntries(StringManager& table, const ptree::ptree& document, const std::string& rootName,
                const std::string& prefix, const Validator* validator) {
    const ptree::ptree& root = document.get_child(ptree::ptree::path_type(rootName, '\0'));
    for (const auto& child : root) {
        if (child.first != ENTRY) {
            continue;
        }
        const std::string name = child.second.get<std::string>(NAME);
        const std::string value = child.second.get<std::string>(VALUE);
        if (name.empty()) {
            continue;
        }
        const std::string key = prefix + name;
        if (table.contains(key) != nullptr) {
            continue;
        }
        if (validator != nullptr && !validator->isValid(name, value)) {
            ORVEK_WARNING(name + " \"" + shownValue(name, value) + "\" is invalid.");
            continue;
        }
        table.set(key, value);
    }
}

// The ".xml" files of the folder's whole tree, in listing order.
std::vector<std::string> xmlFilesBelow(const std::string& directory) {
    std::vector<std::string> files;
    DirectoryReader reader(directory);
    while (reader.hasNext()) {
        std::string fileName;
        std::string path;
        std::string stem;
        std::string extension;
        reader.read(fileName, path, stem, extension);
        if (extension == ".xml") {
            files.push_back(path);
        }
    }
    return files;
}

} // namespace

void StringManager::setFromFile(const std::string& path, const Validator* validator, bool prefix) {
    try {
        if (path.empty() || !std::filesystem::exists(path)) {
            return;
        }
        ptree::ptree document;
        XMLReader::readFile(path, document, ptree::xml_parser::no_comments);
        const std::string namePrefix = prefix ? stemOf(path) + "/" : std::string();
        addEntries(*this, document, rootName, namePrefix, validator);
    } catch (...) {
        rethrow();
    }
}

void StringManager::setFromMemory(const char* data, std::size_t size) {
    try {
        ptree::ptree document;
        XMLReader::readText(data == nullptr ? std::string_view() : std::string_view(data, size), document, 0);
        addEntries(*this, document, rootName, std::string(), nullptr);
    } catch (...) {
        rethrow();
    }
}

void StringManager::setFromUserDirectory(const std::string& directory) {
    std::vector<std::string> files;
    try {
        files = xmlFilesBelow(directory);
    } catch (const std::exception& error) {
        warnUserFolderUnreadable(directory, error.what());
        return;
    }
    for (const std::string& path : files) {
        // Read into a table of its own first: a file that fails gives none
        // of its entries, not those before its fault.
        try {
            StringManager trial(rootName);
            trial.setFromFile(path, nullptr, true);
        } catch (const std::exception& error) {
            warnUserFileUnreadable(path, error.what());
            continue;
        }
        setFromFile(path, nullptr, true);
    }
}

void StringManager::setFromDirectory(const std::string& directory) {
    try {
        for (const std::string& path : xmlFilesBelow(directory)) {
            setFromFile(path, nullptr, true);
        }
    } catch (...) {
        rethrow();
    }
}

void StringManager::setToFile(const std::string& path, const Validator& validator) const {
    if (path.empty()) {
        return;
    }
    try {
        ptree::ptree document;
        ptree::ptree& root = document.add_child(ptree::ptree::path_type(rootName, '\0'), ptree::ptree());
        for (const std::string& name : validator.getNames()) {
            ptree::ptree& entry = root.add_child(ENTRY, ptree::ptree());
            const std::string& value = get(name);
            // No form of XML holds a NUL character: the file would not read back.
            if (value.find('\0') != std::string::npos) {
                ORVEK_THROW("Could not write \"" + path + "\": the value of " + name + " holds a NUL character.");
            }
            entry.put(NAME, name);
            entry.put(VALUE, value);
        }
        std::ostringstream stream;
        ptree::write_xml(stream, document, ptree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
        if (!stream) {
            ORVEK_THROW("Could not write \"" + path + "\".");
        }
        // The old file stays whole until the new one is complete.
        PendingFile file(path, 0600);
        if (!file.isOpen()) {
            const std::string error = ErrorInterpreter::getLastSystemError();
            ORVEK_THROW("Could not write \"" + path + "\": " + error);
        }
        const std::string bytes = stream.str();
        file.write(bytes.data(), bytes.size());
        file.commit();
    } catch (...) {
        rethrow();
    }
}

} // namespace orvek::core
