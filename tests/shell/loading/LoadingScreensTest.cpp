// The preloader and the loading overlay on a headless stage over the loading pictures of the
// test content store (tests/tools/loading_art.py); the tables' values are those of
// tests/tools/preloader_golden.py.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/Async.h"
#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "shell/loading/LoaderFactory.h"
#include "shell/loading/LoaderOverlay.h"
#include "shell/loading/LoadingArt.h"
#include "shell/loading/Preloader.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"

namespace kestrel {
namespace {

// Keeps the addresses in the order of the calls and opens nothing, so a test can also tell that a
// press had no effect.
struct RecordingOpener : platform::IAddressOpener {
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

class LoadingScreensTest : public ::testing::Test {
protected:
    // The queue and the promises are process-wide. A callback left in them would run during the
    // next test, against objects that died with this one.
    void TearDown() override {
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
    }

    // The store's files arrive over a few host frames, handed over in drains of the
    // asynchronous queue.
    std::shared_ptr<const LoadingArt> settled(std::shared_ptr<LoadingArt> art) {
        // Each round lets the host deliver file events, then runs the queued work, then the
        // promises that this work resolved. The ticks have length 0, so no time passes. A read
        // that never settles fails the expectation after 20 rounds instead of hanging the test.
        for (int i = 0; i < 20 && !art->settled(); ++i) {
            host.tick(0);
            Async::Instance().process();
            Promise::ProcessAll();
        }
        EXPECT_TRUE(art->settled());
        return art;
    }
    std::shared_ptr<const LoadingArt> StoreArt() {
        return settled(
            LoadingArt::Read(match3::GameLauncher::PackageStore(GEMVALE_TEST_DATA "/app-store")));
    }
    // Over an empty file system the read still settles, but the art has no pictures to give.
    std::shared_ptr<const LoadingArt> NoArt() {
        return settled(LoadingArt::Read(std::make_shared<testsupport::MemoryFileSystem>()));
    }

    // Reads the part's own flag, not those of the clips around it. An unknown part is a failure
    // under its name and then counts as hidden; the preloader must have a picture.
    bool shown(const Preloader& preloader, const std::string& part) {
        const ArtClip* found = preloader.picture()->find(part);
        EXPECT_NE(found, nullptr) << part;
        return found && found->visible;
    }

