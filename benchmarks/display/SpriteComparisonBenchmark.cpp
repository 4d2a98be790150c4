// The most 16 × 16 alpha-blended sprites of one texture drawn within 16.7 ms at 1280 × 720,
// each frame finished (glFinish), by the 2D renderer on the render device over EGL, and by
// SDL2's own renderer (SDL_RenderCopy on its GLES 2 backend, the offscreen video driver), both
// on llvmpipe, side by side in one run:
//
//   ./gemvale_benchmarks --benchmark_filter=SpritesWithinAFrame
//
// The counters are the sprite counts and the ratio of ours to SDL's; the label names the GL
// renderer each side ran on. Both draw the same quads with the same work per pixel: linear
// filtering (SDL's default is nearest), a colour-only target (SDL's has no depth or stencil),
// and SDL with its batching (an explicitly chosen driver turns it off by default), so that it
// shows its best. "ours_stencil" is ours as the scene container sets the device up, with a
// depth and stencil buffer that every frame clears as well.
//
// All contexts live at once and the sides take turns frame by frame, so that a busy machine
// slows them alike; a count's frame time is the median of nine frames, and the search runs
// twice, each side keeping its better result. llvmpipe rasterises on the calling thread
// (LP_NUM_THREADS=0) unless the environment says otherwise: its worker threads wait on one
// another at every finish, which on a shared machine makes a frame's time mostly noise.

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "platform/egl/EglGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"

