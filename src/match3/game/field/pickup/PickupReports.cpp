// Score pickups: every score the engine counts is shown as a pickup request to a controller
// (the match screen's score bars, a padlock or a drill), built by the kind of the scored
// piece: pickup id, start position in board pixels, picture, tint, flag and extra delay. The
// scored piece's own object is hidden as its pickup leaves; on rule sets with reduced pickups
// most scores land at once.
//
// The engine hands the scored piece over untyped; its kind follows from the goal event's
// reason, as each reason is raised for one kind of piece only.
//
// A count that gets no request (a kind with no row, a missing object where the tables give
// no other start, a snake none of whose pieces is shown) goes as an instant pickup, so that
// the amount still reaches the controller.
//
// The pieces taken out of their multi-cell objects (ice-cream balls, books, ducks, jewels, the
// boomberry's berry) fly from the piece itself; other covers' pickups start from the cover's
// object, and where the id or the start needs a piece that nothing hands out, the count goes
// as an instant pickup.

#include <string>
#include <variant>

#include "log/Logger.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBonusChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldObjectFactory.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/chip/ChipViewMundane.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/cover/AquariumManager.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/fossil/FossilView.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/NestPieceObject.h"
#include "match3/game/field/nest/SleepyBird.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/ITaskObserver.h"
#include "match3/game/field/tile/blooplet/BloopletPieceObject.h"
#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"
#include "match3/game/field/tile/cage/CagePieceObject.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/tile/drill/DrillObject.h"
#include "match3/game/field/tile/duck/DucksPieceObject.h"
#include "match3/game/field/tile/icecream/IceCreamPieceObject.h"
#include "match3/game/field/tile/jewel/CoverJewelBoxObjectBase.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/level/Color.h"

namespace match3 {

namespace {

using Request = PickupInstance::Request;

// The scored piece with its kind; monostate for a missing one or a reason the presenter
// does not know.
using ScoredPiece = std::variant<std::monostate, const Chip*, const Subchip*, const Tile*,
                                 const Cover*, const ComboInstance*, const Fossil*, const Plate*>;

// Picks the variant alternative for an untyped source. The cast neither checks nor adjusts the
// pointer, so the result is right only if PieceOf matched the reason to the kind of object that is
// really passed. A reason listed under the wrong kind would make every later dynamic_cast work on
// a false type.
template <class Piece>
ScoredPiece As(const EngineObject* source) {
    // A missing source becomes monostate, so a pointer alternative made here is not null. Show
    // relies on that, as it dereferences whichever pointer it finds without a further test.
    if (!source)
        return std::monostate{};
    return reinterpret_cast<const Piece*>(source);
}

// The kind of piece each reason is raised for (the goal dispatcher's raise sites).
ScoredPiece PieceOf(const EngineObject* source, const GoalEventType* reason) {
    if (!reason)
        return std::monostate{};
    const GoalEventType& r = *reason;
    // Reasons are told apart by address, not by value: each is one shared static object, and a
    // copy of one would match no branch. A new reason has to be added to the branch of its piece
    // kind, or its scores end as instant pickups.
    if (&r == &GoalEventType::ChipDestroy || &r == &GoalEventType::CharacterWalks ||
        &r == &GoalEventType::ChipLayerDestroyed || &r == &GoalEventType::MakeBonus)
        return As<Chip>(source);
    if (&r == &GoalEventType::Combo)
        return As<ComboInstance>(source);
    if (&r == &GoalEventType::CoverLayerDestroyed || &r == &GoalEventType::CoverDestroyed ||
        &r == &GoalEventType::SnakeActivated || &r == &GoalEventType::DogEatsSausage ||
        &r == &GoalEventType::BoomberryActivated || &r == &GoalEventType::DrillActivated ||
        &r == &GoalEventType::MagnetMoves || &r == &GoalEventType::IceCreamBallCollected)
        return As<Cover>(source);
    if (&r == &GoalEventType::FossilInstanceCollected || &r == &GoalEventType::FossilPieceCollected)
        return As<Fossil>(source);
    if (&r == &GoalEventType::PlateDestroy)
        return As<Plate>(source);
    if (&r == &GoalEventType::EnergycubeFlows)
        return As<Subchip>(source);
    if (&r == &GoalEventType::JamFlows || &r == &GoalEventType::TileDestroyed ||
        &r == &GoalEventType::TileLayerDestroyed)
        return As<Tile>(source);
    // With no kind known, Show finds no builder method to run and sends the count as an instant
    // pickup.
    return std::monostate{};
}

// True for the kind itself and for classes derived from it, and false for a null piece. Because
// derived classes match too, the order of the tests in the builder matters wherever one kind
// derives from another.
template <class Kind, class Piece>
bool Is(const Piece* piece) {
    return dynamic_cast<const Kind*>(piece) != nullptr;
}

// The colour rule: an engine colour's visual colour, a missing one colourless (white).
uint32_t TintOf(const EngineColor* color) {
    const Color* visual = color ? color->visualColor : nullptr;
    return (visual ? *visual : Color::Colorless).rgbValue;
}

// If the object is dying already, its death effect becomes the effect.
void HideWith(FieldObject* object, const std::string& effect) {
    // Does nothing for a null object or for one that is not dying, so a piece that loses a layer
    // and stays on the board keeps its look. The effect is started only when it is going to
    // replace a death effect.
    if (object && object->deadFX())
        object->setDeadFX(object->runFX(effect));
}

// A bird taken out for a flight is no piece's any more: it goes with its effect, or at once
// without one.
void EndWith(FieldObject& object, kestrel::FXWrap* fx) {
    // The engine's reference is dropped first. After that the object's end hangs on the effect set
    // as its death effect, or on allowRemove when the effect could not be started; leaving out
    // both would keep the object on the field.
    object.onEngineDropsRef();
    if (fx)
        object.setDeadFX(fx);
    else
        object.allowRemove();
}

// The pickup of a basket cat of the colour; empty for a colour outside the six.
std::string BasketCatPickup(const EngineColor* color) {
    const Color* visual = color ? color->visualColor : nullptr;
    // The match goes by the visual colour's name, so "purple" gives "CatsBusketPurple". A null
    // colour, or one without a visual colour, yields an empty name that equals no entry and falls
    // through to the empty result, which basket treats as an error.
    const std::string_view name = visual ? visual->getName() : std::string_view();
    static constexpr std::pair<std::string_view, const char*> Ids[] = {
        {"purple", "CatsBusketPurple"}, {"blue", "CatsBusketBlue"}, {"green", "CatsBusketGreen"},
        {"orange", "CatsBusketOrange"}, {"red", "CatsBusketRed"},   {"yellow", "CatsBusketYellow"}};
    for (const auto& [colour, id] : Ids)
        if (colour == name)
            return id;
    return {};
}

std::string GrassBallName(int32_t type) {
    switch (type) {
        case GrassBallChip::TYPE_DOUBLE:
            return "GrassBallDouble";
        case GrassBallChip::TYPE_PINK:
            return "GrassBallPink";
        // Any type other than the double and the pink one gets the plain id, so a new type flies
        // as "GrassBall" until it has a case of its own.
        default:
            return "GrassBall";
    }
}

}  // namespace

// What one scored piece asks of the controller.
struct PickupReports::Builder {
    // The request of the piece (a combo's: of its two chips), then changeScore.
    static void Show(PickupReports& reports, IPickupController& controller,
                     const ScoredPiece& piece, const Cover* extra, const GoalEventType* reason,
                     int32_t count);

