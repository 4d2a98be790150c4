// The opponent spinner and its picture as the scripts drive them, over an application context
// on a headless stage: candidate changes by frame time, the synchronisation rules, a hidden
// name text pausing both, the picture's layout and hit square, drawing only with the atlas,
// a failing callback logged, dispose stopping the spinner for good, and the Lua errors.
#include "match3/model/match/opponent/OpponentSpinner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../ModelModulePreload.h"
#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/TextWidget.h"
#include "display/texture/TextureManager.h"
#include "display/texture/TextureResource.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/model/match/opponent/AvatarSpinnerImage.h"
#include "match3/model/match/opponent/TimeCounter.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "promise/Promise.h"
#include "shell/adaptive/AdaptiveUILuaTestSupport.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::Value;

class OpponentSpinnerTest : public kestrel::adaptivetest::AdaptiveUILuaTest {
protected:
    void SetUp() override {
        AdaptiveUILuaTest::SetUp();
        host.stage().resize(800, 600);
        // The application's frames settle promises (the GPU context's among them).
        host.setFrameHandler([] { kestrel::Promise::ProcessAll(); });
        context.files->files["/text/nicknames.txt"] =
            kestrel::ByteArray::fromString("#en-US/a\nAnn\n");
        context.files->files["/text/badwords.bin"] = kestrel::ByteArray::fromString("cat");
        model =
            std::make_unique<GameModel>(context.mainLua(), auth, SaveService::Settings{}, nullptr);
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule(
            LuaGameModelModule::Name,
            std::make_shared<LuaGameModelModule>(
                LuaGameModelModule::MatchServices{},
                LuaGameModelModule::ModelServices{[this] { return model.get(); },
                                                  [this] { return context.dataRegistry().get(); }},
                &context));
        lua().addProvider(preload);
        run("model = require('core.game.model')");
        model->initialize(*context.dataRegistry());
        kestrel::luatest::Drain();
        // Each generated opponent is named by its draw: N1, N2, ...
        run("drawn = 0 fired = '' "
            "function GenerateRandomProfile() drawn = drawn + 1 "
            "  return {nickname = 'text:N' .. drawn} end "
            "function fresh() "
            "  img = model.CreateAvatarSpinnerImage('normal') "
            "  name = ui.CreateTextWidget(nil, style) "
            "  spinner = model.CreateOpponentSpinner(img, name, 'normal') "
            "end "
            "fresh()");
        attach();
    }
    void TearDown() override {
        AdaptiveUILuaTest::TearDown();
        model.reset();
    }

    // The current picture and name in the scene.
    void attach() {
        scene().appendChild(node("img"));
        scene().appendChild(node("name"));
    }
    kestrel::Text& nameText() { return static_cast<kestrel::TextWidget*>(node("name"))->text(); }
    AvatarSpinnerImage& image() { return *static_cast<AvatarSpinnerImage*>(node("img")); }
    // One update of the scene by exactly dt, as the frame driver gives it.
    void step(double dt) { kestrel::DisplayObjectUpdateList::Update(&scene(), dt); }
    double drawn() { return eval("return drawn").asNumber(); }
    std::string fired() { return eval("return fired").asString(); }

    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(64)};
    AuthService auth{AuthService::Settings{}};
    std::unique_ptr<GameModel> model;
};

TEST_F(OpponentSpinnerTest, SteadySixtiethsChangeTheCandidateOnEverySeventhFrame) {
    EXPECT_EQ(nameText().getText(), "");
    run("spinner:start()");
    // The first candidate at once; the next profile is ready.
    EXPECT_EQ(nameText().getText(), "N1");
    EXPECT_EQ(drawn(), 2);
    std::vector<int> changes;
    std::string shown = "N1";
    for (int frame = 1; frame <= 21; ++frame) {
        step(1.0 / 60);
        if (nameText().getText() != shown) {
            changes.push_back(frame);
            shown = nameText().getText();
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{7, 14, 21}));
    EXPECT_EQ(shown, "N4");
    // Each change draws a cell (two uniform numbers).
    EXPECT_EQ(random.draws(), 2u * 5);
}

TEST_F(OpponentSpinnerTest, StartAfterAnInterruptionShowsACandidateAtOnce) {
    run("spinner:start() spinner:interrupt()");
    for (int frame = 0; frame < 30; ++frame)
        step(1.0 / 60);
    EXPECT_EQ(nameText().getText(), "N1");
    // start prepares a profile of its own and shows it.
    run("spinner:start(0.5)");
    EXPECT_EQ(nameText().getText(), "N3");
    step(0.4);
    EXPECT_EQ(nameText().getText(), "N3");
    step(0.1);
    EXPECT_EQ(nameText().getText(), "N4");
}

