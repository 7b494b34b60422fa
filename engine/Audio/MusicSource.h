#pragma once

#include "engine/Audio/Source.h"

namespace orvek::audio {

class Music;

// A source that plays a music streamed through two queued buffers. Music
// never loops through OpenAL: a repeating music source starts over when the
// mixer finds its stream played out. The music is not owned.
class MusicSource : public Source {
public:
    MusicSource(Mixer& mixer, Music* music);
    ~MusicSource() override;

    double getDuration() const override;
    // The decoder's position less what is still queued; 0 without a channel.
    double getTime() const override;
    void seek(double seconds) override;

    Music* getMusic() const { return music; }
    // Taken up when the source next gets a channel; until then the channel
    // goes on with the music it was given. Set under the mixer's stream lock.
    void setMusic(Music* value);
    // The music the mixer opened for the channel the source holds (null
    // without a channel); the mixer's, under its stream lock.
    Music* getStreamedMusic() const { return streamed; }
    void setStreamedMusic(Music* value) { streamed = value; }

protected:
    void addToMixer() override;
    void removeFromMixer() override;

private:
    Music* music;
    Music* streamed;
};

} // namespace orvek::audio
