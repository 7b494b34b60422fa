#pragma once

#include <string>

#include "engine/Core/Vector.h"

namespace orvek::audio {

class Mixer;

// One playable voice: a sound or a piece of music with how it is played
// (volume and volume group, fades, pitch, 3D placement, looping). A source
// registers with the mixer when it starts and leaves it when it stops; it
// talks to OpenAL only through the channel the mixer lent it, while it has
// one. A managed source belongs to the mixer and deletes itself when it stops.
// Everything here runs on the main thread.
class Source {
public:
    explicit Source(Mixer& mixer);
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    virtual ~Source();

    virtual double getDuration() const = 0;
    virtual float getPitch() const;
    virtual double getTime() const = 0;
    virtual void seek(double seconds) = 0;
    virtual void setRepeat(bool repeat);

    // Starts a stopped source, restarts a playing one from the beginning,
    // resumes a paused one where it paused.
    void play();
    // The channel is paused at the next update.
    void pause();
    // Ends a playing source (a managed one deletes itself); a stopped or a
    // paused source is left as it is.
    void stop();
    void fadeIn(double seconds);
    void fadeOut(double seconds);
    // The per-frame step; called by the mixer only.
    void update(double seconds);
    // Recomputes a positional source's distance to the listener, or moves a
    // non-positional source onto the listener.
    void refresh();

    // Makes the source positional for good.
    void setPosition(const orvek::core::Vector& position);
    void setDirection(const orvek::core::Vector& direction);
    void setVelocity(const orvek::core::Vector& velocity);
    void setPitch(float pitch);
    void setVolume(float volume);
    void setVolumeGroup(const std::string& group) { volumeGroup = group; }
    void setID(int value) { id = value; }
    void setManaged(bool value) { managed = value; }

    float getDistance() const { return distance; }
    int getID() const { return id; }
    const orvek::core::Vector& getPosition() const { return position; }
    float getVolume() const { return volume; }
    const std::string& getVolumeGroup() const { return volumeGroup; }
    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }
    bool isManaged() const { return managed; }
    bool isRepeating() const { return repeat; }
    bool isSurround() const { return surround; }
    bool isFadingIn() const { return fadeInDuration > 0.0; }
    bool isFadingOut() const { return fadeOutDuration > 0.0; }

    // Nearer to the listener than the other source.
    bool operator<(const Source& other) const { return distance < other.distance; }

protected:
    virtual void addToMixer() = 0;
    virtual void removeFromMixer() = 0;
    virtual void updateDirection() const;
    virtual void updatePitch() const;
    virtual void updatePlayback() const;
    virtual void updatePosition() const;
    virtual void updateReferenceDistance() const;
    virtual void updateRepeat() const;
    virtual void updateRolloffFactor() const;
    virtual void updateVelocity() const;
    virtual void updateVolume();

    // What a source's destructor does before the base one runs: a playing
    // source goes through the stop steps, a paused one leaves the mixer.
    void release();
    // Whether pushes to the channel run: a channel and playing.
    bool isPushing() const { return id != -1 && playing; }

    orvek::core::Vector direction;
    float distance;
    double time;
    double fadeInStart;
    double fadeInDuration;
    double fadeOutStart;
    double fadeOutDuration;
    int id;
    bool managed;
    Mixer& mixer;
    bool paused;
    float pitch;
    bool playing;
    orvek::core::Vector position;
    bool repeat;
    bool surround;
    orvek::core::Vector velocity;
    float volume;
    std::string volumeGroup;

private:
    // Clears the flags and leaves the mixer; false when the source deleted
    // itself (managed and allowed to).
    bool stopSteps(bool mayDelete);
};

} // namespace orvek::audio