// Each case on a fresh spinner: what the script does, then one frame of dt; what fired, and
// how many candidates that frame showed.
TEST_F(OpponentSpinnerTest, ASynchronisationFiresOnTheNextFrameByItsRules) {
    const struct {
        const char* script;
        double dt;
        const char* fired;
        int changes;
    } cases[] = {
        // Spinning: one last candidate may come first.
        {"spinner:start() spinner:sync(function() fired = fired .. 'a' end)", 0.1, "a", 1},
        {"spinner:start() spinner:sync(function() fired = fired .. 'a' end)", 0.05, "a", 0},
        // Interrupted: none comes, however long the frame.
        {"spinner:start() spinner:interrupt() spinner:sync(function() fired = fired .. 'b' end)",
         1.0, "b", 0},
        // Only the second of two.
        {"spinner:start() spinner:sync(function() fired = fired .. '1' end) "
         "spinner:sync(function() fired = fired .. '2' end)",
         0.01, "2", 0},
        // After a reset, without another start.
        {"spinner:start() spinner:reset() spinner:sync(function() fired = fired .. 'r' end)", 0.01,
         "r", 0},
        // A reset before the frame: never.
        {"spinner:start() spinner:sync(function() fired = fired .. 'x' end) spinner:reset()", 0.2,
         "", 0},
        // Never started: as after a reset, with no candidate to show.
        {"spinner:sync(function() fired = fired .. 'n' end)", 0.2, "n", 0},
        // From a coroutine, which has ended by the frame.
        {"spinner:start() coroutine.wrap(function() spinner:sync(function() fired = fired .. 'c' "
         "end) end)()",
         0.01, "c", 0},
    };
    for (const auto& c : cases) {
        run("fired = '' fresh()");
        attach();
        run(c.script);
        const std::string before = nameText().getText();
        const double draws = drawn();
        step(c.dt);
        EXPECT_EQ(fired(), c.fired) << c.script;
        EXPECT_EQ(drawn() - draws, c.changes) << c.script;
        EXPECT_EQ(nameText().getText() != before, c.changes > 0) << c.script;
        // Done: later frames neither fire again nor change candidates.
        const std::string after = nameText().getText();
        for (int frame = 0; frame < 5; ++frame)
            step(0.2);
        EXPECT_EQ(fired(), c.fired) << c.script;
        EXPECT_EQ(nameText().getText(), after) << c.script;
    }
}

TEST_F(OpponentSpinnerTest, AHiddenNameTextPausesTheCandidatesAndTheCallback) {
    run("spinner:start()");
    node("name")->setVisible(false);
    run("spinner:sync(function() fired = 'yes' end)");
    // The driver's frames: each at most three of the frame rate's steps.
    for (int frame = 0; frame < 10; ++frame) {
        host.tick(50);
        EXPECT_EQ(nameText().getText(), "N1");
    }
    EXPECT_EQ(fired(), "");
    node("name")->setVisible(true);
    host.tick(50);
    EXPECT_EQ(fired(), "yes");
    EXPECT_EQ(nameText().getText(), "N1");
    // Shown for good: the candidates go on with the driver's time.
    run("spinner:start()");
    host.tick(50);
    EXPECT_EQ(nameText().getText(), "N3");
    host.tick(50);
    EXPECT_EQ(nameText().getText(), "N4");
}

TEST_F(OpponentSpinnerTest, ThePictureFillsTheSmallerSideOfItsBoxAndHitsItsSquare) {
    AvatarSpinnerImage& picture = image();
    EXPECT_EQ(picture.radius(), 128);
    EXPECT_EQ(picture.centreX(), 0);
    auto block = std::make_shared<kestrel::FixedBlock>(&scene());
    block->setRight(300);
    block->setBottom(200);
    picture.assignBlock(block);
    // The GPU context arrives with the first frame; the tree is updated from the next.
    for (int frame = 0; frame < 3; ++frame)
        host.tick(16);
    EXPECT_EQ(picture.radius(), 100);
    EXPECT_EQ(picture.centreX(), 150);
    EXPECT_EQ(picture.centreY(), 100);
    const struct {
        double x, y;
        bool hit;
    } points[] = {{50, 0, true},       {250, 200, true},    {150, 100, true}, {49.9, 100, false},
                  {250.1, 100, false}, {150, 200.1, false}, {60, 5, true}};
    for (const auto& p : points)
        EXPECT_EQ(picture.doOwnHitTest(p.x, p.y), p.hit) << p.x << ", " << p.y;
    kestrel::AABB box;
    picture.updateOwnAABB(box);
    EXPECT_EQ(box.left(), 50);
    EXPECT_EQ(box.top(), 0);
    EXPECT_EQ(box.right(), 250);
    EXPECT_EQ(box.bottom(), 200);
}

