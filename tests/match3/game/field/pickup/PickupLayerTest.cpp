// Score pickups over the field harness: the configuration modules and their errors, the
// template lookup along the tutorial set, the callback contract, the flight's placement per
// update against tests/tools/pickup_flight_golden.py, the waits, the layer's resets and its
// disposal, and the pickup effect actions on a live flight.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/particles/ParticleEffectObject.h"
#include "error/Error.h"
#include "fx/combinators/FXRunContext.h"
#include "lua/LuaScriptRegistry.h"
#include "lua/LuaState.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/action/FxPickupParticle.h"
#include "match3/game/field/action/FxPickupReplaceEffect.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupFlightGolden.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "math/Transform2D.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace match3 {
namespace {

using testsupport::FieldHarness;

// "Answer" returns the template's own `result` table and notes its arguments in `calls`;
// "Fails" raises; "NoTable" returns a number.
const char* const Effects = R"(
calls = {}
local function note(pickup, particle, data, total, seed, flag, extra)
  calls[#calls + 1] = string.format("%s %.6f %s %s %s", data.id, total,
    tostring(seed >= 0 and seed < 2147483647 and seed == math.floor(seed)), tostring(flag),
    tostring(extra))
end
return {
  Answer = function(pickup, particle, data, total, seed, flag, extra)
    note(pickup, particle, data, total, seed, flag, extra)
    return data.result or {}
  end,
  PickupOld = function(pickup, particle, data, total, seed, flag, extra)
    note(pickup, particle, data, total, seed, flag, extra)
    return {}
  end,
  Fails = function() error("boom") end,
  NoTable = function() return 3 end,
}
)";

// Pickup.Star and Pickup.Trail are the picture and particle names that Module() writes into the
// tunables, so each flight can find its graphics. The two symbols under GameField.Effects serve
// the test of the effect actions, which asks for them by their last part, "Sparkle" and "Glow".
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    writer.symbol("Pickup.Star", writer.compound({}));
    writer.symbol("Pickup.Trail", writer.particleEffect({}));
    writer.symbol("GameField.Effects.Sparkle", writer.particleEffect({}));
    writer.symbol("GameField.Effects.Glow", writer.compound({}));
    return {writer.content(), Effects, ""};
}

// A complete module: the tunables with the given overrides, then the given "pickups" list.
std::string Module(const std::string& overrides, const std::string& pickups) {
    // The overrides run as Lua statements after the table is built, so they can replace a tunable
    // or remove it, as "t.FlySpeed = nil" does. With an empty list the key "pickups" is left out
    // altogether, which is a different case from an empty table.
    return "local t = {ScoreMinOverflow = 1, ScoreMinCut = 1, ScorePow = 1, ScoreSpeedConst = 1, "
           "ScoreSpeedMult = 1, AlphaPow = 1, GlowStartTime = 0.2, GlowTime = 1, GlowMax = 1, "
           "ShineStartTime = 0.3, ShineTime = 1, PickupFX = 'PickupMove', ParticleFX = "
           "'ParticleMove', PickupName = 'Pickup.Star', ParticleName = 'Pickup.Trail', FlySpeed "
           "= 1200, FlyExtraTime = 0.1, FlyPowIn = 2, FlyPowOut = 3, FlyOffset = 0, FlyDelay = "
           "0, PreferLarger = 0}\n" +
           overrides + "\n" + (pickups.empty() ? "" : "t.pickups = " + pickups + "\n") +
           "return t\n";
}

// Stands in for the receiver of the score. It notes the flight as well as the amount, so a test
// can tell who delivered and how often.
class Target final : public IPickupScoreTarget {
public:
    void addScoreFromPickup(PickupInstance* pickup, int32_t score) override {
        arrivals.push_back({pickup, score});
    }
    // Flights end at this node, so a test sets the length of a flight by moving it: at x = 600 a
    // flight from the origin covers 600 px.
    kestrel::DisplayObject* getPickupTarget() override { return node.get(); }

    // The flight pointers are kept for comparison; a flight may be gone by the time a test reads
    // the list, so they should not be followed.
    std::vector<std::pair<PickupInstance*, int32_t>> arrivals;
    kestrel::DisplayObjectRef node = kestrel::DisplayObject::Make();
};