namespace {

using kestrel::RenderDevice;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSide = 16;
constexpr double kBudgetMs = 16.7;

// Sprite positions, the same for both sides: a fixed linear congruential sequence.
const std::vector<std::array<int, 2>>& Positions(size_t count) {
    static std::vector<std::array<int, 2>> positions;
    static uint32_t state = 12345u;
    while (positions.size() < count) {
        state = state * 1664525u + 1013904223u;
        const int x = static_cast<int>((state >> 8) % (kWidth - kSide));
        state = state * 1664525u + 1013904223u;
        const int y = static_cast<int>((state >> 8) % (kHeight - kSide));
        positions.push_back({x, y});
    }
    return positions;
}

// A soft disc: opaque at its centre, transparent at its rim. Straight RGBA.
std::vector<uint8_t> DiscRgba() {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double dx = x + 0.5 - kSide / 2.0, dy = y + 0.5 - kSide / 2.0;
            const double a = std::clamp(1 - (dx * dx + dy * dy) / (kSide * kSide / 4.0), 0.0, 1.0);
            uint8_t* p = &pixels[(y * kSide + x) * 4];
            p[0] = 255;
            p[1] = static_cast<uint8_t>(128 + x * 8);
            p[2] = static_cast<uint8_t>(y * 16);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return pixels;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A bisection for the largest count whose frame fits the budget: doubling from 1,024 while a
// frame fits, then halving the interval to within 2 %.
class Search {
public:
    int candidate() const { return doubling_ ? high_ : low_ + (high_ - low_) / 2; }
    bool done() const { return !doubling_ && high_ - low_ <= std::max(16, low_ / 50); }
    void record(bool fits) {
        if (doubling_ && fits) {
            low_ = high_;
            high_ *= 2;
        } else if (doubling_) {
            doubling_ = false;
        } else {
            (fits ? low_ : high_) = candidate();
        }
    }
    int most() const { return low_; }

private:
    int low_ = 0, high_ = 1024;
    bool doubling_ = true;
};

std::string Renderer() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "?";
}

// One side of the comparison, which owns a GL context: bind makes that context current.
class Side {
public:
    virtual ~Side() = default;
    virtual void bind() = 0;
    // A finished frame of count sprites.
    virtual void frame(int count) = 0;
    std::string renderer;
};

// Ours: the render device on an EGL context, the sprites drawn as quads by the 2D renderer
// (linear filtering, its default).
class Ours : public Side {
public:
    explicit Ours(bool depthAndStencil) {
        kestrel::Promise::ResetForTesting();
        kestrel::ColorStack::Instance().clear();
        previous_ = kestrel::platform::IRenderHost::install(&host_);
        device_.initialize(kWidth, kHeight, 0, depthAndStencil);
        host_.deliverDue();
        kestrel::Promise::ProcessAll();
        if (!device_.check_context())
            throw std::runtime_error("the render device has no EGL context");
        display_ = eglGetCurrentDisplay();
        context_ = eglGetCurrentContext();
        render_ = std::make_unique<kestrel::Render2D>(device_);
        kestrel::Promise::ProcessAll();
        // The renderer blends premultiplied colours.
        std::vector<uint8_t> rgba = DiscRgba(), bgra(rgba.size());
        for (size_t p = 0; p < rgba.size(); p += 4) {
            const int a = rgba[p + 3];
            bgra[p] = static_cast<uint8_t>(rgba[p + 2] * a / 255);
            bgra[p + 1] = static_cast<uint8_t>(rgba[p + 1] * a / 255);
            bgra[p + 2] = static_cast<uint8_t>(rgba[p] * a / 255);
            bgra[p + 3] = static_cast<uint8_t>(a);
        }
        texture_ = device_.create_texture_rectangle(kSide, kSide, RenderDevice::TEXTURE_FORMAT_BGRA,
                                                    false);
        device_.upload_texture(texture_, kestrel::Bitmap{kSide, kSide, bgra}, 0);
        renderer = Renderer();
    }
    ~Ours() override {
        bind();
        device_.destroy_texture(texture_);
        render_.reset();
        kestrel::platform::IRenderHost::install(previous_);
        kestrel::ColorStack::Instance().clear();
        kestrel::Promise::ResetForTesting();
    }
    void bind() override {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    void frame(int count) override {
        const auto& at = Positions(static_cast<size_t>(count));
        device_.begin();
        device_.clear(0, 0, 0, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
        render_->begin();
        render_->setOrtho2D(0, 0, kWidth, kHeight);
        render_->setTexture(0, texture_);
        for (int i = 0; i < count; ++i)
            render_->drawQuad(at[i][0], at[i][1], at[i][0] + kSide, at[i][1] + kSide, 0, 0, 1, 1);
        render_->end();
        // Presenting an EGL context's frame finishes it (glFinish).
        device_.present();
    }

private:
    kestrel::platform::EglRenderHost host_;
    kestrel::platform::IRenderHost* previous_ = nullptr;
    RenderDevice device_;
    std::unique_ptr<kestrel::Render2D> render_;
    int32_t texture_ = 0;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// SDL's renderer on its GLES 2 backend in a hidden offscreen window.
class Sdl : public Side {
public:
    Sdl() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
        window_ = SDL_CreateWindow("sprites", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_)
            throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_)
            throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        driver = info.name;
        const std::vector<uint8_t> rgba = DiscRgba();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                     kSide, kSide);
        SDL_UpdateTexture(texture_, nullptr, rgba.data(), kSide * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        if (!finish_)
            throw std::runtime_error("SDL's GL context has no glFinish");
        // A first frame makes the renderer's context current.
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        context_ = SDL_GL_GetCurrentContext();
        renderer = Renderer();
    }
    ~Sdl() override {
        bind();
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void bind() override { SDL_GL_MakeCurrent(window_, context_); }
    void frame(int count) override {
        const auto& at = Positions(static_cast<size_t>(count));
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect rect{at[i][0], at[i][1], kSide, kSide};
            SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
        }
        SDL_RenderPresent(renderer_);
        finish_();
    }
    std::string driver;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_GLContext context_ = nullptr;
    void (*finish_)() = nullptr;
};

// Milliseconds a frame of each side's candidate count takes: the median of nine, the sides
// taking turns frame by frame.
void Round(std::vector<Side*>& sides, std::vector<Search>& searches) {
    std::vector<std::vector<double>> times(sides.size());
    for (int i = -1; i < 9; ++i)
        for (size_t s = 0; s < sides.size(); ++s) {
            if (searches[s].done())
                continue;
            sides[s]->bind();
            const auto start = std::chrono::steady_clock::now();
            sides[s]->frame(searches[s].candidate());
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            // The first frame of a count is not timed.
            if (i >= 0)
                times[s].push_back(took.count());
        }
    for (size_t s = 0; s < sides.size(); ++s)
        if (!searches[s].done())
            searches[s].record(Median(times[s]) <= kBudgetMs);
}

void BM_SpritesWithinAFrame(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "0", 0);
    std::unique_ptr<Ours> ours, oursStencil;
    std::unique_ptr<Sdl> sdl;
    try {
        ours = std::make_unique<Ours>(false);
        oursStencil = std::make_unique<Ours>(true);
        sdl = std::make_unique<Sdl>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (sdl->driver != "opengles2") {
        state.SkipWithError(("SDL chose the " + sdl->driver + " renderer").c_str());
        return;
    }
    std::vector<Side*> sides{ours.get(), oursStencil.get(), sdl.get()};
    std::vector<int> most(sides.size(), 0);
    for (auto _ : state) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            std::vector<Search> searches(sides.size());
            while (std::any_of(searches.begin(), searches.end(),
                               [](const Search& s) { return !s.done(); }))
                Round(sides, searches);
            for (size_t s = 0; s < sides.size(); ++s)
                most[s] = std::max(most[s], searches[s].most());
        }
    }
    state.counters["ours"] = most[0];
    state.counters["ours_stencil"] = most[1];
    state.counters["sdl"] = most[2];
    state.counters["ratio"] = most[2] ? static_cast<double>(most[0]) / most[2] : 0;
    state.SetLabel("ours on " + ours->renderer + ", SDL " + sdl->driver + " on " + sdl->renderer +
                   ", LP_NUM_THREADS=" + getenv("LP_NUM_THREADS"));
    sdl.reset();
    oursStencil.reset();
    ours.reset();
}
BENCHMARK(BM_SpritesWithinAFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
