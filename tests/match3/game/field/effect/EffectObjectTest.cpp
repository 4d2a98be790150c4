/*
 * Drives EffectObject on a bare field: colouring, stopping, attaching to targets, delays, the dead
 * counter, observed tags and reuse from the pool. Most tests hand a display object to the
 * fixture's add(), which makes the effect, puts it on the field and records its pointer for the
 * teardown; field->update() then moves time on and takes off effects that have ended. A removed
 * effect goes back to a shared free list, so a pointer that may have been given back is checked
 * with onField() before anything is read through it.
 */
#include "match3/game/field/effect/EffectObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/particles/ParticleEffectObject.h"
#include "display/particles/ParticleSystem.h"
#include "display/particles/emitter/PointEmitter.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/game/field/effect/LightningEffect.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using kestrel::DisplayObject;
using kestrel::DisplayRef;
using kestrel::ParticleEffectObject;
using objecttesting::BareFieldTest;
using objecttesting::NotingView;
using objecttesting::ViewedObject;

// A picture that counts the time it was advanced by.
class Picture final : public DisplayObject {
public:
    // Asks for the doOwnUpdate() calls whose time is summed in advanced; a held or detached
    // picture shows up as a sum that stands still.
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override { advanced += dt; }
    double advanced = 0;

private:
    // DisplayObject::Make constructs the picture and needs access to the private constructor.
    friend class DisplayObject;
    Picture() = default;
};

// One particle a second for a life of one second from a point.
std::shared_ptr<kestrel::ParticleSystem> System(const std::string& name) {
    auto d = std::make_shared<kestrel::ParticleSystem>();
    d->name = name;
    // With a single particle living one second, the end of an effect can be counted in updates:
    // ten steps of 0.1 cover a whole life.
    d->maxParticles = 1;
    d->lifeTime = 1;
    d->uniformCreation = true;
    d->creationPeriod = 1;
    d->emitter = std::make_unique<kestrel::PointEmitter>(0, 0, 0, false);
    return d;
}

DisplayRef<ParticleEffectObject> Particles(const std::vector<std::string>& names) {
    auto effect = DisplayObject::Make<ParticleEffectObject>();
    // The order of the names is the order of getSystems(), which the paint tests index by.
    for (const std::string& name : names)
        effect->addParticleSystem(System(name)->createInstance());
    return effect;
}

// A target whose primary view can be swapped for a second one.
class SwappingObject final : public FieldObject {
public:
    // Runs once both views and current are built, so a primaryView() call made during the
    // initialisation already reaches this class and gets a finished view.
    SwappingObject() : first(500), second(500) { initializeFieldObject(); }
    // The body runs before the members are destroyed, so destroy() still finds both views in
    // place.
    ~SwappingObject() override { FieldObject::destroy(); }
    ObjectView* primaryView() const override { return current; }
    void swap() {
        // The old view is kept aside and current is switched before the notification, so a
        // listener that asks primaryView() during the call already gets the new view.
        ObjectView* old = current;
        current = current == &first ? &second : &first;
        notifyPrimaryViewChanged(old, current);
    }
    NotingView first, second;
    NotingView* current = &first;
};

// A target without a primary view.
class ViewlessObject final : public FieldObject {
public:
    ViewlessObject() { initializeFieldObject(); }
    ~ViewlessObject() override { FieldObject::destroy(); }
};

class EffectObjectTest : public BareFieldTest {
protected:
    EffectObjectTest() {
        GameConstants& constants = resources.gameConstants;
        // The leading digit tells the table and the last one the colour's id, so a colour read
        // back names both: 0x300002 is entry 2 of ColorsAlt.
        for (uint32_t k = 0; k < 7; ++k) {
            constants.ColorsNormal[k] = 0x100000 + k;
            constants.ColorsBright[k] = 0x200000 + k;
            constants.ColorsAlt[k] = 0x300000 + k;
            constants.ColorsTintIn[k] = 0x400000 + k;
            constants.ColorsTintOut[k] = 0x500000 + k;
        }
    }
    ~EffectObjectTest() override {
        // A test may have lost effects to the field's update already. Those rest in the pool and
        // are passed over, as is a pointer whose effect was never added or is off the field.
        for (EffectObject* effect : effects)
            if (kestrel::FreeList<EffectObject>::isLive(effect) && effect->field())
                field->removeObject(*effect);
    }