    // Show fills these members by position in a braced list, so their order here must match the
    // order there. A builder serves one scored piece and is dropped afterwards.
    PickupReports& reports;
    GameField& f;
    IPickupController& controller;
    const GoalEventType* reason;
    // Read for a magnet only, whose flight starts from this object when it is shown. It may be
    // null.
    const Cover* extra;
    // The amount the request carries. It is 0 for the second chip of a combo, whose flight is
    // shown without adding to the score.
    int32_t count;

    // Whether a request went out; false leaves the count to an instant pickup.
    bool send(const std::string& id, double x, double y, kestrel::DisplayObjectRef picture = {},
              uint32_t tint = 0xFFFFFF, bool flag = false, int32_t extraDelay = 0) {
        // Returns true whatever the controller hands back, so that a caller can end with "return
        // send(...)". The result says that the count has been passed on; returning true without
        // having sent would lose the count, and returning false after sending would count it
        // twice.
        Request request;
        request.field = &f;
        request.id = id;
        request.score = count;
        request.x = x;
        request.y = y;
        request.visual = std::move(picture);
        request.color = tint;
        request.flag = flag;
        request.extraDelay = extraDelay;
        // The goal being scored is not set here: create_pickup adds it, for these requests and for
        // instant ones alike.
        reports.create_pickup(controller, std::move(request));
        return true;
    }
    bool sendAt(const std::string& id, FieldObject& at, kestrel::DisplayObjectRef picture = {},
                uint32_t tint = 0xFFFFFF, bool flag = false) {
        // The position is read at the moment of the call, so a caller that removes or releases the
        // object must do so afterwards.
        return send(id, at.x(), at.y(), std::move(picture), tint, flag);
    }

    // A wrapper around a clone of the object's primary view; none without one.
    kestrel::DisplayObjectRef viewOf(const FieldObject& object) {
        ObjectView* view = object.primaryView();
        if (!view)
            return {};
        // The wrapper gets a clone, so the picture in flight is separate from the view that the
        // object goes on using for its own death effect. Without a primary view the request still
        // goes out, with no picture.
        return kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&f, view->clone());
    }

