// The web build's page of the golden scenes: every scene of tests/data/render/scenes.txt drawn
// through the 2D renderer in the browser's WebGL 2 context and compared with the image
// tests/tools/render_scene_golden.py computes from the same lines, within the golden images'
// tolerance. It prints one line per scene and a last line, "golden-scenes: PASS N of N" or
// "golden-scenes: FAIL ...", which tests/scripts/browser_golden.py reads from the console.
// The scenes and the images are embedded under /render.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "display/egl/SceneScript.h"
#include "display/render/Render2D.h"
#include "display/support/GoldenImage.h"
#include "error/KestrelError.h"
#include "platform/gles/BrowserGpuContext.h"
#include "promise/Promise.h"

namespace {

using namespace kestrel;

constexpr int kSide = 64;

void Say(const std::string& line) {
    std::printf("golden-scenes: %s\n", line.c_str());
    std::fflush(stdout);
}

Bitmap Draw(RenderDevice& device, Render2D& render, const testsupport::Scene& scene) {
    device.begin();
    device.clear(0, 0, 0, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
    if (!render.begin())
        throw std::runtime_error("the renderer cannot begin a frame");
    render.setOrtho2D(0, 0, kSide, kSide);
    render.setTexture(0, render.empty_texture());
    for (const auto& step : scene.steps)
        step(render);
    render.end();
    return device.present_for_screenshot();
}

// The count of scenes that matched, of `scenes`.
int DrawAll(RenderDevice& device, Render2D& render, const std::vector<testsupport::Scene>& scenes) {
    int matched = 0;
    for (const testsupport::Scene& scene : scenes) {
        const Bitmap frame = Draw(device, render, scene);
        const ::testing::AssertionResult result =
            testsupport::MatchesGolden(frame, "computed/" + scene.name);
        if (result) {
            ++matched;
            Say(scene.name + " ok");
        } else {
            Say(scene.name + " FAIL " + result.message());
        }
    }
    return matched;
}

}  // namespace

int main() {
    platform::BrowserRenderHost host("#canvas");
    platform::IRenderHost::install(&host);
    std::vector<int32_t> textures;
    try {
        RenderDevice device;
        device.initialize(kSide, kSide, 0, true);
        host.deliverDue();
        Promise::ProcessAll();
        if (!device.check_context())
            throw std::runtime_error("no WebGL 2 context on #canvas");
        Say("driver " + device.driverInfo());
        Render2D render(device);
        Promise::ProcessAll();
        const std::string path = "/render/scenes.txt";
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        const std::vector<testsupport::Scene> scenes =
            testsupport::SceneScript(device, textures).read(in, path);
        const int matched = DrawAll(device, render, scenes);
        for (int32_t texture : textures)
            device.destroy_texture(texture);
        const int count = static_cast<int>(scenes.size());
        if (count == 0)
            Say("FAIL no scene in " + path);
        else if (matched == count)
            Say("PASS " + std::to_string(matched) + " of " + std::to_string(count));
        else
            Say("FAIL " + std::to_string(matched) + " of " + std::to_string(count) + " match");
    } catch (const KestrelError& e) {
        Say("FAIL " + e.toString());
    } catch (const std::exception& e) {
        Say("FAIL " + std::string(e.what()));
    }
    platform::IRenderHost::install(nullptr);
    return 0;
}