// Without "UICommon.AvatarAtlas" the picture adds nothing to the frame; the name goes on.
TEST_F(OpponentSpinnerTest, WithoutTheAtlasNothingIsDrawnAndTheNameStillChanges) {
    run("spinner:start()");
    host.tick(16);
    host.tick(16);
    host.render().context()->take();
    host.tick(16);
    const std::vector<std::string> shown = host.render().context()->take();
    node("img")->setVisible(false);
    host.tick(16);
    const std::vector<std::string> hidden = host.render().context()->take();
    ASSERT_FALSE(shown.empty());
    // The same draws either way, and no trace of the circle program or its layout.
    const auto draws = [](const std::vector<std::string>& lines) {
        int count = 0;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(" words=7 "), std::string::npos) << line;
            EXPECT_NE(line.rfind("stream 3 b", 0), 0u) << line;
            EXPECT_NE(line, "fc0 1 0 0 0");
            count += line.rfind("draw ", 0) == 0;
        }
        return count;
    };
    EXPECT_EQ(draws(shown), draws(hidden));
    step(0.1);
    EXPECT_EQ(nameText().getText(), "N2");
}

// With the atlas loaded the picture is one batch of 2 triangles with the circle program, its
// 7-word layout (circle coordinates in attribute 3 at word 5) and the unit disc in fragment
// constant 0, the renderer's program and layout back afterwards.
TEST_F(OpponentSpinnerTest, WithTheAtlasThePictureIsOneClippedBatch) {
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    context.files->namesAddresses = true;
    context.files->files["/bundle/avatars.png"] =
        kestrel::ByteArray(testing_support::WritePng(16, 16, pixels));
    for (int frame = 0; frame < 2; ++frame)
        host.tick(16);
    auto atlas = std::make_shared<kestrel::TextureResource>(
        context.render_device(), *context.virtualFileSystem(), *context.resourceRegistry(),
        AvatarSpinnerImage::AtlasName, kestrel::Path::FromString("/bundle/avatars"), 1, false);
    atlas->addLoadRequest();
    for (int frame = 0; frame < 5; ++frame) {
        kestrel::luatest::Drain();
        host.tick(16);
    }
    ASSERT_NE(atlas->getTexture()->texture_id(), 0);
    context.textureManager()->addTexture(AvatarSpinnerImage::AtlasName, atlas);
    host.render().context()->take();
    host.tick(16);
    const std::vector<std::string> lines = host.render().context()->take();
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    // The picture's part of the frame: from its disc constant to the program after it.
    const size_t from = joined.find("fc0 1 0 0 0\n");
    ASSERT_NE(from, std::string::npos) << joined;
    const size_t to = joined.find("program p", joined.find("draw ", from));
    ASSERT_NE(to, std::string::npos) << joined;
    const std::string picture = joined.substr(from, to - from);
    EXPECT_NE(picture.find("stream 3 "), std::string::npos) << picture;
    EXPECT_NE(picture.find(" offset=5 format=2\n"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("draw "), picture.rfind("draw ")) << picture;
    EXPECT_NE(picture.find("triangles=2\n"), std::string::npos) << picture;
    EXPECT_NE(joined.find(" words=7 "), std::string::npos) << joined;
    atlas->removeLoadRequest();
    context.textureManager()->reset();
}

TEST_F(OpponentSpinnerTest, AFailingCallbackIsLoggedAndTheSpinnerIsDone) {
    testing_support::LogCapture log;
    run("spinner:start() spinner:sync(function() error('no opponent') end)");
    step(0.01);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text.rfind("Lua error in OpponentSpinner synchronization:\n", 0), 0u)
        << errors[0].text;
    EXPECT_NE(errors[0].text.find("no opponent"), std::string::npos) << errors[0].text;
    const std::string after = nameText().getText();
    step(0.5);
    EXPECT_EQ(nameText().getText(), after);
    EXPECT_EQ(log.at("error").size(), 1u);
}

// A profile the scripts get wrong: at start it is the script's error; in a frame it is logged
// once and the candidates stop, the frame going on.
TEST_F(OpponentSpinnerTest, AWrongProfileFailsTheStartOrStopsTheCandidates) {
    run("function GenerateRandomProfile() drawn = drawn + 1 "
        "  if drawn > 2 then return {nickname = 'text:X', age = 3} end "
        "  return {nickname = 'text:N' .. drawn} end");
    testing_support::LogCapture log;
    run("spinner:start()");
    EXPECT_EQ(nameText().getText(), "N1");
    step(0.1);
    EXPECT_EQ(nameText().getText(), "N2");
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "OpponentSpinner");
    EXPECT_EQ(errors[0].text.rfind("The next candidate failed: ", 0), 0u) << errors[0].text;
    EXPECT_NE(errors[0].text.find("age"), std::string::npos) << errors[0].text;
    for (int frame = 0; frame < 5; ++frame)
        step(0.1);
    EXPECT_EQ(nameText().getText(), "N2");
    EXPECT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(errorOf("spinner:start()").find("Unknown profile field age"), std::string::npos);
}

