/*
 * Records rendering as a compact command stream in scratch memory and replays it against the GPU
 * context once per frame. State setters only note a wanted value; draw() compares it with what the
 * stream last committed, writes the differences and merges adjoining index ranges into one draw.
 * begin() opens the frame, and present() or present_for_screenshot() closes it by uploading the
 * streamed data and replaying the chunks in order. GPU objects are named by integer ids that are
 * turned into handles during replay, so an id can outlive its handle when the context is lost.
 * Registered resources and observers are told of each loss and return.
 */
#include "render/RenderDevice.h"

#include <algorithm>
#include <bit>

#include "debug/Profiler.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "promise/Promise.h"
#include "render/RenderDeviceTexture.h"
#include "render/scene/Matrix3D.h"

namespace kestrel {

namespace {

// The params record carries the values for the $(name) placeholders in the message. As this never
// returns, callers need no exit path after it.
[[noreturn]] void fail(const char* code, const std::string& why, Record params = Record{}) {
    throw KestrelError(code, why, std::make_shared<Record>(std::move(params)));
}

// Must run before the slot is used as an array index or a shift count. Slot -1 or slot == count
// raises "bad_slot".
void checkSlot(int32_t slot, int32_t count, const char* what) {
    if (slot < 0 || slot >= count)
        fail("bad_slot", std::string(what) + " slot $(slot) (0 to 7)", Record{{"slot", slot}});
}

}  // namespace

// The targets get working defaults while reset_state() marks the committed side unknown, so the
// first draw writes the full state. The stencil reference word, for example, is 0 << 16 | 255 << 8
// | 255 = 65535: reference 0 with both masks fully open.
RenderDevice::RenderDevice() : streaming(*this) {
    reset_state();
    blend_ = BLEND_ONE << 16 | BLEND_ONE;
    depth_ = 1 << 16 | COMPARE_LESS;
    stencilRef_ = 0 << 16 | 255 << 8 | 255;
    stencilAct_ = COMPARE_ALWAYS << 12 | STENCIL_KEEP << 8 | STENCIL_KEEP << 4 | STENCIL_KEEP;
    for (int32_t& s : samplers_)
        s = WRAP_REPEAT | FILTER_LINEAR << 8 | MIPFILTER_NONE << 16;
}

RenderDevice::~RenderDevice() {
    // The request is withdrawn only if the host that was asked is still the current one; a host
    // that has been replaced is not called.
    if (host_ && platform::IRenderHost::current() == host_)
        host_->withdrawRenderContext(*this);
    // Chunk records come from a class-wide pool, so they are handed back rather than deleted.
    // Texture records are owned here; the null entries left by destroyed textures are harmless to
    // delete.
    release_chunks();
    for (RenderDeviceTexture* record : textureRecords_)
        delete record;
}

// Id tables.

int32_t RenderDevice::allocate(Table& table, platform::GpuHandle handle) {
    int32_t id;
    if (!table.freeIds.empty()) {
        // Freed ids are reused newest first, so an id just released is the next one handed out.
        // Any cache keyed by id must therefore forget it on release.
        id = table.freeIds.back();
        table.freeIds.pop_back();
    } else {
        id = static_cast<int32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[static_cast<size_t>(id)] = Slot{handle, true};
    return id;
}

// The strict way into a table, used for every change: an id of 0 or below, past the end or already
// freed raises "bad_id". Compare lookup(), which tolerates such ids.
RenderDevice::Slot& RenderDevice::entry(Table& table, int32_t id) {
    // A dead id would reach the free list twice and be handed to two owners.
    if (id <= 0 || static_cast<size_t>(id) >= table.slots.size() ||
        !table.slots[static_cast<size_t>(id)].live)
        fail("bad_id", "GPU object id $(id) is not allocated", Record{{"id", id}});
    return table.slots[static_cast<size_t>(id)];
}

void RenderDevice::release(Table& table, int32_t id) {
    // entry() raises for a dead id before anything changes, so the free list is reached only by
    // ids that were live.
    entry(table, id) = Slot{};
    table.freeIds.push_back(id);
}

// Used during replay, where an id outside the table yields handle 0 instead of an error. Id 0
// therefore works as "none", for instance to unbind a texture.
platform::GpuHandle RenderDevice::lookup(const Table& table, int32_t id) {
    if (id <= 0 || static_cast<size_t>(id) >= table.slots.size())
        return 0;
    return table.slots[static_cast<size_t>(id)].handle;
}

int32_t RenderDevice::allocate_program(platform::GpuHandle program) {
    return allocate(programs_, program);
}

void RenderDevice::update_program(int32_t index, platform::GpuHandle program) {
    Slot& slot = entry(programs_, index);
    // Commands name programs by id, so a new handle under the same id would look like no change
    // and never be set again. Forgetting the committed id forces the next draw to write the
    // program anew.
    if (index == programCommitted_) {
        programCommitted_ = UNKNOWN;
        changes_ |= CHANGES_PROGRAM_BIT;
    }
    slot.handle = program;
}

void RenderDevice::free_program(int32_t program_index) {
    // Going through update_program() first clears the committed id if it is this one, so a later
    // program that reuses the id is still set.
    update_program(program_index, 0);
    release(programs_, program_index);
}

int32_t RenderDevice::allocate_vbo(platform::GpuHandle vbo) {
    return allocate(vbos_, vbo);
}

void RenderDevice::update_vbo(int32_t index, platform::GpuHandle vbo) {
    Slot& slot = entry(vbos_, index);
    for (int s = 0; s < MAX_STREAMS; ++s) {
        // UNKNOWN has to be excluded before masking, because its low bits could equal a real
        // buffer id. Each stream that reads this buffer is marked for rebinding, whatever its
        // offset and format.
        if (streamsCommitted_[s] != UNKNOWN &&
            (streamsCommitted_[s] & VERTEX_STREAM_ID_MASK) == index) {
            streamsCommitted_[s] = UNKNOWN;
            changes_ |= 1 << (CHANGES_STREAM0_OFFSET + s);
        }
    }
    slot.handle = vbo;
}

void RenderDevice::free_vbo(int32_t vbo_index) {
    update_vbo(vbo_index, 0);
    release(vbos_, vbo_index);
}

int32_t RenderDevice::allocate_ibo(platform::GpuHandle ibo) {
    return allocate(ibos_, ibo);
}

// Nothing needs invalidating here: index buffers are not tracked as committed state, since each
// draw command carries its own buffer id.
void RenderDevice::update_ibo(int32_t index, platform::GpuHandle ibo) {
    entry(ibos_, index).handle = ibo;
}

void RenderDevice::free_ibo(int32_t ibo_index) {
    release(ibos_, ibo_index);
}

// Textures.

int32_t RenderDevice::create_texture(int32_t width, int32_t height, int32_t format,
                                     bool render_to_texture, bool mipmapped) {
    // All checks come before the GPU call, so a refused request creates neither a GPU texture nor
    // an id. Both sides must lie between 1 and the context's own limit.
    if (!context_)
        fail("no_context", "Texture of $(w)x$(h) created without a GPU context",
             Record{{"w", width}, {"h", height}});
    if (format != TEXTURE_FORMAT_BGRA)
        fail("bad_texture", "Texture format $(format) (only 1, BGRA)", Record{{"format", format}});
    const int32_t max = context_->maxTextureSize();
    if (width < 1 || height < 1 || width > max || height > max) {
        fail("bad_texture", "Texture of $(w)x$(h) (sides 1 to $(max))",
             Record{{"w", width}, {"h", height}, {"max", max}});
    }
    const platform::GpuHandle handle =
        context_->createTexture(width, height, mipmapped, render_to_texture);
    const int32_t id = allocate(textureHandles_, handle);
    // Records are indexed by the same id as textureHandles_, so the list is lengthened with nulls
    // up to that id. A reused id finds its old position empty.
    if (textureRecords_.size() <= static_cast<size_t>(id))
        textureRecords_.resize(static_cast<size_t>(id) + 1, nullptr);
    auto* record = new RenderDeviceTexture(id);
    record->set_to(handle, width, height, format, render_to_texture,
                   mipmapped ? RenderDeviceTexture::TYPE_2D : RenderDeviceTexture::TYPE_RECTANGLE);
    textureRecords_[static_cast<size_t>(id)] = record;
    return id;
}

int32_t RenderDevice::create_texture_2d(int32_t width, int32_t height, int32_t format,
                                        bool render_to_texture) {
    return create_texture(width, height, format, render_to_texture, true);
}

int32_t RenderDevice::create_texture_rectangle(int32_t width, int32_t height, int32_t format,
                                               bool render_to_texture) {
    return create_texture(width, height, format, render_to_texture, false);
}

// Returns a pointer that stays owned by the device and dies in destroy_texture(). Unallocated and
// destroyed ids raise "bad_id" instead of giving null.
RenderDeviceTexture* RenderDevice::texture_record(int32_t texture_id) const {
    if (texture_id <= 0 || static_cast<size_t>(texture_id) >= textureRecords_.size() ||
        !textureRecords_[static_cast<size_t>(texture_id)])
        fail("bad_id", "Texture id $(id) is not allocated", Record{{"id", texture_id}});
    return textureRecords_[static_cast<size_t>(texture_id)];
}

void RenderDevice::set_texture_debug_marker(int32_t texture_id, const std::string& marker) {
    texture_record(texture_id)->debug_marker = marker;
}

void RenderDevice::upload_texture(int32_t texture_id, const Bitmap& bitmap, int32_t mipmap) {
    RenderDeviceTexture* record = texture_record(texture_id);
    if (!context_)
        fail("no_context", "Texture $(id) uploaded without a GPU context",
             Record{{"id", texture_id}});
    // After a context loss the id and its record survive without a GPU texture, even once a new
    // context has arrived. Such a texture has to be created again before it can take pixels.
    if (!record->handle)
        fail("no_context", "Texture $(id) was lost with its GPU context",
             Record{{"id", texture_id}});
    record->upload(*context_, bitmap, mipmap);
}

int32_t RenderDevice::get_texture_width(int32_t texture_id) const {
    return texture_record(texture_id)->width;
}

int32_t RenderDevice::get_texture_height(int32_t texture_id) const {
    return texture_record(texture_id)->height;
}

void RenderDevice::destroy_texture(int32_t texture_id) {
    RenderDeviceTexture* record = texture_record(texture_id);
    record->dispose(context_);
    // If id 5 is destroyed while bound to slot 0, the next texture may receive id 5 again. Without
    // this loop set_texture(0, 5) would match the committed id and the new texture would never be
    // bound.
    for (int s = 0; s < MAX_TEXTURES; ++s) {
        if (texturesCommitted_[s] == texture_id) {
            texturesCommitted_[s] = UNKNOWN;
            changes_ |= 1 << (CHANGES_TEXTURE0_OFFSET + s);
        }
    }
    delete record;
    textureRecords_[static_cast<size_t>(texture_id)] = nullptr;
    // The id is released last, once its record is gone, so whoever gets it next starts from an
    // empty position.
    release(textureHandles_, texture_id);
}

// State.

void RenderDevice::reset_state() {
    Log.trace("renderdevice", "State reset to unknown");
    programCommitted_ = blendCommitted_ = depthCommitted_ = UNKNOWN;
    stencilRefCommitted_ = stencilActCommitted_ = UNKNOWN;
    std::fill(std::begin(samplersCommitted_), std::end(samplersCommitted_), UNKNOWN);
    std::fill(std::begin(texturesCommitted_), std::end(texturesCommitted_), UNKNOWN);
    std::fill(std::begin(streamsCommitted_), std::end(streamsCommitted_), UNKNOWN);
    // Sets every change bit at once; validate_changes() clears the whole word after writing the
    // state.
    changes_ = -1;
    // One bit per sampler slot, 0 to 7, all marked as differing.
    samplerSlots_ = 255;
    configureBackbuffer_ = true;
}

// Going back to the committed word clears the bit again. Switching blend from A to B and back to A
// between two draws therefore writes nothing and still lets the draws merge.
void RenderDevice::set_single(int32_t& target, int32_t committed, int32_t bit, int32_t word) {
    if (word == committed)
        changes_ &= ~bit;
    else
        changes_ |= bit;
    target = word;
}

// Returns the previous target so that a caller can put it back later. Like the other tracked
// setters it writes no command, so it also works outside a frame.
int32_t RenderDevice::set_program(int32_t program) {
    const int32_t previous = program_;
    set_single(program_, programCommitted_, CHANGES_PROGRAM_BIT, program);
    return previous;
}

// Packs the source factor into the upper 16 bits and the destination factor into the lower 16;
// replay() splits the word the same way.
void RenderDevice::set_blend(int32_t factor_src, int32_t factor_dst) {
    set_single(blend_, blendCommitted_, CHANGES_BLEND_BIT, factor_src << 16 | factor_dst);
}

void RenderDevice::set_depth(bool write_mask, int32_t compare) {
    set_single(depth_, depthCommitted_, CHANGES_DEPTH_BIT, (write_mask ? 1 : 0) << 16 | compare);
}

void RenderDevice::set_stencil_reference(int32_t value, int32_t read_mask, int32_t write_mask) {
    // A mask past 8 bits would spill into the neighbouring field.
    set_single(stencilRef_, stencilRefCommitted_, CHANGES_STENCIL_REF_BIT,
               (value & 255) << 16 | (read_mask & 255) << 8 | (write_mask & 255));
}

int32_t RenderDevice::set_stencil_actions(int32_t compare, int32_t on_both_pass,
                                          int32_t on_depth_fail, int32_t on_stencil_fail) {
    const int32_t previous = stencilAct_;
    // Four fields of 4 bits each. With compare 3, both-pass 1 and the others 0 the word is 3 << 12
    // | 1 << 8 = 12544. The returned previous word can be handed to reset_stencil_actions()
    // unchanged.
    reset_stencil_actions(compare << 12 | on_both_pass << 8 | on_depth_fail << 4 | on_stencil_fail);
    return previous;
}

void RenderDevice::reset_stencil_actions(int32_t mask) {
    set_single(stencilAct_, stencilActCommitted_, CHANGES_STENCIL_ACT_BIT, mask);
}

int32_t RenderDevice::set_sampler_state(int32_t slot, int32_t wrap, int32_t filter,
                                        int32_t mipfilter) {
    // One byte per setting: wrap lowest, then filter, then mipfilter. The result is the slot's old
    // word, in the form restore_sampler_state() takes.
    return restore_sampler_state(slot, wrap | filter << 8 | mipfilter << 16);
}

// All sampler slots share one change bit, so samplerSlots_ remembers which of them differ. With
// slots 0 and 2 changed it holds 5; restoring slot 2 leaves 1 and the shared bit stays set, and
// only restoring slot 0 as well clears it.
int32_t RenderDevice::restore_sampler_state(int32_t slot, int32_t mask) {
    checkSlot(slot, MAX_TEXTURES, "Sampler");
    const int32_t previous = samplers_[slot];
    if (mask == samplersCommitted_[slot]) {
        samplerSlots_ &= ~(1 << slot);
        if (samplerSlots_ == 0)
            changes_ &= ~CHANGES_SAMPLER_BIT;
    } else {
        samplerSlots_ |= 1 << slot;
        changes_ |= CHANGES_SAMPLER_BIT;
    }
    samplers_[slot] = mask;
    return previous;
}

int32_t RenderDevice::set_texture(int32_t slot, int32_t texture_id) {
    checkSlot(slot, MAX_TEXTURES, "Texture");
    const int32_t previous = textures_[slot];
    set_single(textures_[slot], texturesCommitted_[slot], 1 << (CHANGES_TEXTURE0_OFFSET + slot),
               texture_id);
    return previous;
}

void RenderDevice::set_vertex_stream(int32_t stream, int32_t vbo_id, int32_t offset,
                                     int32_t format_id) {
    checkSlot(stream, MAX_STREAMS, "Vertex stream");
    // Buffer id, format and byte offset share one word, so a single comparison decides whether the
    // stream changed. The masks keep a value from spilling into its neighbour, which also means
    // that bits beyond a field's width are dropped.
    const int32_t word = (vbo_id & VERTEX_STREAM_ID_MASK) |
                         (format_id & VERTEX_STREAM_FORMAT_MASK) << VERTEX_STREAM_FORMAT_OFFSET |
                         (offset & VERTEX_STREAM_OFFSET_MASK) << VERTEX_STREAM_OFFSET_OFFSET;
    set_single(streams_[stream], streamsCommitted_[stream], 1 << (CHANGES_STREAM0_OFFSET + stream),
               word);
}

// Command stream.

void RenderDevice::allocate_command_chunk() {
    if (!chunks_.empty())
        buffer.storeI32(write_, CMD_END);
    DataChunk* chunk = buffer.allocate_chunk(nullptr, 0, COMMANDS_CHUNK_SIZE);
    chunks_.push_back(chunk);
    write_ = chunk->begin;
    // command() checks only where a command starts, so one that begins just below limit_ runs into
    // the red zone. That zone must hold the longest command, the 56 bytes of a clear, plus 4 bytes
    // for the closing CMD_END.
    limit_ = chunk->begin + COMMANDS_CHUNK_SIZE - COMMANDS_RED_ZONE;
}

// Reserves size bytes and returns their offset, which stays valid even if the region moves. The
// caller must fill in the opcode, and replay() must advance by the same size, or all later
// commands are misread.
int32_t RenderDevice::command(int32_t size) {
    if (!frameOpen_)
        fail("not_recording", "Render command outside a frame (begin was not called)");
    if (write_ >= limit_)
        allocate_command_chunk();
    const int32_t at = write_;
    write_ += size;
    return at;
}

// Writes the merged draw that draw() has been holding back. Whatever records a command of its own
// calls this first, so that the draw is replayed before it. An empty range or buffer id 0 writes
// nothing.
void RenderDevice::issue_draw() {
    if (pendingIbo_ == 0 || pendingFirst_ == pendingEnd_)
        return;
    const int32_t at = command(16);
    buffer.storeI32(at, CMD_DRAW);
    buffer.storeI32(at + 4, pendingIbo_);
    buffer.storeI32(at + 8, pendingFirst_);
    buffer.storeI32(at + 12, pendingEnd_ - pendingFirst_);
    pendingIbo_ = pendingFirst_ = pendingEnd_ = 0;
}

void RenderDevice::validate_changes() {
    // The held draw was requested under the old state, so it has to enter the stream before any of
    // the new state.
    issue_draw();
    const auto single = [this](int32_t bit, int32_t& committed, int32_t target, int32_t op) {
        if ((changes_ & bit) == 0)
            return;
        // Committed means written to the stream, not yet seen by the GPU. That is why a frame
        // dropped before or during replay has to end in reset_state().
        committed = target;
        const int32_t at = command(8);
        buffer.storeI32(at, op);
        buffer.storeI32(at + 4, target);
    };
    single(CHANGES_PROGRAM_BIT, programCommitted_, program_, CMD_SET_PROGRAM);
    single(CHANGES_BLEND_BIT, blendCommitted_, blend_, CMD_SET_BLEND);
    single(CHANGES_DEPTH_BIT, depthCommitted_, depth_, CMD_SET_DEPTH);
    single(CHANGES_STENCIL_REF_BIT, stencilRefCommitted_, stencilRef_, CMD_SET_STENCIL_REF);
    single(CHANGES_STENCIL_ACT_BIT, stencilActCommitted_, stencilAct_, CMD_SET_STENCIL_ACT);
    // Only the slots whose change bits are set can differ from what was committed.
    const auto slots = [this](const int32_t* targets, int32_t* committed, uint32_t bits,
                              int32_t op) {
        // Visits the set bits from the lowest up, as bits & (bits - 1) removes the lowest one. For
        // bits = 6 it handles slot 1, then slot 2, and stops.
        for (; bits != 0; bits &= bits - 1) {
            const int s = std::countr_zero(bits);
            // After reset_state() or a sampler change the bits cover more slots than really
            // differ; this test drops the surplus.
            if (targets[s] == committed[s])
                continue;
            committed[s] = targets[s];
            const int32_t at = command(16);
            buffer.storeI32(at, op);
            buffer.storeI32(at + 4, s);
            buffer.storeI32(at + 8, targets[s]);
            buffer.storeI32(at + 12, 0);
        }
    };
    if (changes_ & CHANGES_SAMPLER_BIT) {
        slots(samplers_, samplersCommitted_, (1u << MAX_TEXTURES) - 1, CMD_SET_SAMPLER);
        samplerSlots_ = 0;
    }
    const auto changed = static_cast<uint32_t>(changes_);
    slots(textures_, texturesCommitted_,
          (changed & CHANGES_TEXTURES_MASK) >> CHANGES_TEXTURE0_OFFSET, CMD_SET_TEXTURE);
    slots(streams_, streamsCommitted_, (changed & CHANGES_STREAMS_MASK) >> CHANGES_STREAM0_OFFSET,
          CMD_SET_STREAM);
    changes_ = 0;
}

// A draw is held back so that the next can extend it. After draw(3, 0, 6), a call draw(3, 6, 6)
// with no state change only moves the end to 12, giving one command of 12 indices. Another buffer,
// a gap or a state change starts a new range.
void RenderDevice::draw(int32_t ibo_id, int32_t first_index, int32_t count_indices) {
    if (changes_ != 0)
        validate_changes();
    if (ibo_id != pendingIbo_ || first_index != pendingEnd_) {
        issue_draw();
        pendingIbo_ = ibo_id;
        pendingFirst_ = first_index;
        pendingEnd_ = first_index + count_indices;
    } else {
        pendingEnd_ += count_indices;
    }
}

bool RenderDevice::can_append_draw(int32_t ibo_id, int32_t first_index, int32_t) const {
    // The same condition under which draw() extends the held range; the two must be kept in step.
    return changes_ == 0 && ibo_id == pendingIbo_ && first_index == pendingEnd_;
}

void RenderDevice::clear(double red, double green, double blue, double alpha, double depth,
                         uint32_t stencil, uint32_t mask) {
    issue_draw();
    // Only 52 of the 56 bytes are filled. The rounding keeps command sizes multiples of 8, and
    // replay() skips the same 56.
    const int32_t at = command(56);
    buffer.storeI32(at, CMD_CLEAR);
    buffer.storeI32(at + 4, static_cast<int32_t>(mask));
    buffer.storeF64(at + 8, red);
    buffer.storeF64(at + 16, green);
    buffer.storeF64(at + 24, blue);
    buffer.storeF64(at + 32, alpha);
    buffer.storeF64(at + 40, depth);
    buffer.storeI32(at + 48, static_cast<int32_t>(stencil));
}

void RenderDevice::write_constant(int32_t op, int32_t index, double x1, double x2, double x3,
                                  double x4) {
    // Constants are not compared with earlier values: each call becomes a command. The held draw
    // goes first, or it would be replayed with the new constants.
    issue_draw();
    const int32_t at = command(40);
    buffer.storeI32(at, op);
    buffer.storeI32(at + 4, index);
    buffer.storeF64(at + 8, x1);
    buffer.storeF64(at + 16, x2);
    buffer.storeF64(at + 24, x3);
    buffer.storeF64(at + 32, x4);
}

void RenderDevice::set_vertex_constant(int32_t index, double x1, double x2, double x3, double x4) {
    write_constant(CMD_SET_CONSTANT_VERTEX, index, x1, x2, x3, x4);
}

void RenderDevice::set_fragment_constant(int32_t index, double x1, double x2, double x3,
                                         double x4) {
    write_constant(CMD_SET_CONSTANT_FRAGMENT, index, x1, x2, x3, x4);
}

// Takes four consecutive constants, one per matrix row: index 4 fills constants 4 to 7.
void RenderDevice::set_vertex_matrix(int32_t index, const Matrix3D& matrix) {
    for (int r = 0; r < 4; ++r) {
        double row[4];
        matrix.row(r, row);
        write_constant(CMD_SET_CONSTANT_VERTEX, index + r, row[0], row[1], row[2], row[3]);
    }
}

void RenderDevice::set_fragment_matrix(int32_t index, const Matrix3D& matrix) {
    for (int r = 0; r < 4; ++r) {
        double row[4];
        matrix.row(r, row);
        write_constant(CMD_SET_CONSTANT_FRAGMENT, index + r, row[0], row[1], row[2], row[3]);
    }
}

void RenderDevice::set_scissors(double left, double top, double right, double bottom) {
    issue_draw();
    const int32_t at = command(40);
    buffer.storeI32(at, CMD_SET_SCISSORS);
    buffer.storeI32(at + 4, 0);
    buffer.storeF64(at + 8, left);
    buffer.storeF64(at + 16, top);
    buffer.storeF64(at + 24, right);
    buffer.storeF64(at + 32, bottom);
}

void RenderDevice::set_scissors_disabled() {
    issue_draw();
    const int32_t at = command(8);
    buffer.storeI32(at, CMD_UNSET_SCISSORS);
    buffer.storeI32(at + 4, 0);
}

void RenderDevice::begin_render_to_texture(int32_t texture_id, bool need_depth_and_stencil) {
    issue_draw();
    // The target is stored by id and resolved during replay. The last word is padding up to 16
    // bytes.
    const int32_t at = command(16);
    buffer.storeI32(at, CMD_BEGIN_RT);
    buffer.storeI32(at + 4, texture_id);
    buffer.storeI32(at + 8, need_depth_and_stencil ? 1 : 0);
    buffer.storeI32(at + 12, 0);
}

void RenderDevice::end_render_to_texture() {
    issue_draw();
    const int32_t at = command(8);
    buffer.storeI32(at, CMD_END_RT);
    buffer.storeI32(at + 4, 0);
}

// Ends the whole stream. As no chunk follows this CMD_END, replay() returns there.
void RenderDevice::flush() {
    issue_draw();
    const int32_t at = command(8);
    buffer.storeI32(at, CMD_END);
    buffer.storeI32(at + 4, 0);
}

// Frame.

void RenderDevice::release_chunks() {
    for (DataChunk* chunk : chunks_)
        chunk->dispose();
    chunks_.clear();
    write_ = limit_ = 0;
}

// Drops everything recorded since begin() and leaves the device ready for a new frame. The chunks
// go back before the buffer is reset, because they describe ranges of the region that will be
// handed out again.
void RenderDevice::abandon_frame() {
    release_chunks();
    streaming.reset();
    pendingIbo_ = pendingFirst_ = pendingEnd_ = 0;
    buffer.reset();
    buffer.end();
    frameOpen_ = false;
    // The context may hold any part of the failed frame's state.
    reset_state();
}

void RenderDevice::begin() {
    // A frame that was never presented is thrown away here, not continued.
    if (frameOpen_)
        abandon_frame();
    buffer.reset();
    buffer.begin();
    frameOpen_ = true;
    allocate_command_chunk();
    streaming.begin_streaming();
    streaming.set_enabled(false);
}

void RenderDevice::execute_commands() {
    // Checked outside the try block, so a present without begin() raises without passing through
    // abandon_frame().
    if (!frameOpen_)
        fail("not_recording", "Frame presented without begin");
    Profiler::Begin("execute");
    try {
        if (!context_)
            fail("no_context", "Frame presented without a GPU context");
        // The order matters: streaming is finished before flush() writes the final end marker, and
        // its data is uploaded before replay() runs the draws that read it. Only after replay may
        // the chunks and the streaming buffers be recycled.
        streaming.set_enabled(true);
        streaming.end_streaming();
        flush();
        streaming.upload(vbo_provider);
        replay();
        release_chunks();
        streaming.reset();
        vbo_provider.rotate();
        buffer.end();
        frameOpen_ = false;
    } catch (...) {
        Profiler::End();
        // On any failure the frame is dropped before the error goes on, so the next begin() starts
        // clean. A successful frame keeps its committed state, and the following frame writes only
        // what differs from it.
        abandon_frame();
        throw;
    }
    Profiler::End();
}

// Walks the chunks in the order they were allocated. Each case must read the layout its recorder
// wrote and step by that command's full size. Ids become handles here, so a handle updated after
// recording but before presenting is the one used.
void RenderDevice::replay() {
    platform::IGpuContext& gpu = *context_;
    size_t chunk = 0;
    int32_t at = chunks_[0]->begin;
    const RenderDataBuffer& b = buffer;
    const auto f64 = [&b](int32_t offset) { return b.loadF64(offset); };
    for (;;) {
        const int32_t op = b.loadI32(at);
        switch (op) {
            case CMD_END:
                // An end marker closes only its own chunk; replay finishes at the one in the last
                // chunk.
                if (chunk + 1 < chunks_.size()) {
                    at = chunks_[++chunk]->begin;
                    continue;
                }
                return;
            case CMD_CLEAR:
                gpu.clear(f64(at + 8), f64(at + 16), f64(at + 24), f64(at + 32), f64(at + 40),
                          static_cast<uint32_t>(b.loadI32(at + 48)),
                          static_cast<uint32_t>(b.loadI32(at + 4)));
                at += 56;
                break;
            case CMD_DRAW:
                // The command stores an index count while the context takes triangles, so 12
                // indices become 4 triangles.
                gpu.drawTriangles(lookup(ibos_, b.loadI32(at + 4)), b.loadI32(at + 8),
                                  b.loadI32(at + 12) / 3);
                at += 16;
                break;
            case CMD_SET_PROGRAM:
                gpu.setProgram(lookup(programs_, b.loadI32(at + 4)));
                at += 8;
                break;
            case CMD_SET_TEXTURE:
                gpu.setTexture(b.loadI32(at + 4), lookup(textureHandles_, b.loadI32(at + 8)));
                at += 16;
                break;
            case CMD_SET_STREAM: {
                const int32_t word = b.loadI32(at + 8);
                // The shift of a signed word may bring in copies of the sign bit; the masks remove
                // them.
                gpu.setStream(b.loadI32(at + 4), lookup(vbos_, word & VERTEX_STREAM_ID_MASK),
                              (word >> VERTEX_STREAM_OFFSET_OFFSET) & VERTEX_STREAM_OFFSET_MASK,
                              (word >> VERTEX_STREAM_FORMAT_OFFSET) & VERTEX_STREAM_FORMAT_MASK);
                at += 16;
                break;
            }
            case CMD_SET_CONSTANT_VERTEX:
            case CMD_SET_CONSTANT_FRAGMENT: {
                const double value[4] = {f64(at + 8), f64(at + 16), f64(at + 24), f64(at + 32)};
                if (op == CMD_SET_CONSTANT_VERTEX)
                    gpu.setVertexConstant(b.loadI32(at + 4), value);
                else
                    gpu.setFragmentConstant(b.loadI32(at + 4), value);
                at += 40;
                break;
            }
            case CMD_SET_BLEND: {
                // Taken as unsigned so that the shift fills with zeros and the upper field needs
                // no mask.
                const uint32_t word = static_cast<uint32_t>(b.loadI32(at + 4));
                gpu.setBlend(static_cast<int32_t>(word >> 16), static_cast<int32_t>(word & 65535));
                at += 8;
                break;
            }
            case CMD_SET_DEPTH: {
                const uint32_t word = static_cast<uint32_t>(b.loadI32(at + 4));
                gpu.setDepth((word >> 16) != 0, static_cast<int32_t>(word & 65535));
                at += 8;
                break;
            }
            case CMD_SET_STENCIL_REF: {
                const int32_t word = b.loadI32(at + 4);
                gpu.setStencilReference((word >> 16) & 255, (word >> 8) & 255, word & 255);
                at += 8;
                break;
            }
            case CMD_SET_STENCIL_ACT: {
                const int32_t word = b.loadI32(at + 4);
                gpu.setStencilActions((word >> 12) & 15, (word >> 8) & 15, (word >> 4) & 15,
                                      word & 15);
                at += 8;
                break;
            }
            case CMD_BEGIN_RT:
                gpu.beginRenderTarget(lookup(textureHandles_, b.loadI32(at + 4)),
                                      b.loadI32(at + 8) != 0);
                at += 16;
                break;
            case CMD_END_RT:
                gpu.endRenderTarget();
                at += 8;
                break;
            case CMD_SET_SCISSORS:
                gpu.setScissor(f64(at + 8), f64(at + 16), f64(at + 24), f64(at + 32));
                at += 40;
                break;
            case CMD_UNSET_SCISSORS:
                gpu.unsetScissor();
                at += 8;
                break;
            case CMD_SET_SAMPLER: {
                const int32_t word = b.loadI32(at + 8);
                gpu.setSampler(b.loadI32(at + 4), word & 255, (word >> 8) & 255,
                               (word >> 16) & 255);
                at += 16;
                break;
            }
            default:
                return;
        }
    }
}

// execute_commands() raises when there is no context, so context_ can be used after it returns. A
// failure in the GPU present itself comes after the frame has been closed and does not abandon it.
void RenderDevice::present() {
    execute_commands();
    Profiler::Begin("gpu-present");
    try {
        context_->present();
    } catch (...) {
        Profiler::End();
        throw;
    }
    Profiler::End();
}

// Replays the frame like present() but reads the back buffer instead of presenting it.
Bitmap RenderDevice::present_for_screenshot() {
    execute_commands();
    Bitmap bitmap;
    bitmap.width = context_->backBufferWidth();
    bitmap.height = context_->backBufferHeight();
    bitmap.pixels = context_->readBackBuffer();
    return bitmap;
}

// Context.

void RenderDevice::initialize(int32_t width, int32_t height, int32_t antialias,
                              bool depthAndStencil) {
    width_ = width;
    height_ = height;
    antialias_ = antialias;
    depthAndStencil_ = depthAndStencil;
    configureBackbuffer_ = true;
    // The context is requested once per device. Later calls only store new back buffer settings,
    // which configure_backbuffer() applies when it next runs.
    if (requested_)
        return;
    platform::IRenderHost* host = platform::IRenderHost::current();
    if (!host)
        fail("no_render_host", "No render host to ask for a GPU context");
    // Set only after a host was found, so a call that failed for lack of one can be repeated. It
    // is set before the request, so that a callback made during it already sees the device as
    // requested.
    requested_ = true;
    host_ = host;
    host->requestRenderContext(*this);
}

std::string RenderDevice::driverInfo() const {
    return context_ ? context_->driverInfo() : std::string();
}

// Does nothing until there is both a context and a pending change. A size set without a context
// thus waits, and the flag is cleared only after the context has accepted the settings.
void RenderDevice::configure_backbuffer() {
    if (!context_ || !configureBackbuffer_)
        return;
    context_->configureBackBuffer(width_, height_, antialias_, depthAndStencil_);
    Log.trace("renderdevice", "Reconfiguring back buffer to $(w)x$(h)",
              Record{{"w", width_}, {"h", height_}});
    configureBackbuffer_ = false;
}

// True means that a context is present and its back buffer is configured. A context reporting the
// disposed driver name is handled as a loss on the spot, with all its notifications.
bool RenderDevice::check_context() {
    if (!context_)
        return false;
    if (context_->driverInfo() == platform::IGpuContext::DisposedDriver) {
        on_context_lost();
        return false;
    }
    configure_backbuffer();
    return true;
}

void RenderDevice::set_backbuffer_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    configureBackbuffer_ = true;
}

// Without a context this falls back to the requested width.
double RenderDevice::get_real_width() const {
    return context_ ? context_->backBufferWidth() : width_;
}

double RenderDevice::get_real_height() const {
    return context_ ? context_->backBufferHeight() : height_;
}

void RenderDevice::debug_reset() {
    if (context_)
        context_->debugReset();
}

// The pointer is kept but not owned, so a resource must be removed before it is destroyed. Adding
// it twice has no effect, so it is notified once per event.
void RenderDevice::add_resource(IRenderResource* resource) {
    if (std::find(resources_.begin(), resources_.end(), resource) == resources_.end())
        resources_.push_back(resource);
}

void RenderDevice::remove_resource(IRenderResource* resource) {
    resources_.erase(std::remove(resources_.begin(), resources_.end(), resource), resources_.end());
}

void RenderDevice::add_observer(IRenderDeviceStateObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
    // Observers are resources too, so they also receive the acquired and lost notifications.
    add_resource(observer);
}

std::vector<IRenderResource*> RenderDevice::snapshot() const {
    return resources_;
}

PromisePtr RenderDevice::on_context_acquired(platform::IGpuContext& context) {
    // A new context while an old one is still set counts as a loss first, so resources let go of
    // the old objects before they build new ones.
    if (context_)
        on_context_lost();
    Log.info("renderdevice", "Context acquired");
    context_ = &context;
    configureBackbuffer_ = true;
    configure_backbuffer();
    vbo_provider.on_context_acquired(context);
    std::vector<IRenderResource*> worklist = snapshot();
    ValueArray promises;
    // Runs over a copy, last registered first, because a notification may add or remove resources.
    // One added meanwhile is not part of this round.
    while (!worklist.empty()) {
        IRenderResource* resource = worklist.back();
        worklist.pop_back();
        // One removed by an earlier one's notification is not told.
        if (std::find(resources_.begin(), resources_.end(), resource) == resources_.end())
            continue;
        // A resource that returns no promise is taken as ready and does not delay the result.
        if (PromisePtr p = resource->on_context_acquired(*this))
            promises.push_back(Value(p));
    }
    reset_state();
    return Promise::All(std::move(promises));
}

void RenderDevice::on_context_lost() {
    if (!context_)
        return;
    Log.info("renderdevice", "Context lost");
    vbo_provider.on_context_lost();
    // Cleared before textures and resources are notified, so none of them finds the lost context
    // here. It also makes a repeated loss call return at once.
    context_ = nullptr;
    for (size_t id = 1; id < textureRecords_.size(); ++id) {
        if (textureRecords_[id]) {
            textureRecords_[id]->on_disposed();
            // The id stays allocated with handle 0, so owners may keep it and lookup() gives "no
            // texture" until the texture is destroyed.
            textureHandles_.slots[id].handle = 0;
        }
    }
    std::vector<IRenderResource*> worklist = snapshot();
    while (!worklist.empty()) {
        IRenderResource* resource = worklist.back();
        worklist.pop_back();
        if (std::find(resources_.begin(), resources_.end(), resource) != resources_.end())
            resource->on_context_lost(*this);
    }
}

void RenderDevice::onRenderContextAcquired(platform::IGpuContext& context) {
    Log.info("display", "Context acquired: $(driver)", Record{{"driver", context.driverInfo()}});
    PromisePtr restore = on_context_acquired(context);
    // Remembers the newest restoration, so that an older one settling late is recognised and
    // ignored.
    restore_ = restore;
    std::weak_ptr<int> alive = alive_;
    const auto settled = [this, alive, restore](const Value&) -> Value {
        // The expiry test must come first: once the device is gone, reading restore_ would touch
        // freed memory. The second test drops a restoration that a newer context has replaced.
        if (alive.expired() || restore_ != restore)
            return Value();
        restore_.reset();
        // The context may have been lost again while the resources were restoring; then there is
        // nothing to announce.
        if (!context_)
            return Value();
        // Copied because an observer may register another while being told, which could move the
        // list under the loop.
        const std::vector<IRenderDeviceStateObserver*> observers = observers_;
        for (IRenderDeviceStateObserver* observer : observers)
            observer->on_context_restored(*this);
        return Value();
    };
    // The same handler serves success and failure, so observers are told even if some resource
    // could not be restored.
    restore->then(settled, settled);
}

void RenderDevice::onRenderContextLost() {
    on_context_lost();
}

// With nobody registered to handle it, the error is raised to the caller instead of being lost.
void RenderDevice::raise_error(const Value& error) {
    if (observers_.empty())
        fail("context_error", "GPU context request failed: $(error)", Record{{"error", error}});
    const std::vector<IRenderDeviceStateObserver*> observers = observers_;
    for (IRenderDeviceStateObserver* observer : observers)
        observer->on_context_error(*this, error);
}

void RenderDevice::onRenderContextError(const std::string& error) {
    raise_error(Value(error));
}

}  // namespace kestrel
