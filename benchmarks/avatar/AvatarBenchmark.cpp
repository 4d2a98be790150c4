// The avatars' per-frame path and their slicing. A resident load-query is a view's query of an
// entry its storage holds, as every frame makes one per avatar drawn (counted per query, with
// the heap allocations of the counted queries). Slicing cuts a 1000 x 800 picture for the normal
// size (256 a side: halved once to 500 x 400, fitted at scale 0.512, the mask's alpha put in);
// the same three draws through pixman (bilinear affine composites onto opaque white, then the
// mask IN the target) run beside it in the same program. The counted rows run a fixed number of
// iterations inside their counted functions, so that benchmarks/display/measure.sh can take
// instructions per query and per slice from callgrind. A disc frame draws 0, 10, 40 or 160
// discs whose pictures are resident, on the recording GPU context, so that the difference gives
// the cost of one disc in a frame; 40 discs of one picture show it when the discs share a
// texture. A selector frame is a held carousel's frame with 50 or 500 choices.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <string>

#include "adaptive/layout/FixedBlock.h"
#include "async/Async.h"
#include "count/CountingAllocator.h"
#include "display/events/UserInputController.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarSelector.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarSlicer.h"
#include "match3/model/user/avatar/AvatarStorage.h"
#include "match3/model/user/avatar/Avatars.h"
#include "platform/Platform.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"

namespace {

using namespace match3;

// Answers every load at once with a small picture.
class InstantProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener, const AvatarSize&,
                                     std::string_view, std::string_view) override {
        listener->onAvatarImageReady(
            std::make_shared<kestrel::BitmapValue>(kestrel::makeFilledBitmap(8, 8, 0xFF336699)));
        listener->onAvatarRequestCompleted();
        return nullptr;
    }
    std::string toGroup(std::string_view, std::string_view) const override { return "b:*"; }
    bool shouldCache() const override { return false; }
    bool isSameSource(std::string_view, std::string_view) const override { return true; }
    bool needUsercontentLink() const override { return false; }
};

class FixedBytes : public kestrel::platform::IRandomSource {
public:
    double uniform() override { return 0.5; }
    std::vector<uint8_t> secureBytes(size_t count) override {
        return std::vector<uint8_t>(count, 7);
    }
};

__attribute__((noinline)) int32_t CountedResidentQuery(AvatarStorage& storage,
                                                       const std::string& id) {
    return storage.query(id, true)->getTexture();
}

void BM_AvatarResidentQuery(benchmark::State& state) {
    FixedBytes random;
    kestrel::RenderDevice device;
    Avatars avatars(random, device);
    avatars.registerProvider("b", std::make_unique<InstantProvider>());
    AvatarStorage& normals = avatars.storage(AvatarSize::Normal);
    // A full storage of ids of one length, so the lookup compares whole texts.
    for (int i = 0; i < Avatars::NormalCount; ++i)
        normals.query("b:player-" + std::to_string(1000 + i), true);
    const std::string id = "b:player-1031";
    normals.query(id, true);
    const long long before = gemvale_bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountedResidentQuery(normals, id));
    state.counters["allocations"] = static_cast<double>(gemvale_bench::AllocationCount() - before);
}
BENCHMARK(BM_AvatarResidentQuery)->Iterations(20);

void DiscFrame(kestrel::RenderDevice& device, kestrel::Render2D& render,
               kestrel::platform::RecordingGpuContext& gpu, kestrel::DisplayObject* root) {
    device.begin();
    render.begin();
    render.setOrtho2D(0, 0, 800, 600);
    render.render(root);
    render.end();
    device.flush();
    device.present();
    gpu.take();
    // The frame's end: buffers come back and the storages count their frame.
    kestrel::Async::Instance().process();
}

// The measured frames, the state's loop inside, so that the warm frames before it are not
// collected (a function of one frame would be folded with the warm frames' one).
__attribute__((noinline)) void CountedDiscFrames(kestrel::RenderDevice& device,
                                                 kestrel::Render2D& render,
                                                 kestrel::platform::RecordingGpuContext& gpu,
                                                 kestrel::DisplayObject* root,
                                                 benchmark::State& state) {
    for (auto _ : state)
        DiscFrame(device, render, gpu, root);
}

