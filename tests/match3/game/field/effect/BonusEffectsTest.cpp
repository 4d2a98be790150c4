// The omni, tint and nuke effects on a presenter with the board store's configurations: their
// phases and loop delays, the links' timings, start points and targets, the rings' lives, and
// when each effect leaves the field. The store's particles emit until they are stopped, so
// most tests put particle effects without systems (ended on their first update) in the
// templates' places, and count them where a phase must be seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "match3/game/field/object/SingularityObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/level/Color.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

// Drives omni, tint and nuke effects by hand and checks their state after exact amounts of time.
// The fixture starts the harness, places a source and a target, and by default swaps the particle
// templates for empty ones; a test then makes an effect from the source, adds it to the field and
// steps either the effect alone or the whole field. Stepping the effect shows its timings, while
// removal from the field is seen through field updates and the object count. Scripted random
// draws, which must be in place before the effect or link that uses them is made, fix the values
// to compare with. The last fixture keeps the store's own particles, for drawing and for a burst
// that has to fade.
constexpr double Eps = 1e-9;

// Makes particle effects without systems (dead from their first update), or plain display
// objects, and counts them.
class CountingTemplate final : public kestrel::DisplayTemplate {
public:
    // With `particles` false the instances are plain display objects, which stand for a phase that
    // has nothing to play.
    explicit CountingTemplate(bool particles = true) : particles(particles) {}
    kestrel::DisplayObjectRef createInstance() const override {
        ++made;
        if (!particles)
            return kestrel::DisplayObject::Make();
        return kestrel::DisplayObject::Make<kestrel::ParticleEffectObject>();
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}
    const bool particles;
    // Mutable because createInstance() is const; a test resets it or compares it to see whether a
    // phase or a hit really made something.
    mutable int made = 0;
};

class BonusEffectsTest : public ::testing::Test {
protected:
    // The harness must start first, since the resources and the field come from it. The source is
    // made before the target, and tests rely on that order when they erase one of them from
    // `objects` by index.
    void SetUp() override {
        harness.start();
        ASSERT_TRUE(resources().omniEffect.loaded());
        ASSERT_TRUE(resources().tintEffect.loaded());
        ASSERT_TRUE(resources().nukeEffect.loaded());
        source = made(0, 30);
        target = made(248, 0);
        if (quietParticles)
            quiet();
    }
    // Every template of the three kinds makes particles that end on their first update.
    void quiet() {
        // One template fills every slot, so its count says nothing about a single phase. A test
        // that needs a count puts its own template into the slot it watches, after this has run.
        const auto dead = std::make_shared<CountingTemplate>();
        for (NukeResources* nuke :
             {&resources().nukeEffect, &resources().meganukeEffect, &resources().supernukeEffect})
            nuke->windupEffect = nuke->explosionEffect = nuke->endEffect = dead;
        for (OmniEffectResources* omni : {&resources().omniEffect, &resources().altOmniEffect}) {
            omni->effect_start.fill(dead);
            omni->effect_loop.fill(dead);
            omni->effect_end.fill(dead);
            omni->omni_link_hit = dead;
        }
        TintEffectResources& tint = resources().tintEffect;
        for (auto* list : {&tint.effect_start, &tint.effect_loop, &tint.effect_end, &tint.tintLink,
                           &tint.tintHits})
            list->fill(dead);
    }
    // Disposes each listed object once. A test that disposes its source or target itself must
    // erase it from `objects` first, or it would be disposed a second time here.
    void TearDown() override {
        for (EffectObject* object : objects)
            object->dispose();
        for (SingularityTrigger* singularity : singularities)
            singularity->dispose();
    }

    GameField& field() { return harness.field(); }
    GameFieldResources& resources() { return harness.resources(); }
    // The object is placed but not added to the field, so it does not enter the object counts that
    // tests compare; the fixture keeps it for disposal.
    EffectObject* made(double x, double y) {
        EffectObject* object = EffectObject::Make(kestrel::DisplayObject::Make());
        object->placeAt(x, y);
        objects.push_back(object);
        return object;
    }
    // Made with no engine objects behind it, since the effects here need little more than its
    // type. The reference is to the trigger itself, not to the vector's slot, so later calls may
    // grow the vector.
    SingularityTrigger& singularity(int32_t type) {
        singularities.push_back(SingularityTrigger::Make(nullptr, nullptr, type, 0));
        return *singularities.back();
    }
    // Starts at the source's present position and is on the field before startEffect() runs. The
    // caller need not keep the singularity: the fixture disposes it after the test.
    template <class Effect>
    Effect& spawn(int32_t type, const Color* color) {
        Effect* effect = Effect::Make(*source, singularity(type), color);
        field().addObject(*effect);
        effect->startEffect();
        return *effect;
    }
    // Steps the field until the object count falls back to `count`; answers the seconds taken.
    double stepUntilCount(size_t count, double dt = 0.05) {
        // Stops after 200 steps, 10 s at the default step, so an effect that stays on the board
        // makes the caller's time check fail instead of hanging. If the count is already low
        // enough, the answer is 0.
        double seconds = 0;
        for (int i = 0; i < 200 && field().objectCount() > count; ++i) {
            field().update(dt);
            seconds += dt;
        }
        return seconds;
    }

