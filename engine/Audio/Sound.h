#pragma once

#include <string>

#include "engine/Core/Resource.h"

namespace orvek::audio {

// A short Ogg Vorbis sound, decoded whole when it is built (and again on a
// reload) into one OpenAL buffer that lives as long as the resource. Any
// number of sound sources may play it at once.
class Sound : public orvek::core::Resource {
public:
    // Bytes asked for in each read of the decoder.
    static constexpr unsigned int CHUNK_SIZE = 32768;

    // Generates the buffer, then decodes the file. A missing or unreadable
    // file is a warning: the buffer stays empty and the duration 0.
    Sound(const std::string& name, const std::string& path);
    ~Sound() override;

    // Decodes the whole file into the buffer.
    void load() override;

    // Whether the last decode found an Ogg Vorbis stream in the file.
    bool isUsable() const override { return readable; }

    unsigned int getBuffer() const { return buffer; }
    double getDuration() const { return duration; }

private:
    unsigned int buffer;
    double duration;
    bool readable = false;
};

} // namespace orvek::audio
