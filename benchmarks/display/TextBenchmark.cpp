// A hundred texts per frame, unchanged against each given a new string every frame: the
// pre-pass and the drawing through the 2D renderer into the recording GPU context. An
// unchanged text is not rasterised again, so its frame is only the quads; the row reports both
// times per frame, their ratio (changed over unchanged) and the texture uploads per frame.
//
//   ./gemvale_benchmarks --benchmark_filter=HundredTexts

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/text/Text.h"
#include "display/text/TextStyle.h"
#include "platform/headless/RecordingGpuContext.h"
#include "platform/text/TextField.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"

namespace {

using namespace kestrel;

constexpr int kTexts = 100;

class TextFrames {
public:
    TextFrames() {
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        device_.on_context_acquired(gpu_);
        Promise::ProcessAll();
        for (int i = 0; i < kTexts; ++i) {
            DisplayRef<Text> text = DisplayObject::Make<Text>(style_, 160, 24);
            text->transform().setPosition(i % 5 * 160.0, i / 5 * 24.0);
            text->setText("Score " + std::to_string(i * 1000));
            root_->appendChild(text.get());
            texts_.push_back(text);
        }
        frame(false);
    }
    ~TextFrames() {
        root_->dispose();
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    TextFrames(const TextFrames&) = delete;
    TextFrames& operator=(const TextFrames&) = delete;

    // One frame; with change every text shows a new number. The texture uploads it made.
    size_t frame(bool change) {
        ++frames_;
        if (change)
            for (int i = 0; i < kTexts; ++i)
                texts_[i]->setText("Score " + std::to_string(i * 1000 + frames_));
        device_.begin();
        render_.begin();
        render_.setOrtho2D(0, 0, 800, 600);
        render_.prerender(root_.get());
        render_.render(root_.get());
        render_.end();
        device_.flush();
        device_.present();
        size_t uploads = 0;
        for (const std::string& line : gpu_.take())
            uploads += line.rfind("uploadTexture", 0) == 0;
        return uploads;
    }

private:
    platform::RecordingGpuContext gpu_;
    RenderDevice device_;
    Render2D render_{device_};
    TextStylePtr style_ = std::make_shared<TextStyle>();
    DisplayRef<DisplayObject> root_ = DisplayObject::Make<DisplayObject>();
    std::vector<DisplayRef<Text>> texts_;
    long frames_ = 0;
};

// Microseconds per frame over rounds of frames; the uploads of the last frame.
double Microseconds(TextFrames& frames, bool change, int count, size_t& uploads) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        uploads = frames.frame(change);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / count;
}

void BM_HundredTexts(benchmark::State& state) {
    TextFrames frames;
    double unchanged = 1e18, changed = 1e18;
    size_t unchangedUploads = 0, changedUploads = 0;
    for (auto _ : state) {
        // The two kinds take turns, so that a busy machine slows both alike.
        unchanged = std::min(unchanged, Microseconds(frames, false, 50, unchangedUploads));
        changed = std::min(changed, Microseconds(frames, true, 10, changedUploads));
    }
    state.counters["unchanged_us"] = unchanged;
    state.counters["changed_us"] = changed;
    state.counters["ratio"] = changed / unchanged;
    state.counters["uploads_unchanged"] = static_cast<double>(unchangedUploads);
    state.counters["uploads_changed"] = static_cast<double>(changedUploads);
}
BENCHMARK(BM_HundredTexts)->Iterations(20)->Unit(benchmark::kMillisecond);

// One glowing shoutout title as the field's shoutouts draw it: an 800 x 180 box at scale 1.6
// with a white glow of blur 17, strength 40, rasterised into a cleared bitmap. Counted under
// callgrind by benchmarks/display/measure.sh (iterations:20).
constexpr int32_t kGlowWidth = 1280, kGlowHeight = 288;

__attribute__((noinline)) void CountedGlowDraw(platform::TextField& field,
                                               std::vector<uint8_t>& bitmap) {
    std::fill(bitmap.begin(), bitmap.end(), 0);
    field.draw(bitmap.data(), kGlowWidth, kGlowHeight);
    benchmark::DoNotOptimize(bitmap.data());
}

void BM_GlowTextDraw(benchmark::State& state) {
    platform::TextField field;
    field.setWidth(800);
    field.setHeight(180);
    field.setScale(1.6);
    platform::TextFormat format;
    format.size = 80;
    format.color = 0xFFC040;
    format.align = "center";
    field.setDefaultTextFormat(format);
    field.setHtmlText("<b>Well done!</b>");
    platform::DropShadowFilter glow;
    glow.distance = 0;
    glow.color = 0xFFFFFF;
    glow.blurX = glow.blurY = 17;
    glow.strength = 40;
    field.setFilters({glow});
    std::vector<uint8_t> bitmap(static_cast<size_t>(kGlowWidth) * kGlowHeight * 4);
    for (auto _ : state)
        CountedGlowDraw(field, bitmap);
}
BENCHMARK(BM_GlowTextDraw)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