    // Read in SetUp(), so a derived fixture has to change it in its constructor; a change in a
    // test body would come too late.
    bool quietParticles = true;
    FieldHarness harness;
    // Source at index 0 and target at index 1 until a test replaces one; a replacement is appended
    // at the end.
    std::vector<EffectObject*> objects;
    std::vector<SingularityTrigger*> singularities;
    EffectObject* source = nullptr;
    EffectObject* target = nullptr;
};

// Nukes.

TEST_F(BonusEffectsTest, EachNukeKindSpawnsItsRingsAndLeavesOnceTheLastHasFaded) {
    struct Case {
        const char* type;
        size_t rings;
        double lastRingEnd;  // the latest Delay + DissapearDelay + DissapearTime
    };
    // The plain nuke's second ring waits 0.1 s and then lives 0.3 + 0.2 s, which gives its 0.6.
    for (const Case& c : {Case{NukeEffect::Nuke, 2, 0.6}, Case{NukeEffect::Meganuke, 3, 0.6},
                          Case{NukeEffect::Supernuke, 1, 0.5}}) {
        SCOPED_TRACE(c.type);
        SequenceRandom random({0.25});
        // Taken before the nuke is added, so falling back to it means that the nuke has gone from
        // the field.
        const size_t before = field().objectCount();
        NukeEffect* nuke = NukeEffect::Make(*source, Color::Colorless, c.type);
        field().addObject(*nuke);
        ASSERT_NE(nuke->resources(), nullptr);
        EXPECT_NEAR(nuke->colorPhaseStart(), 0.25, Eps) << "ScrollMin 0 + 0.25 (1 - 0)";
        nuke->startWindup();
        nuke->startExplosion();
        nuke->startExplosion();  // warned, spawns nothing more
        nuke->startEnd();
        EXPECT_EQ(nuke->allowDecay(), 3);
        // Had the repeated startExplosion() spawned again, the plain nuke would have 4 rings here
        // instead of 2.
        ASSERT_EQ(nuke->rings().size(), c.rings);
        // The scripted draw is a share of a full turn: 0.25 * 2 pi = 0.5 pi.
        EXPECT_NEAR(nuke->rings()[0].rotationOffset(), 0.5 * std::numbers::pi, Eps);
        // The source moves off; the nuke stays where it began.
        source->placeAt(500, 500);
        EXPECT_EQ(nuke->x(), 0);
        EXPECT_EQ(nuke->y(), 30);
        const double took = stepUntilCount(before, 0.05);
        // The time is counted in whole steps of 0.05 s, so the tolerance leaves room for two
        // steps: one in which the last ring ends and one more for the removal.
        EXPECT_NEAR(took, c.lastRingEnd, 0.11) << "removed once the last ring has faded";
        // Puts the source back, because the next case expects its nuke at (0, 30).
        source->placeAt(0, 30);
    }
}

TEST_F(BonusEffectsTest, ThePhaseScrollsByTheIntegralOfTheChangingSpeed) {
    SequenceRandom random({0.25});
    NukeEffect* nuke = NukeEffect::Make(*source, Color::Colorless, NukeEffect::Nuke);
    field().addObject(*nuke);
    // Autoscroll 0.5 up to 0.3 s, 2 from 0.8 s, start phase 0.25.
    struct Step {
        double dt, phase;
    };
    // Between 0.3 and 0.8 s the speed climbs by 3 a second. The second step adds 0.1 * 0.5 and
    // then 0.2 at a mean of 0.8, so 0.35 + 0.05 + 0.16 = 0.56. The third adds 0.3 at a mean of
    // 1.55, giving 1.025, and the last 0.5 * 2. The steps straddle the changes on purpose: taking
    // the speed at one end of a step would miss these values. The phase is not wrapped at 1.
    for (const Step& s : {Step{0.2, 0.35}, Step{0.3, 0.56}, Step{0.3, 1.025}, Step{0.5, 2.025}}) {
        nuke->update(s.dt);
        EXPECT_NEAR(nuke->colorPhase(), s.phase, 1e-9) << "at " << nuke->time() << " s";
    }
    // Runs through the three phases so that the nuke can end by itself. The 0.7 s step outlasts
    // the rings' 0.6 s, and the update of 0 s gives the field one more pass without adding time.
    nuke->startWindup();
    nuke->startExplosion();
    nuke->startEnd();
    field().update(0.7);
    field().update(0);
}