    // Tests the chip's kind from the special ones down to the generic row. The special kinds need
    // the chip's object for their start; only a chip that would end in the generic row can fly
    // without one, from its target cell.
    bool chip(const Chip& chip) {
        ChipObject* o = f.cells().getObjectMapping(chip);
        if (o)
            o->added_to_score = true;
        const uint32_t tint = TintOf(chip.getColor());
        // Walking is decided by the reason before any kind is looked at, so a walking chip never
        // takes the row of its kind. Without an object the && gives false and the count goes as an
        // instant pickup.
        if (reason == &GoalEventType::CharacterWalks)
            return o && sendAt("Walk", *o);
        if (!o) {
            // A chip of no row of its own without an object starts from its target cell.
            if (Is<DiamondChip>(&chip) || Is<FoodChip>(&chip) || Is<FrogChip>(&chip) ||
                Is<WaferChip>(&chip) || Is<EngineChipBird>(&chip) || Is<EngineChipEgg>(&chip) ||
                Is<EngineChipClam>(&chip) || Is<EngineChipWaterFish>(&chip) ||
                Is<GrassBallChip>(&chip) || Is<CoinChip>(&chip))
                return false;
            // A fishy chip has a row of its own only where the field uses bubbles, the same
            // condition as for the "Bubble" row further down. On other fields it counts as generic
            // and may start from its cell.
            if (const auto* mundane = dynamic_cast<const MundaneChip*>(&chip))
                if (mundane->fishy && ChipViewMundane::UsesBubbles(&f))
                    return false;
            CellObject* cell =
                chip.targetCell ? f.cells().getCellMapping(*chip.targetCell) : nullptr;
            if (!cell)
                return false;
            // There is no shown view to clone here, so a new one is built from the engine's chip
            // and handed to the wrapper.
            ChipView* view = SimpleChipObject::CreateChipView(&f, chip);
            return send("Generic", cell->x(), cell->y(),
                        kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&f, view), tint);
        }
        if (Is<DiamondChip>(&chip))
            return sendAt("Diamond", *o, viewOf(*o));
        if (const auto* food = dynamic_cast<const FoodChip*>(&chip)) {
            // Levels count from 0 and the ids from 1: a food chip of level 0 asks for "Food_1",
            // one of level 2 for "Food_3".
            sendAt("Food_" + std::to_string(food->level + 1), *o);
            // Hiding comes after the request. Returning true does not depend on it, as HideWith
            // may find nothing to replace.
            HideWith(o, "FishScoreHide");
            return true;
        }
        if (Is<FrogChip>(&chip)) {
            sendAt("Frog", *o, viewOf(*o));
            HideWith(o, "FrogScoreHide");
            return true;
        }
        if (Is<WaferChip>(&chip)) {
            sendAt("Wafer", *o, viewOf(*o));
            HideWith(o, "FishScoreHide");
            return true;
        }
        if (Is<EngineChipBird>(&chip)) {
            sendAt("Bird", *o);
            HideWith(o, "BirdPickupDestroy");
            return true;
        }
        if (Is<EngineChipEgg>(&chip))
            return sendAt("Egg", *o, viewOf(*o));
        if (Is<EngineChipClam>(&chip)) {
            sendAt("Pearl", *o);
            HideWith(o, "ClamCollected");
            return true;
        }
        if (Is<EngineChipWaterFish>(&chip)) {
            // A fish that is flying somewhere already sends a request without a picture and under
            // another id, but still with its colour.
            if (o->fliesSomewhere)
                return sendAt("Hidden", *o, {}, tint);
            return sendAt("Generic", *o, viewOf(*o), tint);
        }
        if (const auto* ball = dynamic_cast<const GrassBallChip*>(&chip))
            return sendAt(GrassBallName(ball->type), *o, viewOf(*o));
        if (Is<CoinChip>(&chip)) {
            // Coins run their replacement effect through runFXWithContainer instead of HideWith,
            // under the same condition: only a coin that is already dying gets it.
            if (o->deadFX())
                o->setDeadFX(o->runFXWithContainer("CoinDestroyPickup"));
            // The clone spins as it flies, alike for coins on one diagonal.
            kestrel::DisplayObjectRef picture = viewOf(*o);
            // Both casts give null when the object had no primary view or the clone is no coin
            // view. The pickup then flies with whatever picture there is, without the spin being
            // started.
            auto* wrapper = dynamic_cast<FieldObjectViewWrapper*>(picture.get());
            if (auto* coin = wrapper ? dynamic_cast<ChipViewCoin*>(wrapper->view()) : nullptr) {
                // The target cell wins over the current one, and a coin with neither counts as row
                // 0, column 0. The clock's last timestamp is in ticks, so it is divided by the
                // ticks per second to give the view seconds.
                const EngineCell* cell = chip.targetCell ? chip.targetCell : chip.currentCell;
                coin->beginFlyOut(cell ? cell->row : 0, cell ? cell->column : 0,
                                  f.clock().lastTimestamp / FieldClock::TicksPerSecond);
            }
            return sendAt("Coin", *o, std::move(picture));
        }
        if (const auto* mundane = dynamic_cast<const MundaneChip*>(&chip)) {
            // Leaves before the generic row, so the chip's death effect is not replaced. The fishy
            // mark is cleared on the shown view, not on the engine's chip, and only after the
            // request has gone out.
            if (mundane->fishy && ChipViewMundane::UsesBubbles(&f)) {
                sendAt("Bubble", *o);
                if (auto* view = dynamic_cast<ChipViewMundane*>(o->view()))
                    view->fishy = false;
                return true;
            }
        }
        // Every chip that none of the rows above took ends here, with a clone of its view and its
        // colour as tint.
        sendAt("Generic", *o, viewOf(*o), tint);
        HideWith(o, "FishScoreHide");
        return true;
    }

    bool subchip(const Subchip& subchip) {
        FieldObject* o = f.cells().getObjectMapping(subchip);
        // A subchip without an object gives false and so becomes an instant pickup.
        return o && sendAt("Energycube", *o);
    }

    bool tile(const Tile& tile) {
        if (Is<TileEngineJam>(&tile)) {
            // Jam starts from the object of its cell, not from an object of the tile. A tile
            // without a cell, or a cell without an object, gives false.
            CellObject* cell = tile.cell() ? f.cells().getCellMapping(*tile.cell()) : nullptr;
            return cell && sendAt("Jam", *cell);
        }
        // A tile of none of these kinds has no id. The object is then not even looked up, and the
        // count falls back to an instant pickup.
        const char* id = Is<TileEngineGold>(&tile)    ? "GoldTile"
                         : Is<TileEngineGrass>(&tile) ? "GrassTile"
                         : Is<TileEngineIce>(&tile)   ? "Ice"
                         : Is<TileEngineGum>(&tile)   ? "GumTile"
                                                      : nullptr;
        CellLayerObject* o = id ? f.cells().getObjectMapping(tile) : nullptr;
        return o && sendAt(id, *o, viewOf(*o));
    }

    // One row for each bound type. The caller has already made sure of the object, so a false
    // result here means a type without a row.
    bool bound(const CoverBound& cover, CellLayerObject& o) {
        switch (cover.type) {
            case CoverBound::TYPE_BOUND: {
                kestrel::DisplayObjectRef picture;
                // The pickup look is switched on for the clone alone, before it is wrapped; the
                // view on the board stays as it is. The cast of the clone holds because a
                // blocker's clone is a blocker. With any other view the pickup goes without a
                // picture.
                if (auto* blocker = dynamic_cast<CoverViewBlocker*>(o.view())) {
                    auto* copy = static_cast<CoverViewBlocker*>(blocker->clone());
                    copy->setPickup(true);
                    picture = kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&f, copy);
                }
                return sendAt("Bound", o, std::move(picture));
            }
            case CoverBound::TYPE_HONEY:
                // The bee flies only when the cover itself goes. With a bee inside,
                // CoverLayerDestroyed still sends "Honey", while CoverDestroyed sends "HoneyBee";
                // without a bee both send "Honey".
                if (reason == &GoalEventType::CoverLayerDestroyed || !cover.bee)
                    return sendAt("Honey", o, viewOf(o));
                sendAt("HoneyBee", o);
                o.setDeadFX(o.runFX("HoneyBeeDestroy"));
                return true;
            case CoverBound::TYPE_CHOCOLATE:
                sendAt("Chocolate", o, viewOf(o));
                HideWith(&o, "ChocolateScoreDestroy");
                return true;
            case CoverBound::TYPE_STONE:
                return sendAt("Stone", o, viewOf(o));
            case CoverBound::TYPE_HOTLAVA:
                sendAt("Hotlava", o, viewOf(o));
                HideWith(&o, "HotlavaScoreDestroy");
                return true;
            case CoverBound::TYPE_FROZEN:
                return sendAt("Frozen", o, viewOf(o));
            case CoverBound::TYPE_FIZZPURPLE:
                return sendAt("FizzPurple", o, viewOf(o));
            case CoverBound::TYPE_FIZZBLUE:
                return sendAt("FizzBlue", o, viewOf(o));
            case CoverBound::TYPE_GUM:
                return sendAt("GumCover", o);
            case CoverBound::TYPE_STATUE:
                return sendAt("Statue", o);
            case CoverBound::TYPE_AQUARIUM:
                // The fish shows as this pickup, so the aquarium does not let it fly out too.
                if (auto* aquarium = dynamic_cast<AquariumObject*>(&o))
                    aquarium->shouldShowFish = false;
                return sendAt("AquariumFish", o, {}, 0xFFFFFF, o.mirrored());
            case CoverBound::TYPE_LEAF:
                // The level the cover has at this moment picks the id: level 1 sends "Leaf2",
                // level 0 sends "Leaf".
                sendAt(cover.level > 0 ? "Leaf2" : "Leaf", o);
                HideWith(&o, "LeafScoreDestroy");
                return true;
            default:
                return false;
        }
    }

    // The order has three parts. Kinds that can start without the cover's own object come first,
    // then the test for that object, then the kinds that need it. A row that uses the object must
    // stay below that test, and one that can do without it must stay above.
    bool cover(const Cover& cover) {
        // Marks the engine's own cover, hence the const_cast. The mark is set before any row is
        // chosen, so it also stands for covers whose count ends as an instant pickup.
        const_cast<Cover&>(cover).added_to_score = true;
        CellLayerObject* o = f.cells().getObjectMapping(cover);
        const double cellSize = f.constants.CellSize;
        // The rows that have a start without the cover's object.
        if (const auto* dog = dynamic_cast<const CoverDog*>(&cover)) {
            // The dog's object where it is shown; else the dog's cell, kept within half a
            // cell of the active frame.
            if (o && dynamic_cast<DogObject*>(o))
                return sendAt("Sausage", *o);
            if (!dog->cell)
                return false;
            const FieldFrame& frame = f.requireEngine().field().activeFrame;
            const auto clamp = [](double v, double low, double high) {
                return v < low ? low : (v > high ? high : v);
            };
            // Cell positions are index times cell size, so half a cell beyond the outer cells is
            // the frame's edge. With columns 0 to 8 active and a cell size of 100, a dog in column
            // 10 would start at 1000 and is brought back to 850.
            const double x = clamp(dog->cell->column * cellSize, (frame.minColumn - 0.5) * cellSize,
                                   (frame.maxColumn + 0.5) * cellSize);
            const double y = clamp(dog->cell->row * cellSize, (frame.minRow - 0.5) * cellSize,
                                   (frame.maxRow + 0.5) * cellSize);
            return send("Sausage", x, y);
        }
        if (const auto* drill = dynamic_cast<const CoverDrillCore*>(&cover)) {
            // The drill's object where it is shown, else the cover's cell.
            if (o && dynamic_cast<DrillObject*>(o))
                return sendAt("Drill", *o);
            if (!drill->cell)
                return false;
            // Unlike the dog's cell, the drill's is used as it stands, without being kept to the
            // active frame.
            return send("Drill", drill->cell->column * cellSize, drill->cell->row * cellSize);
        }
        if (const auto* piece = dynamic_cast<const CoverSnakePiece*>(&cover)) {
            auto& snake = const_cast<CoverSnakePiece*>(piece)->getSnake(f.requireEngine().field());
            double x = 0;
            double y = 0;
            int32_t shown = 0;
            // The flight starts at the mean position of the shown pieces. With pieces at x 100 and
            // 200 and a third one not shown, the sum 300 is divided by 2 and gives 150. With none
            // shown the && stops before the division by zero.
            for (const CoverSnakePiece* p : snake.pieces) {
                if (CellLayerObject* po = p ? f.cells().getObjectMapping(*p) : nullptr) {
                    x += po->x();
                    y += po->y();
                    ++shown;
                }
            }
            return shown > 0 && send("Snake", x / shown, y / shown);
        }
        // Where the extra object is missing or not shown, the magnet falls through to its second
        // row below, which starts from the magnet's own object.
        if (Is<CoverMagnet>(&cover) && extra)
            if (CellLayerObject* track = f.cells().getObjectMapping(*extra))
                return sendAt("Magnet", *track);
        if (const auto* cream = dynamic_cast<const CoverIceCreamPiece*>(&cover)) {
            // The main piece's object keeps the ball taken last, so every counter of one
            // collection starts from it; without a ball there is no pickup.
            CoverIceCreamPiece* main = cream->getPrimaryPiece(f.requireEngine().field());
            auto* block =
                main ? dynamic_cast<IceCreamPieceObject*>(f.cells().getObjectMapping(*main))
                     : nullptr;
            // Taking the ball happens on the main piece's object, whichever piece was scored.
            // Every step may come up empty (no main piece, an object of another class, no ball),
            // and all of these end in the same false.
            IceCreamBallObject* ball = block ? block->extractDetachedBall() : nullptr;
            if (!ball)
                return false;
            if (ball->deadFX())
                ball->setDeadFX(ball->runFX("IceCream_flyout_ball_pickup"));
            // The colour of the ball comes from the block, not from the ball, and tints the
            // pickup; no colour means colourless.
            const Color* color = block->getLastCollectedColor();
            return send(ball->getPickupName(), ball->x(), ball->y(), ball->createPickupView(),
                        (color ? *color : Color::Colorless).rgbValue);
        }
        // The nest and the basket are asked before the null test because they deal with a null
        // object themselves; a nest can still fly its bird when this piece has no object.
        if (const auto* nest = dynamic_cast<const CoverNestPiece*>(&cover))
            return this->nest(*nest, o);
        if (Is<CoverCatsBusket>(&cover))
            return basket(o);
        // Every row below dereferences the object without asking again.
        if (!o)
            return false;
        if (const auto* bound = dynamic_cast<const CoverBound*>(&cover))
            return this->bound(*bound, *o);
        if (Is<CoverBank>(&cover))
            return sendAt("Bank", *o);
        if (auto* box = dynamic_cast<BloopletPieceObject*>(o)) {
            // The index of the last collected one decides both the start, which getPickupPosition
            // writes into the point, and the id: index 2 asks for "Blooplet_2", with no shift by
            // one.
            kestrel::Point2D at;
            box->getPickupPosition(box->lastCollectedIndex(), at);
            return send("Blooplet_" + std::to_string(box->lastCollectedIndex()), at.x, at.y);
        }
        if (auto* block = dynamic_cast<BoomberryPieceObject*>(o)) {
            // The engine scores before it reports the activation: the berry about to light.
            const auto at = BoomberryPieceObject::BerryPosition(block->getLastActivated(),
                                                                f.constants.CellSize);
            // The berry's position is relative to the object, so the object's own position is
            // added to get board pixels.
            return send("Boomberry", o->x() + at.x, o->y() + at.y);
        }
        if (auto* shelf = dynamic_cast<BookshelfPieceObject*>(o)) {
            // The big book of the book taken flies on as the pickup's picture.
            const std::string id = "Book_" + std::to_string(shelf->getLastRemovedBookIndex() + 1);
            EffectObject* big = shelf->extractDetachedBook();
            if (!big)
                return sendAt(id, *o);
            if (big->deadFX())
                big->setDeadFX(big->runFX("Bookshelf_Book_ScoreDestroy"));
            // The position is copied first because C++ leaves the order of evaluating arguments
            // open: inside the call, the display object might be extracted before x and y were
            // read.
            const double x = big->x();
            const double y = big->y();
            return send(id, x, y, big->extractDisplayObject());
        }
        if (auto* ducks = dynamic_cast<DucksPieceObject*>(o)) {
            // The duck's collected effect marks where the pickup starts; it goes then.
            const std::string id = "Duck_" + std::to_string(ducks->getFlyDirection());
            EffectObject* collected = ducks->extractDetachedDuck();
            if (!collected)
                return sendAt(id, *o);
            // The position must be copied before removeObject, as the effect is not to be touched
            // once the field has let it go.
            const double x = collected->x();
            const double y = collected->y();
            f.removeObject(*collected);
            return send(id, x, y);
        }
        if (const auto* jewels = dynamic_cast<const CoverJewelBoxPiece*>(&cover)) {
            // The jewel that left flies with its own picture, in the box's colour.
            auto* box = dynamic_cast<CoverJewelBoxObjectBase*>(o);
            // Where the object is no jewel box, or holds no jewel that has left, the flight starts
            // at the cover's object, without a picture and without the colour.
            EffectObject* jewel = box ? box->extractDetachedJewel() : nullptr;
            if (!jewel)
                return sendAt("Jewel", *o);
            if (jewel->deadFX())
                jewel->setDeadFX(jewel->runFX("JewelScoreDestroy"));
            const double x = jewel->x();
            const double y = jewel->y();
            return send("Jewel", x, y, jewel->extractDisplayObject(), TintOf(jewels->color));
        }
        if (const auto* butterfly = dynamic_cast<const CoverButterfly*>(&cover)) {
            // The request takes its start from the object before the butterfly is told to play its
            // end.
            const bool sent =
                sendAt(ButterflyObject::IsRed(*butterfly) ? "RedButterfly" : "VioletButterfly", *o);
            // Its score effect is its death: the destruction that follows plays nothing.
            if (auto* shown = dynamic_cast<ButterflyObject*>(o))
                shown->destyroyWithPickUps(*butterfly);
            return sent;
        }
        // Any receiver type other than the energy cube's counts as jam. The flag carries the
        // object's mirroring, so that the pickup can face the same way.
        if (const auto* receiver = dynamic_cast<const CoverReciever*>(&cover))
            return sendAt(receiver->type == CoverReciever::TYPE_ENERGYCUBE ? "EnergyCubeReciever"
                                                                           : "JamReciever",
                          *o, {}, 0xFFFFFF, o->mirrored());
        if (Is<CoverGarden>(&cover))
            return sendAt("Flower", *o);
        if (Is<CoverMagnet>(&cover))
            return sendAt("Magnet", *o);
        if (Is<CoverCagePiece>(&cover)) {
            // A counted cage releases no flying panda when it goes.
            if (auto* cage = dynamic_cast<CagePieceObject*>(o))
                cage->markCollected();
            return sendAt("Cage", *o);
        }
        if (const auto* stone = dynamic_cast<const CoverColoredStone*>(&cover))
            return sendAt("ColoredStone", *o, viewOf(*o), TintOf(stone->color));
        // A shown cover of a kind without a row ends here, and its count goes as an instant
        // pickup.
        return false;
    }

    // The bird of the piece's half leaves the nest (held by the first half's object) and
    // flies; without it the flight starts at the piece's own object.
    bool nest(const CoverNestPiece& piece, CellLayerObject* o) {
        CoverNestPiece* main =
            const_cast<CoverNestPiece&>(piece).getMainPiece(f.requireEngine().field());
        auto* holder =
            main ? dynamic_cast<NestPieceObject*>(f.cells().getObjectMapping(*main)) : nullptr;
        // The half's number selects the bird. A bird that has been extracted is this method's to
        // finish, which is why EndWith follows the request.
        SleepyBird* bird = holder ? holder->extractBird(piece.piece) : nullptr;
        if (!bird)
            return o && sendAt("Bird", *o);
        // The first half's bird has the id "BirdAlt", the other one "Bird". The halves are told
        // apart by address: the scored piece is the first half when getMainPiece returns that very
        // piece.
        const bool sent = send(main == &piece ? "BirdAlt" : "Bird", bird->x(), bird->y());
        EndWith(*bird, bird->runFX("BirdPickupDestroy"));
        return sent;
    }

    // The flying cat the engine's visit selected flies on as this pickup; without one the
    // flight starts at the basket.
    bool basket(CellLayerObject* o) {
        // The cast of a null object is null as well, so a basket that is not shown needs no test
        // of its own.
        auto* basket = dynamic_cast<CatsBusketObject*>(o);
        if (!basket)
            return false;
        const std::string id = BasketCatPickup(basket->detache_cat_color());
        // This leaves before the cat is extracted, so the basket keeps it when no id fits.
        if (id.empty()) {
            // Still counted, as an instant pickup.
            f.reportError("color index in catsBusket", "a basket cat without one of its colours",
                          nullptr);
            return false;
        }
        // Colour, mirroring and delay are asked of the basket while it still holds the cat, so
        // these reads have to stay ahead of the extraction.
        const bool mirrored = basket->cat_mirrored();
        const int32_t delay = basket->delay_timer();
        EffectObject* cat = basket->extract_detached_cat();
        FieldObject& start = cat ? static_cast<FieldObject&>(*cat) : *o;
        // The same delay goes into the request and into the cat's hiding effect below, so that the
        // two wait alike. Changing one without the other would leave a gap or show the cat twice.
        const bool sent = send(id, start.x(), start.y(), {}, 0xFFFFFF, mirrored, delay);
        // Already going by its removal effect, which this one replaces when it exists.
        if (kestrel::FXWrap* fx = cat ? cat->runFXWithNumber("HideFlyingCat", delay) : nullptr)
            cat->setDeadFX(fx);
        return sent;
    }

    bool fossil(const Fossil& fossil) {
        FieldObject* o = f.cells().getObjectMapping(fossil);
        if (!o)
            return false;
        // The picture is a view newly built from the engine's fossil, not a clone of the shown
        // one. The factory takes a fossil that is not const, hence the cast.
        FossilView* view = FieldObjectFactory::createFossilView(const_cast<Fossil&>(fossil));
        sendAt("Fossil", *o, kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&f, view));
        HideWith(o, "FossilScored");
        return true;
    }

    bool plate(const Plate& plate) {
        PlateObject* o = f.cells().getObjectMapping(plate);
        if (!o)
            return false;
        ObjectView* view = o->primaryView();
        // The tint comes from the plate's view, as a plate is not asked for an engine colour;
        // without a view it is white.
        sendAt("Generic", *o, viewOf(*o), view ? view->getParticleColor() : 0xFFFFFF);
        if (!o->deadFX())
            return true;
        // The numbered effect needs both sides to agree: the engine's plate must be a triple
        // blocker and the shown object one too. Its level is passed as the effect's number; every
        // other dying plate gets the common effect.
        if (auto* triple = dynamic_cast<const TripleBlocker*>(&plate);
            triple && dynamic_cast<TripleBlockerObject*>(o))
            o->setDeadFX(o->runFXWithNumber("TripleBorderLevelDestroy", triple->level));
        else
            o->setDeadFX(o->runFX("PlateScored"));
        return true;
    }
};

