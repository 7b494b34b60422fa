#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Core/Resource.h"

struct OggVorbis_File;

namespace orvek::audio {

// A long Ogg Vorbis piece (music, a clip's sound track) that is never held
// decoded: while a music source plays it, the decoder is open and two OpenAL
// buffers carry consecutive chunks of the stream, which the mixer's streaming
// thread refills as the channel plays them out. One music feeds one playing
// source at a time.
//
// open, stream, close and getTime take the music's own recursive mutex; the
// mixer calls them under its stream lock, which is always taken first.
class Music : public orvek::core::Resource {
public:
    // The capacity of one buffer in bytes.
    static constexpr unsigned int CHUNK_SIZE = 32768;
    // Decoding errors in a row after which a refill ends as at the end of
    // the stream.
    static constexpr unsigned int DECODE_ERRORS_MAX = 64;

    // Generates the two buffers; opens nothing.
    Music(const std::string& name, const std::string& path);
    ~Music() override;

    // Nothing: music is opened when it is played.
    void load() override;
    // Whether the file opens as an Ogg Vorbis stream, tried now without
    // touching the music's own decoder; a failure is a warning naming it.
    bool isUsable() const override;

    // Opens (or reopens) the file at its start and fills both buffers. A
    // file that cannot be read or decoded is a warning and leaves the music
    // closed with its buffers untouched.
    void open();
    // Fills the buffer with the next chunk; false when the music is closed
    // or nothing was left to decode, and the buffer is then left alone.
    bool stream(unsigned int buffer);
    // Closes the decoder and the file when open.
    void close();

    bool isOpen();
    // The decoder's position in seconds; 0 while closed.
    double getTime();
    const std::array<unsigned int, 2>& getBuffers() const { return buffers; }
    double getBufferDuration() const { return bufferDuration; }
    // The total length, known once the music has been opened (0 before).
    double getDuration() const { return duration; }

private:
    std::array<unsigned int, 2> buffers;
    double bufferDuration;
    double duration;
    std::FILE* file;
    int format;
    std::recursive_mutex mutex;
    std::unique_ptr<OggVorbis_File> decoder;
    // The stream's channel count (after mixing down) and sample rate.
    int channels;
    int rate;
};

} // namespace orvek::audio