TEST_F(BonusEffectsTest, ARingWaitsItsDelayAndCarriesTheOvershootIntoItsTime) {
    const NukeRingConfig& delayed = resources().nukeEffect.config.rings.at(1);
    // The times below are worked out from this delay, so a changed store stops the test here
    // rather than in a puzzling later check.
    ASSERT_NEAR(delayed.Delay, 0.1, Eps);
    SequenceRandom random({0.5});
    NukeRing ring(delayed, resources().nukeEffect.config.segmentLength());
    EXPECT_NEAR(ring.rotationOffset(), std::numbers::pi, Eps);
    ring.update(0.04);
    EXPECT_NEAR(ring.delayTime(), 0.06, Eps);
    EXPECT_EQ(ring.time(), 0);
    // Of the 0.1 s step, 0.06 s use up the delay and the remaining 0.04 s count as the ring's
    // life. Dropping the rest would make a ring's end depend on the frame length.
    ring.update(0.1);
    EXPECT_EQ(ring.delayTime(), 0);
    EXPECT_NEAR(ring.time(), 0.04, Eps);
    ring.update(0.45);
    EXPECT_TRUE(ring.alive()) << "0.49 s of 0.3 + 0.2";
    // Brings the life to 0.04 + 0.45 + 0.01 = 0.5 s, exactly 0.3 + 0.2: the ring ends on reaching
    // its full time, not after it.
    ring.update(0.01);
    EXPECT_FALSE(ring.alive());
}

TEST_F(BonusEffectsTest, AnUnknownNukeTypeIsRefused) {
    try {
        NukeEffect::Make(*source, Color::Colorless, "giganuke");
        // FAIL() records the failure and returns from the test, so the catch below does not take
        // it for the expected refusal.
        FAIL() << "made";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "unknown nuke type 'giganuke'");
    }
}

// Singularities.

TEST_F(BonusEffectsTest, TheLoopStartsAfterItsDelayUnlessTheEffectWasFinished) {
    struct Case {
        const char* name;
        double delay;
        double finishAt;  // negative: never
        int loops;
    };
    const Case cases[] = {{"delay 0 starts on the first update", 0, -1, 1},
                          {"a negative delay never starts", -1, -1, 0},
                          {"the configured delay", 0.2, -1, 1},
                          {"finished before the loop", 0.2, 0.1, 0}};
    auto loop = std::make_shared<CountingTemplate>();
    // Replaces the single loop slot that this effect uses, so that the count covers the loop and
    // not the start or end phases.
    resources().omniEffect.effect_loop[0] = loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loop->made = 0;
        // Set before the effect is spawned, so that the new effect takes its delay from the
        // changed configuration.
        resources().omniEffect.config1.LoopEffectDelay = c.delay;
        OmniEffect& effect = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, nullptr);
        // Six steps of 0.05 s reach 0.3 s, past the 0.2 s delay. In the last case finishEffect()
        // comes after the second step, at 0.1 s, and the four steps after it must still start no
        // loop.
        for (int i = 1; i <= 6; ++i) {
            effect.update(0.05);
            if (c.finishAt > 0 && std::abs(i * 0.05 - c.finishAt) < 1e-9)
                effect.finishEffect();
            // The check after the loop would also pass for a late start, so the zero delay is
            // looked at on its very first update as well.
            if (c.delay == 0 && i == 1) {
                EXPECT_EQ(loop->made, c.loops);
            }
        }
        EXPECT_EQ(loop->made, c.loops);
        field().removeObject(effect);
    }
}