    // Make throws for a null display object before addObject() and push_back() are reached, so a
    // refused call leaves the field and the list as they were. Callers that want to look at the
    // displayed object afterwards take a reference before they move it in here.
    EffectObject* add(kestrel::DisplayObjectRef shown) {
        EffectObject* effect = EffectObject::Make(std::move(shown));
        field->addObject(*effect);
        effects.push_back(effect);
        return effect;
    }
    // Whether the field still holds the effect.
    bool onField(EffectObject* effect) const {
        // The order matters: isLive() judges the bare pointer, and field() is called only on an
        // object that is out of the pool. A pointer to an effect that was since reused counts as
        // live again.
        return kestrel::FreeList<EffectObject>::isLive(effect) && effect->field();
    }
    // The packed colour as the display object's multipliers read back.
    static uint32_t Packed(double red, double green, double blue) {
        // The multipliers run from 0 to 1. Rounding instead of truncating brings the byte back
        // exactly: 0x30 is 48, stored as 48/255, and times 255 it may land a hair below 48.
        const auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
        return byte(red) << 16 | byte(green) << 8 | byte(blue);
    }
    static uint32_t ColorOf(const kestrel::ParticleSystemInstance& system) {
        return Packed(system.red, system.green, system.blue);
    }
    static uint32_t ColorOf(const DisplayObject& object) {
        return Packed(object.red(), object.green(), object.blue());
    }

    std::vector<EffectObject*> effects;
};

TEST_F(EffectObjectTest, WithoutADisplayObjectNothingIsMadeOrAdded) {
    const size_t before = field->objectCount();
    try {
        add(nullptr);
        FAIL() << "no error";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "empty_effect");
        EXPECT_STREQ(e.what(), "Effect on EffectObject is null");
    }
    EXPECT_EQ(field->objectCount(), before);
}

