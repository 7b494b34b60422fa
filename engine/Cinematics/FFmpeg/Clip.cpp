/*
 * Decodes the first video stream of a file into a queue of RGB pictures and hands them out by
 * playback time. open() sets up FFmpeg, tries to queue a first picture and registers the clip with
 * the engine. After that stream() adds at most one picture per call, while update() advances the
 * time and moves the due picture from the queue into frame. seek() only records the new time and
 * sets seekPending; the next working stream() call does the jump in the file. The mutex is
 * recursive because update(), stop() and seek() call one another while holding it.
 */
#include "engine/Cinematics/FFmpeg/Clip.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/Cinematics/FFmpeg/Engine.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

namespace orvek::cinematics::ffmpeg {

namespace {

// Microseconds of FFmpeg's container duration per second.
constexpr std::int64_t MICROSECONDS = 1000000;

} // namespace

Clip::Frame::Frame(int format, unsigned int width, unsigned int height) : frame(av_frame_alloc()), pts(0.0) {
    if (frame == nullptr) {
        ORVEK_THROW("Out of memory.");
    }
    frame->format = format;
    frame->width = static_cast<int>(width);
    frame->height = static_cast<int>(height);
    // Alignment 1 packs the rows without padding: an RGB24 row of 5 pixels takes exactly 15 bytes.
    if (av_image_alloc(frame->data, frame->linesize, frame->width, frame->height, static_cast<AVPixelFormat>(format),
                       1) < 0) {
        // The destructor does not run when the constructor throws, so the frame is freed here.
        av_frame_free(&frame);
        ORVEK_THROW("Out of memory.");
    }
}

Clip::Frame::~Frame() {
    // av_image_alloc made one plain buffer starting at data[0]; av_frame_free releases only
    // reference-counted buffers, so this one is freed by hand first.
    av_freep(&frame->data[0]);
    av_frame_free(&frame);
}

// Touches no FFmpeg state; that waits for open(). The engine is kept by reference and must outlive
// the clip, since close() still calls it.
Clip::Clip(Engine& engine, const std::string& name, const std::string& path)
    : orvek::cinematics::Clip(name, path),
      codec(nullptr),
      codecContext(nullptr),
      dimension(0.0f, 0.0f, 0.0f, 1.0f),
      seekPending(false),
      duration(0.0),
      endOfFile(false),
      engine(engine),
      formatContext(nullptr),
      frameRate(0),
      maxQueuedFrames(MAX_QUEUED_FRAMES),
      playing(false),
      repeat(false),
      swsContext(nullptr),
      time(0.0),
      videoStream(nullptr),
      width(0),
      height(0),
      durationKnown(false) {}

Clip::~Clip() {
    close();
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // close() returns early on a clip that is not open, so pictures left in the queue are dropped
    // here.
    clearFrameQueue();
}

void Clip::open() {
    if (formatContext != nullptr) {
        return;
    }
    if (avformat_open_input(&formatContext, getPath().c_str(), nullptr, nullptr) < 0) {
        formatContext = nullptr;
        ORVEK_THROW("Could not open file.");
    }
    // From here on the input is open, so a failure at any later step has to pass through
    // release().
    try {
        durationKnown = formatContext->duration != AV_NOPTS_VALUE && formatContext->duration >= 0;
        duration = durationKnown ? static_cast<double>(formatContext->duration / MICROSECONDS) : 0.0;
        if (avformat_find_stream_info(formatContext, nullptr) < 0) {
            ORVEK_THROW("Could not find stream information.");
        }
        videoStream = nullptr;
        for (unsigned int i = 0; i < formatContext->nb_streams; ++i) {
            AVStream* stream = formatContext->streams[i];
            if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
                continue;
            }
            videoStream = stream;
            if (stream->duration != AV_NOPTS_VALUE) {
                // The stream's own length replaces the container's when it is above one second:
                // 12700 ticks of 1/1000 s give 12.7 s.
                const long double candidate = static_cast<long double>(av_q2d(stream->time_base)) * stream->duration;
                if (candidate > 1.0L) {
                    duration = static_cast<double>(candidate);
                    durationKnown = true;
                }
            }
            const AVRational rate = stream->avg_frame_rate;
            // Whole frames per second, rounded down: 30000/1001 gives 29. An unknown rate becomes
            // 0, which stream() checks before dividing by it.
            frameRate = rate.den != 0 && rate.num > 0 ? static_cast<unsigned int>(rate.num / rate.den) : 0;
            break;
        }
        if (videoStream == nullptr) {
            ORVEK_THROW("Could not find a video stream.");
        }
        codec = avcodec_find_decoder(videoStream->codecpar->codec_id);
        if (codec == nullptr) {
            ORVEK_THROW("Unsupported codec.");
        }
        codecContext = avcodec_alloc_context3(codec);
        if (codecContext == nullptr || avcodec_parameters_to_context(codecContext, videoStream->codecpar) < 0 ||
            avcodec_open2(codecContext, codec, nullptr) < 0) {
            ORVEK_THROW("Could not open codec.");
        }
        width = codecContext->width;
        height = codecContext->height;
        if (width <= 0 || height <= 0) {
            ORVEK_THROW("Could not open codec.");
        }
        dimension = orvek::core::Vector(static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
        endOfFile = false;
        // close() ends in a seek to 0 that leaves this set; a freshly opened file already stands
        // at its start.
        seekPending = false;
        // A picture skipped before the last close is no reason to skip now.
        skipUntil = 0.0;
        // Here, before the decoder thread knows the clip: a widget opening
        // the clip has its first picture before it is first drawn.
        stream();
        engine.add(*this);
    } catch (...) {
        // Also puts formatContext back to null, so the clip counts as closed and open() can be
        // tried again.
        release();
        throw;
    }
}

// Probes the file through a context of its own, leaving the clip's state alone. Passing &decoder
// makes the search fail when no decoder exists for the video stream, not just when there is no
// such stream.
bool Clip::isUsable() const {
    AVFormatContext* probe = nullptr;
    const AVCodec* decoder = nullptr;
    const bool usable = avformat_open_input(&probe, getPath().c_str(), nullptr, nullptr) >= 0 &&
                        avformat_find_stream_info(probe, nullptr) >= 0 &&
                        av_find_best_stream(probe, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0) >= 0;
    // Does nothing on the null pointer left by a failed open.
    avformat_close_input(&probe);
    return usable;
}

// Works on a half-opened clip too, as each FFmpeg call here accepts null. The stream belongs to
// the format context, so its pointer is dropped along with it. The caller must make sure no
// decoding is under way.
void Clip::release() {
    sws_freeContext(swsContext);
    swsContext = nullptr;
    avcodec_free_context(&codecContext);
    codec = nullptr;
    videoStream = nullptr;
    avformat_close_input(&formatContext);
}

void Clip::close() {
    if (formatContext == nullptr) {
        return;
    }
    // Unregistering waits for a decoding pass under way, so the decoder
    // thread never works on what is released next.
    engine.remove(*this);
    release();
    // Clears the queue, the current picture and the time, so a reopened clip begins at 0.
    stop();
}

// The picture lives only until update() resets frame, so null after an update means that no new
// picture fell due, not that the clip has ended.
const void* Clip::getFrame() const { return frame != nullptr ? frame->frame->data[0] : nullptr; }

const void* Clip::peekFrame() {
    if (frame != nullptr) {
        return frame->frame->data[0];
    }
    // Only the main thread takes pictures off the queue: the front stays
    // valid after the lock is given back.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return frameQueue.empty() ? nullptr : frameQueue.front()->frame->data[0];
}

unsigned int Clip::getQueuedFramesCount() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return static_cast<unsigned int>(frameQueue.size());
}