// An effect whose end plays nothing, or whose singularity decays before its end action,
// would stay on the board for ever; it leaves.
TEST_F(BonusEffectsTest, AnEffectEndsWhenItsOwnerEndsEvenWithoutAnEndOrAFinish) {
    // Plain display objects instead of particles: the end phase gets an instance but nothing that
    // could run out, so the effect has to count that phase as over at once.
    resources().tintEffect.effect_end.fill(std::make_shared<CountingTemplate>(false));
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished first" : "never finished");
        const size_t before = field().objectCount();
        TintEffect& effect = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Red);
        SingularityObject* holder = SingularityObject::Make();
        // From here the holder is the effect's owner, and disposing it tells the effect that its
        // owner has ended.
        holder->setEffect(effect);
        if (finished)
            effect.finishEffect();
        field().update(0.1);
        EXPECT_TRUE(effect.alive()) << "the owner has not ended";
        holder->dispose();
        // In the case that was never finished, the holder's end must finish the effect as well;
        // otherwise its end phase would not begin and it would stay alive.
        EXPECT_TRUE(effect.finished());
        EXPECT_TRUE(effect.effectEnded()) << "the end template gives no particles";
        EXPECT_FALSE(effect.alive());
        // Being no longer alive does not take the effect off the board by itself; the field's next
        // update removes it.
        field().update(0.05);
        EXPECT_EQ(field().objectCount(), before);
    }
}

TEST_F(BonusEffectsTest, TheEndPhaseMustRunOutAndTheOwnerEndInEitherOrder) {
    auto end = std::make_shared<CountingTemplate>();
    // Only the slot of the effect's own colour is replaced, so the count also shows that the end
    // phase is picked by the colour's index.
    resources().tintEffect.effect_end[Color::Red.get_index()] = end;
    TintEffect& effect = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Red);
    effect.finishEffect();
    EXPECT_EQ(end->made, 1);
    ASSERT_NE(effect.effectEnd(), nullptr);
    EXPECT_FALSE(effect.effectEnded());
    // Called without a holder, to put the owner's end before the end of the phase; the test above
    // has the phase over as soon as the owner ends.
    effect.onOwnerEnded();
    EXPECT_TRUE(effect.alive()) << "the end phase still plays";
    // The empty particle effect dies on its first update, which closes the end phase. Both
    // conditions now hold, so the effect is no longer alive.
    effect.update(0.05);
    EXPECT_TRUE(effect.effectEnded());
    EXPECT_FALSE(effect.alive());
    // onOwnerEnded() finishes an effect that is not yet finished; here it came after
    // finishEffect(), and a second end phase would have made the count 2.
    EXPECT_EQ(end->made, 1) << "a second finish does nothing";
    field().update(0);
}

TEST_F(BonusEffectsTest, TheEffectFollowsItsSourceUntilTheSourceIsDisposed) {
    OmniEffect& alt = spawn<OmniEffect>(SingularityTrigger::TYPE_ALT_OMNI, &Color::Blue);
    EXPECT_NEAR(alt.y(), 30 - SingularityEffect::AltLift, Eps) << "until the first update";
    EXPECT_EQ(alt.getColor(), nullptr) << "the omni phases take no colour";
    EXPECT_EQ(alt.omniColor(), &Color::Blue);
    alt.update(0.01);
    EXPECT_EQ(alt.y(), 30);
    source->placeAt(114, 228);
    alt.update(0.01);
    EXPECT_EQ(alt.x(), 114);
    EXPECT_EQ(alt.y(), 228);
    // The source is still the first entry here; it is taken out because the test disposes it on
    // the next line.
    objects.erase(objects.begin());
    source->dispose();
    // The effect must let go of the disposed source, which may be reused from its pool, and from
    // then on it keeps the last position it copied.
    EXPECT_EQ(alt.source(), nullptr);
    alt.update(0.01);
    EXPECT_EQ(alt.x(), 114);
    EXPECT_EQ(alt.y(), 228);
    source = made(0, 30);
}

// Omni links.

TEST_F(BonusEffectsTest, AnOmniLinkStartsOffTheOriginAndSwapsItsMaskOnRealTime) {
    // The configuration draw, the turn, the radius, the mask, the first swap interval.
    SequenceRandom random({0.75, 0, 0.5, 0.75, 0.5});
    OmniEffect& effect = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, nullptr);
    source->placeAt(20, 0);
    // An update of no time, which moves the effect to where its source now is. Without it the link
    // would start from the old origin (0, 30).
    effect.update(0);
    effect.startLink(*target);
    ASSERT_EQ(effect.links().size(), 1u);
    OmniLink& link = *effect.links()[0];
    // The first draw, 0.75, is above 0.5 and so picks the first configuration.
    EXPECT_EQ(&link.config(), &resources().omniEffect.config1);
    // Straight at the target (no turn), 0.9 of 0.48 cells out.
    EXPECT_NEAR(link.startX(), 20 + 0.9 * 114 * 0.48, Eps);
    EXPECT_NEAR(link.startY(), 0, 1e-9);
    // The mask draw of 0.75 gives mask 1; in the alternate case below, a draw of 0.5 gives mask 0.
    EXPECT_EQ(link.texture(), 1);
    effect.update(0.05);
    EXPECT_EQ(link.texture(), 1) << "0.075 s until the swap";
    effect.update(0.05);
    // 0.1 s have passed, beyond the 0.075 s interval, so the mask has changed over once.
    EXPECT_EQ(link.texture(), 0);
    // The link's time is a share of its configured Time; as that is 1 here, seconds and share
    // agree.
    EXPECT_NEAR(link.time(), 0.1, Eps) << "Time 1";

    // The alternate kind starts at the origin itself; the second configuration for a draw
    // of 0.5 or less.
    SequenceRandom second({0.5, 0, 0.25, 0.5});
    OmniEffect& alt = spawn<OmniEffect>(SingularityTrigger::TYPE_ALT_OMNI, nullptr);
    alt.update(0);
    alt.startLink(*target);
    OmniLink& altLink = *alt.links()[0];
    EXPECT_EQ(&altLink.config(), &resources().altOmniEffect.config2);
    EXPECT_EQ(altLink.startX(), 20);
    EXPECT_EQ(altLink.texture(), 0);
    field().removeObject(alt);
    field().removeObject(effect);
}

