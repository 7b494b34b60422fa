#pragma once

#include <string>

#include "engine/Core/ResourceFactory.h"

namespace orvek::video {

class Video;

// Builds resources whose constructor takes the video module, the name and the
// path. A constructor's exception passes through to the manager that asked.
template <typename T>
class VideoResourceFactory : public orvek::core::ResourceFactory<T> {
public:
    explicit VideoResourceFactory(Video& video) : video(video) {}
    ~VideoResourceFactory() override = default;

    T* createFromFile(const std::string& name, const std::string& path) override { return new T(video, name, path); }

private:
    Video& video;
};

} // namespace orvek::video
