/*
 * Drives a field with probe objects that write each call they receive into one shared transcript,
 * then compares that transcript with the exact sequence expected. A test makes probes, adds them
 * to the field, empties the transcript with taken(), runs update() or a removal and reads the
 * transcript again. Because every probe writes to the same list, the order between objects is
 * checked as well as the order within one. The fixture owns the probes and the field merely refers
 * to them, so a probe can still be inspected after the field has removed and disposed of it.
 */
#include "match3/game/field/GameField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioPlayback.h"
#include "error/KestrelError.h"
#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXWait.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"

namespace match3 {
namespace {

using Transcript = std::vector<std::string>;

// An object that notes every call of the field's pass in a shared transcript. `onUpdate` runs
// inside its update (after the base), so a test can add or remove objects mid-pass.
class ProbeObject : public FieldObject {
public:
    ProbeObject(std::string name, Transcript& log) : name_(std::move(name)), log_(log) {
        takesPreupdate_ = true;
        initializeFieldObject();
    }
    // Covers probes the field did not dispose of, such as one that was never added. A null
    // containerTransform() means that dispose() has already destroyed the base part, which must
    // not happen twice.
    ~ProbeObject() override {
        if (containerTransform() != nullptr)
            FieldObject::destroy();
    }

    // The base runs before the throw, so a refused probe already holds the order token its base
    // took. The test that sets refuseAdding gives it back by calling onRemovedFromField() itself.
    void onAddedToField(GameField& field) override {
        FieldObject::onAddedToField(field);
        log_.push_back("added " + name_);
        if (refuseAdding)
            throw kestrel::KestrelError("probe_refused", "the probe refuses to be added");
    }
    void onRemovedFromField() override {
        log_.push_back("removed " + name_);
        FieldObject::onRemovedFromField();
    }
    // Destroys the base part but does not delete the probe; the fixture's unique_ptr does that
    // later.
    void dispose() override {
        log_.push_back("dispose " + name_);
        FieldObject::destroy();
    }
    void preupdate(double dt) override {
        FieldObject::preupdate(dt);
        // std::to_string prints six decimals, so a step of 0.016 is noted as "0.016000".
        log_.push_back("preupdate " + name_ + " " + std::to_string(dt));
    }
    void update(double dt) override {
        FieldObject::update(dt);
        log_.push_back("update " + name_);
        // Called after the note, so whatever the callback adds or removes shows up between
        // "update" and "alive" of the same probe.
        if (onUpdate)
            onUpdate();
    }
    // Noting the read exposes when the field asks. The method can be const and still write,
    // because log_ is a reference to a list outside the probe.
    bool alive() const override {
        log_.push_back("alive " + name_);
        return FieldObject::alive();
    }
    void prerender() override { log_.push_back("prerender " + name_); }

    // Drops both references, so the next read of alive is false.
    void die() {
        onEngineDropsRef();
        onVisualDropsRef();
    }

    std::function<void()> onUpdate;
    bool refuseAdding = false;

private:
    std::string name_;
    // Refers to the fixture's list, which therefore has to outlive the probe.
    Transcript& log_;
};

class GameFieldTest : public ::testing::Test {
protected:
    ProbeObject& make(const std::string& name) {
        // Held by pointer, so the references handed out earlier stay valid when the vector grows.
        objects.push_back(std::make_unique<ProbeObject>(name, log));
        return *objects.back();
    }
    // The transcript since the last call.
    Transcript taken() { return std::exchange(log, {}); }