// The table a name picks, by the name rule; the super colour has no entry.
TEST_F(EffectObjectTest, PaintPicksTheTableByTheName) {
    struct Case {
        const char* name;
        const Color& color;
        uint32_t expected;
    };
    // The third case carries two marks and shows that "-alt" wins over "-bright". A name without a
    // mark, the empty one included, reads the normal table, and the colourless colour reads entry
    // 0.
    const Case cases[] = {
        {"", Color::Red, 0x100000 + static_cast<uint32_t>(Color::Red.id)},
        {"spark", Color::Blue, 0x100000 + static_cast<uint32_t>(Color::Blue.id)},
        {"spark-alt-bright", Color::Blue, 0x300000 + static_cast<uint32_t>(Color::Blue.id)},
        {"spark-bright", Color::Green, 0x200000 + static_cast<uint32_t>(Color::Green.id)},
        {"spark-tintin", Color::Yellow, 0x400000 + static_cast<uint32_t>(Color::Yellow.id)},
        {"spark-tintout", Color::Colorless, 0x500000},
        {"spark-alt", Color::Super, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = DisplayObject::Make();
        picture->setName(c.name);
        // Starting at half tells painted from untouched: Paint sets the alpha of an object it
        // colours to 1, while the super colour leaves both the 0.5 and the white multipliers
        // alone.
        picture->setAlpha(0.5);
        EffectObject::Paint(resources.gameConstants, *picture, c.color);
        EXPECT_EQ(ColorOf(*picture), c.expected);
        EXPECT_EQ(picture->alpha(), c.color.id == Color::ColorSuperID ? 0.5 : 1);
    }
}

TEST_F(EffectObjectTest, PaintColoursEverySystemButTheUncolouredOnesByTheirOwnNames) {
    // The first name holds two marks, and "nocolor" wins over "bright": that system stays white.
    // The other two pick their table by their own system name, not by the name of the effect that
    // holds them.
    auto shown = Particles({"smoke-nocolor-bright", "glow-bright", "ring"});
    ParticleEffectObject& particles = *shown;
    add(std::move(shown))->paint(Color::Red);
    const auto& systems = particles.getSystems();
    const uint32_t red = static_cast<uint32_t>(Color::Red.id);
    EXPECT_EQ(ColorOf(*systems[0]), 0xFFFFFFu);
    EXPECT_EQ(ColorOf(*systems[1]), 0x200000 + red);
    EXPECT_EQ(ColorOf(*systems[2]), 0x100000 + red);
}

TEST_F(EffectObjectTest, PaintABGivesColourAFirstThenColourB) {
    // The second system is marked for both colours and takes a, since a is looked for first. The
    // table is still chosen by the rest of the name: "b-bColor-tintin" with orange reads
    // ColorsTintIn, giving 0x400000 plus the id of orange. A system with neither mark stays white.
    auto shown = Particles({"a-aColor-alt", "ab-aColor-bColor", "b-bColor-tintin", "plain"});
    ParticleEffectObject& particles = *shown;
    add(std::move(shown))->paintAB(Color::Purple, Color::Orange);
    const auto& systems = particles.getSystems();
    const uint32_t a = static_cast<uint32_t>(Color::Purple.id);
    const uint32_t b = static_cast<uint32_t>(Color::Orange.id);
    EXPECT_EQ(ColorOf(*systems[0]), 0x300000 + a);
    EXPECT_EQ(ColorOf(*systems[1]), 0x100000 + a);
    EXPECT_EQ(ColorOf(*systems[2]), 0x400000 + b);
    EXPECT_EQ(ColorOf(*systems[3]), 0xFFFFFFu);
    // A picture is not a particle effect: left as it is.
    auto picture = DisplayObject::Make();
    picture->setName("x-aColor");
    DisplayObject& shownPicture = *picture;
    add(std::move(picture))->paintAB(Color::Purple, Color::Orange);
    EXPECT_EQ(ColorOf(shownPicture), 0xFFFFFFu);
}

TEST_F(EffectObjectTest, AStoppedPictureStaysWhileStopImmediateRemovesIt) {
    auto parent = DisplayObject::Make();
    auto picture = DisplayObject::Make<Picture>();
    parent->appendChild(picture.get());
    // Passed as a copy, so the test keeps a reference of its own to compare with displayObject()
    // later.
    EffectObject* stopped = add(picture);
    stopped->stop();
    EXPECT_EQ(picture->parent(), nullptr);
    EffectObject* removed = add(DisplayObject::Make<Picture>());
    removed->stopImmediate();
    EXPECT_EQ(removed->displayObject(), nullptr);
    EXPECT_FALSE(removed->alive());
    // The update separates the two stops. After stop() the picture is off its parent but the
    // effect still holds it and stays on the field; stopImmediate() has let go of the picture,
    // which makes the effect not alive, and this update takes it off.
    field->update(0.1);
    EXPECT_TRUE(onField(stopped));
    EXPECT_EQ(stopped->displayObject(), picture.get());
    EXPECT_FALSE(onField(removed));
}

TEST_F(EffectObjectTest, ParticlesOnADestroyedChipStayWhereItWasInContainerModeOnly) {
    for (const int32_t mode : {EffectObject::ATTACH_TO_CONTAINER, EffectObject::ATTACH_TO_VIEW}) {
        SCOPED_TRACE(mode);
        auto chip = std::make_unique<ViewedObject>();
        field->addObject(*chip);
        chip->placeAtPosition(100, 50);
        auto shown = Particles({"spark"});
        ParticleEffectObject& particles = *shown;
        EffectObject* effect = add(std::move(shown))->attachToObject(*chip, mode);
        // Gives the system time to make its particle while the chip is still there; that particle
        // is what keeps the effect on the field in container mode.
        field->update(0.1);
        field->removeObject(*chip);
        EXPECT_EQ(effect->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
        // A dead system makes no new particles but may still have a living one: in container mode
        // the effect goes on for a while with dead() already true.
        EXPECT_TRUE(particles.getSystems()[0]->dead());
        field->update(0.1);
        // In view mode the effect goes with the next update and is back in the pool, so its
        // position must not be read any more.
        if (mode == EffectObject::ATTACH_TO_VIEW) {
            EXPECT_FALSE(onField(effect));
            continue;
        }
        EXPECT_EQ(effect->x(), 100);
        EXPECT_EQ(effect->y(), 50);
        EXPECT_TRUE(onField(effect));
        // The last particle ends with its life of one second.
        for (int k = 0; k < 10 && onField(effect); ++k)
            field->update(0.1);
        // At most twelve updates of 0.1 have passed by now, one before the removal and eleven
        // after it: 1.2 seconds against a life of one.
        EXPECT_FALSE(onField(effect));
    }
}

TEST_F(EffectObjectTest, SnapsTakeTheTargetsPlaceOnce) {
    struct Case {
        int32_t mode;
        double angle;
    };
    for (const Case c : {Case{EffectObject::SNAP_TO_CONTAINER, 90},
                         Case{EffectObject::SNAP_POS_TO_CONTAINER, 0}}) {
        SCOPED_TRACE(c.mode);
        ViewedObject chip;
        chip.placeAtPosition(228, 342);
        chip.containerTransform()->angle.setBase(90);
        EffectObject* effect = add(DisplayObject::Make());
        // The effect's own place counts as an offset in the chip's turned frame: (10, 0) turned by
        // 90 degrees is (0, 10), and added to (228, 342) it gives (228, 352). Both modes turn the
        // offset; SNAP_TO_CONTAINER also adds the angle to the effect's own, while
        // SNAP_POS_TO_CONTAINER leaves that at 0.
        effect->placeAt(10, 0)->attachToObject(chip, c.mode);
        EXPECT_NEAR(effect->x(), 228, 1e-9);
        EXPECT_NEAR(effect->y(), 352, 1e-9);
        EXPECT_NEAR(effect->containerTransform()->angle.base(), c.angle, 1e-9);
        // A snap leaves no tie behind, so the chip may go out of scope while the effect stays on
        // the field.
        EXPECT_EQ(effect->target(), nullptr);
        EXPECT_EQ(effect->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
    }
}

TEST_F(EffectObjectTest, ADeadCounterOfZeroStopsInTheNextUpdate) {
    auto shown = Particles({"spark"});
    ParticleEffectObject& particles = *shown;
    EffectObject* effect = add(std::move(shown));
    effect->setRequiresManualStop();
    // A counter of zero does not stop the effect inside this call; the stop comes with the update
    // that finds the counter run out. Afterwards the counter reads NaN, the value for no counter
    // running, as on a fresh effect.
    effect->startDeadCounter(0);
    EXPECT_FALSE(particles.getSystems()[0]->dead());
    field->update(0.1);
    EXPECT_TRUE(particles.getSystems()[0]->dead());
    EXPECT_TRUE(std::isnan(effect->deadCounter()));
}

TEST_F(EffectObjectTest, ADeadCounterOnALightningLetsItsSequenceFinish) {
    // First roll: the second sequence of two frames, no pause; the next roll ends it.
    kestrel::testing::SequenceRandom random({0, 1, 1, 0.9, 0});
    LightningEffect::Frames first(1), second(2);
    auto bolt = DisplayObject::Make<LightningEffect>(0, first, second);
    LightningEffect& lightning = *bolt;
    EffectObject* effect = add(std::move(bolt));
    // The counter runs out in the first update, yet the bolt plays on through the sequence it has
    // begun and keeps its effect on the field. The second update ends the sequence and takes the
    // effect off, after which the reference to the bolt must not be used.
    effect->startDeadCounter(0);
    field->update(0.1);
    EXPECT_TRUE(lightning.is_alive());
    EXPECT_TRUE(onField(effect));
    field->update(0.1);
    EXPECT_FALSE(onField(effect));
}

TEST_F(EffectObjectTest, AManualStopKeepsAnEffectWithoutParticlesUntilStopped) {
    EffectObject* effect = add(Particles({"spark"}));
    effect->setRequiresManualStop();
    effect->stop();
    // stop() also lifts the manual hold, so the hold is set again. The effect now has a dead
    // system and no particles, and the hold alone keeps it through 20 updates of 0.1, twice a
    // particle's life. The later stop() lifts the hold for good.
    effect->setRequiresManualStop();
    for (int k = 0; k < 20; ++k)
        field->update(0.1);
    EXPECT_TRUE(onField(effect));
    effect->stop();
    field->update(0.1);
    EXPECT_FALSE(onField(effect));
}

TEST_F(EffectObjectTest, OnlyTheTagTargetsStopActionsOfObservedTagsStopTheEffect) {
    ViewedObject observed, other;
    EffectObject* effect = add(DisplayObject::Make<Picture>());
    effect->observeTag(other, "boom");
    // Observing a second object replaces the first as the tag target, while a further tag on the
    // same object is added to those observed.
    effect->observeTag(observed, "boom");
    effect->observeTag(observed, "bang");
    // Three near misses that must leave the effect alone: the former target, an action that is no
    // stop, and a tag that is not observed.
    other.notifyTag("boom", "stopimmediate");
    observed.notifyTag("boom", "set");
    observed.notifyTag("quiet", "stopimmediate");
    EXPECT_NE(effect->displayObject(), nullptr);
    observed.notifyTag("bang", "stopimmediate");
    EXPECT_EQ(effect->displayObject(), nullptr);
    EXPECT_FALSE(effect->alive());
}

TEST_F(EffectObjectTest, ADelayHidesAndHoldsTheDisplayObjectUntilItRunsOut) {
    auto shown = DisplayObject::Make<Picture>();
    Picture& picture = *shown;
    add(std::move(shown))->setDelay(0.5);
    // The delay of 0.5 has 0.25 left after the first step and 0.125 after the second. The third
    // step runs past its end, and the picture gets that step's full 0.25, not just the 0.125
    // beyond the delay. The steps are binary fractions, so the sums are exact.
    const struct {
        double dt;
        bool visible;
        double advanced;
    } steps[] = {{0.25, false, 0}, {0.125, false, 0}, {0.25, true, 0.25}, {0.25, true, 0.5}};
    for (const auto& step : steps) {
        field->update(step.dt);
        EXPECT_EQ(picture.visible(), step.visible);
        EXPECT_DOUBLE_EQ(picture.advanced, step.advanced);
    }
}

TEST_F(EffectObjectTest, AViewAttachedEffectMovesToTheTargetsNewPrimaryView) {
    SwappingObject chip;
    // Mode 1 hangs the effect's view below the target's primary view, so it has to change parents
    // when that view is replaced. Mode 0 follows the container and gives the view no parent, so
    // the swap does not touch it.
    EffectObject* onView = add(DisplayObject::Make())->attachToObject(chip, 1);
    EffectObject* onContainer = add(DisplayObject::Make())->attachToObject(chip, 0);
    EXPECT_EQ(onView->primaryView()->getParent(), &chip.first);
    chip.swap();
    EXPECT_EQ(onView->primaryView()->getParent(), &chip.second);
    EXPECT_EQ(onContainer->primaryView()->getParent(), nullptr);
}

TEST_F(EffectObjectTest, AViewAttachWithoutAPrimaryViewRidesOnTheContainer) {
    ViewlessObject target;
    // View mode is asked for, but with no view to hang on the attach falls back to the container
    // type and keeps the target.
    EffectObject* effect = add(DisplayObject::Make())->attachToObject(target, 1);
    EXPECT_EQ(effect->getAttachType(), EffectObject::ATTACH_TYPE_CONTAINER);
    EXPECT_EQ(effect->target(), &target);
}

TEST_F(EffectObjectTest, AnAttachedEffectLetsGoOfItsFormerTargetOnANewAttach) {
    auto first = std::make_unique<ViewedObject>();
    ViewedObject second;
    EffectObject* effect = add(DisplayObject::Make())->attachToObject(*first, 1);
    effect->attachToObject(second, 0);
    // An effect still tied to the first chip would be detached by that chip's end and lose its new
    // target.
    first.reset();
    EXPECT_EQ(effect->target(), &second);
    EXPECT_EQ(effect->primaryView()->getParent(), nullptr);
    EXPECT_TRUE(effect->alive());
}

TEST_F(EffectObjectTest, APooledEffectIsRefusedASecondDisposeAndReusedFresh) {
    EffectObject* effect = add(DisplayObject::Make());
    ViewedObject observed;
    effect->observeTag(observed, "boom");
    // The tag, the layer and the counter are set to values a new effect does not have, so anything
    // that survives the pool shows in the checks at the end.
    effect->setLayer(SortLayer::BigEffect);
    effect->startDeadCounter(3);
    // Taking the effect off the field also disposes it, which makes the direct dispose() below the
    // second one.
    field->removeObject(*effect);
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the pooled object is poisoned.
    try {
        effect->dispose();
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double dispose");
    }
#endif
    // The free list hands back the object returned last, so the checks that follow read the very
    // effect changed above.
    EffectObject* again = EffectObject::Make(DisplayObject::Make());
    EXPECT_EQ(again, effect);
    EXPECT_EQ(again->primaryView()->sortLayer(), SortLayer::Effect);
    EXPECT_TRUE(std::isnan(again->deadCounter()));
    EXPECT_EQ(again->tagTarget(), nullptr);
    // The pointer is already in effects from the first add(), so putting the object on the field
    // again leaves its removal to the fixture.
    field->addObject(*again);
}

TEST_F(EffectObjectTest, APoolRunDryReadiesABatchAtOnce) {
    kestrel::FreeList<EffectObject>& pool = kestrel::FreeList<EffectObject>::Shared();
    std::vector<EffectObject*> held;
    // How many effects lie idle depends on what ran before, so the pool is emptied first. The next
    // Make then has to ready a batch: it takes one effect and leaves at least FirstBatch - 1 idle.
    while (pool.idleCount() > 0)
        held.push_back(EffectObject::Make(DisplayObject::Make()));
    held.push_back(EffectObject::Make(DisplayObject::Make()));
    // The rest of the batch waits idle, so the next effects take made objects.
    EXPECT_GE(pool.idleCount(), EffectObject::FirstBatch - 1);
    EffectObject* next = EffectObject::Make(DisplayObject::Make());
    EXPECT_TRUE(std::find(held.begin(), held.end(), next) == held.end());
    EXPECT_TRUE(next->fxes().empty());
    EXPECT_TRUE(std::isnan(next->deadCounter()));
    held.push_back(next);
    // These effects never went on the field, so neither the field nor the fixture gives them back.
    for (EffectObject* effect : held)
        effect->dispose();
}

}  // namespace
}  // namespace match3