namespace {

// The pieces that keep their flight on rule sets with reduced pickups. Subchips, tiles, plates,
// combos and unknown pieces fall through to the last line and give false; fossils give true
// whatever the reason.
bool ShowsWithReducedPickups(const ScoredPiece& piece, const GoalEventType* reason) {
    if (const auto* chip = std::get_if<const Chip*>(&piece)) {
        const Chip* c = *chip;
        return Is<NormalChip>(c) || Is<AltBonusChip>(c) || Is<DiamondChip>(c) || Is<FrogChip>(c) ||
               Is<EngineChipBird>(c) || Is<EngineChipClam>(c) || Is<CoinChip>(c) ||
               Is<MagicChip>(c);
    }
    if (const auto* cover = std::get_if<const Cover*>(&piece)) {
        const Cover* c = *cover;
        // A bound cover is decided here for good and does not reach the list below: honey counts
        // only with its bee and only when the cover itself goes, the aquarium under any reason.
        if (const auto* bound = dynamic_cast<const CoverBound*>(c))
            return (bound->type == CoverBound::TYPE_HONEY && bound->bee &&
                    reason != &GoalEventType::CoverLayerDestroyed) ||
                   bound->type == CoverBound::TYPE_AQUARIUM;
        return Is<CoverDucksPiece>(c) || Is<CoverCatsBusket>(c) || Is<CoverButterfly>(c) ||
               Is<CoverNestPiece>(c) || Is<CoverGarden>(c) || Is<CoverJewelBoxPiece>(c) ||
               Is<CoverBookshelfPiece>(c) || Is<CoverCagePiece>(c) || Is<CoverIceCreamPiece>(c);
    }
    return std::holds_alternative<const Fossil*>(piece);
}

// Keeps the rule that a pointer in the variant is not null, for the chips of a combo, which do not
// come through PieceOf. A missing chip thus becomes an instant pickup.
ScoredPiece ChipPiece(const Chip* chip) {
    if (!chip)
        return std::monostate{};
    return chip;
}

}  // namespace

