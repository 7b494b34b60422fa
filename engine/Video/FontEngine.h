#pragma once

#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace orvek::video {

// The program's one FreeType library. Faces are opened and closed in it from
// the font loading threads, so those calls go through the library's mutex.
class FontEngine {
public:
    // Throws "Could not initialize font library." when FreeType fails.
    FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;
    virtual ~FontEngine();

    const FT_Library& getLibrary() const { return library; }
    // Held around every call that creates or frees objects of the library.
    std::mutex& getMutex() const { return mutex; }

private:
    FT_Library library;
    mutable std::mutex mutex;
};

} // namespace orvek::video
