#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/Matrix.h"
#include "engine/Core/Resource.h"

namespace orvek::video {

// A skeletal animation: for every bone one transformation per frame, with the
// frame count and the frame rate, read from an XML file. It lives in main
// memory only. A file of the older version 0.9 is rewritten in version 1.0
// when it is first read: the new text is written beside it and renamed over
// it, so a failed write leaves the old file whole. Animations without frames,
// with a frame rate of 0, with a bone of fewer or more frames than the
// animation, or with more frames than the file could describe are refused
// with an error naming the file, before the frames are allocated.
class Animation : public orvek::core::Resource {
public:
    // One bone's transformation per frame, frame 0 first.
    using Bone = std::vector<orvek::core::Matrix>;

    // Bytes a version 1.0 file takes at least for one frame of one bone: 16
    // numbers, each with a blank or a line end after it.
    static constexpr unsigned int BYTES_PER_FRAME = 32;

    // Loads the file; a malformed or refused file throws orvek::core::Exception.
    Animation(const std::string& name, const std::string& path);
    ~Animation() override;

    void load() override;
    // Writes version 1.0 to the file path; does nothing without one.
    void save() override;
    // Drops the bones; duration, frame rate and frames keep their values.
    void unload() override;

    unsigned int getDuration() const { return duration; }
    unsigned int getFrameRate() const { return frameRate; }
    unsigned int getFrames() const { return frames; }
    const std::vector<std::string>& getBoneNames() const { return boneNames; }
    // One sampled matrix per bone at the time in milliseconds; the animation
    // repeats with a period of the duration plus one millisecond.
    std::vector<orvek::core::Matrix> getBones(unsigned int time) const;
    // The blend of the two frames around the fractional frame position.
    static orvek::core::Matrix getTransformation(float position, const Bone& bone);

    // The version 1.0 text of the animation.
    std::string toText() const;

private:
    void readCounts(const boost::property_tree::ptree& root);
    void loadVersion_1_0(const boost::property_tree::ptree& root);
    void loadVersion_0_9(const boost::property_tree::ptree& root);
    void convertFile();
    // A bone's name from its element; one holding a control character is
    // refused, since no file written with it would read back the same.
    std::string readBoneName(const boost::property_tree::ptree& element) const;
    // Whether the version 1.0 text reads back as this animation's bones and counts.
    bool readsBack(const std::string& text) const;

    std::vector<std::string> boneNames;
    std::vector<Bone> bones;
    unsigned int duration;
    unsigned int frameRate;
    unsigned int frames;
};

} // namespace orvek::video