// range(0) discs, their pictures the given number of ids over and over (0: one id a disc).
void DiscFrames(benchmark::State& state, int64_t pictures) {
    FixedBytes random;
    kestrel::platform::RecordingGpuContext gpu;
    kestrel::RenderDevice device;
    device.on_context_acquired(gpu);
    kestrel::Render2D render(device);
    {
        Avatars avatars(random, device);
        avatars.registerProvider("b", std::make_unique<InstantProvider>());
        kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
        for (int64_t i = 0; i < state.range(0); ++i) {
            const int64_t picture = pictures > 0 ? i % pictures : i;
            auto disc =
                avatars.createObject("b:player-" + std::to_string(picture), AvatarSize::Normal);
            disc->transform().setPosition(20.0 * i, 100);
            root->appendChild(disc.get());
        }
        // Warm frames: the storages' capacities, the frame's scratch memory and the vertex
        // buffers (which return three frames after their use) settle.
        for (int warm = 0; warm < 8; ++warm)
            DiscFrame(device, render, gpu, root.get());
        CountedDiscFrames(device, render, gpu, root.get(), state);
        root->dispose();
    }
}
void BM_AvatarDiscFrame(benchmark::State& state) {
    DiscFrames(state, 0);
}
BENCHMARK(BM_AvatarDiscFrame)->Arg(0)->Arg(10)->Arg(40)->Arg(160)->Iterations(20);

// Discs of one picture: one texture, so their quads join one draw.
void BM_AvatarSharedDiscFrame(benchmark::State& state) {
    DiscFrames(state, 1);
}
BENCHMARK(BM_AvatarSharedDiscFrame)->Arg(40)->Iterations(20);

// A frame of a held selector of 2 neighbours a side (7 discs) in a 600 x 300 box, the finger
// moving 10 units back and forth (the middle choice stays, every disc moves), with 50 or 500
// choices: the frame's cost must not grow with the choices.
void SelectorFrame(kestrel::RenderDevice& device, kestrel::Render2D& render,
                   kestrel::platform::RecordingGpuContext& gpu, kestrel::DisplayObject* root,
                   kestrel::UserInputController& input, int32_t finger, double x) {
    input.moveTouch(finger, x, 150);
    input.process();
    kestrel::DisplayObjectUpdateList::Update(root, 1.0 / 60);
    DiscFrame(device, render, gpu, root);
}

__attribute__((noinline)) void CountedSelectorFrames(
    kestrel::RenderDevice& device, kestrel::Render2D& render,
    kestrel::platform::RecordingGpuContext& gpu, kestrel::DisplayObject* root,
    kestrel::UserInputController& input, int32_t finger, double x, benchmark::State& state) {
    for (auto _ : state) {
        x = x == 300 ? 310 : 300;
        SelectorFrame(device, render, gpu, root, input, finger, x);
    }
}

void BM_AvatarSelectorFrame(benchmark::State& state) {
    FixedBytes random;
    kestrel::platform::RecordingGpuContext gpu;
    kestrel::RenderDevice device;
    device.on_context_acquired(gpu);
    kestrel::Render2D render(device);
    {
        Avatars avatars(random, device);
        avatars.registerProvider("b", std::make_unique<InstantProvider>());
        kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
        kestrel::UserInputController input(root.get());
        input.resize(800, 600, 800, 600);
        auto selector = kestrel::DisplayObject::Make<AvatarSelector>(avatars, 2, 100);
        root->appendChild(selector.get());
        auto box = std::make_shared<kestrel::FixedBlock>(root.get());
        box->setLeft(0);
        box->setTop(0);
        box->setRight(600);
        box->setBottom(300);
        selector->assignBlock(box);
        for (int64_t i = 0; i < state.range(0); ++i)
            selector->add("s" + std::to_string(i), "b:player-" + std::to_string(i), false);
        // Laid out first, so that the finger lands on the selector and holds it.
        kestrel::DisplayObjectUpdateList::Update(root.get(), 1.0 / 60);
        const int32_t finger = input.beginInput();
        input.moveTouch(finger, 300, 150);
        input.beginTouch(finger);
        input.process();
        double x = 300;
        if (!selector->touchCaptured())
            state.SkipWithError("the finger does not hold the selector");
        for (int warm = 0; warm < 8; ++warm) {
            x = x == 300 ? 310 : 300;
            SelectorFrame(device, render, gpu, root.get(), input, finger, x);
        }
        CountedSelectorFrames(device, render, gpu, root.get(), input, finger, x, state);
        input.endTouch(finger);
        input.endInput(finger);
        input.process();
        root->dispose();
    }
}
BENCHMARK(BM_AvatarSelectorFrame)->Arg(50)->Arg(500)->Iterations(20);

