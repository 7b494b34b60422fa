#pragma once

#include "engine/Audio/Source.h"

namespace orvek::audio {

class Sound;

// A source that plays a whole decoded sound from its one buffer; a repeating
// one loops through OpenAL without a gap. The sound is not owned.
class SoundSource : public Source {
public:
    SoundSource(Mixer& mixer, Sound* sound);
    ~SoundSource() override;

    double getDuration() const override;
    // The channel's playback offset; 0 without a channel.
    double getTime() const override;
    void seek(double seconds) override;

    Sound* getSound() const { return sound; }
    // Taken up when the source next gets a channel.
    void setSound(Sound* value) { sound = value; }

protected:
    void addToMixer() override;
    void removeFromMixer() override;
    void updateRepeat() const override;

private:
    Sound* sound;
};

} // namespace orvek::audio