void PickupReports::Builder::Show(PickupReports& reports, IPickupController& controller,
                                  const ScoredPiece& piece, const Cover* extra,
                                  const GoalEventType* reason, int32_t count) {
    GameField& f = reports.f_;
    // Without an engine or a preset the full pickups are shown.
    const Match3EnginePreset* preset = f.engine ? f.engine->preset() : nullptr;
    if (preset && preset->reducedPickups() && !ShowsWithReducedPickups(piece, reason)) {
        reports.pickupInstant(controller, count);
        return;
    }
    if (const auto* combo = std::get_if<const ComboInstance*>(&piece)) {
        // Each chip reports on its own; this call makes the third report.
        const ComboInstance& c = **combo;
        // The whole amount flies with the first chip and 0 with the second: a combo worth 30 sends
        // 30 and 0, so the sum stays 30. Passing the count twice would double the score shown.
        Show(reports, controller, ChipPiece(c.primary), extra, reason, count);
        Show(reports, controller, ChipPiece(c.secondary), extra, reason, 0);
        reports.changeScore();
        return;
    }
    Builder builder{reports, f, controller, reason, extra, count};
    // Stays false when the piece is monostate, as no branch below matches.
    bool sent = false;
    if (const auto* chip = std::get_if<const Chip*>(&piece))
        sent = builder.chip(**chip);
    else if (const auto* subchip = std::get_if<const Subchip*>(&piece))
        sent = builder.subchip(**subchip);
    else if (const auto* tile = std::get_if<const Tile*>(&piece))
        sent = builder.tile(**tile);
    else if (const auto* cover = std::get_if<const Cover*>(&piece))
        sent = builder.cover(**cover);
    else if (const auto* fossil = std::get_if<const Fossil*>(&piece))
        sent = builder.fossil(**fossil);
    else if (const auto* plate = std::get_if<const Plate*>(&piece))
        sent = builder.plate(**plate);
    // This is the one place that catches every false of the builder, so a row only has to answer
    // whether it has sent the count.
    if (!sent)
        reports.pickupInstant(controller, count);
    reports.changeScore();
}

