/*
 * Loads the bone tracks of an animation from XML and computes the pose of all bones at a given
 * time. Two file versions end in the same form, one matrix per bone and frame: version 1.0 stores
 * the matrices, version 0.9 stores position, rotation and scale that are combined while loading.
 * After a 0.9 file is read, it is rewritten as 1.0, provided that the new text passes a check.
 * bones and boneNames run in parallel, and every loaded track has exactly frames entries, which
 * getBones relies on.
 */
#include "engine/Video/Animation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Quaternion.h"
#include "engine/Core/Vector.h"
#include "engine/Core/XMLReader.h"
#include "engine/Video/AttributeValue.h"
#include "engine/Video/DataFileWriter.h"

namespace orvek::video {

using boost::property_tree::ptree;
using orvek::core::Matrix;
using orvek::core::Vector;

namespace {

// A text for a double-quoted XML attribute value.
std::string escapeAttribute(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        // A '>' may stand unescaped in an attribute value, and control characters do not get here
        // from a file because readBoneName refuses them.
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

Animation::Animation(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path), duration(0), frameRate(0), frames(0) {
    load();
}

Animation::~Animation() {
    unload();
}

void Animation::unload() {
    // Both lists are emptied together, as an index into one is an index into the other.
    bones.clear();
    boneNames.clear();
}

void Animation::readCounts(const ptree& root) {
    frames = AttributeValue::requireUnsigned(root.get<std::string>("<xmlattr>.frames"));
    frameRate = AttributeValue::requireUnsigned(root.get<std::string>("<xmlattr>.frameRate"));
    if (frames == 0 || frameRate == 0) {
        ORVEK_THROW("Animation \"" + getName() + "\" needs at least one frame and a frame rate above 0 (frames " +
                    std::to_string(frames) + ", frame rate " + std::to_string(frameRate) + ").");
    }
    // In milliseconds, rounded down: 30 frames at 25 per second give 1200. One frame at 2000 per
    // second gives 0, a case getBones treats apart.
    duration = static_cast<unsigned int>((static_cast<float>(frames) / static_cast<float>(frameRate)) * 1000.0f);
}

void Animation::load() {
    unload();
    std::string version;
    try {
        ptree tree;
        orvek::core::XMLReader::readFile(getPath(), tree, boost::property_tree::xml_parser::no_comments);
        const ptree& root = tree.get_child("animation");
        // A file without a version attribute counts as 0.9.
        version = root.get("<xmlattr>.version", std::string("0.9"));
        if (version == "1.0") {
            loadVersion_1_0(root);
        } else if (version == "0.9") {
            loadVersion_0_9(root);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(error.what());
    }
    // Converted only after the whole file has been read without an exception, since the new text
    // is written from the loaded tracks.
    if (version == "0.9") {
        convertFile();
    }
}

void Animation::loadVersion_1_0(const ptree& root) {
    readCounts(root);
    std::error_code error;
    // The overload with an error code does not throw; its result means nothing when error is set,
    // so error is tested first below.
    const std::uintmax_t fileSize = std::filesystem::file_size(getPath(), error);
    for (const auto& [key, element] : root) {
        if (key != "bone") {
            continue;
        }
        // Each frame written in full takes 16 numbers and their blanks: a file
        // too small for the frames of all its bones only claims the memory.
        const std::uintmax_t matrices = static_cast<std::uintmax_t>(bones.size() + 1) * frames;
        if (error || matrices > fileSize / BYTES_PER_FRAME) {
            ORVEK_THROW("Animation file \"" + getPath() + "\" gives " + std::to_string(bones.size() + 1) +
                        " bones " + std::to_string(frames) + " frames each, more than its " +
                        std::to_string(error ? 0 : fileSize) + " bytes can describe.");
        }
        std::istringstream stream(element.data());
        Bone track;
        track.reserve(frames);
        for (unsigned int frame = 0; frame < frames; ++frame) {
            Matrix matrix;
            for (int i = 0; i < 16 && stream; ++i) {
                float value = 0.0f;
                // When the text ends early, the entry takes the default matrix's value; text that
                // is not a number gives 0 instead. Either way the stream stays failed, so the rest
                // of this frame and all later frames keep the default matrix, and the track still
                // gets its full length.
                if (!(stream >> value)) {
                    matrix[i] = 0.0f;
                    if (stream.eof()) {
                        matrix[i] = Matrix()[i];
                    }
                    break;
                }
                matrix[i] = value;
            }
            track.push_back(matrix);
        }
        bones.push_back(std::move(track));
        boneNames.push_back(readBoneName(element));
    }
}

void Animation::loadVersion_0_9(const ptree& root) {
    readCounts(root);
    for (const auto& [key, element] : root) {
        if (key != "bone") {
            continue;
        }
        // Counted before anything is allocated for them.
        const std::string name = readBoneName(element);
        // Other children of the bone element are neither counted here nor read below.
        const auto count = static_cast<std::size_t>(
            std::count_if(element.begin(), element.end(), [](const auto& child) { return child.first == "frame"; }));
        if (count != frames) {
            ORVEK_THROW("Bone \"" + name + "\" of animation file \"" + getPath() + "\" has " + std::to_string(count) +
                        " frames, not " + std::to_string(frames) + ".");
        }
        Bone track;
        track.reserve(count);
        for (const auto& [frameKey, frame] : element) {
            if (frameKey != "frame") {
                continue;
            }
            // A frame may leave out parts: without a position it stays at the origin, without a
            // scale it keeps size 1. A scale element that lacks an axis, however, gets 0 for that
            // axis.
            Vector position(0.0f, 0.0f, 0.0f, 1.0f);
            orvek::core::Quaternion rotation;
            Vector scale(1.0f, 1.0f, 1.0f, 1.0f);
            for (const auto& [part, value] : frame) {
                if (part == "position") {
                    position = Vector(value);
                } else if (part == "rotation") {
                    rotation = orvek::core::Quaternion(value);
                } else if (part == "scale") {
                    scale = Vector(value.get("<xmlattr>.x", 0.0f), value.get("<xmlattr>.y", 0.0f),
                                   value.get("<xmlattr>.z", 0.0f), 1.0f);
                }
            }
            // The scale acts first, along the bone's own axes, then the rotation. The position is
            // put into the last column afterwards, so neither of them changes it.
            Matrix matrix = Matrix(rotation) * Matrix(scale.getX(), 0, 0, 0, 0, scale.getY(), 0, 0, 0, 0,
                                                      scale.getZ(), 0, 0, 0, 0, 1);
            matrix.setColumn(3, position);
            track.push_back(matrix);
        }
        bones.push_back(std::move(track));
        boneNames.push_back(name);
    }
}

std::vector<Matrix> Animation::getBones(unsigned int time) const {
    std::vector<Matrix> result;
    result.reserve(bones.size());
    // Avoids the division by zero below; the first frame stands for the whole animation.
    if (duration == 0) {
        for (const Bone& bone : bones) {
            result.push_back(bone.empty() ? Matrix() : bone.front());
        }
        return result;
    }
    // The animation repeats, and the modulus is duration + 1 so that the last frame is reached
    // exactly. With 31 frames and a duration of 1000, time 500 gives position 15, time 1000 gives
    // 30 and time 1001 starts again at 0.
    const unsigned int r = time % (duration + 1);
    const float position = static_cast<float>(frames - 1) * (static_cast<float>(r) / static_cast<float>(duration));
    for (const Bone& bone : bones) {
        result.push_back(getTransformation(position, bone));
    }
    return result;
}

Matrix Animation::getTransformation(float position, const Bone& bone) {
    if (bone.empty()) {
        return Matrix();
    }
    const std::size_t last = bone.size() - 1;
    const float lower = std::floor(position);
    // Position 2.25 blends frames 2 and 3 with weights 0.75 and 0.25; a whole position has a equal
    // to b and f at 0. Both indices are clamped to the track, so a position outside it cannot read
    // past either end.
    const std::size_t a = std::min(static_cast<std::size_t>(std::max(lower, 0.0f)), last);
    const std::size_t b = std::min(static_cast<std::size_t>(std::max(std::ceil(position), 0.0f)), last);
    const float f = position - lower;
    Matrix result = bone[a];
    for (int column = 0; column < 4; ++column) {
        // Matrices are stored by columns, and only the upper three rows are blended; the fourth
        // keeps the values copied from frame a.
        for (int row = 0; row < 3; ++row) {
            const int i = column * 4 + row;
            result[i] = bone[a][i] * (1.0f - f) + bone[b][i] * f;
        }
    }
    return result;
}

std::string Animation::toText() const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // The loader does not use the bones attribute; it counts the bone elements themselves.
    out << "<animation version=\"1.0\" bones=\"" << bones.size() << "\" frames=\"" << frames << "\" frameRate=\""
        << frameRate << "\">\n";
    for (std::size_t i = 0; i < bones.size(); ++i) {
        out << "\t<bone name=\"" << escapeAttribute(boneNames[i]) << "\">\n";
        for (const Matrix& matrix : bones[i]) {
            // Blanks within a matrix and a line break after it are the same to the stream that
            // reads them back.
            for (int entry = 0; entry < 16; ++entry) {
                out << (entry == 0 ? "" : " ") << static_cast<double>(matrix[entry]);
            }
            out << '\n';
        }
        out << "\t</bone>\n";
    }
    out << "</animation>\n";
    return out.str();
}

void Animation::save() {
    // An animation without a path has no file to replace.
    if (getPath().empty()) {
        return;
    }
    DataFileWriter::replace(*this, toText());
}

std::string Animation::readBoneName(const ptree& element) const {
    std::string name = element.get<std::string>("<xmlattr>.name");
    for (const char c : name) {
        // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would
        // be negative and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20u || c == '\x7F') {
            ORVEK_THROW("Animation file \"" + getPath() + "\" names a bone with a control character.");
        }
    }
    return name;
}

bool Animation::readsBack(const std::string& text) const {
    try {
        ptree tree;
        orvek::core::XMLReader::readText(text, tree, boost::property_tree::xml_parser::no_comments, getPath());
        const ptree& root = tree.get_child("animation");
        // Compares the version, both counts and the bone names in order; the matrices are not
        // compared.
        if (root.get<std::string>("<xmlattr>.version") != "1.0" ||
            AttributeValue::readUnsigned(root.get<std::string>("<xmlattr>.frames")) != frames ||
            AttributeValue::readUnsigned(root.get<std::string>("<xmlattr>.frameRate")) != frameRate) {
            return false;
        }
        std::vector<std::string> names;
        for (const auto& [key, element] : root) {
            if (key == "bone") {
                names.push_back(readBoneName(element));
            }
        }
        return names == boneNames;
    } catch (const std::exception&) {
        return false;
    }
}

// The old file stays whole when the new text would not read back or cannot
// be written.
void Animation::convertFile() {
    const std::string text = toText();
    if (!readsBack(text)) {
        ORVEK_WARNING("Animation file \"" + getPath() + "\" stays in version 0.9: its version 1.0 text would not "
                      "read back.");
        return;
    }
    // Failure costs only a warning: the tracks are already loaded and remain usable, and the next
    // load reads the 0.9 file again.
    if (!DataFileWriter::replace(*this, text)) {
        ORVEK_WARNING("Animation file \"" + getPath() + "\" stays in version 0.9.");
    }
}

} // namespace orvek::video
