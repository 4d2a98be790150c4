#pragma once
// The one owner of the GPU context. Everything above it names textures, programs and buffers
// by small integer ids (0 is none, freed ids are reused newest first). Pipeline state has a
// target that callers set and a committed value last recorded; only differences are recorded,
// at the next draw. Nothing reaches the context while a frame is recorded: the frame is a
// command stream in the scratch memory, replayed at present after the streamed vertices and
// indices were uploaded into pooled GPU buffers. Registered resources drop their GPU data on a
// context loss and build it again on the next acquisition; observers learn when all of them
// are done.
//
// Command stream: a 32-bit op code and its operands (32-bit integers, 64-bit floats, little
// endian), in 1 MiB chunks closed 512 bytes before their end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/RenderContext.h"
#include "render/Bitmap.h"
#include "render/IRenderResource.h"
#include "render/RenderDataBuffer.h"
#include "render/VertexBufferProvider.h"
#include "render/VertexStreaming.h"

namespace kestrel {

class Matrix3D;
class RenderDeviceTexture;

class RenderDevice : public platform::IRenderContextEvents {
public:
    static constexpr int32_t TEXTURE_FORMAT_BGRA = 1;
    static constexpr int32_t VBO_FORMAT_FLOAT1 = 1, VBO_FORMAT_FLOAT2 = 2, VBO_FORMAT_FLOAT3 = 3,
                             VBO_FORMAT_FLOAT4 = 4, VBO_FORMAT_BYTES4 = 5;
    static constexpr int32_t BLEND_ONE = 1, BLEND_ZERO = 2, BLEND_DEST_ALPHA = 3,
                             BLEND_DEST_COLOR = 4, BLEND_ONE_MINUS_DEST_ALPHA = 5,
                             BLEND_ONE_MINUS_DEST_COLOR = 6, BLEND_ONE_MINUS_SRC_ALPHA = 7,
                             BLEND_ONE_MINUS_SRC_COLOR = 8, BLEND_SRC_ALPHA = 9,
                             BLEND_SRC_COLOR = 10;
    static constexpr int32_t COMPARE_ALWAYS = 1, COMPARE_EQUAL = 2, COMPARE_GREATER = 3,
                             COMPARE_GREATER_EQUAL = 4, COMPARE_LESS = 5, COMPARE_LESS_EQUAL = 6,
                             COMPARE_NEVER = 7, COMPARE_NOT_EQUAL = 8;
    static constexpr int32_t STENCIL_KEEP = 1, STENCIL_SET = 2, STENCIL_ZERO = 3,
                             STENCIL_INVERT = 4, STENCIL_DEC_SAT = 5, STENCIL_DEC_WRAP = 6,
                             STENCIL_INC_SAT = 7, STENCIL_INC_WRAP = 8;
    static constexpr int32_t WRAP_CLAMP = 1, WRAP_CLAMP_U_REPEAT_V = 2, WRAP_REPEAT_U_CLAMP_V = 3,
                             WRAP_REPEAT = 4;
    static constexpr int32_t FILTER_NEAREST = 1, FILTER_LINEAR = 2, FILTER_ANISOTROPIC_2X = 3,
                             FILTER_ANISOTROPIC_4X = 4, FILTER_ANISOTROPIC_8X = 5,
                             FILTER_ANISOTROPIC_16X = 6;
    static constexpr int32_t MIPFILTER_NONE = 1, MIPFILTER_NEAREST = 2, MIPFILTER_LINEAR = 3;
    static constexpr uint32_t CLEAR_MASK_COLOR = 1, CLEAR_MASK_DEPTH = 2, CLEAR_MASK_STENCIL = 4,
                              CLEAR_MASK_ALL = 7;

    static constexpr int32_t CHANGES_PROGRAM_BIT = 65536, CHANGES_BLEND_BIT = 131072,
                             CHANGES_DEPTH_BIT = 262144, CHANGES_STENCIL_REF_BIT = 524288,
                             CHANGES_STENCIL_ACT_BIT = 1048576, CHANGES_SAMPLER_BIT = 2097152,
                             CHANGES_TEXTURE0_OFFSET = 0, CHANGES_TEXTURES_MASK = 255,
                             CHANGES_STREAM0_OFFSET = 8, CHANGES_STREAMS_MASK = 65280;
    static constexpr int32_t VERTEX_STREAM_ID_MASK = 65535, VERTEX_STREAM_FORMAT_OFFSET = 16,
                             VERTEX_STREAM_FORMAT_MASK = 7, VERTEX_STREAM_OFFSET_OFFSET = 19,
                             VERTEX_STREAM_OFFSET_MASK = 127;
    static constexpr int MAX_TEXTURES = 8, MAX_STREAMS = 8;

