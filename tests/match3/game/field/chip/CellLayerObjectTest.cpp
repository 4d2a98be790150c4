#include "match3/game/field/chip/CellLayerObject.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "fx/props/NumberLayer.h"
#include "lua/LuaState.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerView.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

constexpr int32_t Attachable = CellLayerObject::FLAG_ATTACHABLE;
constexpr int32_t Gums = CellLayerObject::FLAG_GUMS;
constexpr int32_t Detached = CellLayerObject::FLAG_DETACHED;

// Every effect notes its name and its number of arguments in the global `launched` and lasts
// one second.
constexpr const char* Effects = R"(
local fx = require("core.fx")
launched = ""
local function noting(name)
    return function(...)
        local note = name .. "/" .. select("#", ...)
        launched = launched == "" and note or launched .. "," .. note
        return fx.wait(1)
    end
end
return {
    GumChip = noting("GumChip"),
    UngumChip = noting("UngumChip"),
    GumChipInstant = noting("GumChipInstant"),
    UngumChipInstant = noting("UngumChipInstant"),
    CoverDies = noting("CoverDies"),
}
)";

// A view that notes every hook its object calls, "|" separated.
class NotingView final : public CellLayerView {
public:
    NotingView() { initializeTileView(SortLayer::CoverFrozen); }

    void onPlacedInCellPosition(int32_t row, int32_t column) override {
        note("placed " + cell(row, column));
    }
    void updateTile(GameField&, int32_t row, int32_t column) override {
        note("tile " + cell(row, column));
    }
    void detach() override { note("detach"); }
    void updateCellLayerView(GameField&, double dt) override {
        note("frame " + std::to_string(dt).substr(0, 4));
    }
    double nudge(GameField&) override {
        note("nudge");
        return 0.75;
    }
    // The test owns the memory.
    void dispose() override {
        destroy();
        note("dispose");
    }

    std::string calls;

private:
    static std::string cell(int32_t row, int32_t column) {
        return std::to_string(row) + "," + std::to_string(column);
    }
    void note(const std::string& call) { calls += (calls.empty() ? "" : "|") + call; }
};

// A kind that notes the tile updates it carries out.
class NotingLayer final : public CellLayerObject {
public:
    NotingLayer(CellLayerView& view, int32_t flags) { initializeTile(view, flags); }
    ~NotingLayer() override {
        if (containerTransform())
            destroy();
    }
    void dispose() override { destroy(); }
    void setTargets(const Limits& offset, double height) { setLimitTargets(offset, height); }

    std::vector<std::pair<int32_t, int32_t>> tiles;

protected:
    void doUpdateTile(int32_t row, int32_t column) override { tiles.emplace_back(row, column); }
};

class CellLayerObjectTest : public ::testing::Test {
protected:
    static testsupport::FieldHarness::OwnContent Content() {
        testsupport::FieldHarness::OwnContent content;
        content.bundle = kestrel::testing::ResourceBundleWriter().content();
        content.effects = Effects;
        return content;
    }

    void SetUp() override { harness.start(); }

    GameField& field() { return harness.field(); }

    ChipObject& chip() {
        ChipObject* object = ChipFactory::createChipFromLook(ChipLook{});
        field().addObject(*object);
        return *object;
    }
    // A pooled cover with a view of the test's, on the field.
    CellLayerObject& cover(int32_t flags, NotingView& view) {
        CellLayerObject* object = CellLayerObject::Make(view, flags);
        field().addObject(*object);
        return *object;
    }

    std::string launched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.getGlobal("launched");
        std::string text = lua.toString(-1).value_or("<none>");
        lua.pop();
        return text;
    }
    void clearLaunched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.loadString("launched = ''");
        lua.call(0, 0);
    }

    // A new view of the test's; views outlive the field, which disposes what is left on it.
    NotingView& newView() { return views.emplace_back(); }

    std::list<NotingView> views;
    testsupport::FieldHarness harness{Content()};
};

// The flags decide whether a cover rides on the chip, whether it gums it and whether its view
// is drawn on the chip's view; leaving the chip ungums it with the animated effect.
TEST_F(CellLayerObjectTest, TheFlagsDecideHowACoverRidesOnItsChip) {
    struct Case {
        const char* name;
        int32_t flags;
        bool attached;
        bool onChipView;
        const char* applied;
        const char* removed;
    };
    const Case cases[] = {
        {"no flags", 0, false, false, "", ""},
        {"gums", Gums, true, false, "GumChipInstant/1", "UngumChip/1"},
        {"attachable", Attachable, true, true, "", ""},
        {"attachable and gums", Attachable | Gums, true, true, "GumChipInstant/1", "UngumChip/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotingView& view = newView();
        ChipObject& carrier = chip();
        CellLayerObject& layer = cover(c.flags, view);
        clearLaunched();
        carrier.applyCover(layer);
        EXPECT_EQ(layer.attachedChip(), c.attached ? &carrier : nullptr);
        EXPECT_EQ(carrier.gummed, (c.flags & Gums) != 0 ? 1 : 0);
        EXPECT_EQ(view.getParent(), c.onChipView ? carrier.primaryView() : nullptr);
        EXPECT_EQ(launched(), c.applied);

        clearLaunched();
        carrier.removeCover(layer);
        EXPECT_EQ(layer.attachedChip(), nullptr);
        EXPECT_EQ(carrier.gummed, 0);
        EXPECT_EQ(view.getParent(), nullptr);
        EXPECT_EQ(launched(), c.removed);
        field().removeObject(layer);
        field().removeObject(carrier);
    }
}

TEST_F(CellLayerObjectTest, ATemporarilyDetachedViewLeavesTheChipAndComesBack) {
    NotingView& view = newView();
    ChipObject& carrier = chip();
    CellLayerObject& layer = cover(Attachable | Gums, view);
    layer.placeAtCellPosition(1, 2);
    carrier.applyCover(layer);
    clearLaunched();

    layer.set_temporarily_detached(true);
    EXPECT_EQ(view.getParent(), nullptr);
    EXPECT_EQ(layer.attachedChip(), &carrier) << "still attached";
    EXPECT_EQ(carrier.gummed, 1) << "and still gumming";
    layer.prerender();
    EXPECT_EQ(view.matrix().tx, 2 * 114.0) << "drawn at its own place";
    EXPECT_EQ(view.matrix().ty, 114.0);

    layer.set_temporarily_detached(false);
    EXPECT_EQ(view.getParent(), carrier.primaryView());
    layer.set_temporarily_detached(false);
    EXPECT_EQ(view.getParent(), carrier.primaryView()) << "clearing it again changes nothing";
    EXPECT_EQ(layer.flags(), Attachable | Gums);
    // On the chip the view is placed relative to the chip's view, and the object stands where
    // the chip stands, wherever the chip goes.
    carrier.placeAtPosition(500, 700);
    layer.viewTransform()->scaleX.setBase(2);
    layer.containerTransform()->alpha.setBase(0.5);
    layer.prerender();
    EXPECT_EQ(view.matrix().tx, 0);
    EXPECT_EQ(view.matrix().ty, 0);
    EXPECT_EQ(view.matrix().a, 2) << "its own view transform still acts";
    EXPECT_EQ(view.alpha(), 0.5);
    EXPECT_EQ(layer.x(), 500);
    EXPECT_EQ(layer.y(), 700);
    EXPECT_EQ(launched(), "") << "the gum is untouched throughout";

    // Off a chip the flag alone changes.
    carrier.removeCover(layer);
    layer.set_temporarily_detached(true);
    EXPECT_EQ(layer.flags(), Attachable | Gums | Detached);
    layer.set_temporarily_detached(false);
    EXPECT_EQ(layer.flags(), Attachable | Gums);
    EXPECT_EQ(view.getParent(), nullptr);
}

TEST_F(CellLayerObjectTest, TwoGummingCoversGumOnceAndUngumOnce) {
    NotingView& viewA = newView();
    NotingView& viewB = newView();
    ChipObject& carrier = chip();
    CellLayerObject& first = cover(Gums, viewA);
    CellLayerObject& second = cover(Gums, viewB);
    clearLaunched();
    carrier.applyCover(first);
    carrier.applyCover(second);
    EXPECT_EQ(launched(), "GumChipInstant/1");
    EXPECT_EQ(carrier.gummed, 2);
    clearLaunched();
    carrier.removeCover(first);
    EXPECT_EQ(launched(), "");
    carrier.removeCover(second);
    EXPECT_EQ(launched(), "UngumChip/1");
    EXPECT_EQ(carrier.gummed, 0);
}

// The animated gum replaces the shown gum of a gumming cover; an object that holds no gum on
// the chip leaves the count alone.
TEST_F(CellLayerObjectTest, TheAnimatedGumShowsOnlyForAGummingCoverOnAChip) {
    struct Case {
        const char* name;
        int32_t flags;
        bool attach;
        const char* launched;
        int32_t gummed;
    };
    const Case cases[] = {
        {"gumming, attached", Gums, true, "UngumChipInstant/1,GumChip/1", 1},
        {"gumming, not attached", Gums, false, "", 0},
        {"attachable only", Attachable, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotingView& view = newView();
        ChipObject& carrier = chip();
        CellLayerObject& layer = cover(c.flags, view);
        if (c.attach)
            carrier.applyCover(layer);
        clearLaunched();
        layer.gumAttachedAnimated();
        EXPECT_EQ(launched(), c.launched);
        EXPECT_EQ(carrier.gummed, c.gummed);
        field().removeObject(layer);
        field().removeObject(carrier);
    }
}

TEST_F(CellLayerObjectTest, TwoTileUpdatesInAFrameRunOnceForTheSecondCell) {
    NotingView& view = newView();
    NotingLayer layer(view, 0);
    field().addObject(layer);
    layer.updateTile(1, 1);
    layer.updateTile(2, 3);
    layer.prerender();
    EXPECT_EQ(layer.tiles, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
    EXPECT_EQ(view.calls, "tile 2,3");
    layer.prerender();
    EXPECT_EQ(layer.tiles.size(), 1u) << "nothing queued, nothing runs";
    EXPECT_EQ(layer.row(), 2);
    EXPECT_EQ(layer.column(), 3);
    field().removeObject(layer);
}

// The view joins the field with the object's token and hears of placement, frames, nudges and
// the engine's drop, and is disposed with the object.
TEST_F(CellLayerObjectTest, TheViewFollowsItsObjectsLife) {
    NotingView& view = newView();
    CellLayerObject& layer = cover(0, view);
    EXPECT_EQ(view.container(), &field().viewContainer);
    ASSERT_NE(layer.orderToken(), nullptr);
    EXPECT_EQ(view.token(), layer.orderToken());
    EXPECT_EQ(view.sortLayer(), SortLayer::CoverFrozen);

    layer.placeAtCellPosition(2, 3);
    EXPECT_EQ(layer.x(), 3 * 114.0);
    EXPECT_EQ(layer.y(), 2 * 114.0);
    layer.prerender();
    layer.update(0.5);
    EXPECT_EQ(layer.nudge(), 0.75);
    layer.onEngineDropsRef();
    EXPECT_EQ(view.matrix().tx, 3 * 114.0);
    field().removeObject(layer);
    EXPECT_EQ(view.container(), nullptr);
    EXPECT_EQ(view.calls, "placed 2,3|tile 2,3|frame 0.50|nudge|detach|dispose");
}

// A destroyed cover leaves its chip through the chip, which ungums it.
TEST_F(CellLayerObjectTest, ARemovedGummingCoverUngumsItsChip) {
    NotingView& view = newView();
    ChipObject& carrier = chip();
    CellLayerObject& layer = cover(Attachable | Gums, view);
    carrier.applyCover(layer);
    clearLaunched();
    field().removeObject(layer);
    EXPECT_EQ(launched(), "UngumChip/1");
    EXPECT_EQ(carrier.gummed, 0);
    EXPECT_TRUE(carrier.covers().empty());
    EXPECT_EQ(view.getParent(), nullptr);
    EXPECT_EQ(view.calls, "dispose");
}

// The chip goes first: a cover playing its death effect is hidden with it, a live one stays
// shown at its own place; the chip is not ungummed, since it is gone.
TEST_F(CellLayerObjectTest, AChipDisposedUnderADyingCoverHidesTheCoversView) {
    for (const bool dying : {true, false}) {
        SCOPED_TRACE(dying ? "dying" : "live");
        NotingView& view = newView();
        ChipObject& carrier = chip();
        CellLayerObject& layer = cover(Attachable | Gums, view);
        carrier.applyCover(layer);
        if (dying) {
            layer.setDeadFX(layer.runFX("CoverDies"));
            layer.onEngineDropsRef();
        }
        clearLaunched();
        field().removeObject(carrier);
        EXPECT_EQ(layer.attachedChip(), nullptr);
        EXPECT_EQ(view.getParent(), nullptr);
        EXPECT_EQ(view.visible(), !dying);
        EXPECT_EQ(launched(), "");
        field().removeObject(layer);
    }
}

TEST_F(CellLayerObjectTest, ASwappedChipViewCarriesTheCoversView) {
    NotingView& view = newView();
    ChipObject& carrier = chip();
    ChipObject& other = chip();
    CellLayerObject& layer = cover(Attachable, view);
    carrier.applyCover(layer);
    ObjectView* before = carrier.primaryView();
    carrier.swapViewWith(other);
    ASSERT_NE(carrier.primaryView(), before);
    EXPECT_EQ(view.getParent(), carrier.primaryView());
}

TEST_F(CellLayerObjectTest, APooledObjectRestartsWithItsOwnFlags) {
    NotingView& first = newView();
    CellLayerObject* layer = CellLayerObject::Make(first, Attachable);
    layer->set_temporarily_detached(true);
    layer->changeSide();
    layer->loadRequestCount = 2;
    layer->updateTile(4, 4);
    layer->dispose();
    EXPECT_EQ(first.calls, "dispose");

    NotingView& second = newView();
    CellLayerObject* again = CellLayerObject::Make(second, Gums);
    EXPECT_EQ(again, layer) << "taken back from the pool";
    EXPECT_EQ(again->flags(), Gums);
    EXPECT_FALSE(again->mirrored());
    EXPECT_EQ(again->loadRequestCount, 0);
    EXPECT_FALSE(again->updateQueued());
    EXPECT_EQ(again->view(), &second);
    EXPECT_EQ(again->attachedChip(), nullptr);
    again->dispose();
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the idle object is poisoned.
    try {
        again->dispose();
        ADD_FAILURE() << "a second dispose is refused";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
#endif
}

// A cover at rest off the chip keeps what its view holds from frame to frame; whatever changes
// an input of it (either transform, a layer's value, the limits, or what another hand wrote
// into the view) is drawn at the next frame as a full prerender draws it, and so is the object
// riding on its container.
TEST_F(CellLayerObjectTest, AChangedInputIsDrawnAtTheNextFrame) {
    using objecttesting::HoldsFullNumbers;
    struct Case {
        const char* name;
        void (*change)(NotingLayer& cover, kestrel::NumberLayer* layer);
    };
    const Case cases[] = {
        {"container moved",
         [](NotingLayer& o, kestrel::NumberLayer*) { o.containerTransform()->x.setBase(40); }},
        {"container fade layer",
         [](NotingLayer&, kestrel::NumberLayer* layer) { layer->setValue(0.25); }},
        {"view turned",
         [](NotingLayer& o, kestrel::NumberLayer*) { o.viewTransform()->angle.setBase(30); }},
        {"limits eased",
         [](NotingLayer& o, kestrel::NumberLayer*) {
             o.setTargets(FieldObject::Limits{-2, -2, 2, 2}, 0.1);
             o.update(0.001);
         }},
        {"view matrix overwritten",
         [](NotingLayer& o, kestrel::NumberLayer*) {
             o.view()->matrix() = kestrel::Matrix2D(3, 0, 0, 0, 3, 0);
         }},
        {"view alpha overwritten",
         [](NotingLayer& o, kestrel::NumberLayer*) { o.view()->setAlpha(0.125); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotingView& view = newView();
        NotingLayer cover(view, 0);
        field().addObject(cover);
        objecttesting::MultiViewObject rider({300});
        field().addObject(rider);
        cover.placeAtPosition(100, 50);
        // An offset the soft limits act on, and a fade layer a case may move.
        cover.viewTransform()->x.setBase(7);
        kestrel::NumberLayer* layer =
            cover.containerTransform()->alpha.makeLayer(kestrel::NumberLayer::OP_MUL, 0.5, 1);
        rider.placeAtPosition(5, 5);
        rider.attachToObject(cover);
        harness.step(0.5);
        harness.step(0);
        ASSERT_TRUE(HoldsFullNumbers(cover, view));
        c.change(cover, layer);
        const bool riderStale = !HoldsFullNumbers(rider, *rider.getViewByIndex(0));
        EXPECT_FALSE(HoldsFullNumbers(cover, view)) << "the case changes nothing drawn";
        harness.step(0);
        EXPECT_TRUE(HoldsFullNumbers(cover, view));
        EXPECT_TRUE(HoldsFullNumbers(rider, *rider.getViewByIndex(0)))
            << (riderStale ? "the rider's container moved" : "the rider's container stood");
        layer->freeze();
        cover.containerTransform()->alpha.reset(1);
        field().removeObject(rider);
        field().removeObject(cover);
    }
}

}  // namespace
}  // namespace match3