TEST_F(BonusEffectsTest, AnOmniLinkFollowsItsTargetKeepsItsLastPathAndEndsAtTimeOne) {
    SequenceRandom random({0.75, 0, 0.5, 0.75, 0.5});
    const size_t before = field().objectCount();
    OmniEffect& effect = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, nullptr);
    effect.startLink(*target);
    OmniLink& link = *effect.links()[0];
    // The path is worked out when the frame is prepared, not in update(), so each change of the
    // target needs a prerender() before it shows in the link.
    effect.prerender();
    EXPECT_TRUE(link.hasPath());
    EXPECT_EQ(link.targetX(), 248);
    target->placeAt(248, 114);
    effect.update(0.5);
    effect.prerender();
    EXPECT_EQ(link.targetY(), 114) << "followed";
    objects.erase(objects.begin() + 1);
    target->dispose();
    EXPECT_EQ(link.target(), nullptr);
    effect.prerender();
    EXPECT_EQ(link.targetY(), 114) << "the last path stays";
    // 0.5 + 0.49 = 0.99, just short of the end; the next step of 0.02 takes the link past 1.
    effect.update(0.49);
    EXPECT_TRUE(link.alive());
    effect.update(0.02);
    EXPECT_FALSE(link.alive()) << "time 1 without a burst";
    EXPECT_TRUE(effect.alive()) << "the owner has not ended";
    // The link has ended but the effect stays until it is finished, its end phase is over and its
    // owner has ended; the field's update then runs out the empty end phase and removes it.
    effect.finishEffect();
    effect.onOwnerEnded();
    field().update(0.05);
    EXPECT_EQ(field().objectCount(), before);
    target = made(248, 0);
}

// Tint links.

TEST_F(BonusEffectsTest, TintDropsFlyTheirArcAndHitAtTheirOwnTime) {
    struct Case {
        const char* name;
        double hitTime;
        bool hitBeforeArrival;
    };
    for (const Case& c :
         {Case{"hit after the arrival", 0.5, false}, Case{"hit before the arrival", 0.2, true}}) {
        SCOPED_TRACE(c.name);
        resources().tintEffect.tintConfig.HitTime = c.hitTime;
        TintEffect& effect = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Red);
        effect.update(0);
        effect.startLink(*target);
        ASSERT_EQ(effect.links().size(), 1u);
        TintLink& link = *effect.links()[0];
        // The drop starts beside the effect, not at its centre: the source is at (0, 30) and the
        // offset is (20, -30).
        EXPECT_EQ(link.originX(), 20);
        EXPECT_EQ(link.originY(), 0);
        effect.update(0.2);
        link.prerender();
        // Halfway along the arc from (20, 0) to (248, 0) bent by -57 + 0.5 * 228.
        EXPECT_NEAR(link.dropX(), 134, 1e-9);
        EXPECT_NEAR(link.dropY(), 28.5, 1e-9);
        // The hit has its own clock: at 0.2 s a HitTime of 0.2 is already due, while one of 0.5
        // waits until after the drop has arrived.
        EXPECT_EQ(link.wasHit(), c.hitBeforeArrival);
        effect.update(0.2);
        EXPECT_FALSE(link.flyingAlive()) << "FlyTime 0.4";
        // The flight time is a share of FlyTime and stops at 1.
        EXPECT_EQ(link.flyTime(), 1);
        EXPECT_EQ(link.wasHit(), c.hitBeforeArrival);
        // Brings the clock to 0.55 s. The late hit, due at 0.5, falls in this step, so that link
        // is still listed and needs one more update to go; a link ends once it has both arrived
        // and hit.
        effect.update(0.15);
        if (c.hitBeforeArrival) {
            // Hit and arrived at 0.4 s: it ended then and went back to its pool at this update.
            EXPECT_TRUE(effect.links().empty()) << "removed on the update after its end";
        } else {
            ASSERT_EQ(effect.links().size(), 1u);
            EXPECT_TRUE(link.wasHit());
            effect.update(0.05);
            EXPECT_TRUE(effect.links().empty()) << "removed on the update after its end";
        }
        field().removeObject(effect);
    }
}