// dispose stops the spinner for good: no more profiles asked of the scripts, no callback, the
// counter gone from the name text, and what needs another frame refused.
TEST_F(OpponentSpinnerTest, DisposeStopsTheSpinnerAndDetachesItsCounter) {
    run("spinner:start() spinner:sync(function() fired = 'late' end) spinner:dispose()");
    EXPECT_EQ(nameText().firstChild(), nullptr);
    const double draws = drawn();
    for (int frame = 0; frame < 10; ++frame)
        step(0.2);
    EXPECT_EQ(drawn(), draws);
    EXPECT_EQ(fired(), "");
    EXPECT_EQ(nameText().getText(), "N1");
    EXPECT_EQ(errorOf("spinner:start()"),
              "core.game.model.OpponentSpinner:start: the spinner is disposed");
    EXPECT_EQ(errorOf("spinner:sync(print)"),
              "core.game.model.OpponentSpinner:sync: the spinner is disposed");
    EXPECT_EQ(errorOf("spinner:dispose() spinner:reset() spinner:interrupt()"), "no error");

    // A spinner whose name text went cannot run either.
    run("fresh()");
    run("name:dispose()");
    EXPECT_EQ(errorOf("spinner:start()"),
              "core.game.model.OpponentSpinner:start: the spinner's name text is gone");
}

// A spinner the scripts dropped runs on with its name text; once their context is closed it
// asks nothing of it.
TEST_F(OpponentSpinnerTest, ASpinnerLeftRunningNeverCallsAClosedContext) {
    run("spinner:start() spinner = nil");
    lua().gc();
    step(0.1);
    EXPECT_EQ(nameText().getText(), "N2");
    kestrel::DisplayRef<kestrel::DisplayObject> name(node("name"));
    kestrel::Text& text = static_cast<kestrel::TextWidget*>(name.get())->text();
    lua().disposeContext();
    for (int frame = 0; frame < 5; ++frame)
        step(0.2);
    EXPECT_EQ(text.getText(), "N2");
    EXPECT_TRUE(model->profileGenerator().createRandomProfile()->getNickname().empty());
}

TEST_F(OpponentSpinnerTest, TheScriptsErrorsNameWhatIsWrong) {
    const struct {
        const char* statements;
        const char* error;
    } cases[] = {
        {"spinner.start()",
         "expected self to be OpponentSpinner (method call with '.' instead of ':'?)"},
        {"spinner.sync(print)",
         "expected self to be OpponentSpinner (method call with '.' instead of ':'?)"},
        {"spinner.dispose(img)",
         "expected self to be OpponentSpinner (method call with '.' instead of ':'?)"},
        {"spinner.reset()",
         "expected self to be OpponentSpinner (method call with '.' instead of ':'?)"},
        {"spinner.interrupt()",
         "expected self to be OpponentSpinner (method call with '.' instead of ':'?)"},
        {"spinner:start(-1)",
         "core.game.model.OpponentSpinner:start: the interval must be a finite number of "
         "seconds not below 0, not -1"},
        {"model.CreateAvatarSpinnerImage()",
         "core.game.model.CreateAvatarSpinnerImage: the size must be \"small\" or \"normal\", "
         "not nil"},
        {"model.CreateAvatarSpinnerImage('large')",
         "core.game.model.CreateAvatarSpinnerImage: the size must be \"small\" or \"normal\", "
         "not \"large\""},
        {"model.CreateOpponentSpinner(nil, name, 'small')",
         "core.game.model.CreateOpponentSpinner: the spinner image is required"},
        {"model.CreateOpponentSpinner(name, name, 'small')",
         "expected value of type match3::AvatarSpinnerImage but got kestrel::TextWidget"},
        {"model.CreateOpponentSpinner(img, img, 'small')",
         "core.game.model.CreateOpponentSpinner: the name must be a text widget, not "
         "kestrel::Widget"},
        {"model.CreateOpponentSpinner(img, nil)",
         "core.game.model.CreateOpponentSpinner: the name must be a text widget, not nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.statements), c.error) << c.statements;
    // The picture is a widget to the scripts; a size name that is none gives a spinner.
    EXPECT_EQ(eval("return type(img.assignBlock)"), Value("function"));
    EXPECT_EQ(errorOf("model.CreateOpponentSpinner(img, name, 'huge')"), "no error");
}

}  // namespace
}  // namespace match3