bool PickupReports::doesPickupShowWithReducedPickups(const EngineObject* source,
                                                     const EngineObject*,
                                                     const GoalEventType* reason, int32_t) const {
    // Answers for the piece alone: whether the current preset reduces pickups at all is asked in
    // Show, not here. The extra object and the count have no influence.
    return ShowsWithReducedPickups(PieceOf(source, reason), reason);
}

void PickupReports::showPickup(IPickupController& controller, const EngineObject* source,
                               const EngineObject* extra, const GoalEventType* reason,
                               int32_t count) {
    // The extra object is cast without a check. That holds as long as only the magnet's row reads
    // it, whose extra object is a cover.
    Builder::Show(*this, controller, PieceOf(source, reason), reinterpret_cast<const Cover*>(extra),
                  reason, count);
}

// Every request leaves through here, so each one gets the field and the goal being scored; outside
// taskScoreBegins and taskScoreEnds that goal is null. What the controller returns is kept, so
// that taskScoreEnds can work out how long the flight takes.
void PickupReports::create_pickup(IPickupController& controller, PickupInstance::Request request) {
    request.field = &f_;
    request.task = scoringTask;
    recent_pickup = controller.pickup(request);
}

void PickupReports::pickupInstant(IPickupController& controller, int32_t score) {
    PickupInstance::Request request;
    request.score = score;
    create_pickup(controller, std::move(request));
    // An instant pickup has no flight to wait for, so it must not set the delay of the goal's
    // progress. This also forgets an earlier flight of the same goal: the last request decides.
    recent_pickup = nullptr;
}