TEST_F(BonusEffectsTest, TheSuperColourDropsFromTheOriginAndLoopsAtOnce) {
    TintEffect& red = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Red);
    TintEffect& super = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Super);
    EXPECT_NEAR(red.loopDelay(), 0.2, Eps);
    EXPECT_EQ(super.loopDelay(), 0);
    red.startLink(*target);
    super.startLink(*target);
    EXPECT_EQ(red.links()[0]->originX(), TintEffect::DropOffsetX);
    EXPECT_EQ(red.links()[0]->originY(), 30 + TintEffect::DropOffsetY);
    EXPECT_EQ(super.links()[0]->originX(), 0);
    EXPECT_EQ(super.links()[0]->originY(), 30);
    // A link keeps its start while the origin moves; a later one starts from there.
    source->placeAt(114, 30);
    // The effect takes over its source's position in update(), so the second link would still
    // start from the old place without this step.
    red.update(0.01);
    red.startLink(*target);
    EXPECT_EQ(red.links()[0]->originX(), TintEffect::DropOffsetX);
    EXPECT_EQ(red.links()[1]->originX(), 114 + TintEffect::DropOffsetX);
    field().removeObject(super);
    field().removeObject(red);
}

TEST_F(BonusEffectsTest, ATintTargetDisposedBeforeTheHitGetsNoHitAndTheDropFliesOn) {
    TintEffect& effect = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Red);
    auto hit = std::make_shared<CountingTemplate>();
    // Replaced before the link is started, so that a hit on the red target would be counted.
    resources().tintEffect.tintHits[Color::Red.get_index()] = hit;
    effect.startLink(*target);
    TintLink& link = *effect.links()[0];
    effect.update(0.1);
    objects.erase(objects.begin() + 1);
    target->dispose();
    EXPECT_EQ(link.target(), nullptr);
    // 0.1 + 0.3 s is the whole flight of 0.4 s, so the drop must be at the end of its arc although
    // the target has gone.
    effect.update(0.3);
    link.prerender();
    EXPECT_NEAR(link.dropX(), 248, 1e-9) << "at the last known target";
    effect.update(0.2);
    // The hit counts as done even with no target to show it on; otherwise the link would wait for
    // it and not end.
    EXPECT_TRUE(link.wasHit());
    EXPECT_EQ(hit->made, 0);
    target = made(248, 0);
    field().removeObject(effect);
}

// The effects come from pools: a reused one starts with nothing of its last life.
TEST_F(BonusEffectsTest, PooledEffectsStartAfreshAndRefuseASecondDispose) {
    TintEffect& tint = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Red);
    tint.startLink(*target);
    tint.finishEffect();
    tint.onOwnerEnded();
    field().removeObject(tint);
    TintEffect& again = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Blue);
    // The same address proves that the pool handed back the effect just removed, which makes the
    // checks below a test of reuse and not of a new object.
    EXPECT_EQ(&again, &tint);
    EXPECT_TRUE(again.links().empty());
    EXPECT_FALSE(again.finished());
    EXPECT_FALSE(again.ownerEnded());
    EXPECT_EQ(again.getColor(), &Color::Blue);

    NukeEffect* nuke = NukeEffect::Make(*source, Color::Colorless, NukeEffect::Nuke);
    field().addObject(*nuke);
    nuke->startWindup();
    nuke->startExplosion();
    // Gives the nuke rings, a windup and a running time, so that anything left from this life
    // would show in the next one.
    nuke->update(0.2);
    field().removeObject(*nuke);
    NukeEffect* second = NukeEffect::Make(*source, Color::Colorless, NukeEffect::Supernuke);
    // The second nuke is of another kind but comes from the same slot, so rings or resources of
    // the first would be plainly wrong for it.
    EXPECT_EQ(second, nuke);
    EXPECT_TRUE(second->rings().empty());
    EXPECT_EQ(second->allowDecay(), 0);
    EXPECT_EQ(second->time(), 0);
    EXPECT_EQ(second->windupEffect(), nullptr);
    EXPECT_EQ(second->resources(), nullptr) << "until it is added";