    platform::HeadlessHost host;
    testing_support::LogCapture log;
};

TEST_F(LoadingScreensTest, TheDotsStepEvery350MillisecondsFromNoneToThreeAndBack) {
    Preloader preloader(host.stage(), StoreArt(), {});
    ASSERT_NE(preloader.picture(), nullptr);
    struct Row {
        int64_t at;
        int counter;
        bool dots[3];
    };
    // At these times the counter is the number of whole 350 ms steps, modulo 5: 1400 / 350 = 4,
    // 1750 gives 5 and so 0, and 2200 gives 6 and so 1. Dot k shows while the counter is at least
    // k, so all three stay on for two steps, 3 and 4.
    const Row rows[] = {
        {16, 0, {false, false, false}},   {349, 0, {false, false, false}},
        {350, 1, {true, false, false}},   {699, 1, {true, false, false}},
        {700, 2, {true, true, false}},    {1050, 3, {true, true, true}},
        {1400, 4, {true, true, true}},    {1749, 4, {true, true, true}},
        {1750, 0, {false, false, false}}, {2200, 1, {true, false, false}},
    };
    int64_t now = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        // The rows hold times since the start while tick takes the length of one frame, hence the
        // difference: the last row is a single frame of 450 ms that crosses the step at 2100.
        host.tick(row.at - now);
        now = row.at;
        EXPECT_EQ(preloader.dotCounter(), row.counter);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(shown(preloader, "dot_" + std::to_string(k)), row.dots[k - 1]) << k;
    }
}

TEST_F(LoadingScreensTest, TheBarIsHiddenUntilProgressAndFillsByTheRuleOutsideTheDesktop) {
    Preloader preloader(host.stage(), StoreArt(), {});
    // Before the first report there is no fill at all, which differs from a fill of 0: the first
    // row reports 0 bytes and already shows the bar.
    EXPECT_FALSE(shown(preloader, "progress_bar"));
    EXPECT_EQ(preloader.fill(), std::nullopt);
    // The rule is not linear in the bytes: 9073754, half of 18147508, already fills 0.758, and
    // twice that amount reaches only 0.984. The bar slows down near its end and does not run over.
    const struct {
        double bytes, fill;
    } rows[] = {{0, 0},
                {4000000, 0.28791064723844578},
                {9073754, 0.75776211681831318},
                {18147508, 0.93654896513889296},
                {36295016, 0.98408782017594842}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        preloader.progress(row.bytes);
        ASSERT_TRUE(preloader.fill());
        EXPECT_NEAR(*preloader.fill(), row.fill, 1e-12);
        EXPECT_TRUE(shown(preloader, "progress_bar"));
        // The fill is scaled across from its own place in the bar.
        const ArtClip* fill = preloader.picture()->find("bar_fill");
        EXPECT_NEAR(fill->matrix.a, row.fill, 1e-12);
        EXPECT_EQ(fill->matrix.d, 1);
        EXPECT_EQ(fill->matrix.tx, -300);
    }

    PreloaderSettings desktop;
    desktop.desktopRuntime = true;
    Preloader onDesktop(host.stage(), StoreArt(), desktop);
    // The same amount gave 0.9365 above; with the desktop runtime set it leaves the bar hidden and
    // the fill empty.
    onDesktop.progress(18147508);
    EXPECT_EQ(onDesktop.fill(), std::nullopt);
    EXPECT_FALSE(shown(onDesktop, "progress_bar"));
}

TEST_F(LoadingScreensTest, ThePictureTakesTheLargerScaleCentredAndTheKitStandsOnTheBottomEdge) {
    PreloaderSettings settings;
    // The kit needs both an embedder that allows it and an address; without them marketingKit() is
    // null and the loop below would have nothing to read.
    settings.embed = "vk";
    settings.marketingKitAddress = "https://kit.example.test/";
    Preloader preloader(host.stage(), StoreArt(), settings);
    // The scale is the larger of width / 1620 and height / 960, so the picture covers the stage
    // and may be cut off on one axis. For 800 x 600 that is max(0.494, 0.625) = 0.625, for 1280 x
    // 720 max(0.790, 0.75) = 0.790. The kit keeps its size and stands at half the width and the
    // full height.
    const struct {
        int32_t width, height;
        double scale, x, y, kitX, kitY;
    } rows[] = {{1620, 960, 1, 810, 480, 810, 960},
                {3240, 960, 2, 1620, 480, 1620, 960},
                {800, 600, 0.625, 400, 300, 400, 600},
                {1280, 720, 0.79012345679012341, 640, 360, 640, 720},
                {400, 1000, 1.0416666666666667, 200, 500, 200, 1000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        // One preloader goes through all sizes, so each row also checks that it follows a resize
        // and keeps nothing of the previous scale.
        host.stage().resize(row.width, row.height);
        const Matrix2D& m = preloader.picture()->matrix;
        EXPECT_DOUBLE_EQ(m.a, row.scale);
        EXPECT_DOUBLE_EQ(m.d, row.scale);
        EXPECT_EQ(m.b, 0);
        EXPECT_EQ(m.c, 0);
        // Halves of whole numbers are exact in a double, so the places are compared exactly; the
        // scales come from divisions and are allowed a rounding error.
        EXPECT_EQ(m.tx, row.x);
        EXPECT_EQ(m.ty, row.y);
        const Matrix2D& kit = preloader.marketingKit()->matrix;
        EXPECT_EQ(kit.a, 1);
        EXPECT_EQ(kit.d, 1);
        EXPECT_EQ(kit.tx, row.kitX);
        EXPECT_EQ(kit.ty, row.kitY);
    }
}

TEST_F(LoadingScreensTest, TheMarketingKitShowsOnPortalsButYandexAndPokiWhenTheBuildHasItsAddress) {
    const std::string address = "https://kit.example.test/";
    const struct {
        std::optional<std::string> embed;
        std::string address;
        bool shown;
    } rows[] = {
        {std::nullopt, address, false}, {"yandex", address, false}, {"poki", address, false},
        {"vk", address, true},          {"", address, true},        {"vk", "", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.embed.value_or("(absent)") + " " + row.address);
        // Declared before the preloader, which is given its address, so the opener is destroyed
        // after it.
        RecordingOpener opener;
        PreloaderSettings settings;
        settings.embed = row.embed;
        settings.marketingKitAddress = row.address;
        settings.opener = &opener;
        Preloader preloader(host.stage(), StoreArt(), settings);
        EXPECT_EQ(preloader.marketingKit() != nullptr, row.shown);
        // A press above the kit (the plate is 320 x 64 on the bottom edge's middle), then on it.
        host.stage().pointer(platform::StageInputKind::PointerDown, 400, 600 - 70);
        // On the 800 x 600 stage the plate covers x 240 to 560 and y 536 to 600. The first press
        // at (400, 530) misses it by 6, this one at (550, 590) is inside, so a shown kit opens its
        // address exactly once.
        host.stage().pointer(platform::StageInputKind::PointerDown, 400 + 150, 600 - 10);
        EXPECT_EQ(opener.opened,
                  row.shown ? std::vector<std::string>{address} : std::vector<std::string>{});
    }
}

TEST_F(LoadingScreensTest, ThePicturesGoAtTheFrameAfterTheFinishedRoutine) {
    PreloaderSettings settings;
    settings.embed = "vk";
    settings.marketingKitAddress = "https://kit.example.test/";
    Preloader preloader(host.stage(), StoreArt(), settings);
    // The preloader enters itself among the stage's painted objects when it is made, and must
    // leave that list when it is removed, or the stage would go on calling it.
    ASSERT_EQ(host.stage().natives(), std::vector<platform::INativeStageObject*>{&preloader});
    int32_t width = 0, height = 0;
    // The painted buffer covers the whole stage with four bytes a pixel, and paint reports the
    // size through its arguments.
    EXPECT_EQ(preloader.paint(width, height).size(), 800u * 600u * 4u);
    EXPECT_EQ(width, 800);

    preloader.finish();
    // finish() only marks the end: the pictures are still there until the next frame removes them.
    EXPECT_NE(preloader.picture(), nullptr);
    host.tick(16);
    EXPECT_TRUE(preloader.removed());
    EXPECT_EQ(preloader.picture(), nullptr);
    EXPECT_EQ(preloader.marketingKit(), nullptr);
    EXPECT_TRUE(host.stage().natives().empty());
    EXPECT_TRUE(preloader.paint(width, height).empty());
    EXPECT_EQ(width, 0);
    // Afterwards neither a resize nor the frames change anything.
    const uint64_t revision = preloader.revision();
    host.stage().resize(1024, 768);
    host.tick(400);
    EXPECT_EQ(preloader.revision(), revision);
    EXPECT_EQ(preloader.dotCounter(), 0);
}

TEST_F(LoadingScreensTest, TheOverlaysDotsCircleTheStageCentreAtRadius80TurningAtMostATenthAFrame) {
    LoaderFactory factory(host.stage(), StoreArt());
    std::unique_ptr<ILoader> loader = factory.createLoader();
    auto* overlay = dynamic_cast<LoaderOverlay*>(loader->getSprite());
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->picture(), nullptr);
    struct Row {
        int64_t frameMs;
        double angle;
        double dots[4][2];
    };
    // The angle grows by the frame's seconds, at most 0.1 a frame: 0.04, then 0.14, then 0.24. Dot
    // i stands a further quarter turn on, at 80 * (cos, sin) of the angle: for 0.04 dot 0 is at
    // (79.936, 3.199) and dot 1 at (-3.199, 79.936). Unlike the preloader's table, the rows hold
    // frame lengths.
    const Row rows[] = {
        {0, 0, {{80, 0}, {0, 80}, {-80, 0}, {0, -80}}},
        {40,
         0.040000000000000001,
         {{79.936008532878233, 3.199146734930733},
          {-3.1991467349307308, 79.936008532878233},
          {-79.936008532878233, -3.1991467349307259},
          {3.1991467349307205, -79.936008532878233}}},
        // A frame of 0.5 s turns by 0.1 only.
        {500,
         0.14000000000000001,
         {{79.217279697010966, 11.16344917153892},
          {-11.163449171538923, 79.217279697010966},
          {-79.217279697010966, -11.16344917153892},
          {11.163449171538879, -79.21727969701098}}},
        {100,
         0.24000000000000002,
         {{77.707037988162369, 19.016210114170768},
          {-19.016210114170761, 77.707037988162369},
          {-77.707037988162369, -19.016210114170775},
          {19.016210114170768, -77.707037988162369}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frameMs);
        // The overlay ran its first step when it was made.
        if (row.frameMs > 0)
            host.tick(row.frameMs);
        EXPECT_NEAR(overlay->angle(), row.angle, 1e-12);
        for (int i = 0; i < 4; ++i) {
            const ArtClip* dot = overlay->picture()->find("dot_" + std::to_string(i));
            ASSERT_NE(dot, nullptr) << i;
            // The dots are placed relative to the picture, whose own matrix carries the stage
            // centre; a resize therefore moves the picture and leaves the dots alone.
            EXPECT_NEAR(dot->matrix.tx, row.dots[i][0], 1e-9) << i;
            EXPECT_NEAR(dot->matrix.ty, row.dots[i][1], 1e-9) << i;
        }
    }
    EXPECT_EQ(overlay->picture()->matrix.tx, 400);
    EXPECT_EQ(overlay->picture()->matrix.ty, 300);
    host.stage().resize(1280, 720);
    EXPECT_EQ(overlay->picture()->matrix.tx, 640);
    EXPECT_EQ(overlay->picture()->matrix.ty, 360);

    // Disposed, it no longer follows the stage.
    loader->dispose();
    // A live overlay would turn on to 0.29 in this frame and move to 400 with the resize. The
    // loader still exists after dispose(), so the overlay can still be read.
    host.tick(50);
    host.stage().resize(800, 600);
    EXPECT_NEAR(overlay->angle(), 0.24000000000000002, 1e-12);
    EXPECT_EQ(overlay->picture()->matrix.tx, 640);
}

TEST_F(LoadingScreensTest, AMissingPictureIsWarnedByNameOnceAndNothingIsDrawn) {
    const std::shared_ptr<const LoadingArt> none = NoArt();
    Preloader preloader(host.stage(), none, {});
    LoaderFactory factory(host.stage(), none);
    std::unique_ptr<ILoader> first = factory.createLoader();
    std::unique_ptr<ILoader> second = factory.createLoader();
    host.tick(400);
    EXPECT_EQ(preloader.picture(), nullptr);
    // The dots count on without a picture: 400 ms is one step.
    EXPECT_EQ(preloader.dotCounter(), 1);
    // Starting from -1 shows that paint itself writes the 0 when it has nothing to draw.
    int32_t width = -1, height = -1;
    EXPECT_TRUE(preloader.paint(width, height).empty());
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(dynamic_cast<LoaderOverlay*>(first->getSprite())->paint(width, height).empty());
    EXPECT_EQ(height, 0);

    // A store that has the art but not the symbol.
    EXPECT_EQ(StoreArt()->clip("Nope"), std::nullopt);

    std::vector<std::string> warnings;
    for (const auto& line : log.at("warning"))
        warnings.push_back(line.sender + ": " + line.text);
    // The lines come in the order of the requests. The second loader asked for 'Interload' again
    // and added no line.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "loading: The loading picture 'Loading' is not shown: /bundle/loading.res "
                  "cannot be read (not_found)",
                  "loading: The loading picture 'Interload' is not shown: /bundle/loading.res "
                  "cannot be read (not_found)",
                  "loading: The loading picture 'Nope' is not shown: /bundle/loading.res has no "
                  "such symbol"}));
}

}  // namespace
}  // namespace kestrel
