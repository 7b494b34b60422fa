#pragma once

// The texts the data set ships for a language, read from its files, for the
// cases that check that a language's words fit their boxes.

#include <map>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/LanguageManager.h"

namespace shippedtexts {

// The entries of one shipped language file ("German", "GUI.xml"), name to value.
inline std::map<std::string, std::string> shippedTexts(const std::string& language, const std::string& file) {
    boost::property_tree::ptree document;
    boost::property_tree::read_xml(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/" + language + "/" + file,
                                   document, boost::property_tree::xml_parser::no_comments);
    std::map<std::string, std::string> texts;
    for (const auto& [tag, entry] : document.get_child("language")) {
        if (tag == "entry") {
            texts[entry.get<std::string>("<xmlattr>.name")] = entry.get<std::string>("<xmlattr>.value");
        }
    }
    return texts;
}

// Puts the entries of one shipped file into the table under the file's name
// ("GUI/VictoryChance" of "GUI.xml"), over what the table held.
inline void useShippedTexts(orvek::core::LanguageManager& table, const std::string& language,
                            const std::string& file) {
    const std::string prefix = file.substr(0, file.rfind('.')) + "/";
    for (const auto& [name, value] : shippedTexts(language, file)) {
        table.set(prefix + name, value);
    }
}

} // namespace shippedtexts
