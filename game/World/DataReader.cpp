#include "game/World/DataReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/XMLReader.h"

namespace tarsune::world {

namespace {

const char* const BLANKS = " \t\r\n";

} // namespace

void DataReader::readFile(const std::string& path, boost::property_tree::ptree& tree) {
    orvek::core::XMLReader::readFile(path, tree, boost::property_tree::xml_parser::no_comments);
}

void DataReader::readText(const std::string& text, boost::property_tree::ptree& tree) {
    orvek::core::XMLReader::readText(text, tree, boost::property_tree::xml_parser::no_comments);
}

std::string DataReader::trim(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool DataReader::getBool(const boost::property_tree::ptree& element, const std::string& path, bool defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    if (!text) {
        return defaultValue;
    }
    const std::string value = trim(*text);
    if (value == "true" || value == "1") {
        return true;
    }
    if (value == "false" || value == "0") {
        return false;
    }
    return defaultValue;
}

double DataReader::getDouble(const boost::property_tree::ptree& element, const std::string& path,
                             double defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    if (!text) {
        return defaultValue;
    }
    const std::string value = trim(*text);
    if (value.empty()) {
        return defaultValue;
    }
    char* end = nullptr;
    const double result = std::strtod(value.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(result)) {
        return defaultValue;
    }
    return result;
}

unsigned int DataReader::getUnsignedInt(const boost::property_tree::ptree& element, const std::string& path,
                                        unsigned int defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    if (!text) {
        return defaultValue;
    }
    std::string value = trim(*text);
    // A leading plus sign is part of a number, as the stream reading gives it.
    if (!value.empty() && value[0] == '+') {
        value.erase(0, 1);
    }
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
        return defaultValue;
    }
    errno = 0;
    const unsigned long long result = std::strtoull(value.c_str(), nullptr, 10);
    if (errno != 0 || result > std::numeric_limits<unsigned int>::max()) {
        return defaultValue;
    }
    return static_cast<unsigned int>(result);
}

std::string DataReader::getString(const boost::property_tree::ptree& element, const std::string& path,
                                  const std::string& defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    return text ? *text : defaultValue;
}

} // namespace tarsune::world