void PickupReports::changeScore() {
    // The total comes from the engine and is 0 without one. The observer hears of it before the
    // "score" event is raised.
    f_.observer().onScoreChanged(f_, f_.engine ? f_.engine->score() : 0);
    f_.raise("score").submit();
}

void PickupReports::scoreChanged(const EngineObject* source, const EngineObject* extra,
                                 const GoalEventType* reason, int32_t count) {
    showPickup(screenController(), source, extra, reason, count);
}

void PickupReports::drillScore(CoverDrillCore* core, GoalEvent* goal, int32_t consumed) {
    // A null core or an object of another class leaves the drill null, and the score then goes to
    // the screen's controller. With no goal event either, there is no source and no reason, so the
    // consumed amount arrives as an instant pickup.
    auto* drill = core ? dynamic_cast<DrillObject*>(f_.cells().getObjectMapping(*core)) : nullptr;
    if (!drill || !goal) {
        showPickup(screenController(), goal ? goal->source() : nullptr, nullptr,
                   goal ? goal->type : nullptr, consumed);
        return;
    }
    showPickup(*drill, goal->source(), goal->extraObject(), goal->type, consumed);
}

void PickupReports::padlockScore(PadlockTask* task, GoalEvent* goal, int32_t count) {
    PadlockObject* object = task ? f_.padlocks.getPadlockObject(task->getPadlock()) : nullptr;
    // Unlike a drill's score, this one has no other controller to go to: without the padlock's
    // object or the goal event nothing is sent.
    if (!object || !goal)
        return;
    showPickup(*object, goal->source(), goal->extraObject(), goal->type, count);
}

