#pragma once

// Operation type files for the world library's tests.

#include <string>

namespace tarsune::testing {

// The two entity states every operation type needs, with their durations in
// milliseconds as written.
inline std::string operationStates(const std::string& deploy = "10", const std::string& disappear = "10") {
    return "<states><state name=\"Deploy\" duration=\"" + deploy + "\"/><state name=\"Disappear\" duration=\"" +
           disappear + "\"/></states>";
}

// An operation type file of the category with further attributes of the root
// and further child elements; the states come after them.
inline std::string operationText(const std::string& category, const std::string& attributes = "",
                                 const std::string& children = "", const std::string& states = operationStates()) {
    return "<operation category=\"" + category + "\" " + attributes + ">" + children + states + "</operation>";
}

} // namespace tarsune::testing