// Time stands still because update() returns early; the queued pictures stay for the next play().
void Clip::pause() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    playing = false;
}

void Clip::play() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    playing = true;
    engine.stream();
}

void Clip::seek(double seconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // Must be cleared, or stream() would return before it reaches the pending jump.
    endOfFile = false;
    time = seconds;
    seekPending = true;
    // Pictures from before the jump carry old timestamps and would be shown or dropped by mistake.
    clearFrameQueue();
    engine.stream();
}

// Lowering the limit drops nothing already queued: with 8 pictures waiting and a limit of 5,
// stream() adds again once 4 are left.
void Clip::setMaxQueuedFrames(unsigned int count) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    maxQueuedFrames = count;
}

void Clip::stop() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    playing = false;
    seek(0.0);
}

bool Clip::hasFullFrameQueue() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return frameQueue.size() >= maxQueuedFrames;
}

bool Clip::isEndOfFile() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return endOfFile;
}

bool Clip::isAtEnd() const {
    // Without a known length the clip ends once its input is used up.
    return durationKnown ? time >= duration : endOfFile;
}

void Clip::update(double seconds) {
    frame.reset();
    if (!playing) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex);
    time += seconds;
    // The end is looked at only with an empty queue, so pictures decoded before it still get their
    // turn.
    if (frameQueue.empty()) {
        if (isAtEnd()) {
            if (repeat) {
                // Carries the overshoot into the next round: at 10.3 s of a 10 s clip it goes on
                // from about 0.3 s.
                seek(durationKnown ? time - duration : 0.0);
            } else {
                stop();
            }
        }
        return;
    }
    // The front picture is not due yet. At time 0 it is taken regardless, so a stream whose first
    // timestamp lies above 0 still shows something.
    if (frameQueue.front()->pts > time && time > 0.0) {
        return;
    }
    while (!frameQueue.empty()) {
        // Too far behind to be worth showing; dropping it lets the picture catch up with the
        // clock.
        if (time > frameQueue.front()->pts + LATENESS_MAX) {
            frameQueue.pop_front();
            engine.stream();
            if (frameQueue.empty()) {
                // Decoding every late picture would take longer than jumping.
                // A repeating clip jumps into its next round, not past its end.
                if (repeat && durationKnown && duration > 0.0 && time >= duration) {
                    // For example 23.5 s in a 10 s clip becomes 3.5 s, keeping the phase over
                    // several missed rounds.
                    time = std::fmod(time, duration);
                    endOfFile = false;
                }
                // The next stream() call jumps straight to the current time.
                seekPending = true;
            }
            continue;
        }
        frame = std::move(frameQueue.front());
        frameQueue.pop_front();
        engine.stream();
        break;
    }
}

