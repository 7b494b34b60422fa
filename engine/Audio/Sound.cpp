/*
 * Decodes a whole Ogg Vorbis file into one OpenAL buffer. The constructor generates the buffer and
 * then runs load(), which refills that same buffer when called again. The usable flag is cleared
 * first and set only once the decoder has opened, so it tells of the latest attempt.
 */
#include "engine/Audio/Sound.h"

#include <cstdio>
#include <vector>

#include <AL/al.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/Audio/ResourcePath.h"
#include "engine/Audio/Vorbis.h"
#include "engine/Core/Logger.h"

namespace orvek::audio {

Sound::Sound(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, ResourcePath::existing(path)), buffer(0), duration(0.0) {
    if (getPath().empty() && !path.empty()) {
        setPath(path);
    }
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_OUT_OF_MEMORY) {
        ORVEK_WARNING("Out of memory.");
    }
    // Must follow alGenBuffers, because it uploads into the buffer generated there.
    load();
}

Sound::~Sound() {
    alDeleteBuffers(1, &buffer);
}

void Sound::load() {
    readable = false;
    std::FILE* file = std::fopen(getPath().c_str(), "rb");
    if (file == nullptr) {
        ORVEK_WARNING("Could not load from file \"" + getPath() + "\".");
        return;
    }
    OggVorbis_File decoder;
    int channels = 0;
    int rate = 0;
    if (!Vorbis::open(file, decoder, getPath(), channels, rate)) {
        duration = 0.0;
        return;
    }
    readable = true;
    duration = ov_time_total(&decoder, -1);
    if (duration < 0.0) {
        duration = 0.0;
    }

    std::vector<char> data;
    std::vector<char> chunk(CHUNK_SIZE);
    for (;;) {
        const long count = Vorbis::read(decoder, chunk.data(), static_cast<int>(chunk.size()));
        if (count <= 0) {
            // The end of the stream, or a decoding error that ends the sound here.
            break;
        }
        // Takes just the bytes this read delivered; the rest of the chunk may hold data from an
        // earlier read.
        data.insert(data.end(), chunk.begin(), chunk.begin() + count);
    }
    // OpenAL copies the samples, so the local vector may go when the method returns.
    alBufferData(buffer, Vorbis::getFormat(channels), data.data(), static_cast<ALsizei>(data.size()), rate);
    ov_clear(&decoder);
}

} // namespace orvek::audio