    // The order of these members matters: they are destroyed from last to first, so the field goes
    // while its probes, the token pool and the resources still exist, and the probes can still
    // write to the log.
    Transcript log;
    GameFieldResources resources;
    OrderTokenPool pool;
    std::vector<std::unique_ptr<ProbeObject>> objects;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

TEST_F(GameFieldTest, FramePassRunsTheListThenEachStepOverEveryObjectInAddOrder) {
    ProbeObject& a = make("a");
    ProbeObject& b = make("b");
    field->addObject(a);
    field->addObject(b);
    EXPECT_EQ(taken(), (Transcript{"added a", "added b"}));
    field->fxList.run(kestrel::FXRun::Make([this](bool) { log.push_back("fx"); }));
    field->update(0.016);
    // Each alive is read straight after that object's own update, while prerender waits until the
    // last object has been updated.
    EXPECT_EQ(taken(),
              (Transcript{"fx", "preupdate a 0.016000", "preupdate b 0.016000", "update a",
                          "alive a", "update b", "alive b", "prerender a", "prerender b"}));
}

TEST_F(GameFieldTest, FrameTimeIsTheNearestMultipleOfATenThousandthOfASecond) {
    struct Case {
        double dt;
        double expected;
    };
    // 1/60 s is 166.67 ten-thousandths, which rounds to 167 and gives 0.0167. Likewise 0.00004 is
    // 0.4 of a step and becomes 0, and 0.00006 is 0.6 of a step and becomes 0.0001.
    for (const Case& c : {Case{0.016, 0.016}, Case{1.0 / 60, 0.0167}, Case{1.0 / 30, 0.0333},
                          Case{0.00004, 0}, Case{0.00006, 0.0001}, Case{0, 0}, Case{2.5, 2.5}}) {
        EXPECT_DOUBLE_EQ(FieldClock::QuantizeFrameTime(c.dt), c.expected) << c.dt;
    }
    ProbeObject& a = make("a");
    field->addObject(a);
    taken();
    // The same rounding has to reach the objects through update(), not just the clock's own
    // function.
    field->update(1.0 / 60);
    EXPECT_EQ(taken().at(0), "preupdate a 0.016700");
}

TEST_F(GameFieldTest, FrameTimeThatIsNotAFiniteNumberOfSecondsIsRefusedBeforeAnythingRuns) {
    ProbeObject& a = make("a");
    field->addObject(a);
    taken();
    for (double dt : {-0.001, std::nan(""), std::numeric_limits<double>::infinity()}) {
        try {
            field->update(dt);
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the
            // test.
            ADD_FAILURE() << "accepted " << dt;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), "bad_frame_time");
            EXPECT_EQ(e.why(),
                      "GameField.update: the frame time must be a finite number of seconds, at "
                      "least 0");
        }
    }
    EXPECT_TRUE(taken().empty());
}

// Removed after every object's update, before any prerender.
TEST_F(GameFieldTest, ObjectNoLongerAliveIsRemovedAfterTheUpdatePass) {
    ProbeObject& a = make("a");
    ProbeObject& b = make("b");
    ProbeObject& c = make("c");
    for (ProbeObject* o : {&a, &b, &c})
        field->addObject(*o);
    // Dead before the pass starts, yet b still gets its preupdate and update; it drops out before
    // prerender.
    b.die();
    taken();
    field->update(0);
    EXPECT_EQ(taken(),
              (Transcript{"preupdate a 0.000000", "preupdate b 0.000000", "preupdate c 0.000000",
                          "update a", "alive a", "update b", "alive b", "update c", "alive c",
                          "removed b", "dispose b", "prerender a", "prerender c"}));
    EXPECT_FALSE(field->hasObject(b));
    EXPECT_EQ(field->objectCount(), 2u);
}

TEST_F(GameFieldTest, ObjectsAddedDuringAPassJoinFromTheNextStepAndRemovedOnesAreSkipped) {
    ProbeObject& a = make("a");
    ProbeObject& b = make("b");
    ProbeObject& late = make("late");
    field->addObject(a);
    field->addObject(b);
    // Removal acts at once: b has had its preupdate but gets no update. The late object was absent
    // from both steps and joins at prerender.
    a.onUpdate = [&] {
        field->addObject(late);
        field->removeObject(b);
    };
    taken();
    field->update(0);
    EXPECT_EQ(taken(),
              (Transcript{"preupdate a 0.000000", "preupdate b 0.000000", "update a", "added late",
                          "removed b", "dispose b", "alive a", "prerender a", "prerender late"}));
    // Without the callback the second pass shows late taking part in every step, after a.
    a.onUpdate = nullptr;
    field->update(0);
    EXPECT_EQ(taken(),
              (Transcript{"preupdate a 0.000000", "preupdate late 0.000000", "update a", "alive a",
                          "update late", "alive late", "prerender a", "prerender late"}));
}

TEST_F(GameFieldTest, AddingTwiceAddsOnceAndRemovingAnUnknownObjectDoesNothing) {
    ProbeObject& a = make("a");
    ProbeObject& stranger = make("stranger");
    field->addObject(a);
    field->addObject(a);
    field->removeObject(stranger);
    EXPECT_EQ(taken(), (Transcript{"added a"}));
    EXPECT_EQ(field->objectCount(), 1u);
    EXPECT_NE(a.orderToken(), nullptr);
    field->removeObject(a);
    EXPECT_EQ(taken(), (Transcript{"removed a", "dispose a"}));
    // A second removal finds nothing on the field, so the probe is not disposed of twice.
    field->removeObject(a);
    EXPECT_TRUE(taken().empty());
}

TEST_F(GameFieldTest, ObjectOfAnotherFieldIsRefused) {
    GameField other(resources, false, pool);
    ProbeObject& a = make("a");
    other.addObject(a);
    try {
        field->addObject(a);
        FAIL() << "accepted";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "foreign_field_object");
        EXPECT_EQ(e.why(), "addObject of an object that is on another field");
    }
    EXPECT_FALSE(field->hasObject(a));
    // The refusal leaves the object with its first field.
    EXPECT_EQ(a.field(), &other);
    other.removeObject(a);
}