void Clip::clearFrameQueue() {
    frame.reset();
    while (!frameQueue.empty()) {
        frameQueue.pop_front();
    }
}

void Clip::convert(const AVFrame* source, AVFrame* target) {
    // Reuses the context while sizes and formats stay the same and replaces it otherwise, so the
    // result must be stored back. Scaling to the target's size keeps pictures at the dimensions
    // read in open() even if the stream changes its own.
    swsContext = sws_getCachedContext(swsContext, source->width, source->height,
                                      static_cast<AVPixelFormat>(source->format), target->width, target->height,
                                      static_cast<AVPixelFormat>(target->format), SWS_BICUBIC, nullptr, nullptr,
                                      nullptr);
    if (swsContext == nullptr) {
        ORVEK_WARNING("Could not convert frame.");
        return;
    }
    sws_scale(swsContext, source->data, source->linesize, 0, source->height, target->data, target->linesize);
}

// Queues at most one picture per call, reading as many packets as that takes. It needs an open
// clip, since it uses the stream and both contexts unchecked.
void Clip::stream() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (frameQueue.size() >= maxQueuedFrames || endOfFile) {
        return;
    }
    const double timeBase = av_q2d(videoStream->time_base);
    if (seekPending) {
        // Backwards to the key frame at or before the time (a time past the
        // last key frame has none after it); the pictures between the key
        // frame and the time are decoded and left out.
        const std::int64_t target = static_cast<std::int64_t>(time / timeBase);
        if (av_seek_frame(formatContext, videoStream->index, target, AVSEEK_FLAG_BACKWARD) < 0) {
            ORVEK_WARNING("Could not seek to " + orvek::core::toString(time) + " s.");
        }
        // Throws out what the decoder holds from before the jump, and lets a decoder that had
        // reached its end take packets again.
        avcodec_flush_buffers(codecContext);
        seekPending = false;
        // The picture on screen at the time is the last one before it.
        skipUntil = time - (frameRate > 0 ? 1.0 / frameRate : 0.0);
    }

    AVFrame* decoded = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (decoded == nullptr || packet == nullptr) {
        av_frame_free(&decoded);
        av_packet_free(&packet);
        ORVEK_WARNING("Out of memory.");
        return;
    }
    for (;;) {
        // A picture the decoder still holds from an earlier packet comes first.
        const int received = avcodec_receive_frame(codecContext, decoded);
        if (received == 0) {
            if (decoded->best_effort_timestamp == AV_NOPTS_VALUE) {
                ORVEK_WARNING("Presentation timestamp not set.");
                break;
            }
            const double pts = timeBase * static_cast<double>(decoded->best_effort_timestamp);
            // With a seek to 5 s at 25 frames per second skipUntil is 4.96, so a picture at 4.92
            // is decoded, because later ones may build on it, but not queued.
            if (pts < skipUntil) {
                av_frame_unref(decoded);
                continue;
            }
            auto picture = std::make_unique<Frame>(AV_PIX_FMT_RGB24, static_cast<unsigned int>(width),
                                                   static_cast<unsigned int>(height));
            convert(decoded, picture->frame);
            picture->pts = pts;
            frameQueue.push_back(std::move(picture));
            break;
        }
        // EAGAIN only means that the decoder wants more input, so the loop goes on to read a
        // packet; other results end this call.
        if (received != AVERROR(EAGAIN)) {
            if (received == AVERROR_EOF) {
                endOfFile = true;
            } else {
                ORVEK_WARNING("Could not decode frame.");
            }
            break;
        }
        if (av_read_frame(formatContext, packet) < 0) {
            endOfFile = true;
            break;
        }
        // Packets of other streams, such as audio, are of no use to this decoder.
        if (packet->stream_index != videoStream->index) {
            av_packet_unref(packet);
            continue;
        }
        const int sent = avcodec_send_packet(codecContext, packet);
        // The decoder keeps its own reference to the data, so the packet can be emptied for the
        // next read.
        av_packet_unref(packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            ORVEK_WARNING("Could not decode frame.");
            break;
        }
    }
    // Each way out of the loop is a break, so both are freed here whatever ended it.
    av_packet_free(&packet);
    av_frame_free(&decoded);
}

} // namespace orvek::cinematics::ffmpeg
