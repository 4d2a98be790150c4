/*
 * Drives vertex batching through a RenderDevice on a recording GPU context and checks which draws,
 * stream bindings and uploads come out. The fixture sets up the device, adds batches and writes
 * their indices, then flushes and reads the command stream back as text lines. One test works on
 * the buffer provider alone, frame by frame; others compare the error texts of refused batches. A
 * layout has to be set before the first batch, and a batch's indices have to be written before the
 * next batch is added.
 */
#include "render/VertexStreaming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "error/KestrelError.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/GpuWorkarounds.h"
#include "render/RenderDevice.h"
#include "render/VertexDescriptor.h"
#include "render/support/StreamText.h"

namespace kestrel {
namespace {

using rendertest::StreamText;
using Lines = std::vector<std::string>;
using D = RenderDevice;

// kFive has three floats at word 0 and two at word 3, so 3 + 2 = 5 words. kFiveOther has the same
// size but fills only attribute 2, so attribute 0 is unbound under it. The streaming code is given
// the addresses of these layouts, so they must outlive every rig.
const VertexDescriptor kFive(5, {{0, 0, D::VBO_FORMAT_FLOAT3}, {1, 3, D::VBO_FORMAT_FLOAT2}});
const VertexDescriptor kFiveOther(5, {{2, 0, D::VBO_FORMAT_FLOAT4}});
const VertexDescriptor kTwo(2, {{0, 0, D::VBO_FORMAT_FLOAT2}});

// Members are destroyed in reverse order, so the device goes before the GPU context it was given.
struct Rig {
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    VertexStreaming& s = device.streaming;