#if !defined(GEMVALE_ASAN)
    second->dispose();
    EXPECT_THROW(second->dispose(), std::exception);
    OmniEffect& omni = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, nullptr);
    omni.startLink(*target);
    // Kept aside because removing the effect empties its hold on the link; the pointer is used
    // afterwards to show that the link was disposed along with it.
    OmniLink* link = omni.links()[0];
    field().removeObject(omni);
    // removeObject() has already disposed the effect, so this is its second dispose and must
    // throw.
    EXPECT_THROW(omni.dispose(), std::exception);
    EXPECT_THROW(link->dispose(), std::exception) << "the effect disposed its links";
#else
    second->dispose();
#endif
    field().removeObject(again);
}

// A level of bonuses played by the bot through the presenter: its omni, tint and nuke effects
// and singularity holders come and go, and none is left once the game has settled.
TEST_F(BonusEffectsTest, APlayedLevelOfBonusesLeavesNoEffectBehind) {
    // Marks where the pools' count stands now, so that objects taken earlier are left out of the
    // figures below.
    const uint64_t mark = kestrel::FreeListSlots::takeCount();
    // The argument is a null pointer used for its type alone: it picks the pool, and the pool's
    // objects taken since the mark and still held are counted.
    const auto live = [mark](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        size_t count = 0;
        kestrel::FreeList<T>::Shared().takenSince(mark, [&count](T*) { ++count; });
        return count;
    };
    const auto effects = [&] {
        return live(static_cast<OmniEffect*>(nullptr)) + live(static_cast<TintEffect*>(nullptr)) +
               live(static_cast<NukeEffect*>(nullptr));
    };
    // The largest number of effects alive at once. Without it the zero counts below would also
    // hold for games in which no bonus went off.
    size_t most = 0;
    for (int32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness.loadGame(GEMVALE_TEST_DATA "/levels/play-bonuses.match3", seed);
        GameField& game = harness.field();
        game.setInteractive(true);
        for (int turn = 0; turn < 12; ++turn) {
            // The condition runs while the game is stepped, so it also samples the effects between
            // moves; by the time the board is ready for a move they may have gone.
            const bool settled = harness.stepUntil(
                [&] {
                    most = std::max(most, effects());
                    return game.state() == GameField::StateReadyForMove || game.isEnded();
                },
                1.0 / 30, 20000);
            if (!settled || game.isEnded() || !harness.submitBestMove())
                break;
        }
        // The turns may stop right after a move or at the game's end, so what is still playing
        // gets time to run out before the counts.
        harness.run(5, 1.0 / 30);
        EXPECT_EQ(effects(), 0u);
        EXPECT_EQ(live(static_cast<SingularityObject*>(nullptr)), 0u);
        EXPECT_EQ(live(static_cast<OmniLink*>(nullptr)) + live(static_cast<TintLink*>(nullptr)),
                  0u);
    }
    EXPECT_GT(most, 0u) << "the games fired no omni, tint or nuke";
}

// The nuke draws through its palette program with its constants, then gives the renderer its
// own program back and unbinds the palette.
TEST_F(BonusEffectsTest, ANukeDrawsThroughItsPaletteProgramAndRestoresTheRenderer) {
    SequenceRandom random({0.25});
    NukeEffect* nuke = NukeEffect::Make(*source, Color::Red, NukeEffect::Meganuke);
    field().addObject(*nuke);
    nuke->startWindup();
    nuke->startExplosion();
    field().update(0.2);
    kestrel::platform::RecordingGpuContext& gpu = *harness.host().render().context();
    kestrel::RenderDevice& device = harness.context().render_device();
    kestrel::Render2D& render = harness.scene().renderer();
    const int32_t main = render.main_program.program_id();
    // Throws away the calls recorded so far, so that the lines searched below belong to this
    // frame.
    gpu.take();
    device.begin();
    ASSERT_TRUE(render.begin());
    render.setOrtho2D(-400, -400, 400, 400);
    field().content().render(render);
    // set_program() answers the program that was current before. Asking for the main one and
    // getting it back shows that the nuke had already restored it.
    EXPECT_EQ(device.set_program(main), main) << "the renderer's program is current again";
    render.end();
    device.present();
    const std::vector<std::string> lines = gpu.take();
    // Gives the number of lines when the text is missing, which is why each result is first
    // checked to be below the size.
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // Phase 0.25 + 0.2 * 0.5; Mul 0.25, 1 / (2 Exp) with Exp 2; the meganuke's column 3,
    // whatever colour it was given; its centre and 1 / 114.
    const auto phase = at("fc0 0.35 0.25 0.25 0");
    // 0.4375 is (3 + 0.5) / 8, the middle of column 3 among eight.
    const auto column = at("fc1 0 0 0.4375 0");
    const auto centre = at("vc7 0 30 0.00877192982 0");
    ASSERT_LT(phase, static_cast<long>(lines.size()));
    ASSERT_LT(column, static_cast<long>(lines.size()));
    ASSERT_LT(centre, static_cast<long>(lines.size()));
    // The search begins at the centre constant and the one for the draw begins at the program, so
    // the order is tested too: constants, then a program, then a draw.
    const auto program = std::find_if(lines.begin() + centre, lines.end(), [](const auto& line) {
        return line.starts_with("program ");
    });
    ASSERT_NE(program, lines.end());
    const auto draw = std::find_if(program, lines.end(),
                                   [](const auto& line) { return line.starts_with("draw "); });
    EXPECT_NE(draw, lines.end()) << "the rings are drawn through the palette program";
    nuke->startEnd();
}