    static constexpr int32_t CMD_END = 0, CMD_CLEAR = 1, CMD_DRAW = 2, CMD_SET_PROGRAM = 3,
                             CMD_SET_TEXTURE = 4, CMD_SET_STREAM = 5, CMD_SET_CONSTANT_VERTEX = 6,
                             CMD_SET_CONSTANT_FRAGMENT = 7, CMD_SET_BLEND = 8, CMD_SET_DEPTH = 9,
                             CMD_SET_STENCIL_REF = 10, CMD_SET_STENCIL_ACT = 11, CMD_BEGIN_RT = 12,
                             CMD_END_RT = 13, CMD_SET_SCISSORS = 14, CMD_UNSET_SCISSORS = 15,
                             CMD_SET_SAMPLER = 16;
    static constexpr int32_t COMMANDS_CHUNK_SIZE = 1048576, COMMANDS_RED_ZONE = 512;
    static constexpr int32_t UNKNOWN = -1;

    RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    // Withdraws its request from the host it asked, which may outlive it.
    ~RenderDevice() override;

    RenderDataBuffer buffer;
    VertexStreaming streaming;
    VertexBufferProvider vbo_provider;

    // Stores the back-buffer settings and asks the installed render host for a context, once;
    // raises "no_render_host" when none is installed.
    void initialize(int32_t width, int32_t height, int32_t antialias, bool depthAndStencil);
    platform::IGpuContext* context() const { return context_; }
    // The context's driver description, "" without one.
    std::string driverInfo() const;
    bool is_active() const { return context_ != nullptr; }
    bool is_restoring() const { return context_ && restore_; }
    bool check_context();
    void set_backbuffer_size(int32_t width, int32_t height);
    double get_real_width() const;
    double get_real_height() const;
    void debug_reset();

    void add_resource(IRenderResource* resource);
    void remove_resource(IRenderResource* resource);
    void add_observer(IRenderDeviceStateObserver* observer);
    size_t resourceCount() const { return resources_.size(); }

    PromisePtr on_context_acquired(platform::IGpuContext& context);
    void on_context_lost();

    // Textures; they need a current context.
    int32_t create_texture_2d(int32_t width, int32_t height, int32_t format,
                              bool render_to_texture);
    int32_t create_texture_rectangle(int32_t width, int32_t height, int32_t format,
                                     bool render_to_texture);
    void set_texture_debug_marker(int32_t texture_id, const std::string& marker);
    void upload_texture(int32_t texture_id, const Bitmap& bitmap, int32_t mipmap);
    int32_t get_texture_width(int32_t texture_id) const;
    int32_t get_texture_height(int32_t texture_id) const;
    RenderDeviceTexture* texture_record(int32_t texture_id) const;
    void destroy_texture(int32_t texture_id);

    int32_t allocate_program(platform::GpuHandle program = 0);
    void update_program(int32_t index, platform::GpuHandle program);
    void free_program(int32_t program_index);
    int32_t allocate_vbo(platform::GpuHandle vbo = 0);
    void update_vbo(int32_t index, platform::GpuHandle vbo);
    void free_vbo(int32_t vbo_index);
    int32_t allocate_ibo(platform::GpuHandle ibo = 0);
    void update_ibo(int32_t index, platform::GpuHandle ibo);
    void free_ibo(int32_t ibo_index);
    // What stands behind an id now (0 for none); for the backends' owners and tests.
    platform::GpuHandle program_handle(int32_t id) const { return lookup(programs_, id); }
    platform::GpuHandle vbo_handle(int32_t id) const { return lookup(vbos_, id); }
    platform::GpuHandle ibo_handle(int32_t id) const { return lookup(ibos_, id); }

    // State setters: nothing is recorded until the next draw.
    int32_t set_program(int32_t program);
    void set_blend(int32_t factor_src, int32_t factor_dst);
    void set_depth(bool write_mask, int32_t compare);
    // Each field is its low 8 bits.
    void set_stencil_reference(int32_t value, int32_t read_mask = 255, int32_t write_mask = 255);
    int32_t set_stencil_actions(int32_t compare, int32_t on_both_pass, int32_t on_depth_fail,
                                int32_t on_stencil_fail);
    void reset_stencil_actions(int32_t mask);
    int32_t set_sampler_state(int32_t slot, int32_t wrap, int32_t filter, int32_t mipfilter);
    int32_t restore_sampler_state(int32_t slot, int32_t mask);
    int32_t set_texture(int32_t slot, int32_t texture_id);
    void set_vertex_stream(int32_t stream, int32_t vbo_id, int32_t offset, int32_t format_id);
    int32_t changes() const { return changes_; }