    Rig() {
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
        device.begin();
        s.set_enabled(true);
    }
    // A batch whose indices run over its vertices in order.
    int32_t batch(int32_t vertices, int32_t indices) {
        // index_ptr is read after add_batch, when it points at this batch's slots of two bytes
        // each. The indices wrap over the vertices: base 4 with 4 vertices and 6 indices writes 4,
        // 5, 6, 7, 4, 5. The max keeps the remainder from dividing by zero when there are no
        // vertices.
        const int32_t base = s.add_batch(vertices, indices);
        for (int32_t i = 0; i < indices; ++i)
            device.buffer.storeU16(s.index_ptr + 2 * i,
                                   static_cast<uint16_t>(base + i % std::max(vertices, 1)));
        return base;
    }
    Lines draws() {
        // Without the flush the last draw could still be missing from the stream. Only draws and
        // bindings of stream 0 are kept, so the second attribute of kFive adds no lines.
        device.flush();
        Lines out;
        for (const std::string& line : StreamText(device))
            if (line.rfind("DRAW", 0) == 0 || line.rfind("STREAM 0", 0) == 0)
                out.push_back(line);
        return out;
    }
};

// Raises a process-wide flag for one scope, so that a test that leaves early does not pass it on
// to the next one.
struct Ios14 {
    Ios14() { GpuWorkarounds::NeedIOS14Fix = true; }
    ~Ios14() { GpuWorkarounds::NeedIOS14Fix = false; }
};

// The low half of a stream value is the chunk id and the high half follows the attribute's format:
// 196609 is 3 * 65536 + 1, and 131074 is 2 * 65536 + 2. Vertex bases count within a chunk (0, 4, 8
// for the five-word batches), while first runs on through all layouts: 0, 6, 9, 15.
TEST(VertexStreaming, LayoutsOfOneSizeShareAChainThatContinuesAfterAnotherSize) {
    Rig rig;
    EXPECT_EQ(rig.s.set_vertex_descriptor(&kFive), nullptr);
    EXPECT_EQ(rig.batch(4, 6), 0);
    EXPECT_EQ(rig.s.set_vertex_descriptor(&kTwo), &kFive);
    EXPECT_EQ(rig.batch(3, 3), 0);
    rig.s.set_vertex_descriptor(&kFive);
    EXPECT_EQ(rig.batch(4, 6), 4);
    rig.s.set_vertex_descriptor(&kFiveOther);
    EXPECT_EQ(rig.batch(1, 3), 8);
    // Five-word chunk id 1, two-word id 2; all batches draw from the one index chunk.
    EXPECT_EQ(rig.draws(),
              (Lines{"STREAM 0 196609", "DRAW ibo=1 first=0 count=6", "STREAM 0 131074",
                     "DRAW ibo=1 first=6 count=3", "STREAM 0 196609", "DRAW ibo=1 first=9 count=6",
                     "STREAM 0 0", "DRAW ibo=1 first=15 count=3"}));
}

// 65000 + 1000 vertices pass the limit of 65535, so the second batch starts at vertex 0 of chunk
// 2. The index chunk still has room, and first goes on at 3.
TEST(VertexStreaming, ABatchThatDoesNotFitGetsAFreshChunkAndRebinds) {
    Rig rig;
    rig.s.set_vertex_descriptor(&kTwo);
    EXPECT_EQ(rig.batch(65000, 3), 0);
    EXPECT_EQ(rig.batch(1000, 3), 0);
    EXPECT_EQ(rig.draws(), (Lines{"STREAM 0 131073", "DRAW ibo=1 first=0 count=3",
                                  "STREAM 0 131074", "DRAW ibo=1 first=3 count=3"}));
}

TEST(VertexStreaming, WithTheIos14FlagEveryDrawHasBuffersOfItsOwn) {
    for (bool flag : {false, true}) {
        // Declared before the rig and so destroyed after it: the flag holds for the device's whole
        // life.
        std::optional<Ios14> ios14;
        if (flag)
            ios14.emplace();
        Rig rig;
        rig.s.set_vertex_descriptor(&kTwo);
        rig.batch(3, 3);
        // The program change ends the current draw. The two batches after it merge into one draw
        // of 3 + 3 = 6 indices.
        rig.device.set_program(4);
        rig.batch(3, 3);
        rig.batch(3, 3);
        const Lines expected = flag ? Lines{"STREAM 0 131073", "DRAW ibo=1 first=0 count=3",
                                            "STREAM 0 131074", "DRAW ibo=2 first=0 count=6"}
                                    : Lines{"STREAM 0 131073", "DRAW ibo=1 first=0 count=3",
                                            "DRAW ibo=1 first=3 count=6"};
        EXPECT_EQ(rig.draws(), expected) << flag;
    }
}

TEST(VertexStreaming, ChunksUploadIntoTheirSizeClass) {
    for (bool flag : {false, true}) {
        std::optional<Ios14> ios14;
        if (flag)
            ios14.emplace();
        Rig rig;
        rig.s.set_vertex_descriptor(&kFive);
        rig.s.set_vertex_descriptor(&kTwo);
        // 10 vertices of two words make 10 * 2 * 4 = 80 bytes, uploaded alike in both passes. Only
        // the size of the created buffers differs: with the flag 100 indices get 128 and 10
        // vertices get 32, without it both get the full chunk size.
        rig.batch(10, 100);
        rig.device.present();
        Lines created;
        // A line without " fnv" stays whole, because substr up to npos takes everything.
        for (const std::string& line : rig.gpu.take())
            if (line.rfind("create", 0) == 0 || line.rfind("upload", 0) == 0)
                created.push_back(line.substr(0, line.find(" fnv")));
        // The five-word chunk stayed empty and got no buffer.
        const Lines expected =
            flag ? Lines{"createIndexBuffer b1 indices=128", "uploadIndices b1 count=100",
                         "createVertexBuffer b2 vertices=32 words=2", "uploadVertices b2 bytes=80"}
                 : Lines{"createIndexBuffer b1 indices=983039", "uploadIndices b1 count=100",
                         "createVertexBuffer b2 vertices=65535 words=2",
                         "uploadVertices b2 bytes=80"};
        EXPECT_EQ(created, expected) << flag;
    }
}

TEST(VertexStreaming, ABufferComesBackInTheThirdFrameAfterItsUse) {
    platform::RecordingGpuContext gpu;
    VertexBufferProvider provider;
    provider.on_context_acquired(gpu);
    IndexBufferAllocator& pool = provider.get_ibo_allocator(10);
    std::vector<platform::GpuHandle> taken;
    // The first nine frames only rotate. The buffer taken in frame 10 must stay out of frames 11
    // and 12 and return in frame 13, three rotations later.
    for (int frame = 1; frame <= 13; ++frame) {
        if (frame >= 10)
            taken.push_back(pool.take());
        provider.rotate();
    }
    EXPECT_NE(taken[1], taken[0]);
    EXPECT_NE(taken[2], taken[0]);
    EXPECT_EQ(taken[3], taken[0]);
    // After a loss take gives 0 until a context is back. The next handle must then be a new one,
    // above those handed out before, not a recycled one.
    provider.on_context_lost();
    EXPECT_EQ(pool.take(), 0u);
    provider.on_context_acquired(gpu);
    EXPECT_GT(pool.take(), taken[2]);
    try {
        provider.get_vbo_allocator(4, 65536);
        FAIL() << "no error";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(), "too_large_allocation: too large allocation requested");
    }
}

TEST(VertexStreaming, BatchesOutsideTheLimitsAreRefused) {
    struct Case {
        const VertexDescriptor* layout;
        int32_t vertices, indices;
        const char* error;
    } cases[] = {
        {&kTwo, 65536, 3,
         "bad_batch: Batch of 65536 vertices and 3 indices (at most 65535 and 983039)"},
        {&kTwo, 3, 983040,
         "bad_batch: Batch of 3 vertices and 983040 indices (at most 65535 and 983039)"},
        {&kTwo, -1, 3, "bad_batch: Batch of -1 vertices and 3 indices (at most 65535 and 983039)"},
        {nullptr, 3, 3, "bad_batch: Batch of 3 vertices without a vertex layout"},
        {&kTwo, 3, 0, "bad_batch: First batch of the frame without indices"},
    };
    // Each case needs a fresh rig, since the refusal of a first batch without indices depends on
    // no batch having come before it.
    for (const Case& c : cases) {
        Rig rig;
        rig.s.set_vertex_descriptor(c.layout);
        try {
            rig.s.add_batch(c.vertices, c.indices);
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const KestrelError& e) {
            EXPECT_EQ(e.toString(), c.error);
        }
    }
    Rig rig;
    const VertexDescriptor wide(64, {});
    try {
        rig.s.set_vertex_descriptor(&wide);
        ADD_FAILURE() << "no error";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(), "bad_batch: Vertex layout of 64 words per vertex (1 to 63)");
    }
}

#if !defined(NDEBUG) || defined(GEMVALE_POISON_DISPOSED)
TEST(VertexStreaming, DebugBuildsCheckEachBatchWroteItsIndices) {
    Rig rig;
    rig.s.set_vertex_descriptor(&kTwo);
    rig.batch(3, 3);
    // This batch owns vertices 3 to 5 but writes two of its three indices. The check runs when the
    // next batch is added and finds 65535 in the third slot.
    const int32_t base = rig.s.add_batch(3, 3);
    rig.device.buffer.storeU16(rig.s.index_ptr, static_cast<uint16_t>(base));
    rig.device.buffer.storeU16(rig.s.index_ptr + 2, static_cast<uint16_t>(base + 1));
    try {
        rig.s.add_batch(3, 3);
        FAIL() << "no error";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(), "bad_batch: Batch index 2 is 65535, outside its vertices 3 to 5");
    }
}
#endif

}  // namespace
}  // namespace kestrel
