// The scenes of tests/data/render/scenes.txt drawn through the 2D renderer on llvmpipe, each
// compared with the image tests/tools/render_scene_golden.py computes from the same lines.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/egl/GpuRig.h"
#include "display/support/GoldenImage.h"

namespace kestrel {
namespace {

struct Scene {
    std::string name;
    std::vector<std::function<void(Render2D&)>> steps;
};

class GoldenSceneGpu : public testsupport::GpuRig {
protected:
    void TearDown() override {
        for (int32_t texture : textures_)
            device.destroy_texture(texture);
        GpuRig::TearDown();
    }

    // Textures are made while reading, outside the frames that draw them.
    std::vector<Scene> readScenes(const std::string& path) {
        std::ifstream in(path);
        EXPECT_TRUE(in) << path;
        std::vector<Scene> scenes;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::istringstream words(line);
            std::string op;
            if (!(words >> op) || op[0] == '#')
                continue;
            if (op == "scene") {
                scenes.emplace_back();
                words >> scenes.back().name;
                continue;
            }
            if (scenes.empty()) {
                ADD_FAILURE() << path << ":" << number << ": " << op << " before any scene";
                continue;
            }
            step(op, words, scenes.back().steps, path + ":" + std::to_string(number));
        }
        return scenes;
    }

private:
    void step(const std::string& op, std::istringstream& words,
              std::vector<std::function<void(Render2D&)>>& steps, const std::string& where) {
        if (op == "color") {
            double v[5];
            for (double& x : v)
                words >> x;
            steps.push_back([=](Render2D& r) { r.pushColor(v[0], v[1], v[2], v[3], v[4]); });
        } else if (op == "pop_color") {
            steps.push_back([](Render2D& r) { r.popColor(); });
        } else if (op == "clip") {
            double v[4];
            for (double& x : v)
                words >> x;
            steps.push_back([=](Render2D& r) { r.pushClipRect(v[0], v[1], v[2], v[3]); });
        } else if (op == "pop_clip") {
            steps.push_back([](Render2D& r) { r.popClipRect(); });
        } else if (op == "texture") {
            Bitmap texels;
            words >> texels.width >> texels.height;
            std::string hex;
            while (words >> hex) {
                const uint32_t rgba = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
                texels.pixels.insert(
                    texels.pixels.end(),
                    {static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba >> 16),
                     static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba)});
            }
            ASSERT_EQ(texels.pixels.size(), static_cast<size_t>(texels.width * texels.height * 4))
                << where;
            const int32_t texture = device.create_texture_rectangle(
                texels.width, texels.height, RenderDevice::TEXTURE_FORMAT_BGRA, false);
            device.upload_texture(texture, texels, 0);
            textures_.push_back(texture);
            steps.push_back([=](Render2D& r) { r.setTexture(0, texture); });
        } else if (op == "untextured") {
            steps.push_back([](Render2D& r) { r.setTexture(0, r.empty_texture()); });
        } else if (op == "nearest") {
            steps.push_back([this](Render2D&) {
                device.set_sampler_state(0, RenderDevice::WRAP_CLAMP, RenderDevice::FILTER_NEAREST,
                                         RenderDevice::MIPFILTER_NONE);
            });
        } else if (op == "quad") {
            std::vector<double> v;
            double x;
            while (words >> x)
                v.push_back(x);
            if (v.size() == 4)
                v.insert(v.end(), {0, 0, 1, 1});
            ASSERT_EQ(v.size(), 8u) << where;
            steps.push_back(
                [=](Render2D& r) { r.drawQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); });
        } else {
            ADD_FAILURE() << where << ": unknown operation " << op;
        }
    }

    std::vector<int32_t> textures_;
};

TEST_F(GoldenSceneGpu, EverySceneDrawsItsComputedImage) {
    const std::vector<Scene> scenes =
        readScenes(std::string(GEMVALE_TEST_DATA) + "/render/scenes.txt");
    std::vector<std::string> names;
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        names.push_back(s.name);
        scene([&](Render2D& r) {
            r.setTexture(0, r.empty_texture());
            for (const auto& step : s.steps)
                step(r);
        });
        EXPECT_TRUE(testsupport::MatchesGolden(shot, "computed/" + s.name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"premultiplied-colours", "additive-blend",
                                               "nearest-textures", "nested-clips"}));
}

}  // namespace
}  // namespace kestrel
