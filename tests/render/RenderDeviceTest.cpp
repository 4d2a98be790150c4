/*
 * Drives a RenderDevice against a recording context and compares either the command stream it
 * encodes or the context calls its replay makes. Recording runs from begin to flush or present:
 * setters only mark state as changed, a draw writes the changed state ahead of itself, and present
 * replays the stream and releases its chunks. Further tests cover id reuse, texture limits, and
 * the loss and return of a context, where observers and programs are told and rebuilt. Promise
 * callbacks run in Promise::ProcessAll, so tests call it before they look at a restore's outcome.
 */
#include "render/RenderDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDeviceTexture.h"
#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"
#include "render/scene/Matrix3D.h"
#include "render/support/StreamText.h"

namespace kestrel {
namespace {

using rendertest::StreamText;
using Lines = std::vector<std::string>;
using D = RenderDevice;

// A device on a recording context whose first draw has committed every state.
struct Rig {
    // Declared before the device and so destroyed after it, because the device keeps a pointer to
    // its context.
    platform::RecordingGpuContext gpu;
    RenderDevice device;

    // The draw makes the device commit its starting states, so a later stream holds just what a
    // test changes. Index buffer 9 is one that the recorded cases do not use, and take drops the
    // calls made so far.
    Rig() {
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
        device.begin();
        device.draw(9, 0, 3);
        device.present();
        gpu.take();
    }
    // Ends with flush instead of present, because present releases the command chunks that
    // StreamText reads.
    Lines record(const std::function<void(RenderDevice&)>& f) {
        device.begin();
        f(device);
        device.flush();
        return StreamText(device);
    }
};

TEST(RenderDevice, TheFirstDrawAfterAnAcquisitionWritesEveryState) {
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    device.on_context_acquired(gpu);
    device.begin();
    // Nothing is set before this draw, so the values are the starting ones. The sampler word 66052
    // is 0x010204, with the wrap in the low byte, the filter in the next and the mip filter above;
    // the stencil word 65535 is reference 0 with both masks at 255.
    device.draw(1, 0, 6);
    device.flush();
    Lines expected = {"PROGRAM 0", "BLEND 65537", "DEPTH 65541", "STENCIL_REF 65535",
                      "STENCIL_ACT 4369"};
    for (int s = 0; s < 8; ++s)
        expected.push_back("SAMPLER " + std::to_string(s) + " 66052");
    for (int s = 0; s < 8; ++s)
        expected.push_back("TEXTURE " + std::to_string(s) + " 0");
    for (int s = 0; s < 8; ++s)
        expected.push_back("STREAM " + std::to_string(s) + " 0");
    expected.push_back("DRAW ibo=1 first=0 count=6");
    expected.push_back("END");
    EXPECT_EQ(StreamText(device), expected);
}

// The frame of tests/tools/render_stream_golden.py, byte for byte, and its streamed data.
TEST(RenderDevice, AFrameRecordsTheBytesOfItsEncoding) {
    std::ifstream in(GEMVALE_TEST_DATA "/render/frame-stream.txt");
    std::string line, hex;
    std::vector<std::string> tail;
    // The first line is not part of the data and is dropped. After it, lines without a space are
    // joined as hex, and the two with a space describe the uploads.
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.find(' ') == std::string::npos)
            hex += line;
        else
            tail.push_back(line);
    }
    ASSERT_EQ(tail.size(), 2u);
    std::vector<uint8_t> expected;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        expected.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));

    platform::RecordingGpuContext gpu;
    RenderDevice device;
    device.on_context_acquired(gpu);
    // Four floats a vertex, in two pairs: stream 0 reads from float 0 and stream 1 from float 2,
    // which matches the 16 floats for four vertices below.
    const VertexDescriptor layout(4, {{0, 0, D::VBO_FORMAT_FLOAT2}, {1, 2, D::VBO_FORMAT_FLOAT2}});
    Matrix3D projection;
    projection.build_ortho2d(0, 16, 0, 16, -1, 1);
    device.begin();
    device.clear(0.25, 0.5, 0.75, 1, 1, 0, D::CLEAR_MASK_ALL);
    device.set_vertex_matrix(0, projection);
    device.streaming.set_enabled(true);
    device.streaming.set_vertex_descriptor(&layout);
    // add_batch reserves room for 4 vertices and 6 indices and sets vertex_ptr and index_ptr. It
    // returns the number of the batch's first vertex, which has to be added to the indices stored
    // below.
    const int32_t base = device.streaming.add_batch(4, 6);
    const float vertices[16] = {0, 0, 0, 0, 8, 0, 1, 0, 8, 8, 1, 1, 0, 8, 0, 1};
    for (int i = 0; i < 16; ++i)
        device.buffer.storeF32(device.streaming.vertex_ptr + 4 * i, vertices[i]);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        device.buffer.storeU16(device.streaming.index_ptr + 2 * i,
                               static_cast<uint16_t>(base + order[i]));
    device.flush();
    // The bytes from the first chunk's start to the write position are the whole stream only while
    // the frame fits in one command chunk.
    const int32_t begin = device.command_chunks().at(0)->begin;
    const std::vector<uint8_t> recorded(device.buffer.data() + begin,
                                        device.buffer.data() + device.write_position());
    EXPECT_EQ(recorded, expected);

    // Empties the log, so the uploads found below are those made by present.
    gpu.take();
    device.present();
    // "uploadIndices b1 count=6 fnv=..." reads as "indices 6 ...", like the script's lines.
    const auto field = [](const std::string& l, const std::string& key) {
        const size_t at = l.find(key) + key.size();
        return l.substr(at, l.find(' ', at) - at);
    };
    std::vector<std::string> uploads;
    for (const std::string& l : gpu.take()) {
        if (l.rfind("uploadVertices", 0) == 0)
            uploads.push_back("vertices " + field(l, "bytes=") + " " + field(l, "fnv="));
        if (l.rfind("uploadIndices", 0) == 0)
            uploads.push_back("indices " + field(l, "count=") + " " + field(l, "fnv="));
    }
    // The data file lists the two uploads in the opposite order to the replay, hence tail[1]
    // first.
    EXPECT_EQ(uploads, (std::vector<std::string>{tail[1], tail[0]}));
}

