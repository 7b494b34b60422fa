/*
 * Opens FreeType on construction and closes it on destruction, so faces must be closed before
 * then.
 */
#include "engine/Video/FontEngine.h"

#include "engine/Core/Exception.h"

namespace orvek::video {

FontEngine::FontEngine() : library(nullptr) {
    if (FT_Init_FreeType(&library) != 0) {
        ORVEK_THROW("Could not initialize font library.");
    }
}

FontEngine::~FontEngine() { FT_Done_FreeType(library); }

} // namespace orvek::video
