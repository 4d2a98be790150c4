#pragma once
// Test rig of the drawing tests: a render device on a recording context, a 2D renderer, and
// frames whose vertices and indices are read back. A frame draws a marker quad before and
// after the drawing under test, so everything in between is known to lie contiguously in the
// frame's scratch memory.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/texture/BitmapInmemTextureLoader.h"
#include "display/texture/TextureProvider.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"

namespace kestrel::testsupport {

// x, y, u, v and the packed colour of one vertex.
using Vertex = std::array<double, 5>;

struct Drawn {
    std::vector<Vertex> vertices;
    // Relative to the first vertex of the drawing.
    std::vector<int> indices;
    // The texture in slot 0 when the drawing ended (0 at its start).
    int32_t texture = 0;

    // The positions only, as x, y pairs.
    std::vector<std::array<double, 2>> positions() const {
        std::vector<std::array<double, 2>> out;
        for (const Vertex& v : vertices)
            out.push_back({v[0], v[1]});
        return out;
    }
};

class DrawRig : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
    }
    void TearDown() override {
        ColorStack::Instance().clear();
        Promise::ProcessAll();
        Promise::ResetForTesting();
    }

    // A loaded w × h opaque white texture.
    TextureProviderPtr texture(int32_t w = 4, int32_t h = 4) {
        Bitmap bitmap{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)};
        auto provider = std::make_shared<TextureProvider>(
            device, std::make_shared<BitmapInmemTextureLoader>("rig", bitmap));
        provider->load();
        Promise::ProcessAll();
        EXPECT_NE(provider->texture_id(), 0);
        return provider;
    }

    // One frame on an 800 × 600 projection with the identity matrix and opaque white.
    Drawn frame(const std::function<void()>& draw) {
        device.begin();
        EXPECT_TRUE(render.begin());
        render.setOrtho2D(0, 0, 800, 600);
        const int32_t first = render.beginPolygon(4, 2) + 4;
        writeMarker(first - 4);
        const int32_t vertexStart = device.streaming.vertex_ptr + 4 * kVertexBytes;
        const int32_t indexStart = device.streaming.index_ptr + 6 * 2;
        device.set_texture(0, 0);
        draw();
        Drawn out;
        out.texture = device.set_texture(0, 0);
        writeMarker(render.beginPolygon(4, 2));
        for (int32_t at = vertexStart; at < device.streaming.vertex_ptr; at += kVertexBytes)
            out.vertices.push_back(
                {device.buffer.loadF32(at), device.buffer.loadF32(at + 4),
                 device.buffer.loadF32(at + 8), device.buffer.loadF32(at + 12),
                 static_cast<double>(static_cast<uint32_t>(device.buffer.loadI32(at + 16)))});
        for (int32_t at = indexStart; at < device.streaming.index_ptr; at += 2)
            out.indices.push_back(device.buffer.loadU16(at) - first);
        render.end();
        device.flush();
        device.present();
        gpu.take();
        return out;
    }

    platform::RecordingGpuContext gpu;
    RenderDevice device;
    Render2D render{device};

private:
    static constexpr int32_t kVertexBytes = 20;

    void writeMarker(int32_t k) {
        render.addVertex(0, 0, 0, 0);
        render.addVertex(1, 0, 0, 0);
        render.addVertex(0, 1, 0, 0);
        render.addVertex(1, 1, 0, 0);
        render.addTriangle(k, k + 1, k + 2);
        render.addTriangle(k + 1, k + 2, k + 3);
    }
};

}  // namespace kestrel::testsupport