    // Recording: each first writes the pending draw.
    void clear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
               uint32_t mask);
    void set_vertex_constant(int32_t index, double x1, double x2, double x3, double x4);
    void set_fragment_constant(int32_t index, double x1, double x2, double x3, double x4);
    void set_vertex_matrix(int32_t index, const Matrix3D& matrix);
    void set_fragment_matrix(int32_t index, const Matrix3D& matrix);
    void set_scissors(double left, double top, double right, double bottom);
    void set_scissors_disabled();
    void begin_render_to_texture(int32_t texture_id, bool need_depth_and_stencil);
    void end_render_to_texture();
    void draw(int32_t ibo_id, int32_t first_index, int32_t count_indices);
    bool can_append_draw(int32_t ibo_id, int32_t first_index, int32_t count_indices) const;

    // A frame: begin, recording, then present or present_for_screenshot. A frame that failed
    // is abandoned: the next begin starts from empty chunks, streamed ids and scratch memory.
    void begin();
    void present();
    Bitmap present_for_screenshot();

    // The frame's command chunks so far (tests read the stream back through these).
    const std::vector<DataChunk*>& command_chunks() const { return chunks_; }
    int32_t write_position() const { return write_; }
    int32_t write_limit() const { return limit_; }
    // Writes the pending draw and the end marker, as present does before the replay.
    void flush();

    // platform::IRenderContextEvents
    void onRenderContextAcquired(platform::IGpuContext& context) override;
    void onRenderContextLost() override;
    void onRenderContextError(const std::string& error) override;

private:
    struct Slot {
        platform::GpuHandle handle = 0;
        bool live = false;
    };
    struct Table {
        std::vector<Slot> slots{Slot{}};
        std::vector<int32_t> freeIds;
    };
    static int32_t allocate(Table& table, platform::GpuHandle handle);
    static void release(Table& table, int32_t id);
    static Slot& entry(Table& table, int32_t id);
    static platform::GpuHandle lookup(const Table& table, int32_t id);

    void reset_state();
    void configure_backbuffer();
    void raise_error(const Value& error);
    int32_t create_texture(int32_t width, int32_t height, int32_t format, bool render_to_texture,
                           bool mipmapped);
    void set_single(int32_t& target, int32_t committed, int32_t bit, int32_t word);
    void set_slot_bit(int32_t bit, bool differs);

    int32_t command(int32_t size);
    void allocate_command_chunk();
    void issue_draw();
    void validate_changes();
    void write_constant(int32_t op, int32_t index, double x1, double x2, double x3, double x4);
    void execute_commands();
    void replay();
    void abandon_frame();
    void release_chunks();
    std::vector<IRenderResource*> snapshot() const;

    // Targets and committed values.
    int32_t program_ = 0, programCommitted_ = UNKNOWN;
    int32_t blend_ = 0, blendCommitted_ = UNKNOWN;
    int32_t depth_ = 0, depthCommitted_ = UNKNOWN;
    int32_t stencilRef_ = 0, stencilRefCommitted_ = UNKNOWN;
    int32_t stencilAct_ = 0, stencilActCommitted_ = UNKNOWN;
    int32_t samplers_[MAX_TEXTURES] = {}, samplersCommitted_[MAX_TEXTURES] = {};
    int32_t textures_[MAX_TEXTURES] = {}, texturesCommitted_[MAX_TEXTURES] = {};
    int32_t streams_[MAX_STREAMS] = {}, streamsCommitted_[MAX_STREAMS] = {};
    int32_t changes_ = -1;
    int32_t samplerSlots_ = 255;

    // The frame's stream.
    std::vector<DataChunk*> chunks_;
    int32_t write_ = 0, limit_ = 0;
    int32_t pendingIbo_ = 0, pendingFirst_ = 0, pendingEnd_ = 0;
    bool frameOpen_ = false;

    Table programs_, vbos_, ibos_, textureHandles_;
    std::vector<RenderDeviceTexture*> textureRecords_{nullptr};

    int32_t width_ = 0, height_ = 0, antialias_ = 0;
    bool depthAndStencil_ = false;
    bool configureBackbuffer_ = true;
    platform::IGpuContext* context_ = nullptr;
    platform::IRenderHost* host_ = nullptr;
    bool requested_ = false;
    PromisePtr restore_;

    std::vector<IRenderResource*> resources_;
    std::vector<IRenderDeviceStateObserver*> observers_;
    // Restore callbacks that outlive the device find this gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrel
