// The chip view of each engine chip class, the chip object of each chip, the pools' guards,
// the food chip object's effects and the cover reattach step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "display/atlas/ParticleEffectTemplate.h"
#include "error/Error.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/combinators/FXSeq.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipRig.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/chip/FXReattachCover.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/chip/alt/ChipViewAlt.h"
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"
#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"
#include "match3/game/field/resources/CoinResources.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

// A null colour becomes "none", so a view without a colour shows up in the compared text as a
// mismatch and is never dereferenced.
std::string NameOf(const Color* color) {
    return color ? std::string(color->getName()) : "none";
}

// Holds a small engine board and a game field joined only by a pointer, enough to turn engine
// chips into views and chip objects without a running game. The tests compare views as text,
// through describe.
class ChipDispatchTest : public ::testing::Test {
protected:
    ChipDispatchTest() {
        // The field only borrows the board's engine, which is a member of the board; the
        // destructor takes the pointer back.
        field->engine = &board.engine;
        // The five idle templates stay empty, since idleName tells them apart by pointer alone.
        // Each must be its own object: if two were shared or both null, idleName would report
        // whichever it tests first.
        resources.altMineIdle = std::make_shared<kestrel::ParticleEffectTemplate>();
        resources.altLineHorizontalIdle = std::make_shared<kestrel::ParticleEffectTemplate>();
        resources.altLineVerticalIdle = std::make_shared<kestrel::ParticleEffectTemplate>();
        resources.altBombIdle = std::make_shared<kestrel::ParticleEffectTemplate>();
        resources.altOmniIdle = std::make_shared<kestrel::ParticleEffectTemplate>();
    }
    // This body runs before the members are destroyed, so the field goes down with no engine set.
    ~ChipDispatchTest() override { field->engine = nullptr; }

    // Gives the engine's colour at an index; the level colour that views report is read from its
    // visualColor.
    const EngineColor* slot(int32_t i) { return board.engine.colors().atIndex(i); }

    // Names the resource whose shared pointer the view holds, so a view given the wrong effect
    // reads differently from the expected text. "?" means that the template is none of the five.
    std::string idleName(const ChipViewAlt& view) const {
        const auto& t = view.idleTemplate();
        return t == resources.altMineIdle             ? "AltMine_idle"
               : t == resources.altLineHorizontalIdle ? "AltLineH_idle"
               : t == resources.altLineVerticalIdle   ? "AltLineV_idle"
               : t == resources.altBombIdle           ? "AltBomb_idle"
               : t == resources.altOmniIdle           ? "AltOmni_idle"
                                                      : "?";
    }
    // The view's kind and parameters, as "Kind(parameters)".
    std::string describe(ChipView* view) {
        // The first cast that succeeds decides the text, so a view class derived from another one
        // in this chain has to be tested before its base. A null view fails every cast and gives
        // "?", as an unlisted kind does. A fishy bomb of colour X reads "Bomb(X,fish)".
        std::ostringstream out;
        // The comma is part of the suffix because a colour or direction precedes it. The omni
        // branch has nothing before the mark and writes "fish" by itself.
        const auto fish = [](const ChipViewMundane& v) { return v.fishy ? ",fish" : ""; };
        if (auto* v = dynamic_cast<ChipViewNormal*>(view))
            out << "Normal(" << NameOf(v->getColor()) << fish(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewBomb*>(view))
            out << "Bomb(" << NameOf(v->getColor()) << fish(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewLine*>(view))
            out << "Line(" << NameOf(v->getColor()) << ","
                << (&v->direction() == &Direction::Vertical ? "V" : "H") << fish(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewMine*>(view))
            out << "Mine(" << NameOf(v->getColor()) << fish(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewOmni*>(view))
            out << "Omni(" << (v->fishy ? "fish" : "") << ")";
        else if (auto* v = dynamic_cast<ChipViewTint*>(view))
            out << "Tint(" << NameOf(v->getColor()) << fish(*v) << ")";
        else if (dynamic_cast<ChipViewDiamond*>(view))
            out << "Diamond()";
        else if (dynamic_cast<ChipViewCharacter*>(view))
            out << "Character()";
        else if (auto* v = dynamic_cast<ChipViewFrog*>(view))
            out << "Frog(" << NameOf(v->color) << "," << v->trait << "," << v->level << ")";
        else if (auto* v = dynamic_cast<ChipViewWafer*>(view))
            out << "Wafer(" << v->level << ")";
        else if (auto* v = dynamic_cast<ChipViewSnail*>(view))
            out << "Snail(" << NameOf(v->color) << ")";
        else if (auto* v = dynamic_cast<ChipViewBubble*>(view))
            out << "Bubble(" << NameOf(v->color) << ")";
        else if (auto* v = dynamic_cast<ChipViewEgg*>(view))
            out << "Egg(" << v->level << ")";
        else if (auto* v = dynamic_cast<ChipViewClam*>(view))
            out << "Clam(" << (v->open ? "open" : "closed") << ")";
        else if (auto* v = dynamic_cast<ChipViewGrassBall*>(view))
            out << "GrassBall(" << v->type << "," << v->level << ")";
        else if (auto* v = dynamic_cast<ChipViewAltMine*>(view))
            out << "AltMine(" << idleName(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewAltLine*>(view))
            out << "AltLine(" << (&v->direction() == &Direction::Vertical ? "V," : "H,")
                << idleName(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewAltBomb*>(view))
            out << "AltBomb(" << idleName(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewAltOmni*>(view))
            out << "AltOmni(" << idleName(*v) << ")";
        else if (auto* v = dynamic_cast<ChipViewCoin*>(view))
            out << "Coin(" << (v->resources == &resources.coinResources() ? "field" : "?") << ")";
        else if (auto* v = dynamic_cast<ChipViewCookie*>(view))
            out << "Cookie(" << v->level << ")";
        else if (auto* v = dynamic_cast<ChipViewFood*>(view))
            out << "Food(" << v->level << ")";
        else if (auto* v = dynamic_cast<ChipViewBird*>(view))
            out << "Bird(" << v->state << ")";
        else
            out << "?";
        return out.str();
    }

    // Members are destroyed in reverse order, so the field, declared last, goes before the token
    // pool and the resources it was built with, and before the board.
    testing::AsciiBoard board{". ."};
    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

// Takes each chip through two routes, the bare view from CreateChipView and the view inside the
// object from ChipFactory, and expects the same text from both. A new chip class needs a row here
// and, if its view kind is new, a branch in describe.
TEST_F(ChipDispatchTest, EachEngineChipClassGetsItsViewKind) {
    Field& f = board.field;
    // The expected names are read from the engine's own slots, so the table holds whatever colours
    // those slots carry.
    const std::string c0 = NameOf(slot(0)->visualColor), c1 = NameOf(slot(1)->visualColor),
                      c2 = NameOf(slot(2)->visualColor), c3 = NameOf(slot(3)->visualColor);
    struct Case {
        // A function and not a ready chip, so that a chip exists only during its own pass of the
        // loop.
        std::function<Chip*()> make;
        std::string view;
    };
    const Case cases[] = {
        {[&] { return NormalChip::Make(f)->withColor(slot(0)); }, "Normal(" + c0 + ")"},
        {[&] { return NormalChip::Make(f)->withColor(slot(1))->makeFishy(); },
         "Normal(" + c1 + ",fish)"},
        {[&] { return BombChip::Make(f)->withColor(slot(2))->makeFishy(); },
         "Bomb(" + c2 + ",fish)"},
        {[&] { return LineChip::Make(f, Direction::Vertical)->withColor(slot(3)); },
         "Line(" + c3 + ",V)"},
        {[&] { return LineChip::Make(f, Direction::Horizontal)->withColor(slot(0)); },
         "Line(" + c0 + ",H)"},
        {[&] { return MineChip::Make(f)->withColor(slot(1)); }, "Mine(" + c1 + ")"},
        {[&] { return OmniChip::Make(f)->makeFishy(); }, "Omni(fish)"},
        {[&] { return TintChip::Make(f)->withColor(slot(2)); }, "Tint(" + c2 + ")"},
        {[&] { return DiamondChip::Make(f); }, "Diamond()"},
        {[&] { return CharacterChip::Make(f); }, "Character()"},
        {[&] {
             // The colour is set in a separate call after Make. The 0 and the 3 given to Make come
             // back as the view's trait and level, hence "Frog(...,0,3)".
             FrogChip* frog = FrogChip::Make(f, 0, 3);
             frog->colorize(slot(3));
             return frog;
         },
         "Frog(" + c3 + ",0,3)"},
        {[&] { return WaferChip::Make(f, 4); }, "Wafer(4)"},
        {[&] {
             // Only the colour reaches the expected text; describe does not report the 1 and the 2
             // for a snail.
             SnailChip* snail = SnailChip::Make(f, 1, 2);
             snail->colorize(slot(1));
             return snail;
         },
         "Snail(" + c1 + ")"},
        {[&] {
             // The view kind does not follow the chip's class name here: a water fish chip is
             // shown by a bubble view.
             EngineChipWaterFish* fish = EngineChipWaterFish::Make(f);
             fish->colorize(slot(0));
             return fish;
         },
         "Bubble(" + c0 + ")"},
        {[&] { return EngineChipEgg::Make(f, 2, 0, 0); }, "Egg(2)"},
        {[&] { return EngineChipClam::Make(f, true); }, "Clam(open)"},
        {[&] { return EngineChipClam::Make(f, false); }, "Clam(closed)"},
        {[&] { return GrassBallChip::Make(f, GrassBallChip::TYPE_PINK, 1); }, "GrassBall(2,1)"},
        {[&] { return AltMineChip::Make(f); }, "AltMine(AltMine_idle)"},
        {[&] { return AltLineChip::Make(f, Direction::Horizontal); }, "AltLine(H,AltLineH_idle)"},
        {[&] { return AltLineChip::Make(f, Direction::Vertical); }, "AltLine(V,AltLineV_idle)"},
        {[&] { return AltBombChip::Make(f); }, "AltBomb(AltBomb_idle)"},
        {[&] { return AltOmniChip::Make(f); }, "AltOmni(AltOmni_idle)"},
        {[&] { return CoinChip::Make(f); }, "Coin(field)"},
        {[&] { return CookieChip::Make(f, 1); }, "Cookie(1)"},
        // Plain, and never a fish.
        {[&] { return MagicChip::Make(f, slot(2)); }, "Normal(" + c2 + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Chip* chip = c.make();
        // No chip object takes this view, so the test has to dispose it itself before it goes on
        // to the factory.
        ChipView* view = SimpleChipObject::CreateChipView(field.get(), *chip);
        EXPECT_EQ(describe(view), c.view);
        view->dispose();
        // The factory gives every one of them a simple chip object with the same view, but the
        // alternate omni its own object.
        ChipObject* object = ChipFactory::createChipFromEngineChip(field.get(), *chip);
        // The object's class is checked apart from its view, because the text from describe would
        // be the same whichever object class held the view.
        if (dynamic_cast<AltOmniChip*>(chip))
            EXPECT_NE(dynamic_cast<AltOmniChipObject*>(object), nullptr);
        else
            EXPECT_NE(dynamic_cast<SimpleChipObject*>(object), nullptr);
        EXPECT_EQ(describe(object->view()), c.view);
        // The object is disposed while the engine chip it was made from still exists; the chip
        // goes last.
        object->dispose();
        chip->dispose();
    }
}

// The counterpart of the test above: CreateChipView refuses these two chip classes with an error
// that names the kind, while the factory gives them object classes of their own, which bring the
// view.
TEST_F(ChipDispatchTest, FoodAndBirdsMakeTheirOwnViews) {
    struct Case {
        // Unlike the table above, this one holds finished chips. Both are made before the loop
        // starts, and each is disposed at the end of its own pass.
        Chip* chip;
        const char* error;
        const char* view;
    };
    const Case cases[] = {
        {FoodChip::Make(board.field, 2), "unknown engine chip food", "Food(2)"},
        {EngineChipBird::Make(board.field, EngineChipBird::STATE_SLEEPY),
         "unknown engine chip bird", "Bird(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Taken before the call that throws. An unchanged count afterwards shows that the error
        // came before any pooled slot was taken, so no half-made view is left behind.
        const uint64_t mark = kestrel::FreeListSlots::takeCount();
        try {
            SimpleChipObject::CreateChipView(field.get(), *c.chip);
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(kestrel::FreeListSlots::takeCount(), mark) << "no view made";
        // The simple object refuses these chips as well; here only the error's type is checked,
        // not its text.
        EXPECT_THROW(SimpleChipObject::Make(field.get(), *c.chip), kestrel::Error);
        ChipObject* object = ChipFactory::createChipFromEngineChip(field.get(), *c.chip);
        // Comparing two truths covers both rows with the same lines: for the bird chip this one
        // compares false with false and the next one true with true, so an object of the wrong
        // class fails either way.
        EXPECT_EQ(dynamic_cast<FoodChipObject*>(object) != nullptr,
                  dynamic_cast<FoodChip*>(c.chip) != nullptr);
        EXPECT_EQ(dynamic_cast<ChipObjectBird*>(object) != nullptr,
                  dynamic_cast<EngineChipBird*>(c.chip) != nullptr);
        EXPECT_EQ(describe(object->view()), c.view);
        object->dispose();
        c.chip->dispose();
    }
}

#if !defined(GEMVALE_ASAN)
// Sanitizer builds report the second call itself: the pooled object is poisoned.
TEST_F(ChipDispatchTest, TheChipObjectPoolsRefuseADoubleDispose) {
    // The four chips serve every call of make in their case, so they stay alive until the loop is
    // over.
    NormalChip* chip = NormalChip::Make(board.field);
    FoodChip* food = FoodChip::Make(board.field, 1);
    EngineChipBird* bird = EngineChipBird::Make(board.field, EngineChipBird::STATE_SLEEPY);
    AltOmniChip* altOmni = AltOmniChip::Make(board.field);
    // Each pool is typed by its object class, so the functions hide the class and let one loop
    // drive four pools. The static_cast in give holds because a case is handed only objects from
    // its own make.
    struct Case {
        const char* name;
        std::function<ChipObject*()> make;
        std::function<size_t()> idle;
        std::function<void(ChipObject*)> give;
    };
    const Case cases[] = {
        {"simple", [&]() -> ChipObject* { return SimpleChipObject::Make(field.get(), *chip); },
         [] { return kestrel::FreeList<SimpleChipObject>::Shared().idleCount(); },
         [](ChipObject* o) {
             kestrel::FreeList<SimpleChipObject>::Shared().Give(static_cast<SimpleChipObject*>(o));
         }},
        {"food", [&]() -> ChipObject* { return FoodChipObject::Make(*food); },
         [] { return kestrel::FreeList<FoodChipObject>::Shared().idleCount(); },
         [](ChipObject* o) {
             kestrel::FreeList<FoodChipObject>::Shared().Give(static_cast<FoodChipObject*>(o));
         }},
        {"bird", [&]() -> ChipObject* { return ChipObjectBird::Make(*bird); },
         [] { return kestrel::FreeList<ChipObjectBird>::Shared().idleCount(); },
         [](ChipObject* o) {
             kestrel::FreeList<ChipObjectBird>::Shared().Give(static_cast<ChipObjectBird*>(o));
         }},
        {"alternate omni",
         [&]() -> ChipObject* { return AltOmniChipObject::Make(field.get(), *altOmni); },
         [] { return kestrel::FreeList<AltOmniChipObject>::Shared().idleCount(); },
         [](ChipObject* o) {
             kestrel::FreeList<AltOmniChipObject>::Shared().Give(
                 static_cast<AltOmniChipObject*>(o));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipObject* object = c.make();
        object->dispose();
        // The pools are shared, so the count is read here and not assumed to start from zero. With
        // a count of 1 at this point, the refused dispose leaves 1, make brings 0, the refused
        // make leaves 0 and the last dispose brings 1 again.
        const size_t idle = c.idle();
        try {
            object->dispose();
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "double dispose");
        }
        EXPECT_EQ(c.idle(), idle) << "filed once";
        // Getting the same pointer back relies on the pool handing out the object filed last, even
        // if it holds others.
        ChipObject* again = c.make();
        EXPECT_EQ(again, object) << "handed out once";
        EXPECT_EQ(c.idle(), idle - 1);
        // Given back past dispose, the object is still someone's: the pool refuses it.
        c.give(again);
        // The call to give stands outside the try because it is expected to go through; the
        // refusal comes when make tries to take the object.
        try {
            c.make();
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "double dispose");
        }
        // One below the earlier count, so the refused object does not stay behind in the pool for
        // the next make to find.
        EXPECT_EQ(c.idle(), idle - 1);
        // The refusal has not spoiled the object for its owner: an ordinary dispose still works
        // and files it once.
        again->dispose();
        EXPECT_EQ(c.idle(), idle);
    }
    altOmni->dispose();
    bird->dispose();
    food->dispose();
    chip->dispose();
}
#endif

// The food chip object's effects, on a field whose effects note their name and number.
class FoodChipObjectTest : public chiptesting::ChipFieldTest {};

// The effect is chosen from two marks, either of which is enough for the eaten variant. In the
// fourth row the hit clears eaten and nothing is left, so the plain effect plays; in the fifth the
// score mark survives the hit and the eaten variant plays.
TEST_F(FoodChipObjectTest, ALevelLossPlaysTheEatenVariantWhenEatenOrScored) {
    // The engine chip needs an engine field, which this local board supplies; the game field comes
    // from the fixture.
    testing::AsciiBoard board(". .");
    FoodChip* chip = FoodChip::Make(board.field, 2);
    struct Case {
        bool eaten, scored, hitBegins;
        const char* effect;
    };
    const Case cases[] = {
        {false, false, false, "FoodLevelDestroy=2"},
        {true, false, false, "FoodLevelDestroyEaten=2"},
        {false, true, false, "FoodLevelDestroyEaten=2"},
        // A hit clears the eaten mark only; a score mark stays.
        {true, false, true, "FoodLevelDestroy=2"},
        {true, true, true, "FoodLevelDestroyEaten=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        auto* object =
            dynamic_cast<FoodChipObject*>(ChipFactory::createChipFromEngineChip(&field(), *chip));
        ASSERT_NE(object, nullptr);
        field().addObject(*object);
        // The object may be one that an earlier pass gave back with the mark set, so this also
        // checks that a reused object starts uneaten.
        EXPECT_FALSE(object->eaten);
        object->eaten = c.eaten;
        object->added_to_score = c.scored;
        if (c.hitBegins)
            object->onApplyHitBegin();
        EXPECT_EQ(object->added_to_score, c.scored);
        // Cleared just before the call under test, so that the text read afterwards can hold
        // nothing from adding the object or from the hit.
        clearLaunched();
        object->animateLevelDestroyed(*chip);
        EXPECT_EQ(launched(), c.effect);
        // The effect was given 2 and the view now stands at 1. The chip itself is reused for every
        // row, and each new object starts from its level again.
        EXPECT_EQ(object->foodView()->level, 1) << "lowered after the effect";
        EXPECT_EQ(object->deadFX(), nullptr) << "not the dead effect";
        field().removeObject(*object);
    }
    chip->dispose();
}

// Checks the two ways in which the step can reattach a cover: advancing inside a sequence, and
// finishing at once on a clone.
TEST_F(FoodChipObjectTest, AReattachStepTakesNoTime) {
    chiptesting::NotingCover cover;
    // The flag must be set first, or the later checks for a cleared flag would pass without the
    // step doing anything.
    cover.set_temporarily_detached(true);
    ASSERT_NE(cover.flags() & CellLayerObject::FLAG_DETACHED, 0);
    // Records the time it is given and ends at once by returning null. The starting value of -1
    // cannot be mistaken for a frame time, so it shows if the step was never reached.
    struct NoteDt final : kestrel::FX {
        kestrel::FX* advance(kestrel::FXRunContext&, double dt) override {
            got = dt;
            return nullptr;
        }
        double got = -1;
    };
    auto* next = new NoteDt;
    kestrel::FX* step = FXReattachCover::Make(cover);
    kestrel::FX* sequence = kestrel::FXSeq::Make(step, next);
    // The test's own reference keeps the object alive to be read after the sequence has ended and
    // may have let go of its steps.
    next->incRef();
    sequence->incRef();
    kestrel::FXRunContext ctx;
    // The context and the argument of advance carry the same frame time. Had the reattach step
    // used up 0.1 of it, the next step would have recorded 0.15.
    ctx.timeLeft = 0.25;
    EXPECT_EQ(sequence->advance(ctx, 0.25), nullptr) << "both ended in the one frame";
    EXPECT_EQ(next->got, 0.25) << "the next step got the whole frame";
    EXPECT_EQ(cover.flags() & CellLayerObject::FLAG_DETACHED, 0);
    // This original is never advanced or finished, so when the flag clears below it can only be
    // the clone's doing, which shows that the clone refers to the same cover.
    kestrel::FX* original = FXReattachCover::Make(cover);
    original->incRef();
    kestrel::FX* copy = original->clone();
    copy->incRef();
    // The sequence has already cleared the flag, so it is set again for the clone to act on.
    cover.set_temporarily_detached(true);
    ctx.timeLeft = 0;
    copy->finish(ctx);
    EXPECT_EQ(cover.flags() & CellLayerObject::FLAG_DETACHED, 0) << "a clone reattaches too";
    // Each incRef above is paired with one decRef here. The reattach step inside the sequence has
    // none, since the test took no reference to it. The cover, declared first, outlives them.
    copy->decRef();
    original->decRef();
    sequence->decRef();
    next->decRef();
}

}  // namespace
}  // namespace match3
