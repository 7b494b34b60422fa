#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/GUI/Component.h"

namespace orvek::video {
class Mesh;
class Shader;
} // namespace orvek::video

namespace orvek::gui {

// Series of numbers drawn as coloured polylines inside the component's
// rectangle: one vertical scale from the smallest to the largest value of all
// series, one horizontal step set by the longest. The values are not copied:
// each series points at the caller's sequence, read again at every build.
class Graph : public Component {
public:
    using Series = std::pair<const std::vector<double>*, orvek::core::Color>;

    // Throws orvek::core::Exception when the shader "MinimalColored" is missing.
    explicit Graph(GUI& gui);
    ~Graph() override;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // The sequence must outlive the graph or the next clear.
    void add(const std::vector<double>& values, const orvek::core::Color& color);
    void clear();
    // Rebuilds the line mesh from the series and the current dimension.
    void build();

    const std::vector<Series>& getSeries() const { return series; }
    const orvek::video::Mesh& getMesh() const { return *mesh; }

    void render() override;

private:
    std::vector<Series> series;
    orvek::video::Mesh* mesh = nullptr;
    orvek::video::Shader* shader = nullptr;
    std::string meshName;
};

} // namespace orvek::gui