TEST(RenderDevice, RecordsOnlyWhatAFrameNeeds) {
    Matrix3D translation;
    translation.build_translation(1, 2, 3);
    struct Case {
        const char* name;
        std::function<void(RenderDevice&)> record;
        Lines stream;
    } cases[] = {
        {"a clear alone",
         [](D& d) { d.clear(0.25, 0.5, 0.75, 1, 1, 3, D::CLEAR_MASK_ALL); },
         {"CLEAR mask=7 0.25 0.5 0.75 1 depth=1 stencil=3", "END"}},
        {"continuing draws merge",
         [](D& d) {
             // The first draw ends at index 6, where the second begins in the same buffer, so they
             // become one draw of 12.
             d.draw(1, 0, 6);
             d.draw(1, 6, 6);
         },
         {"DRAW ibo=1 first=0 count=12", "END"}},
        {"a program change splits",
         [](D& d) {
             d.draw(1, 0, 6);
             // The pending draw has to be written before the new program, or it would be replayed
             // with program 5.
             d.set_program(5);
             d.draw(1, 6, 6);
         },
         {"DRAW ibo=1 first=0 count=6", "PROGRAM 5", "DRAW ibo=1 first=6 count=6", "END"}},
        {"a constant splits",
         [](D& d) {
             d.draw(1, 0, 6);
             // A constant goes into the stream at the call, so the draw waiting before it is
             // written first and cannot be extended afterwards.
             d.set_vertex_constant(2, 1, 2, 3, 4);
             d.draw(1, 6, 6);
         },
         {"DRAW ibo=1 first=0 count=6", "VC 2 1 2 3 4", "DRAW ibo=1 first=6 count=6", "END"}},
        {"a draw elsewhere in the buffer splits",
         [](D& d) {
             d.draw(1, 0, 6);
             d.draw(1, 12, 3);
         },
         {"DRAW ibo=1 first=0 count=6", "DRAW ibo=1 first=12 count=3", "END"}},
        {"a draw of no indices is never written", [](D& d) { d.draw(2, 0, 0); }, {"END"}},
        {"set and back records nothing",
         [](D& d) {
             // The comparison with the committed value happens at the draw, not at each setter, so
             // a change that is undone in between costs no command.
             d.set_texture(3, 9);
             d.set_texture(3, 0);
             d.set_sampler_state(1, D::WRAP_CLAMP, D::FILTER_NEAREST, D::MIPFILTER_NONE);
             // Takes the packed form in which a sampler's state is kept, here the starting value
             // 66052.
             d.restore_sampler_state(
                 1, D::WRAP_REPEAT | D::FILTER_LINEAR << 8 | D::MIPFILTER_NONE << 16);
             d.set_blend(D::BLEND_ZERO, D::BLEND_ZERO);
             d.set_blend(D::BLEND_ONE, D::BLEND_ONE);
             d.draw(1, 0, 3);
         },
         {"DRAW ibo=1 first=0 count=3", "END"}},
        {"states are written before the draw that needs them",
         [](D& d) {
             // The setters are called in another order than the one expected: changed states come
             // out in the device's own fixed order, depth, sampler, texture, stream. The sampler
             // word 196865 is 0x030101, a mip filter of 3 above a filter and a wrap of 1.
             d.set_texture(2, 7);
             d.set_sampler_state(4, D::WRAP_CLAMP, D::FILTER_NEAREST, D::MIPFILTER_LINEAR);
             d.set_vertex_stream(1, 3, 2, D::VBO_FORMAT_BYTES4);
             d.set_depth(false, D::COMPARE_ALWAYS);
             d.draw(1, 0, 3);
         },
         {"DEPTH 1", "SAMPLER 4 196865", "TEXTURE 2 7", "STREAM 1 1376259",
          "DRAW ibo=1 first=0 count=3", "END"}},
        {"stencil masks keep to 8 bits",
         [](D& d) {
             // 300, 511 and 256 keep their low 8 bits, which are 44, 255 and 0, and pack to
             // 0x2CFF00 = 2948864.
             d.set_stencil_reference(300, 511, 256);
             d.draw(1, 0, 3);
         },
         {"STENCIL_REF 2948864", "DRAW ibo=1 first=0 count=3", "END"}},
        {"a matrix fills four registers by row",
         [&](D& d) { d.set_vertex_matrix(4, translation); },
         {"VC 4 1 0 0 1", "VC 5 0 1 0 2", "VC 6 0 0 1 3", "VC 7 0 0 0 1", "END"}},
        {"recording operations in call order",
         [](D& d) {
             // Unlike states, these commands are written at once and stay in the order of the
             // calls, even with no draw in the frame.
             d.begin_render_to_texture(4, true);
             d.set_scissors(1, 2, 30, 40);
             d.set_fragment_constant(0, 0.5, 0, 0, 1);
             d.set_scissors_disabled();
             d.end_render_to_texture();
         },
         {"BEGIN_RT 4 1", "SCISSORS 1 2 30 40", "FC 0 0.5 0 0 1", "NO_SCISSORS", "END_RT", "END"}},
    };
    for (const Case& c : cases) {
        // A new rig for every case, so that state committed by one does not hide or add commands
        // in the next.
        Rig rig;
        EXPECT_EQ(rig.record(c.record), c.stream) << c.name;
    }
}

