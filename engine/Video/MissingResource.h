#pragma once

#include <string>

namespace orvek::video {

// The warning that a text names a picture, font or text style the data set
// lacks. Texts are measured again at every layout, so each name is reported
// once per run; the names reported are remembered up to LIMIT, after which
// further names go unreported rather than growing the memory without end.
class MissingResource {
public:
    static constexpr unsigned int LIMIT = 256;

    MissingResource() = delete;

    // Logs "The <kind> "<name>" does not exist; <outcome>" the first time the
    // kind and name come; true when it logged.
    static bool warn(const std::string& kind, const std::string& name, const std::string& outcome);
};

} // namespace orvek::video
