#pragma once

#include <vector>

#include "engine/Core/Box.h"
#include "engine/Core/Vector.h"

namespace orvek::scene {

class Camera;

// The volume a camera sees, in scene coordinates: its eight corners (top left,
// top right, bottom right, bottom left on the near plane, then the same on the
// far plane), the centres and outward unit normals of its six faces (left,
// right, bottom, top, near, far) and its axis-aligned bounding box.
class Frustum {
public:
    Frustum();

    // Replaces everything by the camera's current volume.
    void extract(Camera& camera);

    const orvek::core::Box& getBoundingBox() const { return boundingBox; }
    const std::vector<orvek::core::Vector>& getCenterPoints() const { return centerPoints; }
    const std::vector<orvek::core::Vector>& getCornerPoints() const { return cornerPoints; }
    const std::vector<orvek::core::Vector>& getNormals() const { return normals; }

private:
    void setCornerPoints(Camera& camera);
    void setCenterPoints();
    void setNormals();
    void setBoundingBox();

    orvek::core::Box boundingBox;
    std::vector<orvek::core::Vector> centerPoints;
    std::vector<orvek::core::Vector> cornerPoints;
    std::vector<orvek::core::Vector> normals;
};

} // namespace orvek::scene