TEST(RenderDevice, SettersReturnThePreviousTarget) {
    Rig rig;
    EXPECT_EQ(rig.device.set_program(5), 0);
    // Setting the same program again still returns the current one, which is what a caller needs
    // to restore it later.
    EXPECT_EQ(rig.device.set_program(5), 5);
    EXPECT_EQ(rig.device.set_texture(1, 8), 0);
    EXPECT_EQ(rig.device.set_texture(1, 0), 8);
    const int32_t actions = rig.device.set_stencil_actions(D::COMPARE_EQUAL, D::STENCIL_KEEP,
                                                           D::STENCIL_KEEP, D::STENCIL_SET);
    EXPECT_EQ(actions, 4369);
    // 8466 is 0x2112, four actions of 4 bits each as set by the call before; this call goes back
    // to 0x1111 = 4369.
    EXPECT_EQ(rig.device.set_stencil_actions(1, 1, 1, 1), 8466);
    rig.device.reset_stencil_actions(actions);
    // Only the program differs from what was committed.
    EXPECT_EQ(rig.device.changes(), D::CHANGES_PROGRAM_BIT);
}

TEST(RenderDevice, CanAppendOnlyAContinuingDrawWithoutDirtyState) {
    Rig rig;
    rig.device.begin();
    rig.device.draw(1, 0, 6);
    // The count plays no part in the answer: the draw must start at index 6, where the last one
    // ended, use the same index buffer and find no changed state.
    EXPECT_TRUE(rig.device.can_append_draw(1, 6, 99));
    EXPECT_FALSE(rig.device.can_append_draw(1, 5, 3));
    EXPECT_FALSE(rig.device.can_append_draw(2, 6, 3));
    rig.device.set_program(3);
    EXPECT_FALSE(rig.device.can_append_draw(1, 6, 3));
}

