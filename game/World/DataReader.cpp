/*
 * Loads XML into property trees and turns the texts in them into values. The number getters share
 * the public converters, which trim the text and give nothing unless all that is left is a number
 * in range. On such a failure the plain getters fall back to the caller's default, while the
 * required ones throw. The choice of getter therefore decides whether bad data is reported.
 */
#include "game/World/DataReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/XMLReader.h"

namespace tarsune::world {

namespace {

const char* const BLANKS = " \t\r\n";

} // namespace

// no_comments keeps XML comments out of the tree; otherwise they would appear as child nodes to
// code that walks over an element's children.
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
    // A character other than a blank exists at this point, so the search from the end finds one
    // too. Two blanks, "12" and a blank give first 2 and last 3, hence a length of 2.
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool DataReader::getBool(const boost::property_tree::ptree& element, const std::string& path, bool defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    if (!text) {
        return defaultValue;
    }
    // Only these four spellings count, and case matters: "TRUE" or "yes" gives the default, just
    // as a missing value does.
    const std::string value = trim(*text);
    if (value == "true" || value == "1") {
        return true;
    }
    if (value == "false" || value == "0") {
        return false;
    }
    return defaultValue;
}

std::optional<double> DataReader::toDouble(const std::string& text) {
    const std::string value = trim(text);
    // Without this test an empty text would pass as 0, since strtod would stop at once on the
    // terminating null.
    if (value.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double result = std::strtod(value.c_str(), &end);
    // The whole text must be used up, so "1.5x" fails. strtod also accepts "inf" and "nan" and
    // returns infinity for "1e999"; isfinite turns these away.
    if (end == nullptr || *end != '\0' || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

namespace {

// A whole number of the decimal digits after an optional sign, within the
// bounds.
std::optional<long long> toWhole(const std::string& text, long long min, long long max) {
    std::string value = DataReader::trim(text);
    bool negative = false;
    // The sign is taken off by hand so that the rest can be held to digits alone. strtoull would
    // itself skip blanks and take a sign, whereas here "+-5" and "- 5" are refused.
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
        negative = value[0] == '-';
        value.erase(0, 1);
    }
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    const unsigned long long magnitude = std::strtoull(value.c_str(), nullptr, 10);
    // Keeps the cast and the negation below within long long. The lowest long long is thereby out
    // of reach, which does not matter for the int and unsigned int bounds the callers pass.
    if (errno != 0 || magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
        return std::nullopt;
    }
    const long long result = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (result < min || result > max) {
        return std::nullopt;
    }
    return result;
}

// The attribute's own name for an error: the path less the tree's
// attribute prefix.
std::string attributeName(const std::string& path) {
    const std::string prefix = "<xmlattr>.";
    // The last prefix is the one that counts, so only the attribute's name remains; a path without
    // a prefix is returned whole.
    const std::string::size_type at = path.rfind(prefix);
    return at == std::string::npos ? path : path.substr(at + prefix.size());
}

// Shared by the required getters, which pass the converter for their type. A text that does not
// convert is quoted in the error as it was read, before trimming.
template <typename T>
T required(const boost::property_tree::ptree& element, const std::string& path,
           std::optional<T> (*convert)(const std::string&)) {
    // Absent: the tree's own "No such node".
    const std::string text = element.get<std::string>(path);
    const std::optional<T> value = convert(text);
    if (!value) {
        ORVEK_THROW("Invalid " + attributeName(path) + ": \"" + text + "\".");
    }
    return *value;
}

} // namespace

std::optional<int> DataReader::toInt(const std::string& text) {
    const std::optional<long long> value =
        toWhole(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::optional<unsigned int> DataReader::toUnsignedInt(const std::string& text) {
    // "-0" is 0 and no negative number.
    const std::optional<long long> value = toWhole(text, 0, std::numeric_limits<unsigned int>::max());
    return value ? std::optional<unsigned int>(static_cast<unsigned int>(*value)) : std::nullopt;
}

double DataReader::getDouble(const boost::property_tree::ptree& element, const std::string& path,
                             double defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    // The default covers both a missing value and one that does not convert, and the caller cannot
    // tell the two apart.
    return text ? toDouble(*text).value_or(defaultValue) : defaultValue;
}

int DataReader::getInt(const boost::property_tree::ptree& element, const std::string& path, int defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    return text ? toInt(*text).value_or(defaultValue) : defaultValue;
}

unsigned int DataReader::getUnsignedInt(const boost::property_tree::ptree& element, const std::string& path,
                                        unsigned int defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    return text ? toUnsignedInt(*text).value_or(defaultValue) : defaultValue;
}

double DataReader::getRequiredDouble(const boost::property_tree::ptree& element, const std::string& path) {
    return required<double>(element, path, &DataReader::toDouble);
}

int DataReader::getRequiredInt(const boost::property_tree::ptree& element, const std::string& path) {
    return required<int>(element, path, &DataReader::toInt);
}

unsigned int DataReader::getRequiredUnsignedInt(const boost::property_tree::ptree& element, const std::string& path) {
    return required<unsigned int>(element, path, &DataReader::toUnsignedInt);
}

std::string DataReader::getString(const boost::property_tree::ptree& element, const std::string& path,
                                  const std::string& defaultValue) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    // Returned untrimmed, unlike the texts behind the other getters; a value that is present but
    // empty comes back empty, not as the default.
    return text ? *text : defaultValue;
}

} // namespace tarsune::world