void PickupReports::taskScoreBegins(const GoalTask* task) {
    // Clears what earlier scores left behind, so that the delay worked out in taskScoreEnds can
    // only come from a pickup sent for this goal.
    recent_pickup = nullptr;
    scoringTask = task;
}

void PickupReports::taskScoreEnds(GoalTask* task) {
    // From here on new requests carry no goal. Begin and end therefore have to come in pairs
    // around the scoring of one goal.
    scoringTask = nullptr;
    if (task && f_.taskObserver()) {
        const PickupInstance* recent = recent_pickup;
        // The pickup's times are in pickup time and are divided by the update rate to get frame
        // time. At a rate of 1.25, a total time of 2 and a fly delay of 0.5 make 2.5 / 1.25 = 2
        // seconds until the goal's progress shows.
        const double delay =
            recent ? (recent->totalTime() + recent->flyDelay()) / PickupController::UpdateRate
                   : ProgressDelayWithoutPickup;
        f_.taskObserver()->onTaskProgress(*task, delay);
    }
    // Pickup instances are pooled, so a pointer kept beyond this point could come to mean another
    // flight.
    recent_pickup = nullptr;
    // Told even when the task is null or nobody observes tasks, since the aquariums do not depend
    // on the observer.
    f_.aquariumManager.onTaskChanged();
}

// Goes to the observer alone; the aquariums are told when a goal scores, is added or is removed,
// not when its target changes.
void PickupReports::taskTargetChanged(GoalTask* task) {
    if (task && f_.taskObserver())
        f_.taskObserver()->onTaskTargetChanged(*task);
}

void PickupReports::taskCompletableChanged(GoalTask* task) {
    if (task && f_.taskObserver())
        f_.taskObserver()->onTaskCompletableChanged(*task);
}

void PickupReports::taskAdded(GoalTask* task) {
    if (task && f_.taskObserver())
        f_.taskObserver()->onTaskAdded(*task);
    // Comes after the observer has been told, in the same order as in taskScoreEnds and
    // taskRemoved.
    f_.aquariumManager.onTaskChanged();
}

void PickupReports::taskRemoved(GoalTask* task) {
    if (task && f_.taskObserver())
        f_.taskObserver()->onTaskRemoved(*task);
    f_.aquariumManager.onTaskChanged();
}

}  // namespace match3
