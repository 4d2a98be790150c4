// The render device against the GPU calls it makes: 10,000 quads through the device (streamed,
// merged into one draw) beside the same quads as one upload and one draw on the context; and
// the cost of a recorded draw at 1,000 and at 64,000 draws a frame, which must not grow.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/egl/EglGpuContext.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDataBuffer.h"
#include "render/RenderDevice.h"
#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"
#include "render/scene/Matrix3D.h"
#include "render/support/QuadShaders.h"

namespace {

using kestrel::RenderDevice;
using D = kestrel::RenderDevice;

// The quads form a 100 x 100 grid with a pitch of 2.5 and a side of 2. The last one ends at 99 *
// 2.5 + 2 = 249.5, inside the 256 x 256 back buffer, and none overlap.
constexpr int Quads = 10000;
constexpr int Side = 256;

const kestrel::VertexShader& kVertex = kestrel::rendertest::QuadVertex;
const kestrel::FragmentShader& kColour = kestrel::rendertest::QuadColour;
const kestrel::VertexDescriptor& kLayout = kestrel::rendertest::QuadLayout;

// Quad q's four vertices (x, y, u, v) and six indices.
void writeQuad(int q, float* v, uint16_t* i, int base) {
    // Column q % 100, row q / 100 in whole numbers: q = 257 lands at x = 57 * 2.5 = 142.5, y = 2 *
    // 2.5 = 5.
    const float x = static_cast<float>(q % 100) * 2.5f, y = static_cast<float>(q / 100) * 2.5f;
    const float corners[4][4] = {
        {x, y, 0, 0}, {x + 2, y, 1, 0}, {x + 2, y + 2, 1, 1}, {x, y + 2, 0, 1}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            v[c * 4 + k] = corners[c][k];
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        i[k] = static_cast<uint16_t>(base + order[k]);
}

void BM_DeviceQuads10000(benchmark::State& state) {
    // Asks Mesa for its software renderer, so that results don't depend on the machine's GPU. It
    // has to be set before the context is created, when the driver is chosen.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto gpu = kestrel::platform::EglGpuContext::Create();
    // Declared after the context and before the program: locals are destroyed in reverse order, so
    // the program goes first and the context outlives the device.
    RenderDevice device;
    device.set_backbuffer_size(Side, Side);
    device.on_context_acquired(*gpu);
    // Runs the promise callbacks that are due before the program is built and the first frame
    // begins.
    kestrel::Promise::ProcessAll();
    kestrel::RenderProgram program(device, kVertex, kColour);
    kestrel::Matrix3D projection;
    projection.build_ortho2d(0, Side, 0, Side, -1, 1);
    for (auto _ : state) {
        device.begin();
        device.clear(0, 0, 0, 1, 1, 0, D::CLEAR_MASK_COLOR);
        // All state is set before the first quad and none changes between quads, which lets the
        // device merge the batches into one draw.
        device.streaming.set_enabled(true);
        device.streaming.set_vertex_descriptor(&kLayout);
        device.set_depth(false, D::COMPARE_ALWAYS);
        device.set_program(program.program_id());
        device.set_vertex_matrix(0, projection);
        device.set_fragment_constant(0, 1, 0.5, 0.25, 1);
        float v[16];
        uint16_t i[6];
        for (int q = 0; q < Quads; ++q) {
            // Must come before the writes: it makes room for 4 vertices and 6 indices and returns
            // the number of the first vertex, and the two pointers used below then refer to this
            // batch. They are byte offsets, hence the steps of 4 per float and 2 per index.
            const int32_t base = device.streaming.add_batch(4, 6);
            writeQuad(q, v, i, base);
            for (int k = 0; k < 16; ++k)
                device.buffer.storeF32(device.streaming.vertex_ptr + 4 * k, v[k]);
            for (int k = 0; k < 6; ++k)
                device.buffer.storeU16(device.streaming.index_ptr + 2 * k, i[k]);
        }
        device.present();
    }
}
BENCHMARK(BM_DeviceQuads10000)->Unit(benchmark::kMillisecond);

void BM_HandQuads10000(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto gpu = kestrel::platform::EglGpuContext::Create();
    gpu->configureBackBuffer(Side, Side, 0, false);
    // 40,000 vertices of 16 bytes make 640,000 bytes of zeros. The 60,000 two-byte indices need
    // only 120,000, so one block serves both buffers; the real data arrives with each frame's
    // upload.
    const auto& zeros = kestrel::LargeZeroData::Get(Quads * 4 * 16);
    const auto vbo = gpu->createVertexBuffer(Quads * 4, 4, zeros.data());
    const auto ibo = gpu->createIndexBuffer(Quads * 6, zeros.data());
    const auto program = gpu->createProgram(kVertex.glcode, kColour.glcode);
    kestrel::Matrix3D projection;
    projection.build_ortho2d(0, Side, 0, Side, -1, 1);
    std::vector<float> vertices(Quads * 16);
    std::vector<uint16_t> indices(Quads * 6);
    gpu->setDepth(false, D::COMPARE_ALWAYS);
    gpu->setBlend(D::BLEND_ONE, D::BLEND_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state) {
        gpu->clear(0, 0, 0, 1, 1, 0, D::CLEAR_MASK_COLOR);
        // Indices restart per 16,384 quads' worth of vertices; 10,000 quads stay below it.
        for (int q = 0; q < Quads; ++q)
            writeQuad(q, &vertices[static_cast<size_t>(q) * 16],
                      &indices[static_cast<size_t>(q) * 6], q * 4);
        // The vertex upload is sized in bytes (160,000 floats * 4), the index upload below in
        // indices (60,000).
        gpu->uploadVertices(vbo, reinterpret_cast<const uint8_t*>(vertices.data()),
                            static_cast<int32_t>(vertices.size() * 4));
        gpu->uploadIndices(ibo, reinterpret_cast<const uint8_t*>(indices.data()),
                           static_cast<int32_t>(indices.size()));
        gpu->setProgram(program);
        gpu->setStream(0, vbo, 0, D::VBO_FORMAT_FLOAT2);
        // The offset counts floats: u and v follow x and y in each vertex.
        gpu->setStream(1, vbo, 2, D::VBO_FORMAT_FLOAT2);
        for (int r = 0; r < 4; ++r) {
            double row[4];
            projection.row(r, row);
            gpu->setVertexConstant(r, row);
        }
        const double colour[4] = {1, 0.5, 0.25, 1};
        gpu->setFragmentConstant(0, colour);
        gpu->drawTriangles(ibo, 0, Quads * 2);
        gpu->present();
    }
}
BENCHMARK(BM_HandQuads10000)->Unit(benchmark::kMillisecond);

// Draws that never merge (each binds another texture), recorded without a replay.
void BM_RecordedDraws(benchmark::State& state) {
    kestrel::platform::RecordingGpuContext gpu;
    RenderDevice device;
    device.on_context_acquired(gpu);
    kestrel::Promise::ProcessAll();
    const int64_t draws = state.range(0);
    for (auto _ : state) {
        device.begin();
        for (int64_t d = 0; d < draws; ++d) {
            // d & 1 alternates between textures 1 and 2, so neighbouring draws always differ.
            // Their index ranges follow on from each other, so the texture is what keeps them
            // apart.
            device.set_texture(0, static_cast<int32_t>(1 + (d & 1)));
            device.draw(1, static_cast<int32_t>(d * 3), 3);
        }
        device.flush();
        // Only recording and the flush are timed; presenting the frame and taking the context's
        // record are not.
        state.PauseTiming();
        device.present();
        gpu.take();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * draws);
}
BENCHMARK(BM_RecordedDraws)->Arg(1000)->Arg(64000);

}  // namespace