TEST(RenderDevice, ACommandAtTheLimitOpensAChunkAndTheReplayRunsBoth) {
    Rig rig;
    D& d = rig.device;
    d.begin();
    // A set_scissors_disabled command takes 8 bytes, so this many fill a chunk up to its limit.
    // The red zone past the limit stays free for the closing CMD_END.
    const int32_t perChunk = (D::COMMANDS_CHUNK_SIZE - D::COMMANDS_RED_ZONE) / 8;
    for (int32_t i = 0; i < perChunk - 1; ++i)
        d.set_scissors_disabled();
    EXPECT_EQ(d.write_position(), d.write_limit() - 8);
    // This command ends exactly at the limit and still belongs to the first chunk; a new one is
    // opened by the next command, not by the one that fills the old.
    d.set_scissors_disabled();
    EXPECT_EQ(d.command_chunks().size(), 1u);
    EXPECT_EQ(d.write_position(), d.write_limit());
    // Kept because write_limit moves to the new chunk with the clear below.
    const int32_t firstLimit = d.write_limit();
    d.clear(0, 0, 0, 1, 1, 0, D::CLEAR_MASK_COLOR);
    ASSERT_EQ(d.command_chunks().size(), 2u);
    EXPECT_EQ(d.buffer.loadI32(firstLimit), D::CMD_END);
    d.present();
    const Lines gpu = rig.gpu.take();
    // The scissor commands of the first chunk, the one clear of the second and the final present.
    ASSERT_EQ(gpu.size(), static_cast<size_t>(perChunk) + 2);
    EXPECT_EQ(gpu[static_cast<size_t>(perChunk) - 1], "noScissor");
    EXPECT_EQ(gpu[static_cast<size_t>(perChunk)], "clear 0 0 0 1 depth=1 stencil=0 mask=1");
    EXPECT_EQ(gpu.back(), "present");
    EXPECT_TRUE(d.command_chunks().empty());
}

TEST(RenderDevice, AnUnknownOpEndsTheReplay) {
    Rig rig;
    D& d = rig.device;
    d.begin();
    d.clear(1, 0, 0, 1, 1, 0, D::CLEAR_MASK_COLOR);
    d.set_scissors_disabled();
    // The last command takes 8 bytes and starts with its op, so this replaces the op of the
    // scissor command. The replay has no length by which to skip an op it does not know, so the
    // clear after it is not run, while the frame is still presented.
    d.buffer.storeI32(d.write_position() - 8, 99);
    d.clear(0, 1, 0, 1, 1, 0, D::CLEAR_MASK_COLOR);
    d.present();
    EXPECT_EQ(rig.gpu.take(), (Lines{"clear 1 0 0 1 depth=1 stencil=0 mask=1", "present"}));
}

