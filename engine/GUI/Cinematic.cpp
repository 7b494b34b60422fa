/*
 * Couples a clip, a music source and a texture registered under a name of the widget's own. play
 * merely notes a request; update starts clip and music together, advances the clip and copies its
 * current frame into the texture that the image child shows. Audio, cinematics and the clip may
 * each be absent, so the methods check for null before using them.
 */
#include "engine/GUI/Cinematic.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/Music.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/Clip.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

// The texture's name is the widget's address, which no other living widget shares, so two
// cinematics do not overwrite each other's picture. Progressive mode requests the updates that
// playback depends on.
Cinematic::Cinematic(GUI& gui)
    : Container(gui, ZERO, ZERO),
      audioSource(nullptr),
      clip(nullptr),
      texture(nullptr),
      textureName(orvek::core::toString(static_cast<const void*>(this))),
      image(nullptr),
      repeat(false),
      playing(false),
      pictured(false) {
    if (gui.getAudio() != nullptr) {
        audioSource = gui.getAudio()->getFactory()->createMusicSource("", "");
    }
    orvek::video::Video& video = gui.getVideo();
    texture = new orvek::video::Texture(video, textureName, ZERO, orvek::video::Texture::Format::RGB8,
                                        orvek::video::Texture::Filtering::LINEAR);
    video.getTextureManager()->set(texture);
    image = addChild(getFactory().createImage(ZERO, getStoredDimension(), textureName));
    image->setInteractive(false);
    setProgressive(true);
    if (getStoredDimension() == ZERO) {
        setAutoSize(true);
    }
}

Cinematic::~Cinematic() {
    delete audioSource;
    // The clip comes from the clip manager, so it is closed here and not deleted, unlike the audio
    // source.
    if (clip != nullptr) {
        clip->close();
    }
    getVideo().getTextureManager()->remove(textureName, true);
}

orvek::audio::Source* Cinematic::getAudioSource() { return audioSource; }

double Cinematic::getDuration() const { return clip != nullptr ? clip->getDuration() : 0.0; }

double Cinematic::getTime() const { return clip != nullptr ? clip->getTime() : 0.0; }

bool Cinematic::isPlaying() const {
    if (clip == nullptr) {
        return false;
    }
    // Counts a request not yet carried out, so a caller polling right after play does not take the
    // clip for finished. With repeat on, the flag stays set and bridges the gap between two runs.
    return clip->isPlaying() || playing;
}

void Cinematic::pause() {
    if (clip != nullptr) {
        clip->pause();
    }
    if (audioSource != nullptr) {
        audioSource->pause();
    }
    playing = false;
}

void Cinematic::play() {
    if (clip != nullptr) {
        playing = true;
    }
}

void Cinematic::stop() {
    if (clip != nullptr) {
        clip->stop();
    }
    if (audioSource != nullptr) {
        audioSource->stop();
    }
    playing = false;
}

void Cinematic::seek(double seconds) {
    if (clip != nullptr) {
        clip->seek(seconds);
    }
    if (audioSource != nullptr) {
        audioSource->seek(seconds);
    }
}

void Cinematic::setRepeat(bool value) {
    repeat = value;
    // Clearing the flag during a run lets the clip finish without starting over. If the clip is
    // not running, the flag may be a fresh request from play and is kept.
    if (!value && clip != nullptr && clip->isPlaying()) {
        playing = false;
    }
}

// The old clip is closed before the new one is looked up. An empty name therefore just removes the
// clip, and without a cinematics module the widget is left with no clip when the exception leaves.
void Cinematic::setVideo(const std::string& name) {
    videoName = name;
    pictured = false;
    if (clip != nullptr) {
        clip->close();
        clip = nullptr;
        playing = false;
    }
    if (name.empty()) {
        return;
    }
    orvek::cinematics::ClipManager* manager =
        getGUI().getCinematics() != nullptr ? getGUI().getCinematics()->getClipManager() : nullptr;
    if (manager == nullptr) {
        ORVEK_THROW("No cinematics module to play \"" + name + "\".");
    }
    orvek::cinematics::Clip& found = manager->get(name);
    found.open();
    clip = &found;
    texture->setDimension(clip->getDimension());
    image->setDimension(texture->getDimension());
    if (isAutoSize()) {
        // The image is marked as well because applyAutoSize takes its size from the image.
        image->setModified(true);
        setModified(true);
    }
    // A window that shows the widget at once shows the clip, not an empty
    // texture, however long its first frames take.
    showFirstPicture();
}

void Cinematic::showFirstPicture() {
    if (const void* picture = clip->peekFrame(); picture != nullptr) {
        texture->setImageFromPixels(static_cast<const unsigned char*>(picture));
        pictured = true;
    }
}

void Cinematic::setAudio(const std::string& name) {
    // The name is remembered even without an audio source, so getAudioName still reports it.
    audioName = name;
    if (audioSource == nullptr) {
        return;
    }
    if (name.empty()) {
        audioSource->setMusic(nullptr);
        return;
    }
    if (getGUI().getAudio() == nullptr) {
        return;
    }
    audioSource->setMusic(&getGUI().getAudio()->getMusicManager()->get(name));
}

void Cinematic::update(unsigned int elapsed) {
    Component::update(elapsed);
    if (clip == nullptr) {
        return;
    }
    // Also while hidden: the picture is ready when the widget fades in.
    if (!pictured) {
        showFirstPicture();
    }
    // The factor includes the parents' fading, so hiding a window around the widget stops playback
    // too. The play request is left alone: one made while hidden takes effect once the widget
    // shows again.
    if (getBlendFactor() == 0.0) {
        if (clip->isPlaying()) {
            clip->stop();
            if (audioSource != nullptr) {
                audioSource->stop();
            }
        }
        return;
    }
    double seconds = static_cast<double>(elapsed) * 0.001;
    if (playing && !clip->isPlaying()) {
        clip->play();
        if (audioSource != nullptr) {
            audioSource->stop();
            audioSource->play();
        }
        if (!repeat) {
            // Without repeat the request is used up by this start. With repeat it stays, and the
            // update after the clip ends starts it again.
            playing = false;
        }
        // The time before the start does not count; a 250 ms update would otherwise begin the clip
        // 0.25 s in.
        seconds = 0.0;
    }
    clip->update(seconds);
    const void* frame = clip->getFrame();
    // With no frame to hand, the texture keeps the last picture.
    if (frame != nullptr) {
        texture->setImageFromPixels(static_cast<const unsigned char*>(frame));
        pictured = true;
    }
}

void Cinematic::setDimension(const orvek::core::Vector& dimension) {
    image->setDimension(dimension);
    Component::setDimension(dimension);
}

void Cinematic::setMinDimension(const orvek::core::Vector& dimension) {
    image->setMinDimension(dimension);
    Component::setMinDimension(dimension);
}

void Cinematic::setMaxDimension(const orvek::core::Vector& dimension) {
    image->setMaxDimension(dimension);
    Component::setMaxDimension(dimension);
}

void Cinematic::applyAutoSize() {
    if (isAutoSize()) {
        // The base version is called directly, since the widget's own would set the image to the
        // size just read from it. The limits hold because the image carries them too.
        Component::setDimension(image->getDimension());
    }
}

} // namespace orvek::gui
