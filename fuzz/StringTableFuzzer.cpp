// Reads the input as a string-table document the ways the programs do: as
// the client's settings file (with the client's patterns, then its defaults,
// then written back and read again), as a language file (names prefixed with
// the file's stem), through a validator with the prefix, and from memory.

#include <filesystem>
#include <string>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/StringManager.h"
#include "engine/Core/Validator.h"
#include "fuzz/FuzzSupport.h"
#include "game/Client/Core/DefaultConfig.h"

namespace {

fuzzsupport::ScratchDirectory* scratch = nullptr;

// A table whose entries the target can walk.
template <typename Base>
class Table : public Base {
public:
    explicit Table(const std::string& rootName) : Base(rootName) {}
    using Base::data;
};

// The typed readers either parse the text or throw the table's exception.
void readTyped(const orvek::core::StringManager& table, const std::string& name) {
    try {
        table.getInt(name);
    } catch (const orvek::core::Exception&) {
    }
    try {
        table.getUnsignedInt(name);
    } catch (const orvek::core::Exception&) {
    }
    try {
        table.getFloat(name);
    } catch (const orvek::core::Exception&) {
    }
    try {
        table.getBool(name);
    } catch (const orvek::core::Exception&) {
    }
}

// The client's settings: every value read passes its pattern; after the
// defaults every key holds a value its pattern accepts; the written file
// reads back to the same table.
void readSettings(const std::string& document) {
    const std::string path = scratch->file("Settings.xml");
    fuzzsupport::writeFile(path, document);
    orvek::core::Validator validator;
    Table<orvek::core::ConfigManager> config("config");
    config.setValidator(&validator);
    config.setFile(path);
    tarsune::client::core::DefaultConfig defaults(config);
    defaults.setValidation();
    try {
        config.readFromFile();
    } catch (const orvek::core::Exception&) {
        return;
    }
    for (const auto& [name, value] : config.data) {
        FUZZ_CHECK(validator.isValid(name, *value));
    }
    // The language step would ask the registry; a written language skips it.
    if (config.contains("WrittenLanguage") == nullptr) {
        config.set("WrittenLanguage", "English");
    }
    defaults.setDefaults();
    for (const std::string& name : validator.getNames()) {
        const std::string* value = config.contains(name);
        FUZZ_CHECK(value != nullptr);
        FUZZ_CHECK(validator.isValid(name, *value));
        readTyped(config, name);
    }

    // A write keeps what another program changed in an existing file: the
    // one of the previous input must not count as such.
    const std::string written = scratch->file("Written.xml");
    std::filesystem::remove(written);
    config.setFile(written);
    config.writeToFile();
    Table<orvek::core::ConfigManager> again("config");
    again.setValidator(&validator);
    again.setFile(written);
    again.readFromFile();
    for (const std::string& name : validator.getNames()) {
        const std::string* value = again.contains(name);
        FUZZ_CHECK(value != nullptr);
        FUZZ_CHECK(*value == config.get(name));
    }
    FUZZ_CHECK(again.data.size() == validator.getNames().size());
}

// A language file: every name carries the file's stem.
void readLanguage(const std::string& document) {
    const std::string path = scratch->file("Messages.xml");
    fuzzsupport::writeFile(path, document);
    Table<orvek::core::LanguageManager> language("language");
    try {
        language.setFromFile(path, nullptr, true);
    } catch (const orvek::core::Exception&) {
        return;
    }
    for (const auto& [name, value] : language.data) {
        FUZZ_CHECK(name.rfind("Messages/", 0) == 0 && name.size() > 9);
        readTyped(language, name);
    }
}

// A validator with the prefix: the validator judges the bare name.
void readValidatedWithPrefix(const std::string& document) {
    const std::string path = scratch->file("Options.xml");
    fuzzsupport::writeFile(path, document);
    orvek::core::Validator validator;
    Table<orvek::core::ConfigManager> config("config");
    config.setValidator(&validator);
    tarsune::client::core::DefaultConfig defaults(config);
    defaults.setValidation();
    try {
        config.setFromFile(path, &validator, true);
    } catch (const orvek::core::Exception&) {
        return;
    }
    for (const auto& [name, value] : config.data) {
        FUZZ_CHECK(name.rfind("Options/", 0) == 0);
        FUZZ_CHECK(validator.isValid(name.substr(8), *value));
    }
}

void readFromMemory(const std::string& document) {
    Table<orvek::core::StringManager> table("language");
    try {
        table.setFromMemory(document.data(), document.size());
    } catch (const orvek::core::Exception&) {
        return;
    }
    for (const auto& [name, value] : table.data) {
        FUZZ_CHECK(!name.empty() && value != nullptr);
        readTyped(table, name);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    static fuzzsupport::ScratchDirectory directory;
    scratch = &directory;
    return 0;
}

// Input: one byte choosing the reader, then the document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const std::uint8_t mode = input.byte();
    const std::string document = input.rest();
    switch (mode % 4) {
    case 0: readSettings(document); break;
    case 1: readLanguage(document); break;
    case 2: readValidatedWithPrefix(document); break;
    default: readFromMemory(document); break;
    }
    return 0;
}