TEST(RenderDevice, FreedIdsAreReusedNewestFirst) {
    RenderDevice device;
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(device.allocate_vbo(), i);
    device.free_vbo(3);
    device.free_vbo(5);
    // Ids 3 and 5 were freed in that order, so 5 comes back first, then 3, and a new number, 6,
    // once no freed id is left.
    EXPECT_EQ(device.allocate_vbo(), 5);
    EXPECT_EQ(device.allocate_vbo(), 3);
    EXPECT_EQ(device.allocate_vbo(), 6);
    // Each kind of object has its own numbering, so the first program is 1 although six vertex
    // buffers are in use.
    EXPECT_EQ(device.allocate_program(), 1);
    device.free_ibo(device.allocate_ibo());
    try {
        // Valid, because id 3 was handed out again above; the second free is the one that must
        // raise.
        device.free_vbo(3);
        device.free_vbo(3);
        FAIL() << "a second free of one id";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(), "bad_id: GPU object id 3 is not allocated");
    }
}

TEST(RenderDevice, ATextureMadeUnderADestroyedIdIsBoundAgain) {
    Rig rig;
    D& d = rig.device;
    const int32_t first = d.create_texture_rectangle(4, 4, D::TEXTURE_FORMAT_BGRA, false);
    d.begin();
    d.set_texture(2, first);
    d.draw(1, 0, 3);
    d.present();
    d.destroy_texture(first);
    const int32_t second = d.create_texture_2d(8, 8, D::TEXTURE_FORMAT_BGRA, false);
    // The new texture has the number that slot 2 last committed. A comparison of numbers alone
    // would find no change and leave the slot bound to the destroyed texture, so destroying a
    // texture has to make the slot count as changed.
    ASSERT_EQ(second, first);
    EXPECT_EQ(rig.record([&](D& dev) {
        dev.set_texture(2, second);
        dev.draw(1, 0, 3);
    }),
              (Lines{"TEXTURE 2 " + std::to_string(second), "DRAW ibo=1 first=0 count=3", "END"}));
    EXPECT_EQ(d.get_texture_width(second), 8);
    EXPECT_EQ(d.texture_record(second)->type, RenderDeviceTexture::TYPE_2D);
}

TEST(RenderDevice, TexturesRefuseWhatTheContextCannotHold) {
    Rig rig;
    rig.gpu.setMaxTextureSize(64);
    const auto error = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const KestrelError& e) {
            return e.toString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(error([&] { rig.device.create_texture_2d(128, 4, D::TEXTURE_FORMAT_BGRA, false); }),
              "bad_texture: Texture of 128x4 (sides 1 to 64)");
    EXPECT_EQ(error([&] { rig.device.create_texture_2d(4, 4, 2, false); }),
              "bad_texture: Texture format 2 (only 1, BGRA)");
    const int32_t id = rig.device.create_texture_2d(4, 4, D::TEXTURE_FORMAT_BGRA, false);
    Bitmap small{2, 2, std::vector<uint8_t>(16, 0)};
    // Level 0 of this texture is 4x4 and level 1 is 2x2, so the same bitmap is refused here and
    // accepted below. The name texture 1 also shows that the two refused creations left no id in
    // use.
    EXPECT_EQ(error([&] { rig.device.upload_texture(id, small, 0); }),
              "bad_bitmap: Bitmap of 2x2 for level 0 of texture 1, which is 4x4");
    rig.device.upload_texture(id, small, 1);
    EXPECT_EQ(rig.gpu.lines().back(), "uploadTexture t1 level=1 2x2 fnv=69691905");
}

