#include "engine/Audio/Vorbis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <AL/al.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/Core/Logger.h"

namespace orvek::audio {

namespace {

// Bytes of one 16-bit sample.
constexpr int SAMPLE_BYTES = 2;

// Which side of a stereo pair each channel of a Vorbis channel mapping feeds,
// for streams of three to eight channels: 'l' left, 'r' right, 'c' both
// (centre), 'n' neither (low-frequency effects).
const char* sidesOf(int channels) {
    switch (channels) {
    case 3: return "lcr";
    case 4: return "lrlr";
    case 5: return "lcrlr";
    case 6: return "lcrlrn";
    case 7: return "lcrlrcn";
    case 8: return "lcrlrlrn";
    default: return nullptr;
    }
}

// Mixes frames of `channels` interleaved samples down to stereo frames; each
// side is the mean of the channels that feed it, so nothing clips.
void mixDown(const std::int16_t* in, std::int16_t* out, long frames, int channels) {
    const char* sides = sidesOf(channels);
    for (long frame = 0; frame < frames; ++frame) {
        long left = 0;
        long right = 0;
        int leftCount = 0;
        int rightCount = 0;
        for (int channel = 0; channel < channels; ++channel) {
            const char side = sides != nullptr ? sides[channel] : (channel % 2 == 0 ? 'l' : 'r');
            const std::int16_t sample = in[frame * channels + channel];
            if (side == 'l' || side == 'c') {
                left += sample;
                ++leftCount;
            }
            if (side == 'r' || side == 'c') {
                right += sample;
                ++rightCount;
            }
        }
        out[frame * 2] = static_cast<std::int16_t>(leftCount > 0 ? left / leftCount : 0);
        out[frame * 2 + 1] = static_cast<std::int16_t>(rightCount > 0 ? right / rightCount : 0);
    }
}

} // namespace

bool Vorbis::open(std::FILE* file, OggVorbis_File& decoder, const std::string& path, int& channels, int& rate) {
    if (ov_open(file, &decoder, nullptr, 0) < 0) {
        // The decoder took nothing over: the file is still ours to close.
        std::fclose(file);
        ORVEK_WARNING("Could not load from file \"" + path + "\": not an Ogg Vorbis stream.");
        return false;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1) {
        ov_clear(&decoder);
        ORVEK_WARNING("Could not load from file \"" + path + "\": no stream information.");
        return false;
    }
    channels = std::min(info->channels, 2);
    rate = static_cast<int>(info->rate);
    return true;
}

int Vorbis::getFormat(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

int Vorbis::getSourceChannels(OggVorbis_File& decoder) {
    const vorbis_info* info = ov_info(&decoder, -1);
    return info != nullptr ? info->channels : 0;
}

long Vorbis::read(OggVorbis_File& decoder, char* buffer, int size) {
    int section = 0;
    const int channels = getSourceChannels(decoder);
    if (channels <= 2) {
        return ov_read(&decoder, buffer, size, 0, SAMPLE_BYTES, 1, &section);
    }
    // Read as many whole source frames as fit the room once mixed down.
    const long frames = size / (2 * SAMPLE_BYTES);
    if (frames == 0) {
        return 0;
    }
    std::vector<std::int16_t> scratch(static_cast<std::size_t>(frames * channels));
    const long count =
        ov_read(&decoder, reinterpret_cast<char*>(scratch.data()), static_cast<int>(scratch.size() * SAMPLE_BYTES), 0,
                SAMPLE_BYTES, 1, &section);
    if (count <= 0) {
        return count;
    }
    const long decoded = count / (SAMPLE_BYTES * channels);
    std::vector<std::int16_t> stereo(static_cast<std::size_t>(decoded * 2));
    mixDown(scratch.data(), stereo.data(), decoded, channels);
    std::memcpy(buffer, stereo.data(), stereo.size() * SAMPLE_BYTES);
    return decoded * 2 * SAMPLE_BYTES;
}

} // namespace orvek::audio
