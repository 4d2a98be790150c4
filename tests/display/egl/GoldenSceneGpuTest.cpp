// The scenes of tests/data/render/scenes.txt drawn through the 2D renderer on llvmpipe, each
// compared with the image tests/tools/render_scene_golden.py computes from the same lines.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/egl/GpuRig.h"
#include "display/egl/SceneScript.h"
#include "display/support/GoldenImage.h"

namespace kestrel {
namespace {

// Draws each scene of the script file on the rig's device and compares the frame read back with
// its golden image, then checks that malformed scripts are refused with an exact message. Reading
// a script can create textures that the drawing steps use later, so their handles stay in the
// fixture until teardown.
class GoldenSceneGpu : public testsupport::GpuRig {
protected:
    void TearDown() override {
        // Textures go first, while the render host is still installed; the base teardown takes it
        // away.
        for (int32_t texture : textures_)
            device.destroy_texture(texture);
        GpuRig::TearDown();
    }

    std::vector<testsupport::Scene> readScenes(const std::string& path) {
        std::ifstream in(path);
        EXPECT_TRUE(in) << path;
        try {
            return testsupport::SceneScript(device, textures_).read(in, path);
        } catch (const std::exception& e) {
            // A script that cannot be parsed fails the test here, and the empty list then fails
            // the comparison of names too.
            ADD_FAILURE() << e.what();
            return {};
        }
    }

private:
    std::vector<int32_t> textures_;
};

TEST_F(GoldenSceneGpu, EverySceneDrawsItsComputedImage) {
    const std::vector<testsupport::Scene> scenes =
        readScenes(std::string(GEMVALE_TEST_DATA) + "/render/scenes.txt");
    std::vector<std::string> names;
    for (const testsupport::Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        names.push_back(s.name);
        scene([&](Render2D& r) {
            // Each scene starts from the empty texture, not from the one the scene before it set.
            r.setTexture(0, r.empty_texture());
            for (const auto& step : s.steps)
                step(r);
        });
        EXPECT_TRUE(testsupport::MatchesGolden(shot, "computed/" + s.name));
    }
    // Without this check an empty script would pass, as the loop would compare nothing. A scene
    // added, renamed or moved in the script needs the same change here.
    EXPECT_EQ(names, (std::vector<std::string>{"premultiplied-colours", "additive-blend",
                                               "nearest-textures", "nested-clips"}));
}

TEST_F(GoldenSceneGpu, LinesTheReaderCannotReadAreRefusedWithTheirPlace) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"quad 0 0 1 1\n", "s.txt:1: quad before any scene"},
        {"scene a\n# fine\nquad 0 0 1\n", "s.txt:3: a quad has 4 or 8 numbers, not 3"},
        {"scene a\ntexture 2 1 ff0000ff\n", "s.txt:2: 1 texels for a texture of 2 by 1"},
        {"scene a\nblur 2\n", "s.txt:2: unknown operation blur"},
    };
    std::vector<int32_t> textures;
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        try {
            testsupport::SceneScript(device, textures).read(in, "s.txt");
            ADD_FAILURE() << c.script << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // Even the refused texture line, with 1 texel where 2 by 1 needs 2, must leave no handle
    // behind.
    EXPECT_TRUE(textures.empty());
}

}  // namespace
}  // namespace kestrel