// Counts the device's notifications and can delay a restore by handing over a promise.
struct CountingObserver : IRenderDeviceStateObserver {
    int acquired = 0, lost = 0, restored = 0, errors = 0;
    PromisePtr next;
    PromisePtr on_context_acquired(RenderDevice&) override {
        ++acquired;
        // The promise is handed over once; later acquisitions get null until a test sets next
        // again.
        return std::exchange(next, nullptr);
    }
    void on_context_lost(RenderDevice&) override { ++lost; }
    void on_context_restored(RenderDevice&) override { ++restored; }
    void on_context_error(RenderDevice&, const Value&) override { ++errors; }
};

TEST(RenderDevice, AStaleRestorePromiseChangesNothing) {
    platform::RecordingGpuContext first, second;
    RenderDevice device;
    CountingObserver observer;
    device.add_observer(&observer);
    PromisePtr slow = Promise::Create();
    observer.next = slow;
    device.onRenderContextAcquired(first);
    EXPECT_TRUE(device.is_restoring());
    observer.next = Promise::Create();
    PromisePtr fast = observer.next;
    // A second context arrives without a reported loss, so the device itself tells the observers
    // of one before it starts the new restore.
    device.onRenderContextAcquired(second);
    EXPECT_EQ(observer.lost, 1);
    // Belongs to the replaced context; if it counted, observers would hear of a restore while the
    // current one is still pending.
    slow->resolve(Value(true));
    Promise::ProcessAll();
    EXPECT_EQ(observer.restored, 0);
    EXPECT_TRUE(device.is_restoring());
    // A rejected promise ends the restore just as a resolved one does, so one failing observer
    // cannot hold the device in the restoring state.
    fast->reject(Value("late"));
    Promise::ProcessAll();
    EXPECT_EQ(observer.restored, 1);
    EXPECT_FALSE(device.is_restoring());
    EXPECT_EQ(device.context(), &second);
    device.on_context_lost();
    EXPECT_FALSE(device.is_restoring());
}

TEST(RenderDevice, ARequestErrorGoesToTheObserversOrOutToTheCaller) {
    RenderDevice device;
    try {
        // With no observer to receive it, the error is thrown to the caller; once one is
        // registered, the same call returns normally.
        device.onRenderContextError("no EGL display");
        FAIL() << "no error";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(), "context_error: GPU context request failed: no EGL display");
    }
    CountingObserver observer;
    device.add_observer(&observer);
    device.onRenderContextError("no EGL display");
    EXPECT_EQ(observer.errors, 1);
}

const VertexShader kVertex("m44 op, va0, vc0",
                           "#version 300 es\nlayout(location = 0) in vec4 va0;\n"
                           "uniform vec4 vc[128];\nvoid main() { gl_Position = va0; }\n");
// GLSL ES gives fragment shaders no default precision for float, so the source has to declare one.
const FragmentShader kFragment("mov oc, fc0",
                               "#version 300 es\nprecision mediump float;\nuniform vec4 fc[64];\n"
                               "out vec4 color;\nvoid main() { color = fc[0]; }\n");

TEST(RenderDevice, LossAndRestoreRebuildProgramsAndTellObserversOnce) {
    platform::HeadlessHost host;
    RenderDevice device;
    CountingObserver observer;
    device.add_observer(&observer);
    // Made before there is a context, so it holds no program until the acquisition builds it.
    RenderProgram early(device, kVertex, kFragment);
    EXPECT_FALSE(early.has_program());
    device.initialize(32, 16, 0, true);
    // initialize only asks for a context; it arrives with the host's next tick.
    EXPECT_FALSE(device.check_context());
    host.tick();
    ASSERT_TRUE(device.check_context());
    EXPECT_EQ(device.driverInfo(), "Headless recording renderer");
    EXPECT_EQ(device.get_real_width(), 32);
    EXPECT_TRUE(early.has_program());
    RenderProgram late(device, kVertex, kFragment);
    EXPECT_NE(late.program_id(), early.program_id());
    const int32_t texture = device.create_texture_2d(4, 4, D::TEXTURE_FORMAT_BGRA, false);
    Promise::ProcessAll();
    EXPECT_EQ(observer.restored, 1);

    // Loses the context on purpose. The texture record stays but its handle becomes 0, and the
    // programs have none until the next tick brings a new context.
    device.debug_reset();
    EXPECT_FALSE(device.check_context());
    EXPECT_EQ(observer.lost, 1);
    EXPECT_FALSE(early.has_program());
    EXPECT_EQ(device.texture_record(texture)->handle, 0u);
    host.tick();
    ASSERT_TRUE(device.check_context());
    EXPECT_TRUE(early.has_program());
    EXPECT_TRUE(late.has_program());
    EXPECT_NE(device.program_handle(late.program_id()), 0u);
    Promise::ProcessAll();
    EXPECT_EQ(observer.acquired, 2);
    EXPECT_EQ(observer.restored, 2);
    // The new context draws every state again and names the rebuilt program.
    device.begin();
    // The program keeps its id across the loss while its handle belongs to the new context, so the
    // expected line is built from the handle looked up now.
    device.set_program(late.program_id());
    device.draw(1, 0, 3);
    device.present();
    const Lines lines = host.render().context()->take();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "program p" + std::to_string(device.program_handle(late.program_id()))),
              lines.end());
}

