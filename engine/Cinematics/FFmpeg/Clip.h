#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Cinematics/Clip.h"
#include "engine/Core/Vector.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwsContext;

namespace orvek::cinematics::ffmpeg {

class Engine;

// A clip read with FFmpeg: the file's first video stream, decoded ahead on the
// engine's decoder thread into a queue of RGB pictures (at most
// maxQueuedFrames, 8 by default), whether the clip plays or not, and handed
// out on the main thread once a picture's presentation time has come.
// Pictures keep the size the clip had when it was opened.
//
// Threads: the decoder thread calls stream, hasFullFrameQueue and
// isEndOfFile; the main thread everything else. The queue and the playback
// position are guarded by the clip's recursive mutex; the picture handed out
// and the values fixed at open belong to the main thread.
class Clip : public orvek::cinematics::Clip {
public:
    // One decoded picture in packed RGB24, rows without gaps.
    class Frame {
    public:
        // Allocates the picture of the given FFmpeg pixel format and size.
        Frame(int format, unsigned int width, unsigned int height);
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        ~Frame();

        AVFrame* frame;
        // Presentation time in seconds.
        double pts;
    };

    static constexpr unsigned int MAX_QUEUED_FRAMES = 8;
    // Pictures later than this many seconds are dropped, not shown.
    static constexpr double LATENESS_MAX = 0.5;

    // Touches neither the file nor FFmpeg; safe on any thread.
    Clip(Engine& engine, const std::string& name, const std::string& path);
    // Closes the clip when open.
    ~Clip() override;

    void close() override;
    const orvek::core::Vector& getDimension() const override { return dimension; }
    double getDuration() const override { return duration; }
    const void* getFrame() const override;
    const void* peekFrame() override;
    unsigned int getFrameRate() const override { return frameRate; }
    unsigned int getMaxQueuedFrames() const override { return maxQueuedFrames; }
    unsigned int getQueuedFramesCount() override;
    double getTime() const override { return time; }
    bool isPlaying() override { return playing; }
    // Opens file and decoder, decodes the first picture (so that it can be
    // shown at once) and registers with the engine, which goes on filling
    // the queue. Throws orvek::core::Exception ("Could not
    // open file.", "Could not find stream information.", "Could not find a
    // video stream.", "Unsupported codec.", "Could not open codec."), having
    // released whatever it opened; an open clip is left as it is.
    void open() override;
    // Whether the file holds a video stream that can be decoded, probed now
    // without opening the clip: a damaged user's clip is found at load, not
    // when it is played.
    bool isUsable() const override;
    void pause() override;
    void play() override;
    void seek(double seconds) override;
    void setMaxQueuedFrames(unsigned int count) override;
    void setRepeat(bool value) override { repeat = value; }
    void stop() override;
    void update(double seconds) override;

    virtual bool hasFullFrameQueue();
    bool isEndOfFile();
    bool isOpen() const { return formatContext != nullptr; }
    // One decoding step of the decoder thread: at most one picture.
    void stream();

private:
    void convert(const AVFrame* source, AVFrame* target);
    void clearFrameQueue();
    // Releases the decoder objects and the input.
    void release() override;
    // Whether the end of the clip is reached with the queue empty.
    bool isAtEnd() const;

    const AVCodec* codec;
    AVCodecContext* codecContext;
    orvek::core::Vector dimension;
    bool seekPending;
    double duration;
    bool endOfFile;
    Engine& engine;
    AVFormatContext* formatContext;
    std::unique_ptr<Frame> frame;
    std::deque<std::unique_ptr<Frame>> frameQueue;
    unsigned int frameRate;
    unsigned int maxQueuedFrames;
    std::recursive_mutex mutex;
    bool playing;
    bool repeat;
    // After a seek: the pictures before this time are decoded and left out.
    double skipUntil = 0.0;
    SwsContext* swsContext;
    double time;
    AVStream* videoStream;
    // The picture size fixed at open, and whether the duration is known.
    int width;
    int height;
    bool durationKnown;
};

} // namespace orvek::cinematics::ffmpeg
