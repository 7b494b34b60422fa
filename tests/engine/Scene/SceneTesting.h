#pragma once

// Shared by the scene module's tests: a video module without a window (the
// scene's passes, queues and cameras need no GL context while nothing binds a
// shader), a scene on it, and components and materials that record what the
// queues do with them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Logger.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Material.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Video.h"
#include "tests/support/TestFolders.h"

namespace scenetesting {

// Everything the tests record, in the order it happened.
using Log = std::vector<std::string>;

// A video module (no window) and an empty scene on it with neither core,
// audio nor input.
class Stage {
public:
    Stage()
        : input(std::make_unique<orvek::input::Input>()),
          video(std::make_unique<orvek::video::Video>(*input)),
          scene(std::make_unique<orvek::scene::Scene>(*video, nullptr, nullptr, nullptr)) {}
    ~Stage() {
        scene.reset();
        video.reset();
        input.reset();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    orvek::scene::Scene& getScene() const { return *scene; }
    orvek::video::Video& getVideo() const { return *video; }
    orvek::input::Input& getInput() const { return *input; }

private:
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::unique_ptr<orvek::scene::Scene> scene;
};

// A material without commands that writes "bind <name>" and "unbind <name>"
// into the log instead.
class RecordingMaterial : public orvek::video::Material {
public:
    RecordingMaterial(orvek::video::Video& video, const std::string& name, Log& log)
        : orvek::video::Material(video, name, ""), log(log) {}
    void bind() override { log.push_back("bind " + getName()); }
    void unbind() override { log.push_back("unbind " + getName()); }

private:
    Log& log;
};

// Puts a recording material into the video module's registry, which owns it.
inline RecordingMaterial* addMaterial(orvek::video::Video& video, const std::string& name, Log& log) {
    auto* material = new RecordingMaterial(video, name, log);
    video.getMaterialManager()->set(material);
    return material;
}

// The path of a file of the data set's video folder.
inline std::string videoData(const std::string& path) {
    return std::string(TARSUNE_SOURCE_DIR) + "/Data/Video/" + path;
}

inline std::string nameOf(const orvek::video::Material* material) {
    return material == nullptr ? "none" : material->getName();
}

// A container that logs "<name> bind <material>", "<name> render",
// "<name> unbind <material>", "<name> update <elapsed>" and "<name> deleted".
class Probe : public orvek::scene::Container {
public:
    Probe(orvek::scene::Scene& scene, const std::string& name, Log& log,
          const orvek::core::Vector& position = orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f))
        : orvek::scene::Container(scene, position), name(name), log(log) {}
    ~Probe() override { log.push_back(name + " deleted"); }

    void bind(orvek::video::Material* material) override { log.push_back(name + " bind " + nameOf(material)); }
    void render() override { log.push_back(name + " render"); }
    void unbind(orvek::video::Material* material) override { log.push_back(name + " unbind " + nameOf(material)); }
    void update(unsigned int elapsed) override { log.push_back(name + " update " + std::to_string(elapsed)); }

    const std::string& getName() const { return name; }

private:
    std::string name;
    Log& log;
};

// The entries of the log that contain the text.
inline Log filtered(const Log& log, const std::string& text) {
    Log result;
    for (const std::string& entry : log) {
        if (entry.find(text) != std::string::npos) {
            result.push_back(entry);
        }
    }
    return result;
}

// Matrices and vectors equal within a small tolerance.
inline ::testing::AssertionResult near(const orvek::core::Vector& actual, const orvek::core::Vector& expected,
                                       float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ", " << actual[3] << "), expected (" << expected[0] << ", "
                                                 << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult near(const orvek::core::Matrix& actual, const orvek::core::Matrix& expected,
                                       float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "got " << actual.toString() << ", expected "
                                                 << expected.toString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Silences warnings on the console while it lives and gives the last logged line.
class QuietWarnings {
public:
    QuietWarnings() : before(orvek::core::logger.isPrintWarnings()) { orvek::core::logger.setPrintWarnings(false); }
    ~QuietWarnings() { orvek::core::logger.setPrintWarnings(before); }
    QuietWarnings(const QuietWarnings&) = delete;
    QuietWarnings& operator=(const QuietWarnings&) = delete;
    std::string last() const { return orvek::core::logger.getLastMessage(); }

private:
    bool before;
};

} // namespace scenetesting
