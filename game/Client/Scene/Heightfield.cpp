/*
 * Keeps a grid of heights from 0 to 1 with a normal, tangent and slope for each sample, in four
 * arrays of equal size and row order. Positions wrap at the edges, so the field tiles endlessly,
 * and an empty field answers with flat defaults. Heights come from a PNG, setDimension() or the
 * setters. Changing them doesn't update the other arrays: the calculate methods must run
 * afterwards, normals before tangents.
 */
#include "game/Client/Scene/Heightfield.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Video/PNG.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

// Mirroring applied while loadFile() copies pixels; changing a flag leaves a field already loaded
// as it is. With flipY the image's top row lands at the highest y.
bool Heightfield::flipX = false;
bool Heightfield::flipY = true;

namespace {

// Wraps c into the range from -0.5 up to but not including d - 0.5, the span whose rounding gives
// samples 0 to d - 1. For d = 64, c = 64 becomes 0; c = -1 gives fmod(-0.5, 64) - 0.5 = -1, which
// the correction turns into 63. A size of 0 is caught first because fmod would yield NaN.
float wrapCoordinate(float c, float d) {
    if (d <= 0.0f) {
        return 0.0f;
    }
    float result = std::fmod(c + 0.5f, d) - 0.5f;
    if (result < -0.5f) {
        result += d;
    }
    return result;
}

// Flat defaults with static lifetime, so that getNormal() and getTangent() can return a reference
// to them when the field is empty.
const Vector UP(0.0f, 0.0f, 1.0f, 1.0f);
const Vector ALONG_X(1.0f, 0.0f, 0.0f, 1.0f);

// Clears w first so that it can't count towards the length. A zero vector comes back as zero
// instead of being divided by 0.
Vector normalized(Vector v) {
    v.setW(0.0f);
    const float length = v.getLength();
    if (length == 0.0f) {
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return Vector(v.getX() / length, v.getY() / length, v.getZ() / length, 1.0f);
}

Vector cross(const Vector& a, const Vector& b) {
    return Vector(a.getY() * b.getZ() - a.getZ() * b.getY(), a.getZ() * b.getX() - a.getX() * b.getZ(),
                  a.getX() * b.getY() - a.getY() * b.getX(), 1.0f);
}

} // namespace

Heightfield::Heightfield(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path), dimension(0.0f, 0.0f, 0.0f, 1.0f) {
    // An empty path makes an empty field without a warning, which smooth() uses for its working
    // copy.
    if (!path.empty()) {
        loadFile();
    }
}

Heightfield::~Heightfield() = default;

void Heightfield::load() {
    loadFile();
}

void Heightfield::loadFile() {
    // Clearing first means that a failed load leaves an empty field, not the previous heights.
    unload();
    std::vector<unsigned char> pixels;
    Vector size;
    unsigned int bitsPerPixel = 0;
    const bool read = orvek::video::PNG::read(getPath(), pixels, size, bitsPerPixel);
    const unsigned int width = read ? static_cast<unsigned int>(size.getX()) : 0;
    const unsigned int height = read ? static_cast<unsigned int>(size.getY()) : 0;
    // Formats below 8 bits per pixel give 0 here and are rejected together with failed reads,
    // empty images and pixel data that is too short.
    const unsigned int bytes = bitsPerPixel / 8;
    if (!read || bytes == 0 || width == 0 || height == 0 ||
        pixels.size() < std::size_t(width) * height * bytes) {
        ORVEK_WARNING("Could not load heightfield \"" + getName() + "\" from file \"" + getPath() + "\".");
        return;
    }
    // Must be set before the loop, since the mirroring computes from the dimension.
    dimension = Vector(static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    values.assign(std::size_t(width) * height, 0.0f);
    for (unsigned int i = 0; i < height; ++i) {
        for (unsigned int j = 0; j < width; ++j) {
            // Only the first byte of each pixel counts, so a colour image supplies its first
            // channel. Byte 51 becomes 0.2.
            const float value = pixels[(std::size_t(i) * width + j) * bytes] / 255.0f;
            values[getTransformedX(j) + std::size_t(width) * getTransformedY(i)] = value;
        }
    }
    // Flat placeholders until the calculate methods run; the sizes must match because one index
    // serves all four arrays.
    normals.assign(values.size(), UP);
    tangents.assign(values.size(), ALONG_X);
    slopes.assign(values.size(), 0.0f);
}

void Heightfield::unload() {
    dimension = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    values.clear();
    normals.clear();
    tangents.clear();
    slopes.clear();
}

// Discards the old contents and starts flat at the fill height. Sizes are cut to whole numbers and
// negative ones become 0: 64.7 gives 64, and -3 gives an empty field.
void Heightfield::setDimension(const Vector& value, float fill) {
    dimension = Vector(std::max(0.0f, std::floor(value.getX())), std::max(0.0f, std::floor(value.getY())), 0.0f,
                       1.0f);
    const std::size_t count = std::size_t(dimension.getX()) * std::size_t(dimension.getY());
    values.assign(count, std::clamp(fill, 0.0f, 1.0f));
    normals.assign(count, UP);
    tangents.assign(count, ALONG_X);
    slopes.assign(count, 0.0f);
}

// Row by row: in a field 64 wide, (3, 2) is 3 + 64 * 2 = 131. Does no wrapping, so the position
// must already be in bounds.
unsigned int Heightfield::getIndex(const Vector& position) const {
    return static_cast<unsigned int>(position.getX() + dimension.getX() * position.getY());
}

void Heightfield::forceBounds(Vector& position) const {
    position.setX(wrapCoordinate(position.getX(), dimension.getX()));
    position.setY(wrapCoordinate(position.getY(), dimension.getY()));
}

// Rounding before wrapping keeps the result a whole sample: at width 64, x = 63.6 becomes 64 and
// then 0. Needs a field that isn't empty, which the getters test first.
unsigned int Heightfield::sampleIndex(const Vector& position) const {
    Vector p(std::round(position.getX()), std::round(position.getY()), std::round(position.getZ()), 1.0f);
    forceBounds(p);
    return getIndex(p);
}

// Writes don't round as reads do: x = 2.7 is written to column 2 but read from column 3. Whole
// positions make both meet at the same sample.
unsigned int Heightfield::writeIndex(const Vector& position) const {
    Vector p = position;
    forceBounds(p);
    // A fractional position wrapped just below 0 truncates onto column 0.
    return getIndex(Vector(std::max(0.0f, p.getX()), std::max(0.0f, p.getY()), 0.0f, 1.0f));
}

float Heightfield::getValue(const Vector& position) const {
    return values.empty() ? 0.0f : values[sampleIndex(position)];
}

const Vector& Heightfield::getNormal(const Vector& position) const {
    return normals.empty() ? UP : normals[sampleIndex(position)];
}

float Heightfield::getSlope(const Vector& position) const {
    return slopes.empty() ? 0.0f : slopes[sampleIndex(position)];
}

const Vector& Heightfield::getTangent(const Vector& position) const {
    return tangents.empty() ? ALONG_X : tangents[sampleIndex(position)];
}

// The clamp upholds the 0 to 1 range that the searches for extremes assume when they start from 0
// and 1. On an empty field nothing happens.
void Heightfield::setValue(const Vector& position, float value) {
    if (!values.empty()) {
        values[writeIndex(position)] = std::clamp(value, 0.0f, 1.0f);
    }
}

void Heightfield::setNormal(const Vector& position, const Vector& value) {
    if (!normals.empty()) {
        normals[writeIndex(position)] = value;
    }
}

void Heightfield::setSlope(const Vector& position, float value) {
    if (!slopes.empty()) {
        slopes[writeIndex(position)] = value;
    }
}

void Heightfield::setTangent(const Vector& position, const Vector& value) {
    if (!tangents.empty()) {
        tangents[writeIndex(position)] = value;
    }
}

// The product is clamped by setValue(): 0.6 scaled by 2 is stored as 1.
void Heightfield::scaleValue(const Vector& position, float factor) {
    setValue(position, getValue(position) * factor);
}

void Heightfield::scaleValues(float factor) {
    for (float& value : values) {
        value = std::clamp(std::round(value * factor), 0.0f, 1.0f);
    }
}

namespace {

template <typename T, typename Read>
T interpolate(const Vector& p, Read read) {
    const float x0 = std::floor(p.getX());
    const float y0 = std::floor(p.getY());
    const float x1 = std::ceil(p.getX());
    const float y1 = std::ceil(p.getY());
    const Vector t(p.getX() - x0, p.getY() - y0, 0.0f, 1.0f);
    return orvek::core::Math::rectangularLinearInterpolation<T>(t, read(Vector(x0, y0)), read(Vector(x1, y0)),
                                                              read(Vector(x0, y1)), read(Vector(x1, y1)));
}

} // namespace

float Heightfield::getInterpolatedValue(const Vector& position) const {
    return interpolate<float>(position, [this](const Vector& p) { return getValue(p); });
}

float Heightfield::getInterpolatedSlope(const Vector& position) const {
    return interpolate<float>(position, [this](const Vector& p) { return getSlope(p); });
}

// The mix isn't normalized here, so where the corner normals differ, the result can be shorter
// than one.
Vector Heightfield::getInterpolatedNormal(const Vector& position) const {
    return interpolate<Vector>(position, [this](const Vector& p) { return getNormal(p); });
}

Vector Heightfield::getInterpolatedTangent(const Vector& position) const {
    return interpolate<Vector>(position, [this](const Vector& p) { return getTangent(p); });
}

// Uses floor and ceil, so a whole position looks at a single sample, unlike getCellMaxValue(),
// which takes all four corners of the cell starting there.
float Heightfield::getMaxValue(const Vector& position) const {
    float result = 0.0f;
    for (float x : {std::floor(position.getX()), std::ceil(position.getX())}) {
        for (float y : {std::floor(position.getY()), std::ceil(position.getY())}) {
            result = std::max(result, getValue(Vector(x, y)));
        }
    }
    return result;
}

float Heightfield::getCellValue(const Vector& position) const {
    return 0.25f * (getValue(position) + getValue(position + Vector(1.0f, 0.0f, 0.0f, 0.0f)) +
                    getValue(position + Vector(1.0f, 1.0f, 0.0f, 0.0f)) +
                    getValue(position + Vector(0.0f, 1.0f, 0.0f, 0.0f)));
}

float Heightfield::getCellMinValue(const Vector& position) const {
    // Starting from 1 is enough, because stored heights never exceed it.
    float result = 1.0f;
    const float x = std::trunc(position.getX());
    const float y = std::trunc(position.getY());
    for (float cy = y; cy <= y + 1.0f; cy += 1.0f) {
        for (float cx = x; cx <= x + 1.0f; cx += 1.0f) {
            result = std::min(result, getValue(Vector(cx, cy)));
        }
    }
    return result;
}

float Heightfield::getCellMaxValue(const Vector& position) const {
    float result = 0.0f;
    const float x = std::trunc(position.getX());
    const float y = std::trunc(position.getY());
    for (float cy = y; cy <= y + 1.0f; cy += 1.0f) {
        for (float cx = x; cx <= x + 1.0f; cx += 1.0f) {
            result = std::max(result, getValue(Vector(cx, cy)));
        }
    }
    return result;
}

// Height range over the cell's four corners: with corners from 0.2 to 0.5 and a scale of 10 the
// slope is about 3.
float Heightfield::getCellSlope(const Vector& position, float scale) const {
    return (getCellMaxValue(position) - getCellMinValue(position)) * scale;
}

// Averages the normals of the four triangles between the sample and its direct neighbours. The
// scale expresses a height difference in sample spacings. Each is normalized first, so steep
// triangles don't outweigh flat ones. On a plane rising by one per step in x, all four are
// (-0.707, 0, 0.707), and so is the result.
void Heightfield::calculateNormal(const Vector& position, float scale) {
    const float h0 = getValue(position);
    auto e = [&](float dx, float dy) {
        return Vector(dx, dy, scale * (getValue(position + Vector(dx, dy, 0.0f, 0.0f)) - h0), 1.0f);
    };
    // The pairs run counterclockwise round the sample; swapping the two sides of a cross product
    // would point that normal down.
    const Vector n1 = normalized(cross(e(0, -1), e(1, 0)));
    const Vector n2 = normalized(cross(e(1, 0), e(0, 1)));
    const Vector n3 = normalized(cross(e(0, 1), e(-1, 0)));
    const Vector n4 = normalized(cross(e(-1, 0), e(0, -1)));
    const Vector sum(n1.getX() + n2.getX() + n3.getX() + n4.getX(), n1.getY() + n2.getY() + n3.getY() + n4.getY(),
                     n1.getZ() + n2.getZ() + n3.getZ() + n4.getZ(), 1.0f);
    setNormal(position, normalized(sum));
}

// Reads heights and writes normals only, so the order of the samples doesn't matter and no copy is
// needed.
void Heightfield::calculateNormals(float scale) {
    for (float y = 0.0f; y < dimension.getY(); y += 1.0f) {
        for (float x = 0.0f; x < dimension.getX(); x += 1.0f) {
            calculateNormal(Vector(x, y), scale);
        }
    }
}

// Takes the height range over the sample and its eight neighbours, a wider area than the four
// corners in getCellSlope().
void Heightfield::calculateSlope(const Vector& position, float scale) {
    float largest = 0.0f;
    float smallest = 1.0f;
    for (float dy = -1.0f; dy <= 1.0f; dy += 1.0f) {
        for (float dx = -1.0f; dx <= 1.0f; dx += 1.0f) {
            const float value = getValue(position + Vector(dx, dy, 0.0f, 0.0f));
            largest = std::max(largest, value);
            smallest = std::min(smallest, value);
        }
    }
    setSlope(position, (largest - smallest) * scale);
}

void Heightfield::calculateSlopes(float scale) {
    for (float y = 0.0f; y < dimension.getY(); y += 1.0f) {
        for (float x = 0.0f; x < dimension.getX(); x += 1.0f) {
            calculateSlope(Vector(x, y), scale);
        }
    }
}

// Derived from the stored normal, so calculateNormal() has to come first. A flat normal (0, 0, 1)
// gives (1, 0, 0), and (-0.707, 0, 0.707) gives (0.707, 0, 0.707), which climbs with the ground
// along x.
void Heightfield::calculateTangent(const Vector& position) {
    setTangent(position, cross(getNormal(position), Vector(0.0f, -1.0f, 0.0f, 1.0f)));
}

void Heightfield::calculateTangents() {
    for (float y = 0.0f; y < dimension.getY(); y += 1.0f) {
        for (float x = 0.0f; x < dimension.getX(); x += 1.0f) {
            calculateTangent(Vector(x, y));
        }
    }
}

// Blurs with weights 1/4, 1/2, 1/4, first along x into a copy, then along y back into this field.
// Each pass reads one field and writes the other, so samples already blurred don't feed into their
// neighbours. A lone peak of 1 on flat 0 ends at 0.25, with 0.125 beside it and 0.0625 diagonally.
void Heightfield::smooth() {
    Heightfield copy("", "");
    copy.dimension = dimension;
    copy.values = values;
    for (float y = 0.0f; y < dimension.getY(); y += 1.0f) {
        for (float x = 0.0f; x < dimension.getX(); x += 1.0f) {
            copy.setValue(Vector(x, y), 0.25f * getValue(Vector(x - 1.0f, y)) + 0.5f * getValue(Vector(x, y)) +
                                            0.25f * getValue(Vector(x + 1.0f, y)));
        }
    }
    for (float y = 0.0f; y < dimension.getY(); y += 1.0f) {
        for (float x = 0.0f; x < dimension.getX(); x += 1.0f) {
            setValue(Vector(x, y), 0.25f * copy.getValue(Vector(x, y - 1.0f)) + 0.5f * copy.getValue(Vector(x, y)) +
                                       0.25f * copy.getValue(Vector(x, y + 1.0f)));
        }
    }
}

// Stretches the heights to the full range: with extremes 0.2 and 0.6, a height of 0.4 becomes 0.5.
void Heightfield::normalize() {
    float smallest = 1.0f;
    float largest = 0.0f;
    for (float value : values) {
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // Covers a flat field, where the division would be by 0, and an empty one, where the starting
    // values 1 and 0 remain.
    if (largest <= smallest) {
        return;
    }
    for (float& value : values) {
        value = std::clamp((value - smallest) / (largest - smallest), 0.0f, 1.0f);
    }
}

// Reverses the scaling of loadFile(), so 8-bit heights survive a round trip. Rows come out in
// stored order, without undoing the mirroring.
std::vector<unsigned char> Heightfield::getValuesInUnsignedBytes() const {
    std::vector<unsigned char> bytes;
    bytes.reserve(values.size());
    for (float value : values) {
        bytes.push_back(static_cast<unsigned char>(std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f)));
    }
    return bytes;
}

// The column must be below the width, or the unsigned subtraction wraps. Mirrored at width 64,
// column 0 becomes 63.
unsigned int Heightfield::getTransformedX(unsigned int column) const {
    return flipX ? static_cast<unsigned int>(dimension.getX()) - 1 - column : column;
}

unsigned int Heightfield::getTransformedY(unsigned int row) const {
    return flipY ? static_cast<unsigned int>(dimension.getY()) - 1 - row : row;
}

} // namespace tarsune::client::scene
