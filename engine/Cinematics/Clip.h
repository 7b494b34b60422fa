#pragma once

#include <string>

#include "engine/Core/Resource.h"
#include "engine/Core/Vector.h"

namespace orvek::cinematics {

// A video clip as the GUI plays it: opened, played, paused, stopped, sought,
// advanced by update once per displayed frame, its current picture read with
// getFrame and closed when no longer shown. Pictures are packed 24-bit RGB,
// width x 3 bytes per row, rows top to bottom. A clip carries no sound.
class Clip : public orvek::core::Resource {
public:
    Clip(const std::string& name, const std::string& path);
    ~Clip() override;

    virtual void close() = 0;
    // Width and height in pixels as x and y.
    virtual const orvek::core::Vector& getDimension() const = 0;
    virtual double getDuration() const = 0;
    // The current picture, or null; valid until the next update, seek, stop
    // or close.
    virtual const void* getFrame() const = 0;
    // The current picture, else the next one decoded, without handing it
    // out: what a widget shows before the clip plays. Null while the clip
    // has none; valid as getFrame.
    virtual const void* peekFrame() = 0;
    virtual unsigned int getFrameRate() const = 0;
    virtual unsigned int getMaxQueuedFrames() const = 0;
    virtual unsigned int getQueuedFramesCount() = 0;
    virtual double getTime() const = 0;
    virtual bool isPlaying() = 0;
    virtual void open() = 0;
    virtual void pause() = 0;
    virtual void play() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setMaxQueuedFrames(unsigned int count) = 0;
    virtual void setRepeat(bool repeat) = 0;
    virtual void stop() = 0;
    virtual void update(double seconds) = 0;
};

} // namespace orvek::cinematics
