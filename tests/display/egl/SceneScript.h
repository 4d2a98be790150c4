/*
 * Turns a text of one operation per line into named scenes, each a list of closures to be run
 * later against a Render2D. The line loop opens a scene on each "scene" line and passes the other
 * operations to a parser that reads the operands at once and stores them by value in a closure.
 * Errors in a line therefore surface while reading, before anything is drawn. Texture lines also
 * act on the device at once, and the "nearest" closures keep a reference to it, so the device has
 * to outlive the scenes.
 */
#pragma once
// The scene descriptions of tests/data/render/scenes.txt read into steps for the 2D renderer.
// The GPU test on llvmpipe and the web build's browser page draw the same scenes through this
// reader. Textures are made on the device while reading, outside the frames that draw them;
// the caller destroys the ids left in `textures`.

#include <cstdint>
#include <functional>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/render/Render2D.h"

namespace kestrel::testsupport {

struct Scene {
    std::string name;
    // In the order of the lines, which matters when running them: a color, clip or texture step is
    // meant for the quads after it.
    std::vector<std::function<void(Render2D&)>> steps;
};

// Raises std::runtime_error "PATH:LINE: what is wrong" on a line it cannot read.
class SceneScript {
public:
    // Both references are kept, not copied. Ids are appended as textures are made, so when a later
    // line raises, the caller still finds the earlier ids to destroy.
    SceneScript(RenderDevice& device, std::vector<int32_t>& textures)
        : device_(device), textures_(textures) {}

    std::vector<Scene> read(std::istream& in, const std::string& path) {
        std::vector<Scene> scenes;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so the number in an error is the
            // line's place in the file, from 1.
            ++number;
            std::istringstream words(line);
            std::string op;
            // A blank line fails the extraction, and the short circuit then keeps op[0] from being
            // read. Leading spaces are skipped, so an indented # is a comment too.
            if (!(words >> op) || op[0] == '#')
                continue;
            const std::string where = path + ":" + std::to_string(number);
            if (op == "scene") {
                scenes.emplace_back();
                words >> scenes.back().name;
                continue;
            }
            // back() on an empty vector is undefined, so this check has to come before the step
            // call.
            if (scenes.empty())
                throw std::runtime_error(where + ": " + op + " before any scene");
            step(op, words, scenes.back().steps, where);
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
            // [=] copies the whole array into the closure, since v is gone when the step runs.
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
                // One word is RRGGBBAA in hex, and the texture wants B, G, R, A: 11223344 is
                // stored as the bytes 33 22 11 44.
                const uint32_t rgba = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
                texels.pixels.insert(
                    texels.pixels.end(),
                    {static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba >> 16),
                     static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba)});
            }
            // Checked before the device is touched, so a wrong count leaves no texture behind. A 2
            // by 2 texture needs 16 bytes; three words give 12 and the message says 3 texels.
            if (texels.pixels.size() != static_cast<size_t>(texels.width * texels.height * 4))
                throw std::runtime_error(where + ": " + std::to_string(texels.pixels.size() / 4) +
                                         " texels for a texture of " +
                                         std::to_string(texels.width) + " by " +
                                         std::to_string(texels.height));
            const int32_t texture = device_.create_texture_rectangle(
                texels.width, texels.height, RenderDevice::TEXTURE_FORMAT_BGRA, false);
            device_.upload_texture(texture, texels, 0);
            textures_.push_back(texture);
            // The closure holds only the id, so the texture must not be destroyed before the last
            // run of the scene.
            steps.push_back([=](Render2D& r) { r.setTexture(0, texture); });
        } else if (op == "untextured") {
            steps.push_back([](Render2D& r) { r.setTexture(0, r.empty_texture()); });
        } else if (op == "nearest") {
            // A local reference makes the lambda capture the device itself. Capturing the member
            // would capture this, and the steps may run after the reader is gone.
            RenderDevice& device = device_;
            steps.push_back([&device](Render2D&) {
                device.set_sampler_state(0, RenderDevice::WRAP_CLAMP, RenderDevice::FILTER_NEAREST,
                                         RenderDevice::MIPFILTER_NONE);
            });
        } else if (op == "quad") {
            std::vector<double> v;
            double x;
            while (words >> x)
                v.push_back(x);
            // With four numbers the other four default to 0 0 1 1: "quad 10 20 30 40" is drawn as
            // 10 20 30 40 0 0 1 1.
            if (v.size() == 4)
                v.insert(v.end(), {0, 0, 1, 1});
            // Only a count of 4 was filled up, so the size reported here is the count read: five
            // numbers give "not 5".
            if (v.size() != 8)
                throw std::runtime_error(where + ": a quad has 4 or 8 numbers, not " +
                                         std::to_string(v.size()));
            steps.push_back(
                [=](Render2D& r) { r.drawQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); });
        } else {
            throw std::runtime_error(where + ": unknown operation " + op);
        }
    }

    RenderDevice& device_;
    std::vector<int32_t>& textures_;
};

}  // namespace kestrel::testsupport