TEST(RenderDevice, ARefusedShaderRaisesWithTheCompileLog) {
    Rig rig;
    rig.gpu.failNextProgram("0:3(1): error: syntax error");
    try {
        RenderProgram program(rig.device, kVertex, kFragment);
        FAIL() << "no error";
    } catch (const ShaderCompilationError& e) {
        EXPECT_EQ(e.toString(), "shader_compilation: 0:3(1): error: syntax error");
    }
    // An object whose constructor throws never has its own destructor run, so the registration
    // must already be undone when the exception leaves.
    EXPECT_EQ(rig.device.resourceCount(), 0u);
}

TEST(RenderDevice, AFailedFrameIsAbandonedWithItsIdsAndChunks) {
    Rig rig;
    D& d = rig.device;
    const VertexDescriptor layout(2, {{0, 0, D::VBO_FORMAT_FLOAT2}});
    // Records one streamed batch without presenting it. Only the indices are filled, since the
    // test looks at ids and chunks and not at what is drawn.
    const auto frame = [&] {
        d.begin();
        d.streaming.set_enabled(true);
        d.streaming.set_vertex_descriptor(&layout);
        const int32_t base = d.streaming.add_batch(3, 3);
        for (int32_t i = 0; i < 3; ++i)
            d.buffer.storeU16(d.streaming.index_ptr + 2 * i, static_cast<uint16_t>(base + i));
    };
    frame();
    d.present();
    // Taken after a complete frame, when its chunks are back in the pool; the failed frame must
    // return to the same count.
    const size_t pooled = DataChunk::PooledCount();
    // Allocated and freed at once to learn which ids come next, so an id that leaks later shows up
    // as a different number at the end.
    const int32_t firstVbo = d.allocate_vbo(), firstIbo = d.allocate_ibo();
    d.free_vbo(firstVbo);
    d.free_ibo(firstIbo);
    frame();
    // An error escaped before present: the next begin starts clean.
    frame();
    rig.gpu.lose();
    // The exception reaches the caller, yet present must first release the chunks, the scratch
    // memory and the streamed ids, or each failed frame would use up more.
    EXPECT_THROW(d.present(), platform::GpuError);
    EXPECT_TRUE(d.command_chunks().empty());
    EXPECT_EQ(DataChunk::PooledCount(), pooled);
    EXPECT_EQ(d.buffer.buffer_ptr(), 0);
    // The streamed ids were freed: the first ids are handed out again.
    EXPECT_EQ(d.allocate_vbo(), firstVbo);
    EXPECT_EQ(d.allocate_ibo(), firstIbo);
}

TEST(RenderDevice, RecordingOutsideAFrameIsRefused) {
    RenderDevice device;
    try {
        device.clear(0, 0, 0, 0, 1, 0, D::CLEAR_MASK_ALL);
        FAIL() << "no error";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "not_recording: Render command outside a frame (begin was not called)");
    }
}

}  // namespace
}  // namespace kestrel