// Drawing, through the headless GPU: every kind draws without a fault and leaves the
// renderer as it found it.
class BonusEffectsDrawTest : public BonusEffectsTest {
protected:
    // Set here because the constructor runs before SetUp(), which reads the flag.
    BonusEffectsDrawTest() { quietParticles = false; }
};

TEST_F(BonusEffectsDrawTest, AFrameWithEveryKindDraws) {
    SequenceRandom random({0.75, 0, 0.5, 0.75, 0.5});
    OmniEffect& omni = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, nullptr);
    OmniEffect& alt = spawn<OmniEffect>(SingularityTrigger::TYPE_ALT_OMNI, nullptr);
    TintEffect& tint = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Green);
    for (SingularityEffect* effect :
         {static_cast<SingularityEffect*>(&omni), static_cast<SingularityEffect*>(&alt),
          static_cast<SingularityEffect*>(&tint)})
        effect->startLink(*target);
    NukeEffect* nuke = NukeEffect::Make(*source, Color::Colorless, NukeEffect::Meganuke);
    field().addObject(*nuke);
    nuke->startWindup();
    nuke->startExplosion();
    field().update(0.3);
    EXPECT_NO_THROW(harness.draw(0, 0));
    nuke->startEnd();
    field().removeObject(*nuke);
    field().removeObject(omni);
    field().removeObject(alt);
    field().removeObject(tint);
}

// With the store's burst, whose sparks live a second after it stops emitting.
TEST_F(BonusEffectsDrawTest, AnOmniLinkLivesPastTimeOneWhileItsBurstDiesOut) {
    struct Case {
        const char* name;
        double appear;
        bool pastOne;  // the link is still alive a little after time 1
    };
    for (const Case& c :
         {Case{"burst at 0.5", 0.5, true}, Case{"burst after the end", 1.5, false}}) {
        SCOPED_TRACE(c.name);
        resources().omniEffect.config1.TargetEffectAppear = c.appear;
        // Made anew for each case, so the draws begin again and 0.75 picks the configuration
        // changed above.
        SequenceRandom random({0.75, 0, 0.5, 0.75, 0.5});
        OmniEffect& effect = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, nullptr);
        effect.startLink(*target);
        OmniLink& link = *effect.links()[0];
        // 21 * 0.05 = 1.05 s: past the link's end and past a burst due at 0.5, but short of one
        // due at 1.5.
        for (int i = 0; i < 21; ++i)
            effect.update(0.05);
        ASSERT_GT(link.time(), 1);
        EXPECT_EQ(link.alive(), c.pastOne);
        if (c.pastOne) {
            EXPECT_NE(link.burst(), nullptr);
            EXPECT_LT(link.burstAlpha(), 1) << "fading from 0.75";
            // Up to 3 s more, well over the second that the sparks live; the bound keeps a burst
            // that does not die from hanging the test.
            for (int i = 0; i < 60 && link.alive(); ++i)
                effect.update(0.05);
            EXPECT_FALSE(link.alive()) << "once the burst's sparks have died";
            EXPECT_EQ(link.burst(), nullptr);
        } else {
            EXPECT_EQ(link.burst(), nullptr);
            // Takes the clock from 1.05 to 1.55 s, past the 1.5 at which the burst is due. The
            // ended link is still updated by its effect, but the burst does not bring it back to
            // life.
            for (int i = 0; i < 10; ++i)
                effect.update(0.05);
            EXPECT_NE(link.burst(), nullptr) << "an ended link still makes its burst";
            EXPECT_FALSE(link.alive());
        }
        field().removeObject(effect);
    }
}

}  // namespace
}  // namespace match3
