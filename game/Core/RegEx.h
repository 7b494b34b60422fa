#pragma once

#include <boost/regex.hpp>

namespace tarsune::core {

// The game's own patterns for typed text and settings values. Every use
// matches the whole text, so a count in braces is a length limit.
class RegEx {
public:
    RegEx() = delete;

    static const boost::regex ACCOUNT_NAME;
    static const boost::regex ACCOUNT_PASSWORD;
    static const boost::regex CHAT;
    static const boost::regex CITY_NAME;
    static const boost::regex RESOLUTION;
    static const boost::regex HOST;
    static const boost::regex PORT;
    static const boost::regex SERVER_NAME;
    static const boost::regex SERVER_PASSWORD;
    static const boost::regex UNIT_NAME;
};

} // namespace tarsune::core
