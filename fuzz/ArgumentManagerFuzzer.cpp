// Splits the input at NUL bytes into a command line (the first word is the
// program's name) and parses it with the options the game's programs declare.

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Core/ArgumentManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/Client/Core/ArgumentOptions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    std::vector<std::string> words;
    while (!input.empty() && words.size() < 256) {
        words.push_back(input.until('\0'));
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    orvek::core::ArgumentManager arguments(static_cast<int>(words.size()), argv.data());
    const tarsune::client::core::ArgumentOptions options(arguments);
    arguments.set();
    FUZZ_CHECK(arguments.getRawArguments().size() == (words.empty() ? 0 : words.size() - 1));

    // An option holds a value exactly when some argument named it; the value
    // is the text after the first '=' of the last such argument.
    for (const char* name : {"config-file", "help", "log-file", "no-update", "version", ""}) {
        std::string expected;
        bool given = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& word = words[i];
            const std::string prefix = std::string("--") + name;
            if (word.size() > 2 && word.rfind(prefix, 0) == 0 &&
                (word.size() == prefix.size() || word[prefix.size()] == '=') && *name != '\0') {
                given = true;
                expected = word.size() == prefix.size() ? std::string() : word.substr(prefix.size() + 1);
            }
        }
        FUZZ_CHECK(arguments.has(name) == given);
        FUZZ_CHECK(arguments.get(name) == expected);
    }
    std::ostringstream listing;
    arguments.streamOptions(listing);
    FUZZ_CHECK(listing.str().rfind("Options:\n", 0) == 0);
    return 0;
}
