#pragma once

#include <string>

#include "engine/GUI/Container.h"

namespace orvek::audio {
class MusicSource;
class Source;
} // namespace orvek::audio

namespace orvek::cinematics {
class Clip;
}

namespace orvek::video {
class Texture;
}

namespace orvek::gui {

class Image;

// Plays a video clip with a music track inside the tree: the clip's pictures
// go every frame into a texture of the widget's own, which an image child
// shows. The clip's first picture is there from the first frame the widget is
// drawn, before it plays. Playback starts at the update after play; the end
// is not announced, callers poll isPlaying. Fading the widget out stops clip
// and music.
class Cinematic : public Container {
public:
    explicit Cinematic(GUI& gui);
    ~Cinematic() override;

    virtual orvek::audio::Source* getAudioSource();
    // Seconds; 0 without a clip.
    virtual double getDuration() const;
    virtual double getTime() const;
    virtual bool isPlaying() const;
    virtual void pause();
    virtual void play();
    virtual void seek(double seconds);
    virtual void setAudio(const std::string& name);
    virtual void setRepeat(bool repeat);
    virtual void setVideo(const std::string& name);
    virtual void stop();

    orvek::cinematics::Clip* getClip() const { return clip; }
    Image* getImage() const { return image; }
    orvek::video::Texture* getTexture() const { return texture; }
    const std::string& getAudioName() const { return audioName; }
    const std::string& getVideoName() const { return videoName; }
    bool isRepeat() const { return repeat; }
    // Whether the texture holds a picture of the clip set last.
    bool hasPicture() const { return pictured; }

    void update(unsigned int elapsed) override;
    void applyAutoSize() override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void setMaxDimension(const orvek::core::Vector& dimension) override;
    void setMinDimension(const orvek::core::Vector& dimension) override;

private:
    // Puts the clip's current or next picture into the texture, if it has
    // decoded one.
    void showFirstPicture();

    orvek::audio::MusicSource* audioSource;
    std::string audioName;
    std::string videoName;
    orvek::cinematics::Clip* clip;
    orvek::video::Texture* texture;
    std::string textureName;
    Image* image;
    bool repeat;
    bool playing;
    bool pictured;
};

} // namespace orvek::gui
