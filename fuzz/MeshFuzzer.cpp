// Reads the input as a mesh file, in either version; a mesh read whole has
// only indices of its own vertices and writes back to a file that reads as
// the same mesh.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Input/Input.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/Video.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::video::Mesh;

// The video module is only the meshes' owner here: reading needs no window.
std::unique_ptr<orvek::input::Input> input;
std::unique_ptr<orvek::video::Video> video;
std::unique_ptr<fuzzsupport::ScratchDirectory> scratch;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    input = std::make_unique<orvek::input::Input>();
    video = std::make_unique<orvek::video::Video>(*input);
    scratch = std::make_unique<fuzzsupport::ScratchDirectory>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch->file("Mesh.xml");
    fuzzsupport::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<Mesh> mesh;
    try {
        mesh = std::make_unique<Mesh>(*video, "Fuzzed", path);
    } catch (const orvek::core::Exception&) {
        return 0;
    }
    const std::uint32_t count = mesh->getVertexCount();
    for (const std::uint32_t index : mesh->getIndices()) {
        FUZZ_CHECK(index < count);
    }
    const std::uint32_t stride = mesh->getVertexLayout().getSize();
    FUZZ_CHECK(stride == 0 || mesh->getVertices().size() % stride == 0);

    // Written again over its file (an old file already was, on reading), the
    // mesh reads back the same; a name the format cannot carry leaves the
    // file as it was, which reads the same too.
    mesh->save();
    std::unique_ptr<Mesh> read;
    try {
        read = std::make_unique<Mesh>(*video, "Read", path);
    } catch (const orvek::core::Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        FUZZ_CHECK(!"a written mesh reads back");
    }
    FUZZ_CHECK(read->getVertexCount() == count);
    FUZZ_CHECK(read->getIndices() == mesh->getIndices());
    FUZZ_CHECK(read->getBoneNames() == mesh->getBoneNames());
    return 0;
}
