#pragma once

#include <optional>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

// Reading the content files: the whole file into a property tree (comments
// dropped, text kept as written) and the values of an element. Every number
// of the content files is read here, under one rule: the text less the
// blanks around it converts as a whole, a sign in front included ("+2"), and
// a real number is finite. An optional value takes its default when absent
// or when its text breaks the rule; a required one fails with the tree's
// "No such node (<path>)" when absent and with "Invalid <attribute>:
// \"<text>\"." when its text breaks the rule.
class DataReader {
public:
    DataReader() = delete;

    static void readFile(const std::string& path, boost::property_tree::ptree& tree);
    static void readText(const std::string& text, boost::property_tree::ptree& tree);

    static bool getBool(const boost::property_tree::ptree& element, const std::string& path, bool defaultValue);
    static double getDouble(const boost::property_tree::ptree& element, const std::string& path, double defaultValue);
    static unsigned int getUnsignedInt(const boost::property_tree::ptree& element, const std::string& path,
                                       unsigned int defaultValue);
    static int getInt(const boost::property_tree::ptree& element, const std::string& path, int defaultValue);
    static std::string getString(const boost::property_tree::ptree& element, const std::string& path,
                                 const std::string& defaultValue);

    static double getRequiredDouble(const boost::property_tree::ptree& element, const std::string& path);
    static int getRequiredInt(const boost::property_tree::ptree& element, const std::string& path);
    static unsigned int getRequiredUnsignedInt(const boost::property_tree::ptree& element, const std::string& path);

    // The rule itself, on a text; nothing when the text breaks it.
    static std::optional<double> toDouble(const std::string& text);
    static std::optional<int> toInt(const std::string& text);
    static std::optional<unsigned int> toUnsignedInt(const std::string& text);

    // The text without the blanks around it.
    static std::string trim(const std::string& text);
};

} // namespace tarsune::world
