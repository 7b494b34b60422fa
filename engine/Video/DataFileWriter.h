#pragma once

#include <string>

namespace orvek::core {
class File;
}

namespace orvek::video {

// Writes the text of a data file (a mesh, an animation) in place of the file:
// the text goes into a new file beside it, which then replaces it in one
// rename, so a failed write leaves the old file whole and no partial file
// behind. Afterwards the file's modification time is taken again, so that a
// watching manager does not reload what it just wrote.
class DataFileWriter {
public:
    DataFileWriter() = delete;

    // False, with a warning that names the file, when it could not be written.
    static bool replace(orvek::core::File& file, const std::string& text);
};

} // namespace orvek::video