class PickupLayerTest : public ::testing::Test {
protected:
    // The harness has to be started before its resources are handed to the layer. Layer and target
    // share one root, which gives a flight a common space for both ends. The layer is left
    // uninitialized on purpose: each test that flies calls initialize itself, and one checks what
    // happens before that.
    void SetUp() override {
        harness.start();
        layer = kestrel::DisplayObject::Make<PickupController>(harness.resources());
        root->appendChild(layer.get());
        root->appendChild(target.node.get());
    }
    // A test may dispose the layer as part of its checks, so it is disposed here only if that has
    // not happened yet.
    void TearDown() override {
        if (!layer->disposed())
            layer->dispose();
    }

    // Puts the module and reads it into the configuration.
    void load(PickupConfig& config, const std::string& name, const std::string& source) {
        // The order matters: the new source is stored first, then Lua's cache entry for the name
        // is cleared, then the configuration reads the module. Lua's require hands back what
        // package.loaded holds, so without the clearing a second load under the same name could
        // still see the earlier table.
        harness.context().scriptRegistry()->put(name, "@" + name, {source.begin(), source.end()});
        kestrel::LuaState& lua = *harness.context().mainLua();
        lua.loadString("package.loaded['" + name + "'] = nil");
        lua.call(0, 0);
        config.initialize(harness.context(), harness.resources(), harness.resources().gameConstants,
                          name);
    }
    void loadRegular(const std::string& source) {
        load(harness.resources().pickupsRegular, "game.config.pickups", source);
    }
    // Success is turned into a text as well, so that one table can hold refused and accepted
    // modules side by side.
    std::string errorOf(const std::string& source) {
        try {
            loadRegular(source);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<no error>";
    }
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    // Makes a flight with a score of 5 towards the fixture's target. The result is null when the
    // layer refuses the request, as it does for an empty id or before initialize. Without a field
    // argument the flight belongs to no field, and a field's reset leaves it alone.
    PickupInstance* fly(const std::string& id, double x = 0, double y = 0,
                        GameField* field = nullptr, uint32_t color = 0xFFFFFF) {
        PickupInstance::Request request;
        request.field = field;
        request.id = id;
        request.score = 5;
        request.x = x;
        request.y = y;
        request.color = color;
        return layer->pickup(request, target);
    }

    // Members are destroyed in reverse order of declaration, so the harness, whose resources the
    // layer was made from, has to stay first in order to outlive the layer and the root.
    FieldHarness harness{Content()};
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    kestrel::DisplayRef<PickupController> layer;
    Target target;
};

TEST_F(PickupLayerTest, ABadModuleIsRefusedWithTheRecordsText) {
    struct Case {
        const char* name;
        std::string source;
        const char* error;
    };
    // Most rows change a complete module in one place, so the error can come from that place
    // alone. The last row loads the unchanged tunables with a valid template and shows that the
    // base itself is accepted. A speed of zero, below zero or infinity is refused although it is a
    // number.
    const Case cases[] = {
        {"missing key", Module("t.FlySpeed = nil", ""), "Missing key 'FlySpeed'"},
        {"wrong type", Module("t.FlyOffset = 'far'", ""), "invalid node - expected number"},
        {"text expected", Module("t.PickupFX = 3", ""), "invalid node - expected string"},
        {"int expected", Module("t.PreferLarger = 0.5", ""), "invalid node - expected int"},
        {"template without id", Module("", "{{callback = 'Answer'}}"),
         "invalid value for 'id': expected String"},
        {"numeric id", Module("", "{{id = 4}}"), "invalid value for 'id': expected String"},
        {"callback no text", Module("", "{{id = 'Coin', callback = 3}}"),
         "invalid value for 'callback': expected String"},
        {"speed 0", Module("t.FlySpeed = 0", ""),
         "invalid value for 'FlySpeed': expected a positive number"},
        {"speed negative", Module("t.FlySpeed = -5", ""),
         "invalid value for 'FlySpeed': expected a positive number"},
        {"speed infinite", Module("t.FlySpeed = math.huge", ""),
         "invalid value for 'FlySpeed': expected a positive number"},
        {"empty table", "return {}", "Missing key 'ScoreMinOverflow'"},
        {"complete", Module("", "{{id = 'Generic'}}"), "<no error>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.source), c.error);
    }
}

TEST_F(PickupLayerTest, LookupsFallBackToTheRegularSetAndToGeneric) {
    PickupConfig& regular = harness.resources().pickupsRegular;
    PickupConfig& tutorial = harness.resources().pickupsTutorial;
    // Without "pickups" every non-empty id fails, naming "Generic".
    loadRegular(Module("", ""));
    load(tutorial, "game.config.pickups_tutorial", Module("", ""));
    // An empty id is no lookup at all: it gives null instead of an error, even when there is no
    // "Generic" to fall back on.
    EXPECT_EQ(regular.get_template(""), nullptr);
    EXPECT_EQ(tutorial.get_template(""), nullptr);
    for (const PickupConfig* config : {&regular, &tutorial}) {
        try {
            // The error names "Generic" and not "Coin" because the fallback is the last lookup to
            // fail. The tutorial set ends in the same error, as its own search goes on in the
            // regular set.
            config->get_template("Coin");
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "can't find any pickup template 'Generic'");
        }
    }

    // Both sets get a "Generic" so that the cases can show which one wins, and "Bird" is listed
    // twice in the regular set to show which entry is kept.
    loadRegular(Module("",
                       "{{id = 'Generic', callback = 'Answer'}, {id = 'Bird'}, "
                       "{id = 'Bird', callback = 'Answer', late = true}}"));
    load(tutorial, "game.config.pickups_tutorial",
         Module("", "{{id = 'Generic', callback = 'Answer', tutorial = true}}"));
    struct Case {
        const PickupConfig* config;
        const char* id;
        const PickupConfig* from;
        const char* answer;
    };
    // A tutorial lookup tries the exact id in its own set and then hands the id to the regular
    // set. "Coin" is in neither, so it ends at the regular "Generic", even though the tutorial set
    // has one too. The tutorial's own "Generic" is found just when asked for by that id.
    const Case cases[] = {
        {&regular, "Coin", &regular, "Generic"},      {&regular, "Bird", &regular, "Bird"},
        {&tutorial, "Coin", &regular, "Generic"},     {&tutorial, "Bird", &regular, "Bird"},
        {&tutorial, "Generic", &tutorial, "Generic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const PickupTemplate* found = c.config->get_template(c.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id(), c.answer);
        // The id alone cannot tell the two "Generic" templates apart, so the pointer is compared
        // with the entry of the expected set.
        EXPECT_EQ(found, c.from->templates().at(c.answer).get());
    }
    // A later template of an id replaces the earlier; a template without callback asks for
    // "PickupOld"; the data is the whole table.
    const PickupTemplate& bird = *regular.get_template("Bird");
    EXPECT_EQ(bird.callback(), "Answer");
    // The key "late" stands in the second "Bird" entry alone, so finding it proves both that this
    // entry replaced the first and that keys without a meaning to the lookup are kept.
    EXPECT_TRUE(bird.params().asRecord()->has("late"));
    loadRegular(Module("", "{{id = 'Generic'}}"));
    EXPECT_EQ(regular.get_template("Generic")->callback(), "PickupOld");
    EXPECT_TRUE(regular.get_template("Generic")->resolved());
}

// The harness's store has no pickup modules: the configurations stay unloaded and say so
// when asked, rather than fly with placeholder tunables.
TEST(PickupConfigWithoutModuleTest, AMissingModuleIsWarnedAndItsLookupsRefused) {
    // The capture has to exist before the harness is started, since the warning is logged while
    // the configurations are being set up.
    testing_support::LogCapture log;
    FieldHarness harness{Content()};
    harness.start();
    const PickupConfig& regular = harness.resources().pickupsRegular;
    EXPECT_FALSE(regular.loaded());
    // Other warnings may be logged during the start, so the text is searched for among all lines
    // instead of being expected at a fixed place.
    bool warned = false;
    for (const auto& line : log.at("warning"))
        warned |= line.text ==
                  "Pickup configuration game.config.pickups is missing: its pickups are refused";
    EXPECT_TRUE(warned);
    // The empty id is answered with null even here. An id with text raises an error that speaks of
    // the configuration and not of a template, which keeps an unloaded set apart from a loaded one
    // that lacks "Generic".
    EXPECT_EQ(regular.get_template(""), nullptr);
    try {
        regular.get_template("Generic");
        ADD_FAILURE() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "pickup configuration 'game.config.pickups' is not loaded");
    }
}

TEST_F(PickupLayerTest, TheCallbackGetsTheContractsArgumentsAndAFailureGivesTheDefaults) {
    loadRegular(Module("",
                       "{{id = 'Generic', callback = 'Answer'}, {id = 'Bad', callback = "
                       "'Fails'}, {id = 'Odd', callback = 'NoTable'}}"));
    layer->initialize(false);
    target.node->transform().setPosition(600, 0);
    // The flag and the extra delay are given values that stand out in the recorded line. The extra
    // delay is passed on to the callback and does not lengthen the flight time checked below.
    PickupInstance::Request request;
    request.id = "Generic";
    request.flag = true;
    request.extraDelay = 7;
    PickupInstance* pickup = layer->pickup(request, target);
    ASSERT_NE(pickup, nullptr);
    // 600 px at 1200 px/s plus 0.1 s.
    EXPECT_DOUBLE_EQ(pickup->totalTime(), 0.6);
    // The parts are the template's id, the total time, the outcome of the seed check, the flag and
    // the extra delay. The seed's value is not fixed, so the Lua side reports just whether it is a
    // whole number from 0 up to, but not including, 2147483647.
    EXPECT_EQ(calls(), std::vector<std::string>{"Generic 0.600000 true true 7"});
    EXPECT_EQ(pickup->picture()->parent(), pickup->container());
    EXPECT_EQ(pickup->container()->parent(), &layer->pickupLayer());
    EXPECT_NE(dynamic_cast<kestrel::ParticleEffectObject*>(pickup->particle()), nullptr);

    // "Bad" raises an error and "Odd" returns a number in place of a table. Both flights must
    // still be made, with no wait, the usual 0.6 s and a picture, so that a faulty script does not
    // cost the player the score.
    for (const char* id : {"Bad", "Odd"}) {
        SCOPED_TRACE(id);
        testing_support::LogCapture log;
        PickupInstance* failed = fly(id, 0, 0);
        ASSERT_NE(failed, nullptr);
        EXPECT_DOUBLE_EQ(failed->totalTime(), 0.6);
        EXPECT_EQ(failed->flyDelay(), 0);
        EXPECT_NE(failed->picture(), nullptr);
        if (std::string(id) == "Bad") {
            ASSERT_FALSE(log.at("error").empty());
            // Finding the text at position 0 makes this a test of the prefix; what follows it is
            // Lua's own message and is not compared.
            EXPECT_EQ(log.at("error")[0].text.rfind("Lua error in pickup callback:\n", 0), 0u)
                << log.at("error")[0].text;
        }
    }
}

TEST_F(PickupLayerTest, TheFlightFollowsTheGoldenCurve) {
    namespace golden = pickup_flight_golden;
    // The callback's result adds a wait of 0.1 s, so the golden steps cover the time before the
    // flight as well as the flight itself.
    loadRegular(
        Module("t.FlySpeed = 400; t.FlyExtraTime = 0.1; t.FlyPowIn = 2; "
               "t.FlyPowOut = 3; t.FlyOffset = 0.25; t.PreferLarger = 1",
               "{{id = 'Generic', callback = 'Answer', result = {fly_delay = 0.1}}}"));
    layer->initialize(false);
    layer->setLayerSize(300, 200);
    // Layer and target are moved under parents with different offsets and scales, so a flight that
    // skips a conversion between the two spaces misses the golden points. The target's (20, -10)
    // is (410, 295) in the root, and (155, 122.5) in the space of a.
    kestrel::DisplayObjectRef a = kestrel::DisplayObject::Make();
    kestrel::DisplayObjectRef b = kestrel::DisplayObject::Make();
    root->appendChild(a.get());
    root->appendChild(b.get());
    a->transform().setPosition(100, 50);
    a->transform().setUniformScale(2);
    a->appendChild(layer.get());
    b->transform().setPosition(400, 300);
    b->transform().setUniformScale(0.5);
    b->appendChild(target.node.get());
    target.node->transform().setPosition(20, -10);
    // The two axes differ on purpose: with equal scales a mistake in how the end scale is taken
    // from them would not show.
    target.node->transform().setScaleX(1);
    target.node->transform().setScaleY(0.5);

    PickupInstance* pickup = fly("Generic", 50, 500);
    ASSERT_NE(pickup, nullptr);
    EXPECT_NEAR(pickup->totalTime(), golden::TotalTime, 1e-9);
    bool arrived = false;
    // The trace prints the step counted from 0 and raises the counter, so inside the body the
    // first step is the one where step equals 1.
    int step = 0;
    for (const golden::Step& s : golden::Steps) {
        SCOPED_TRACE(step++);
        pickup->update(0.05);
        // An arrived flight whose particles are gone is dead; it stays where it arrived.
        const int state = pickup->state() == PickupInstance::StateDead ? PickupInstance::StateDying
                                                                       : pickup->state();
        EXPECT_EQ(state, s.state);
        EXPECT_NEAR(pickup->current().x, s.x, 1e-9);
        EXPECT_NEAR(pickup->current().y, s.y, 1e-9);
        EXPECT_NEAR(pickup->currentScale(), s.scale, 1e-12);
        EXPECT_NEAR(pickup->angle(), s.angle, 1e-9);
        EXPECT_NEAR(pickup->offsetFactor(), s.k, 1e-12);
        // The end points, their scales and the control point are compared after the first update,
        // and once is enough, as the per-step positions show any later drift.
        if (step == 1) {
            EXPECT_NEAR(pickup->start().x, golden::StartX, 1e-9);
            EXPECT_NEAR(pickup->start().y, golden::StartY, 1e-9);
            EXPECT_NEAR(pickup->startScale(), golden::StartScale, 1e-12);
            EXPECT_NEAR(pickup->end().x, golden::EndX, 1e-9);
            EXPECT_NEAR(pickup->end().y, golden::EndY, 1e-9);
            EXPECT_NEAR(pickup->endScale(), golden::EndScale, 1e-12);
            EXPECT_NEAR(pickup->mid().x, golden::MidX, 1e-9);
            EXPECT_NEAR(pickup->mid().y, golden::MidY, 1e-9);
        }
        // The score arrives once, in the update that ends the flight.
        EXPECT_EQ(target.arrivals.size(), s.state == 1 ? 1u : 0u);
        // The golden table goes on after the arrival, and arrived limits these checks to the first
        // such step. The score of 5 is the one fly() puts in its request.
        if (s.state == 1 && !arrived) {
            arrived = true;
            EXPECT_EQ(pickup->picture(), nullptr) << "the picture leaves on arrival";
            EXPECT_EQ(target.arrivals[0], std::make_pair(pickup, 5));
        }
        if (s.state == 0) {
            EXPECT_NEAR(pickup->container()->transform().scaleX(), s.scale, 1e-12);
        }
    }
    // Guards against a golden table that ends before the arrival, in which case the checks above
    // would have been skipped unnoticed.
    EXPECT_TRUE(arrived);
}

TEST(PickupFlightMathTest, ControlPointsLieOnTheSideTheRulesGive) {
    namespace golden = pickup_flight_golden;
    // The control point is worked out from plain numbers, so the cases need neither a field nor a
    // layer.
    for (const golden::ControlCase& c : golden::ControlCases) {
        const PickupInstance::Point m = PickupInstance::ControlPoint(
            {c.sx, c.sy}, {c.ex, c.ey}, {c.cx, c.cy}, c.offset, c.prefer);
        EXPECT_NEAR(m.x, c.mx, 1e-12) << c.sx << "," << c.sy << " prefer " << c.prefer;
        EXPECT_NEAR(m.y, c.my, 1e-12) << c.sx << "," << c.sy << " prefer " << c.prefer;
    }
    // A target of scale 0 or a flight that would never end counts as instant.
    EXPECT_EQ(PickupInstance::FlightTime(600, 0, 0, 1200, 0.1), 0);
    EXPECT_EQ(PickupInstance::FlightTime(600, 1, 1, 1200, -1), 0);
    EXPECT_DOUBLE_EQ(PickupInstance::FlightTime(600, 1, 1, 1200, 0.1), 0.6);
}

TEST_F(PickupLayerTest, WaitsStartDelaysAndInstantFlights) {
    // Each template carries the table its callback returns, so a row here sets the behaviour of
    // one kind of flight. In Lua 0/0 is NaN; any comparison of the time waited with it is false,
    // so such a wait could not end by itself.
    loadRegular(Module(
        "",
        "{{id = 'Generic', callback = 'Answer'}, {id = 'Slow', callback = 'Answer', result "
        "= {fly_delay = 0.2, start_delay = 0.5}}, {id = 'Now', callback = 'Answer', result = "
        "{instant = true}}, {id = 'Green', callback = 'Answer', result = {particle_color = "
        "0x00FF00}}, {id = 'Behind', callback = 'Answer', result = {spawn_behind = true}}, "
        "{id = 'Never', callback = 'Answer', result = {fly_delay = 0/0}}}"));
    layer->initialize(false);
    target.node->transform().setPosition(600, 0);

    // Hidden for 0.5 s, at its start 0.7 s in all.
    PickupInstance* slow = fly("Slow");
    // The start delay counts towards the wait: 0.5 s hidden plus 0.2 s visible at the start. The
    // updates below are 0.25 and 0.125 s, which binary numbers hold exactly, so the 0.5 s mark is
    // met without rounding.
    EXPECT_DOUBLE_EQ(slow->flyDelay(), 0.7);
    EXPECT_FALSE(slow->container()->visible());
    EXPECT_FALSE(slow->particle()->visible());
    slow->update(0.25);
    EXPECT_FALSE(slow->container()->visible());
    slow->update(0.25);
    EXPECT_TRUE(slow->container()->visible()) << "shown once 0.5 s have run";
    EXPECT_TRUE(slow->particle()->visible());
    EXPECT_EQ(slow->state(), PickupInstance::StateStay);
    // This brings the time to 0.625 s, still short of 0.7, so the flight stays where it is though
    // it is already visible.
    slow->update(0.125);
    EXPECT_EQ(slow->state(), PickupInstance::StateStay);
    slow->update(0.125);
    EXPECT_EQ(slow->state(), PickupInstance::StateLive) << "0.75 s >= 0.7 s";

    // No wait: one update at the start. Instant: the score on the first flying update,
    // also when that update is of 0 s.
    PickupInstance* now = fly("Now");
    EXPECT_EQ(now->totalTime(), 0);
    // The first update just ends the wait and makes the flight live; the second one flies. Even an
    // instant flight thus needs two updates before it scores.
    now->update(0);
    EXPECT_EQ(now->state(), PickupInstance::StateLive);
    EXPECT_TRUE(target.arrivals.empty());
    now->update(0);
    ASSERT_EQ(target.arrivals.size(), 1u);
    EXPECT_EQ(now->state(), PickupInstance::StateDying);
    EXPECT_NEAR(now->current().x, 600, 1e-9);

    // The particle's tint: the template's mask over the caller's colour.
    struct Tint {
        uint32_t caller;
        double red, green, blue;
    };
    // The two colours are combined bit by bit: 0xFFFFFF with the mask 0x00FF00 leaves pure green,
    // while 0xFF0000 has no bit in common with it and leaves black.
    for (const Tint& t : {Tint{0xFFFFFF, 0, 1, 0}, Tint{0xFF0000, 0, 0, 0}}) {
        PickupInstance* green = fly("Green", 0, 0, nullptr, t.caller);
        EXPECT_EQ(green->particle()->red(), t.red);
        EXPECT_EQ(green->particle()->green(), t.green);
        EXPECT_EQ(green->particle()->blue(), t.blue);
    }

    // Behind puts the particle first, then the container, before everything earlier.
    kestrel::DisplayObject* first = layer->pickupLayer().firstChild();
    PickupInstance* behind = fly("Behind");
    EXPECT_EQ(layer->pickupLayer().firstChild(), behind->particle());
    EXPECT_EQ(behind->particle()->nextSibling(), behind->container());
    EXPECT_EQ(behind->container()->nextSibling(), first);
    // A wait that is no number would hold the score for ever: it counts as none.
    EXPECT_EQ(fly("Never")->flyDelay(), 0);
}

TEST_F(PickupLayerTest, TheLayerRunsFlightsAtItsRateAndResetsOrDisposesThemUnscored) {
    loadRegular(Module("", "{{id = 'Generic', callback = 'Answer'}}"));
    // The module is already loaded at this point, so the refusal comes from the layer not being
    // initialized and not from the configuration.
    EXPECT_EQ(fly("Generic"), nullptr) << "before initialize";
    layer->initialize(false);
    EXPECT_EQ(fly(""), nullptr);
    EXPECT_EQ(layer->pickupCount(), 0u);
    target.node->transform().setPosition(600, 0);

    // 0.6 s of flight and one update at the start: 0.48 s of frames at 1.25.
    PickupInstance* flight = fly("Generic");
    // A frame of 0.04 s counts as 0.05 s for the flight. The first frame ends the wait, the eleven
    // in the loop bring the flight to 0.55 s, and the next one completes the 0.6 s and scores.
    layer->updateGame(0.04);
    EXPECT_EQ(flight->state(), PickupInstance::StateLive);
    for (int i = 0; i < 11; ++i)
        layer->updateGame(0.04);
    EXPECT_TRUE(target.arrivals.empty());
    layer->updateGame(0.04);
    ASSERT_EQ(target.arrivals.size(), 1u);
    // The arrival leaves the flight in the layer for its particles to end; one more frame finds it
    // dead and removes it. The pointer flight must not be used from here on.
    layer->updateGame(0.04);
    EXPECT_EQ(layer->pickupCount(), 0u) << "disposed once dead";

    // A reset field's flights go unscored; the other field's fly on.
    PickupInstance* mine = fly("Generic", 0, 0, &harness.field());
    fly("Generic");
    ASSERT_EQ(layer->pickupCount(), 2u);
    layer->onFieldReset(harness.field());
    ASSERT_EQ(layer->pickupCount(), 1u);
    EXPECT_NE(layer->pickups()[0], mine);
    // Twenty frames make 1 s of flight time, well over the 0.6 s needed. The total of 2 is the
    // first arrival plus the flight without a field; the reset one adds nothing.
    for (int i = 0; i < 20; ++i)
        layer->updateGame(0.04);
    EXPECT_EQ(target.arrivals.size(), 2u);

    // A layer disposed mid-flight delivers nothing.
    fly("Generic");
    layer->updateGame(0.04);
    layer->dispose();
    EXPECT_EQ(target.arrivals.size(), 2u);
}

// A target that reloads its field on an arrival: the field's other flights go at once, in the
// middle of the pass, and none is disposed twice.
class ResettingTarget final : public IPickupScoreTarget {
public:
    // This runs inside the layer's own updateGame, so the reset removes flights from the list that
    // is being walked at that moment. The score is noted first, and both pointers have to be set
    // before an arrival.
    void addScoreFromPickup(PickupInstance*, int32_t score) override {
        scores.push_back(score);
        layer->onFieldReset(*field);
    }
    PickupController* layer = nullptr;
    GameField* field = nullptr;
    std::vector<int32_t> scores;
};

TEST_F(PickupLayerTest, AFieldResetByAnArrivalEndsItsOtherFlightsInThePass) {
    loadRegular(Module("",
                       "{{id = 'Generic', callback = 'Answer', result = {instant = true}}, "
                       "{id = 'Late', callback = 'Answer', result = {fly_delay = 5}}}"));
    layer->initialize(false);
    // Lives in the test body and so ends before TearDown disposes the layer. The two flights aimed
    // at it must be gone by then, which the final count confirms.
    ResettingTarget resetting;
    resetting.layer = layer.get();
    resetting.field = &harness.field();
    PickupInstance::Request request;
    request.field = &harness.field();
    request.score = 4;
    request.id = "Late";
    // A waiting flight of the field is made ahead of the two instant ones, so the reset has to
    // remove flights made both before and after the one that is arriving.
    layer->pickup(request, target);
    request.id = "Generic";
    layer->pickup(request, resetting);
    layer->pickup(request, resetting);
    request.field = nullptr;
    request.id = "Late";
    // This flight has no field and waits 5 s, so it should be the sole survivor and deliver
    // nothing during the test.
    PickupInstance* other = layer->pickup(request, target);
    ASSERT_EQ(layer->pickupCount(), 4u);
    // The first frame makes the instant flights live. In the second the first of them scores 4 and
    // resets the field, which takes away the other one before its turn, so a second 4 in the list
    // would mean it still ran.
    layer->updateGame(0.04);
    layer->updateGame(0.04);
    EXPECT_EQ(resetting.scores, std::vector<int32_t>{4}) << "the first arrival resets the rest";
    ASSERT_EQ(layer->pickupCount(), 1u);
    EXPECT_EQ(layer->pickups()[0], other);
    EXPECT_TRUE(target.arrivals.empty());
}

#if !defined(GEMVALE_ASAN)
// The second call goes through a pointer to a flight that has already been given up, so the test
// is built just where GEMVALE_ASAN is not defined.
TEST_F(PickupLayerTest, ASecondDisposeOfAFlightIsADoubleFree) {
    loadRegular(Module("", "{{id = 'Generic'}}"));
    layer->initialize(false);
    PickupInstance* flight = fly("Generic");
    flight->dispose();
    // Disposing the flight directly takes it out of the layer at once, without waiting for the
    // next update.
    EXPECT_EQ(layer->pickupCount(), 0u);
    try {
        flight->dispose();
        ADD_FAILURE() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
}
#endif

TEST_F(PickupLayerTest, TheEffectActionsMakeParticlesAndPicturesOnTheFlight) {
    loadRegular(Module("", "{{id = 'Generic', callback = 'Answer'}}"));
    layer->initialize(false);
    target.node->transform().setPosition(600, 0);
    PickupInstance* pickup = fly("Generic", 0, 0, &harness.field());
    kestrel::FXRunContext ctx;
    // Holds a reference of its own for a single step of 0 s and gives it back afterwards, so the
    // action stays valid while it runs and is let go right after.
    const auto once = [&ctx](kestrel::FX* fx) {
        fx->incRef();
        fx->advance(ctx, 0);
        fx->decRef();
    };
    // This action is not run through once, because the test needs it again after the flight is
    // gone. A following effect is entered in the flight's effects, and the front order puts it
    // directly after the container.
    kestrel::FX* follow = FxPickupParticle::Make(*pickup, "Sparkle", PickupInstance::AttachFollow,
                                                 PickupInstance::OrderFront);
    follow->incRef();
    follow->advance(ctx, 0);
    ASSERT_EQ(pickup->effects().size(), 1u);
    EXPECT_EQ(pickup->container()->nextSibling(), pickup->effects()[0].get());
    // An aligned effect is placed directly before the container and is not entered in effects, so
    // the count stays at 1. As the flight does not keep it, it has to allow its own deletion.
    once(FxPickupParticle::Make(*pickup, "Sparkle", PickupInstance::AttachAlign,
                                PickupInstance::OrderBack));
    EXPECT_EQ(pickup->effects().size(), 1u);
    kestrel::DisplayObject* behind = pickup->container()->prevSibling();
    ASSERT_NE(dynamic_cast<kestrel::ParticleEffectObject*>(behind), nullptr);
    EXPECT_TRUE(static_cast<kestrel::ParticleEffectObject*>(behind)->allowDeletion());

    testing_support::LogCapture log;
    // Mode 2 is neither following nor aligned. The action reports this in the log with the
    // effect's name and does not let the error out into the caller.
    once(FxPickupParticle::Make(*pickup, "Sparkle", 2, 0));
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].text, "Pickup particle Sparkle failed: Unknown attach mode: 2");

    kestrel::DisplayObject* before = pickup->picture();
    once(FxPickupReplaceEffect::Make(*pickup, "Glow"));
    EXPECT_NE(pickup->picture(), before);
    EXPECT_EQ(pickup->picture()->parent(), pickup->container());
    // First and last child being the same means that the old picture has left the container and
    // the new one is alone in it.
    EXPECT_EQ(pickup->container()->firstChild(), pickup->container()->lastChild());
    // The reference held by follow keeps the action alive beyond its flight, which is the
    // situation the next step checks.
    pickup->dispose();
    // A disposed flight's actions act on nothing.
    follow->advance(ctx, 0);
    follow->decRef();
}

}  // namespace
}  // namespace match3
