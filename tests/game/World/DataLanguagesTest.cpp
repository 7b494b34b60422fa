#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

// The shipped language files: every text the game has in English it has in
// German too, under the same name in the file of the same name (a file's
// stem is the first part of every key it holds, so a text in another file
// would be another key).

namespace {

namespace fs = std::filesystem;

const fs::path LANGUAGES = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Core" / "Languages";

// The entries of one language file, name to value, in file order.
std::vector<std::pair<std::string, std::string>> entriesOf(const fs::path& file) {
    boost::property_tree::ptree document;
    boost::property_tree::read_xml(file.string(), document, boost::property_tree::xml_parser::no_comments);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [tag, entry] : document.get_child("language")) {
        if (tag == "entry") {
            entries.emplace_back(entry.get<std::string>("<xmlattr>.name"), entry.get<std::string>("<xmlattr>.value"));
        }
    }
    return entries;
}

TEST(DataLanguages, EveryEnglishTextHasAGermanOne) {
    unsigned int files = 0;
    unsigned int missing = 0;
    for (const fs::directory_entry& english : fs::directory_iterator(LANGUAGES / "English")) {
        if (english.path().extension() != ".xml") {
            continue;
        }
        ++files;
        const std::string file = english.path().filename().string();
        SCOPED_TRACE(file);
        const fs::path german = LANGUAGES / "German" / file;
        std::map<std::string, std::string> translated;
        if (fs::exists(german)) {
            for (auto& [name, value] : entriesOf(german)) {
                translated.emplace(name, value);
            }
        }
        for (const auto& [name, value] : entriesOf(english.path())) {
            const auto found = translated.find(name);
            if (found == translated.end()) {
                ++missing;
                ADD_FAILURE() << name << " has no German text (English: \"" << value << "\")";
            } else if (found->second.empty() != value.empty()) {
                ADD_FAILURE() << name << ": the German text \"" << found->second << "\" for the English \"" << value
                              << "\"";
            }
        }
    }
    EXPECT_GT(files, 30u) << "the English language folder is not where the data set keeps it";
    EXPECT_EQ(missing, 0u);
}

} // namespace
