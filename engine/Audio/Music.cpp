/*
 * Plays an Ogg Vorbis file piece by piece through a pair of OpenAL buffers. open() starts the
 * decoder and primes both buffers; after that each stream() call decodes the next chunk into one
 * buffer, until close() gives up decoder and file together. A non-null file marks the decoder as
 * open, and stream, close, isOpen and getTime all decide by it.
 */
#include "engine/Audio/Music.h"

#include <vector>

#include <AL/al.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/Audio/ResourcePath.h"
#include "engine/Audio/Vorbis.h"
#include "engine/Core/Logger.h"

namespace orvek::audio {

Music::Music(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, ResourcePath::existing(path)),
      buffers{0, 0},
      bufferDuration(0.0),
      duration(0.0),
      file(nullptr),
      format(AL_FORMAT_STEREO16),
      decoder(std::make_unique<OggVorbis_File>()),
      channels(0),
      rate(0) {
    // The base received an empty path if the file was missing; the given one is put back so that
    // later warnings can name it.
    if (getPath().empty() && !path.empty()) {
        setPath(path);
    }
    // Clears an older error, so the check below sees only what alGenBuffers raised.
    alGetError();
    alGenBuffers(2, buffers.data());
    if (alGetError() == AL_OUT_OF_MEMORY) {
        ORVEK_WARNING("Out of memory.");
    }
}

Music::~Music() {
    close();
    alDeleteBuffers(2, buffers.data());
}

void Music::load() {}

bool Music::isUsable() const {
    std::FILE* opened = std::fopen(getPath().c_str(), "rb");
    if (opened == nullptr) {
        ORVEK_WARNING("Could not load from file \"" + getPath() + "\".");
        return false;
    }
    OggVorbis_File probe;
    int probeChannels = 0;
    int probeRate = 0;
    // On failure the file is closed already.
    if (!Vorbis::open(opened, probe, getPath(), probeChannels, probeRate)) {
        return false;
    }
    ov_clear(&probe);
    return true;
}

void Music::open() {
    // close() and stream() lock the same mutex again further down, which works only because it is
    // recursive.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    close();
    std::FILE* opened = std::fopen(getPath().c_str(), "rb");
    if (opened == nullptr) {
        ORVEK_WARNING("Could not load from file \"" + getPath() + "\".");
        return;
    }
    if (!Vorbis::open(opened, *decoder, getPath(), channels, rate)) {
        return;
    }
    // Set only after the decoder has opened, so a failed open leaves the music closed.
    file = opened;
    format = Vorbis::getFormat(channels);
    // The bits of one buffer over the bits of one frame.
    const unsigned int frames = (CHUNK_SIZE * 8) / (static_cast<unsigned int>(channels) * 16);
    // Stereo gives 32768 * 8 / (2 * 16) = 8192 frames, which at 44100 Hz last about 0.186 seconds.
    bufferDuration = static_cast<double>(frames) / rate;
    const double total = ov_time_total(decoder.get(), -1);
    // ov_time_total answers a negative code when the length cannot be told, as for an unseekable
    // stream; that becomes 0.
    duration = total > 0.0 ? total : 0.0;
    stream(buffers[0]);
    stream(buffers[1]);
}

bool Music::stream(unsigned int buffer) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (file == nullptr) {
        return false;
    }
    std::vector<char> chunk(CHUNK_SIZE);
    unsigned int filled = 0;
    unsigned int errors = 0;
    while (filled < CHUNK_SIZE) {
        // One read may return less than asked for, so the loop goes on behind the bytes already
        // there and asks only for the space left.
        const long count = Vorbis::read(*decoder, chunk.data() + filled, static_cast<int>(CHUNK_SIZE - filled));
        if (count > 0) {
            filled += static_cast<unsigned int>(count);
            // Only failures in a row count: after 63 errors, one good read starts the count again
            // from zero.
            errors = 0;
        } else if (count == 0) {
            break;
        } else if (++errors >= DECODE_ERRORS_MAX) {
            // A stream that keeps failing ends here, as at its end.
            ORVEK_WARNING("Could not decode file \"" + getPath() + "\" any further.");
            break;
        }
    }
    // A last, partly filled chunk is still uploaded with its true size; false comes only when no
    // byte was decoded.
    if (filled == 0) {
        return false;
    }
    alBufferData(buffer, format, chunk.data(), static_cast<ALsizei>(filled), rate);
    return true;
}

void Music::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (file != nullptr) {
        ov_clear(decoder.get());
        file = nullptr;
    }
}

bool Music::isOpen() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return file != nullptr;
}

double Music::getTime() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (file == nullptr) {
        return 0.0;
    }
    return ov_time_tell(decoder.get());
}

} // namespace orvek::audio
