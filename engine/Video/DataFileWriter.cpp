/*
 * Writes the text through a pending file and commits it, turning a failed open or a caught
 * standard exception into a warning and false.
 */
#include "engine/Video/DataFileWriter.h"

#include <exception>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/File.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"

namespace orvek::video {

bool DataFileWriter::replace(orvek::core::File& file, const std::string& text) {
    const std::string& path = file.getPath();
    try {
        orvek::core::PendingFile pending(path, 0644);
        if (!pending.isOpen()) {
            ORVEK_WARNING("Could not write file \"" + path + "\": " + orvek::core::ErrorInterpreter::getLastSystemError());
            return false;
        }
        pending.write(text.data(), text.size());
        pending.commit();
    } catch (const std::exception& error) {
        ORVEK_WARNING(error.what());
        return false;
    }
    // Reached only after the commit; on the failure paths above, the file object's recorded time
    // is left alone.
    file.updateModificationTime();
    return true;
}

} // namespace orvek::video
