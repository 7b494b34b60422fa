#pragma once

#include <string>
#include <vector>

#include "engine/Core/Resource.h"
#include "engine/Core/Vector.h"

namespace tarsune::client::scene {

// A grid of height samples from 0 to 1 with a normal, a tangent and a slope
// per sample. Read from an 8-bit grey PNG as a stamp, or sized empty as the
// world heightfield. Every sample access wraps in both directions.
class Heightfield : public orvek::core::Resource {
public:
    Heightfield(const std::string& name, const std::string& path);
    ~Heightfield() override;

    void load() override;
    void unload() override;

    void setDimension(const orvek::core::Vector& dimension, float value);
    const orvek::core::Vector& getDimension() const { return dimension; }
    const std::vector<float>& getValues() const { return values; }
    bool isEmpty() const { return values.empty(); }
    // Whether the file gave a height field: a damaged one leaves it empty.
    bool isUsable() const override { return getMedium() == MEDIUM_NONE || !values.empty(); }
    unsigned int getIndex(const orvek::core::Vector& position) const;
    void forceBounds(orvek::core::Vector& position) const;

    float getValue(const orvek::core::Vector& position) const;
    const orvek::core::Vector& getNormal(const orvek::core::Vector& position) const;
    float getSlope(const orvek::core::Vector& position) const;
    const orvek::core::Vector& getTangent(const orvek::core::Vector& position) const;

    void setValue(const orvek::core::Vector& position, float value);
    void setNormal(const orvek::core::Vector& position, const orvek::core::Vector& value);
    void setSlope(const orvek::core::Vector& position, float value);
    void setTangent(const orvek::core::Vector& position, const orvek::core::Vector& value);
    void scaleValue(const orvek::core::Vector& position, float factor);
    void scaleValues(float factor);

    float getInterpolatedValue(const orvek::core::Vector& position) const;
    float getInterpolatedSlope(const orvek::core::Vector& position) const;
    orvek::core::Vector getInterpolatedNormal(const orvek::core::Vector& position) const;
    orvek::core::Vector getInterpolatedTangent(const orvek::core::Vector& position) const;

    float getMaxValue(const orvek::core::Vector& position) const;
    float getCellValue(const orvek::core::Vector& position) const;
    float getCellMinValue(const orvek::core::Vector& position) const;
    float getCellMaxValue(const orvek::core::Vector& position) const;
    float getCellSlope(const orvek::core::Vector& position, float scale) const;

    void calculateNormal(const orvek::core::Vector& position, float scale);
    void calculateNormals(float scale);
    void calculateSlope(const orvek::core::Vector& position, float scale);
    void calculateSlopes(float scale);
    void calculateTangent(const orvek::core::Vector& position);
    void calculateTangents();

    void smooth();
    // A field whose values are all equal is left as it is.
    void normalize();
    std::vector<unsigned char> getValuesInUnsignedBytes() const;

    unsigned int getTransformedX(unsigned int column) const;
    unsigned int getTransformedY(unsigned int row) const;

    static void setFlipX(bool value) { flipX = value; }
    static void setFlipY(bool value) { flipY = value; }

private:
    // The storage index of a sample getter's position: rounded, then wrapped.
    unsigned int sampleIndex(const orvek::core::Vector& position) const;
    // The storage index of a setter's position: wrapped, then truncated.
    unsigned int writeIndex(const orvek::core::Vector& position) const;
    void loadFile();

    orvek::core::Vector dimension;
    std::vector<orvek::core::Vector> normals;
    std::vector<float> slopes;
    std::vector<orvek::core::Vector> tangents;
    std::vector<float> values;

    static bool flipX;
    static bool flipY;
};

} // namespace tarsune::client::scene
