#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

// Reading the content files: the whole file into a property tree (comments
// dropped, text kept as written) and optional values of an element, each
// taking its default when absent or when its text does not convert as a
// whole (blanks around it allowed).
class DataReader {
public:
    DataReader() = delete;

    static void readFile(const std::string& path, boost::property_tree::ptree& tree);
    static void readText(const std::string& text, boost::property_tree::ptree& tree);

    static bool getBool(const boost::property_tree::ptree& element, const std::string& path, bool defaultValue);
    static double getDouble(const boost::property_tree::ptree& element, const std::string& path, double defaultValue);
    static unsigned int getUnsignedInt(const boost::property_tree::ptree& element, const std::string& path,
                                       unsigned int defaultValue);
    static std::string getString(const boost::property_tree::ptree& element, const std::string& path,
                                 const std::string& defaultValue);

    // The text without the blanks around it.
    static std::string trim(const std::string& text);
};

} // namespace tarsune::world