// Rows of varied colour, so neither draw has flat runs to skip.
kestrel::Bitmap SourcePicture() {
    kestrel::Bitmap picture = kestrel::makeFilledBitmap(1000, 800, 0xFF000000);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.pixels[static_cast<size_t>((y * picture.width + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(x + y);
        }
    return picture;
}

__attribute__((noinline)) size_t CountedSlice(AvatarSlicer& slicer,
                                              const kestrel::Bitmap& picture) {
    return slicer.slice(picture, AvatarSize::Normal.pixels).pixels.size();
}

void BM_AvatarSliceNormal(benchmark::State& state) {
    const kestrel::Bitmap picture = SourcePicture();
    AvatarSlicer slicer;
    slicer.mask(AvatarSize::Normal.side());  // made once, before the counted loop
    for (auto _ : state)
        benchmark::DoNotOptimize(CountedSlice(slicer, picture));
}
BENCHMARK(BM_AvatarSliceNormal)->Iterations(20)->Unit(benchmark::kMicrosecond);

// pixman's images over the same premultiplied BGRA bytes (a8r8g8b8 in little-endian words).
pixman_image_t* Wrap(kestrel::Bitmap& bitmap) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bitmap.width, bitmap.height,
                                    reinterpret_cast<uint32_t*>(bitmap.pixels.data()),
                                    bitmap.width * 4);
}

// Draws the source into the target scaled by `scale` and moved by (x, y), bilinear.
void PixmanDraw(kestrel::Bitmap& target, kestrel::Bitmap& source, double scale, double x,
                double y) {
    pixman_image_t* to = Wrap(target);
    pixman_image_t* from = Wrap(source);
    pixman_transform_t inverse;
    pixman_transform_init_scale(&inverse, pixman_double_to_fixed(1 / scale),
                                pixman_double_to_fixed(1 / scale));
    pixman_transform_translate(nullptr, &inverse, pixman_double_to_fixed(-x / scale),
                               pixman_double_to_fixed(-y / scale));
    pixman_image_set_transform(from, &inverse);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0, 0, 0, target.width,
                             target.height);
    pixman_image_unref(from);
    pixman_image_unref(to);
}

__attribute__((noinline)) size_t CountedPixmanSlice(kestrel::Bitmap& picture,
                                                    pixman_image_t* mask) {
    const AvatarSlicer::Fit fit = AvatarSlicer::fitOf(picture.width, picture.height, 256);
    kestrel::Bitmap halved = kestrel::makeFilledBitmap(fit.width, fit.height, 0xFFFFFFFF);
    PixmanDraw(halved, picture, 0.5, 0, 0);
    kestrel::Bitmap target = kestrel::makeFilledBitmap(256, 256, 0xFFFFFFFF);
    PixmanDraw(target, halved, fit.scale, fit.x, fit.y);
    pixman_image_t* to = Wrap(target);
    pixman_image_composite32(PIXMAN_OP_IN, mask, nullptr, to, 0, 0, 0, 0, 0, 0, 256, 256);
    pixman_image_unref(to);
    return target.pixels.size();
}

void BM_PixmanSliceNormal(benchmark::State& state) {
    kestrel::Bitmap picture = SourcePicture();
    // The slicer's mask as an alpha-only image.
    AvatarSlicer slicer;
    const kestrel::Bitmap& circle = slicer.mask(256);
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, 256, 256, nullptr, 256);
    auto* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask));
    for (size_t i = 0; i < 256 * 256; ++i)
        bytes[i] = circle.pixels[i * 4 + 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(CountedPixmanSlice(picture, mask));
    pixman_image_unref(mask);
}
BENCHMARK(BM_PixmanSliceNormal)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
