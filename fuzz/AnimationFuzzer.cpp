// Reads the input as an animation file, in either version; an animation read
// whole samples one matrix per bone at any time and writes back to a file that
// reads as the same animation, and one of another version reads as nothing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Video/Animation.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::video::Animation;

std::unique_ptr<fuzzsupport::ScratchDirectory> scratch;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    scratch = std::make_unique<fuzzsupport::ScratchDirectory>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch->file("Animation.xml");
    fuzzsupport::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<Animation> animation;
    try {
        animation = std::make_unique<Animation>("Fuzzed", path);
    } catch (const orvek::core::Exception&) {
        return 0;
    }
    const std::size_t bones = animation->getBoneNames().size();
    if (animation->getFrames() == 0) {
        // A file of another version reads as nothing at all.
        FUZZ_CHECK(bones == 0 && animation->getFrameRate() == 0 && animation->getBones(7).empty());
        return 0;
    }
    FUZZ_CHECK(animation->getFrameRate() > 0);
    for (const unsigned int time : {0u, 1u, animation->getDuration() / 2, animation->getDuration(),
                                    animation->getDuration() + 1, 0xFFFFFFFFu}) {
        FUZZ_CHECK(animation->getBones(time).size() == bones);
    }

    // Written again over its file (an old file already was, on reading), it
    // reads back the same.
    animation->save();
    std::unique_ptr<Animation> read;
    try {
        read = std::make_unique<Animation>("Read", path);
    } catch (const orvek::core::Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        FUZZ_CHECK(!"a written animation reads back");
    }
    FUZZ_CHECK(read->getFrames() == animation->getFrames());
    FUZZ_CHECK(read->getFrameRate() == animation->getFrameRate());
    FUZZ_CHECK(read->getBoneNames() == animation->getBoneNames());
    return 0;
}
