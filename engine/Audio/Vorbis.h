#pragma once

#include <cstdio>
#include <string>

struct OggVorbis_File;

namespace orvek::audio {

// What sounds and music share of reading Ogg Vorbis files: opening a decoder
// on a file (refusing files that are no Vorbis stream), the OpenAL format of a
// channel count, and reading 16-bit little-endian signed samples, with streams
// of more than two channels mixed down to stereo.
class Vorbis {
public:
    Vorbis() = delete;

    // Opens the decoder on an open file with the library's default callbacks.
    // On success the decoder owns the file (ov_clear closes it) and channels
    // and rate hold the stream's values, channels never above 2. On failure
    // the file is closed, a warning naming the path is logged and false is
    // returned.
    static bool open(std::FILE* file, OggVorbis_File& decoder, const std::string& path, int& channels, int& rate);
    // AL_FORMAT_MONO16 for one channel, AL_FORMAT_STEREO16 otherwise.
    static int getFormat(int channels);
    // Decodes at most size bytes of output into buffer: the byte count (whole
    // frames of the output channels), 0 at the end of the stream or a
    // negative decoder error.
    static long read(OggVorbis_File& decoder, char* buffer, int size);
    // The channel count of the decoded stream before any mixing down.
    static int getSourceChannels(OggVorbis_File& decoder);
};

} // namespace orvek::audio
