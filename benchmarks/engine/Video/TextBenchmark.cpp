// Laying out and drawing a screen of wrapped rich text: a few hundred words
// in several styles with inline icons, wrapped to a 760-pixel column and drawn
// into an offscreen frame. Run from Binaries/ under a display (xvfb-run -a).

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace {

using orvek::core::Vector;

constexpr unsigned int WIDTH = 800;
constexpr unsigned int HEIGHT = 600;

// Owns what drawing needs: a hidden window with its OpenGL context, and a video module filled with
// shaders, fonts, styles, two icon textures and the offscreen frame. The steps of the constructor
// depend on each other, so their order matters.
class Screen {
public:
    Screen() {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        // Clears window hints that may have been set before, so that only the visibility differs
        // from the GLFW defaults.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(64, 64, "Text benchmark", nullptr, nullptr);
        if (window == nullptr) {
            throw std::runtime_error("No window: run under xvfb-run -a or on a desktop.");
        }
        // glewInit loads the OpenGL functions of the current context, so the context has to be
        // current first, and the renderer, shaders and textures can only follow after both.
        glfwMakeContextCurrent(window);
        glewInit();
        video->getRenderer()->initialize();
        video->getShaderManager()->setFromDirectory("../Data/Video/Shaders/", 1);
        video->getShaderManager()->rebuild();
        video->getFontManager()->setFromDirectory("../Data/Video/Fonts/", 2);
        video->getStringStyleManager()->setFromDirectory("../Data/Video/Fonts/Plain/", 2);
        orvek::video::String::setDefaultStyle(video->getStringStyleManager()->get("Default"));
        // These names are the ones the icon tags in screenOfMarkup ask for, so a change there
        // needs the same change here. Each icon is 32 * 32 pixels of 4 bytes, 4096 bytes in all,
        // each set to 200.
        for (const char* name : {"Resources/Credits", "Attributes/Upkeep"}) {
            video->getTextureManager()->set(new orvek::video::Texture(
                *video, name, Vector(32.0f, 32.0f), orvek::video::Texture::RGBA8,
                std::vector<unsigned char>(32 * 32 * 4, 200)));
        }
        // The texture is registered before the FBO that is created with the same name, and has the
        // size of the viewport used for drawing.
        video->getTextureManager()->set(new orvek::video::Texture(*video, "Frame", Vector(float(WIDTH), float(HEIGHT)),
                                                                  orvek::video::Texture::RGB8, 0));
        video->getFBOManager()->set(new orvek::video::FBO(*video, "Frame", "Frame", ""));
    }
    // Releases the video module while the context made in the constructor still exists, and before
    // the input module it was built on.
    ~Screen() { video.reset(); }

    orvek::video::Video& operator*() const { return *video; }

private:
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    GLFWwindow* window = nullptr;
};

// Builds five copies of one paragraph. Each style change inside it is turned back to the default
// before the paragraph ends, so that every copy starts from the same state.
std::string screenOfMarkup() {
    const std::string paragraph =
        "<style name='Heading'/>The harvest of the northern provinces<br/><style name='Default'/>"
        "The colonists of the river delta report a surplus of <icon texture='Resources/Credits' height='16'/> 120 "
        "credits this turn, while the upkeep of <style color='Red'/>four garrisons<style color='Default'/> costs "
        "<icon texture='Attributes/Upkeep' height='16'/> 35. Research on terraforming advances steadily and the "
        "<style name='Large'/>orbital yards<style name='Default'/> will finish the first transport before the rains. "
        "<hint>Trade routes carry goods between your cities.</hint>Trade with the neighbouring faction stays open, "
        "although their envoys grow impatient with the border disputes in the eastern hills. ";
    std::string markup;
    for (int i = 0; i < 5; ++i) {
        markup += paragraph + "<br/>";
    }
    return markup;
}

void layOutAndDraw(benchmark::State& state) {
    // Declared first and so destroyed last: the texts below and the references into the video
    // module never outlive it.
    Screen screen;
    orvek::video::Video& video = *screen;
    orvek::video::Renderer& renderer = *video.getRenderer();
    const std::string markup = screenOfMarkup();
    std::size_t words = 0;
    for (char c : markup) {
        // Counts the spaces of the markup, including those inside tags, so the counter is a
        // measure of the input's size and not of the words drawn.
        words += c == ' ' ? 1 : 0;
    }
    // The atlases are built once, outside the measured loop.
    orvek::video::Text(markup).parse(video).wrapLines(video, 760, 0);
    for (auto _ : state) {
        // A new text for each iteration, so that parsing and wrapping start from the raw markup
        // every time and are measured along with the drawing.
        orvek::video::Text text(markup);
        text.parse(video);
        text.wrapLines(video, 760, 0);
        video.getFBOManager()->get("Frame").bind();
        renderer.setViewport(Vector(0.0f, 0.0f), Vector(float(WIDTH), float(HEIGHT)));
        renderer.clearColorBuffer();
        renderer.setOrthographicProjection(0.0f, float(WIDTH), float(HEIGHT), 0.0f, -1.0f, 1.0f);
        renderer.setBlending(true);
        // The column starts 20 pixels from the corner and keeps the same margin on the far sides:
        // 20 + 760 = 780 of 800 and 20 + 560 = 580 of 600. Its width equals the one given to
        // wrapLines.
        text.render(video, Vector(20.0f, 20.0f), Vector(760.0f, 560.0f), 0, 1.0f);
        // OpenGL may queue commands and return at once. Waiting here puts the drawing itself into
        // the measured time.
        glFinish();
        benchmark::DoNotOptimize(text.getLines().size());
    }
    renderer.setFBO(nullptr);
    state.counters["words"] = double(words);
}

BENCHMARK(layOutAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
