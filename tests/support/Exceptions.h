#pragma once

// What a failing call throws, for tests that check the message and not only
// that something was thrown.

#include <exception>
#include <string>

#include "engine/Core/Exception.h"

namespace testsupport {

// The message part (everything after ": Error: ") of the orvek::core::Exception
// that the action throws; a text in angle brackets when it throws nothing,
// something else or an exception without the marker.
template <typename Action>
std::string thrownMessage(Action&& action) {
    try {
        action();
    } catch (const orvek::core::Exception& e) {
        const std::string text = e.what();
        const std::string marker = ": Error: ";
        const std::string::size_type at = text.find(marker);
        return at == std::string::npos ? "<no message marker: " + text + ">" : text.substr(at + marker.size());
    } catch (const std::exception& e) {
        return std::string("<another exception: ") + e.what() + ">";
    } catch (...) {
        return "<not an exception>";
    }
    return "<nothing thrown>";
}

// The what() text of the exception of type E that the action throws; a text
// in angle brackets when it throws nothing or something else.
template <typename E, typename Action>
std::string thrownText(Action&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("<another exception: ") + e.what() + ">";
    } catch (...) {
        return "<not an exception>";
    }
    return "<nothing thrown>";
}

} // namespace testsupport
