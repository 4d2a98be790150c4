#pragma once
// What the field's drawing benchmarks share: a device frame on the field harness's recording
// GPU context around the work of a frame with the whole board in the projection, the counted
// frames after warm-up (with their heap allocations and draw calls), the plain chips of the
// views' boards, and the display tree of pictures that a views' frame is compared with (the
// same pictures at the same places as SpriteInstances under one display node, drawn by the
// renderer's prerender and render).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/atlas/DisplayCollection.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Color.h"
#include "math/Matrix2D.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "render/VertexBufferProvider.h"
#include "support/FieldHarness.h"

namespace gemvale_bench {

constexpr double CellSize = 114;
// The device's vertex buffers are made over as many frames as its pipeline is long and
// reused after that.
constexpr int WarmUpFrames = 2 * kestrel::BufferAllocator::PIPELINE_LENGTH;

// The rectangle of a frame's projection.
struct Projection {
    double left, top, right, bottom;

    // Rows x columns cells whose pictures are centred on their places (cell (r, c) at
    // (c, r) times the cell size), and nothing around them.
    static Projection Cells(int32_t rows, int32_t columns) {
        const double half = CellSize / 2;
        return {-half, -half, columns * CellSize - half, rows * CellSize - half};
    }
    // An n x n board with a cell's margin on every side.
    static Projection WithMargin(int32_t n) {
        return {-CellSize, -CellSize, (n + 1) * CellSize, (n + 1) * CellSize};
    }
};

// A device frame around `work` (renderer) with the rectangle in the projection; answers the
// recording context's commands of the frame (those before it are dropped).
template <class Work>
std::vector<std::string> DeviceFrame(match3::testsupport::FieldHarness& harness,
                                     const Projection& projection, Work work) {
    kestrel::platform::RecordingGpuContext& gpu = *harness.host().render().context();
    kestrel::RenderDevice& device = harness.context().render_device();
    kestrel::Render2D& render = harness.scene().renderer();
    gpu.take();
    device.begin();
    render.begin();
    render.setOrtho2D(projection.left, projection.top, projection.right, projection.bottom);
    work(render);
    render.end();
    device.present();
    return gpu.take();
}

// The same; answers the draw calls.
template <class Work>
int BoardFrame(match3::testsupport::FieldHarness& harness, const Projection& projection,
               Work work) {
    int draws = 0;
    for (const std::string& line : DeviceFrame(harness, projection, work))
        draws += line.starts_with("draw ") ? 1 : 0;
    return draws;
}

// The warm-up frames of `warm` (the counted function's work, not through it: the two would be
// folded into one), then a frame of `counted` per iteration of the state, both called with
// the renderer. Sets the counters "draws" (of a counted frame) and "allocations" (the heap
// allocations of the counted calls); only the counted work is between the allocation counts:
// the recording context's text of the commands is not the frame's.
template <class Warm, class Counted>
void CountFrames(benchmark::State& state, match3::testsupport::FieldHarness& harness,
                 const Projection& projection, Warm warm, Counted counted) {
    for (int i = 0; i < WarmUpFrames; ++i)
        BoardFrame(harness, projection, warm);
    int draws = 0;
    long long allocations = 0;
    for (auto _ : state) {
        draws = BoardFrame(harness, projection, [&](kestrel::Render2D& render) {
            const long long start = AllocationCount();
            counted(render);
            allocations += AllocationCount() - start;
        });
    }
    state.counters["draws"] = draws;
    state.counters["allocations"] = static_cast<double>(allocations);
}

// The views' frame after warm-up (CountFrames): the field's pass (update and prerender of every
// object) and the content's drawing (the view container's prerender, sort and draw); `counted`
// (harness, renderer) is the benchmark's own counted function doing that work.
template <class Counted>
void CountViewFrames(benchmark::State& state, match3::testsupport::FieldHarness& harness,
                     const Projection& projection, Counted counted) {
    CountFrames(
        state, harness, projection,
        [&](kestrel::Render2D& render) {
            harness.field().update(1.0 / 60);
            harness.view().content().render(render);
        },
        [&](kestrel::Render2D& render) { counted(harness, render); });
}

// The plain chip of an n x n board at (r, c): the exact colours in turn, row by row.
inline size_t PlainChipColour(int32_t r, int32_t c, int32_t n) {
    return static_cast<size_t>((r * n + c) % match3::Color::COLORS_EXACT_COUNT);
}

// Adds that chip, made by the chip factory, to the harness's field at its cell.
inline void AddPlainChip(match3::testsupport::FieldHarness& harness, int32_t r, int32_t c,
                         int32_t n) {
    match3::ChipObject* chip = match3::ChipFactory::createChipFromLook(match3::ChipLook{
        match3::ChipLook::Kind::Normal, match3::Color::Exacts[PlainChipColour(r, c, n)], false, 0});
    harness.field().addObject(*chip);
    chip->placeAtCellPosition(r, c);
}

// The full name of that chip's picture.
inline std::string PlainChipPicture(int32_t r, int32_t c, int32_t n) {
    static const char* const Names[] = {"Purple", "Blue", "Green", "Orange", "Red", "Yellow"};
    return std::string("GameField.ChipRegular_") + Names[PlainChipColour(r, c, n)];
}

// Pictures of a display collection as SpriteInstances under one display node, each at its own
// matrix; the node is disposed of with the tree.
class PictureTree {
public:
    explicit PictureTree(kestrel::DisplayCollection& symbols) : symbols_(symbols) {}
    ~PictureTree() { root_->dispose(); }
    PictureTree(const PictureTree&) = delete;
    PictureTree& operator=(const PictureTree&) = delete;

    // The picture of the symbol (its full name) at the matrix.
    void add(const std::string& symbol, const kestrel::Matrix2D& matrix) {
        append(symbol).transform().setMatrix(matrix);
    }
    // The picture of the symbol at (x, y), mirrored left to right when asked.
    void add(const std::string& symbol, double x, double y, bool mirrored = false) {
        kestrel::DisplayObject& picture = append(symbol);
        picture.transform().setPosition(x, y);
        if (mirrored)
            picture.transform().setScaleX(-1);
    }

    kestrel::DisplayObject& root() { return *root_; }

    // The tree's frame: the renderer's prerender and render of the node.
    void draw(kestrel::Render2D& render) {
        render.prerender(root_.get());
        render.render(root_.get());
    }

private:
    kestrel::DisplayObject& append(const std::string& symbol) {
        kestrel::DisplayObjectRef picture = symbols_.create(symbol);
        root_->appendChild(picture.get());
        pictures_.push_back(picture);
        return *picture;
    }

    kestrel::DisplayCollection& symbols_;
    kestrel::DisplayObjectRef root_ = kestrel::DisplayObject::Make();
    std::vector<kestrel::DisplayObjectRef> pictures_;
};

// The counted frames of the tree after warm-up (CountFrames), `counted` (root, renderer) being
// the benchmark's own counted function.
template <class Counted>
void CountTreeFrames(benchmark::State& state, match3::testsupport::FieldHarness& harness,
                     const Projection& projection, PictureTree& tree, Counted counted) {
    CountFrames(
        state, harness, projection, [&](kestrel::Render2D& render) { tree.draw(render); },
        [&](kestrel::Render2D& render) { counted(tree.root(), render); });
}

}  // namespace gemvale_bench