TEST_F(GameFieldTest, ObjectWhoseAddingRaisesIsNotOnTheField) {
    ProbeObject& a = make("a");
    ProbeObject& b = make("b");
    a.refuseAdding = true;
    EXPECT_THROW(field->addObject(a), kestrel::KestrelError);
    EXPECT_FALSE(field->hasObject(a));
    field->addObject(b);
    taken();
    // The refused probe must not have been left in the list, so the pass touches b alone.
    field->update(0);
    EXPECT_EQ(taken(), (Transcript{"preupdate b 0.000000", "update b", "alive b", "prerender b"}));
    field->removeObject(a);
    EXPECT_TRUE(taken().empty());
    // The token its base onAddedToField took goes back before the field's list does.
    a.onRemovedFromField();
}

TEST_F(GameFieldTest, DestroyingTheFieldRemovesItsObjectsInAddOrder) {
    ProbeObject& a = make("a");
    ProbeObject& b = make("b");
    field->addObject(a);
    field->addObject(b);
    taken();
    // Reset by hand so that the transcript can be read while the test still runs.
    field.reset();
    EXPECT_EQ(taken(), (Transcript{"removed a", "dispose a", "removed b", "dispose b"}));
}

TEST_F(GameFieldTest, SoundGoesThroughTheGameCallbackOnThePrimaryFieldOnly) {
    auto playback = kestrel::AudioPlayback::Make(nullptr);
    std::vector<std::string> asked;
    auto callback = [&](const std::string& name) {
        asked.push_back(name);
        return playback;
    };
    EXPECT_EQ(field->play_sound("pop"), nullptr);
    field->setSoundCallback(callback);
    EXPECT_EQ(field->play_sound("pop"), playback);
    GameField secondary(resources, false, pool);
    secondary.setSoundCallback(callback);
    EXPECT_FALSE(secondary.isPrimary());
    // The callback is set here too, so the null comes from the field being secondary; `asked`
    // confirms that the callback was not called.
    EXPECT_EQ(secondary.play_sound("whoosh"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"pop"}));
}

TEST_F(GameFieldTest, DeadEffectEndingInsideTheListsAdvanceRemovesTheObjectInTheSamePass) {
    ProbeObject& a = make("a");
    field->addObject(a);
    kestrel::FXWrap* dead = a.runCustomFX(kestrel::FXSeq::Make(
        kestrel::FXWait::Make(0.02), kestrel::FXRun::Make([this](bool) { log.push_back("fx"); })));
    a.setDeadFX(dead);
    // With the engine's reference gone, the dead effect is what keeps the object. Its wait of 0.02
    // s outlasts the first pass of 0.016 s and ends in the second, at 0.032 s.
    a.onEngineDropsRef();
    taken();
    field->update(0.016);
    EXPECT_EQ(taken(), (Transcript{"preupdate a 0.016000", "update a", "alive a", "prerender a"}));
    field->update(0.016);
    EXPECT_EQ(taken(), (Transcript{"fx", "preupdate a 0.016000", "update a", "alive a", "removed a",
                                   "dispose a"}));
    EXPECT_EQ(field->objectCount(), 0u);
}

TEST_F(GameFieldTest, RemovingAnObjectWithEffectsFromInsideTheListsAdvanceIsRefusedWhole) {
    ProbeObject& a = make("a");
    field->addObject(a);
    ASSERT_NE(a.runCustomFX(kestrel::FXWait::Make(1)), nullptr);
    OrderToken* token = a.orderToken();
    // The removal runs while the list advances, when a still has a wait of 1 s in progress.
    field->fxList.run(kestrel::FXRun::Make([&](bool) { field->removeObject(a); }));
    taken();
    try {
        field->update(0.016);
        FAIL() << "accepted";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "fx_list_updating");
        EXPECT_EQ(e.why(),
                  "GameField.removeObject of an object with running effects is refused while "
                  "the field's animation list advances");
    }
    EXPECT_TRUE(field->hasObject(a));
    EXPECT_EQ(a.orderToken(), token);
    EXPECT_EQ(a.field(), field.get());
    EXPECT_TRUE(taken().empty());
    // The same call succeeds once the pass is over, so the thrown error must not leave the list
    // marked as advancing.
    field->removeObject(a);
    EXPECT_EQ(taken(), (Transcript{"removed a", "dispose a"}));
}

}  // namespace
}  // namespace match3
