// What the field shows when covers, plates and tiles lose a level or go: the level shown is
// lowered on the view or the tiled object, the destroyed piece gets the death effect of its
// kind and its quest event is raised. A destroyed cover's object stays mapped until the cover
// decays; a destroyed tile's object leaves the map at once.
//
// Jewel boxes, ducks, ice creams, bookshelves, blooplet boxes, cages, bushes, coloured stones,
// banks, nests and cats baskets play their own destruction.

#include <string>

#include "error/Error.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/callback/QuestProperties.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/CoverReports.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/RecieverObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/NestPieceObject.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/tile/TileViewRoad.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/tile/blooplet/BloopletPieceObject.h"
#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"
#include "match3/game/field/tile/bush/BushObject.h"
#include "match3/game/field/tile/cage/CagePieceObject.h"
#include "match3/game/field/tile/chest/BankObject.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneObject.h"
#include "match3/game/field/tile/drill/DrillObject.h"
#include "match3/game/field/tile/duck/DucksPieceObject.h"
#include "match3/game/field/tile/icecream/IceCreamPieceObject.h"
#include "match3/game/field/tile/jewel/CoverJewelBoxObjectBase.h"
#include "match3/game/field/tile/magicbox/MagicBoxObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/VectorSort.h"
#include "utils/VectorUtils.h"

namespace match3 {

namespace {

// Where a cover bound shows its level: the blocker view or the tiled object.
enum class LevelOn { BlockerView, TiledObject };

// How one bound type shows a lost level: what gets its level lowered, and the effect that is run
// with the cover's level as its number.
struct BoundLevel {
    LevelOn on;
    const char* effect;
};

// Fills `out` and returns true for a type that shows its levels. For any other type, the aquarium
// among them, it returns false and leaves `out` alone, which coverBoundLevelDestroyed turns into
// an error. A new bound type with levels needs a case here.
bool BoundLevelOf(int32_t type, BoundLevel& out) {
    switch (type) {
        case CoverBound::TYPE_BOUND:
            out = {LevelOn::BlockerView, "BoundsLevelDestroy"};
            return true;
        case CoverBound::TYPE_HONEY:
            out = {LevelOn::BlockerView, "HoneyLevelDestroy"};
            return true;
        // Chocolate and gum blockers have levels as well, which the engine takes one by one.
        case CoverBound::TYPE_CHOCOLATE:
            // Chocolate, hot lava and leaves keep the shown level on the tiled object itself; the
            // other types in this table keep it on the blocker view.
            out = {LevelOn::TiledObject, "ChocolateLevelDestroy"};
            return true;
        case CoverBound::TYPE_STONE:
            out = {LevelOn::BlockerView, "StoneLevelDestroy"};
            return true;
        case CoverBound::TYPE_HOTLAVA:
            out = {LevelOn::TiledObject, "HotlavaLevelDestroy"};
            return true;
        case CoverBound::TYPE_FROZEN:
            out = {LevelOn::BlockerView, "FrozenLevelDestroy"};
            return true;
        case CoverBound::TYPE_FIZZPURPLE:
            out = {LevelOn::BlockerView, "FizzPurpleLevelDestroy"};
            return true;
        case CoverBound::TYPE_FIZZBLUE:
            out = {LevelOn::BlockerView, "FizzBlueLevelDestroy"};
            return true;
        case CoverBound::TYPE_GUM:
            out = {LevelOn::BlockerView, "GumLevelDestroy"};
            return true;
        case CoverBound::TYPE_STATUE:
            out = {LevelOn::BlockerView, "StatueLevelDestroy"};
            return true;
        case CoverBound::TYPE_LEAF:
            out = {LevelOn::TiledObject, "LeafLevelDestroy"};
            return true;
        default:
            return false;
    }
}

// The death effect of a destroyed cover bound by its type; null for the types shown otherwise
// (gum, statue, aquarium) or unknown.
const char* BoundDeath(int32_t type) {
    // A null sends coverDestroyed on to its own switch, which throws for a type it does not know.
    // A new bound type therefore needs a case here or there.
    switch (type) {
        case CoverBound::TYPE_BOUND:
            return "BoundsDestroy";
        case CoverBound::TYPE_HONEY:
            return "HoneyDestroy";
        case CoverBound::TYPE_CHOCOLATE:
            return "ChocolateDestroy";
        case CoverBound::TYPE_STONE:
            return "StoneDestroy";
        case CoverBound::TYPE_HOTLAVA:
            return "HotlavaDestroy";
        case CoverBound::TYPE_FROZEN:
            return "FrozenDestroy";
        case CoverBound::TYPE_FIZZPURPLE:
            // The two fizz names are spelled with a small colour here but with a capital in the
            // level effects, so neither name can be built from the other.
            return "FizzpurpleDestroy";
        case CoverBound::TYPE_FIZZBLUE:
            return "FizzblueDestroy";
        case CoverBound::TYPE_LEAF:
            return "LeafDestroy";
        default:
            return nullptr;
    }
}

// Starts the effect on the object and registers the started effect as its death. The later steps
// rely on that registration: coverDecays and plateRemoved look at deadFX to see whether the object
// already has its way out.
void Death(FieldObject& object, const char* effect) {
    object.setDeadFX(object.runFX(effect));
}

// The death effect of a kind that may have a death already (an effect played on its way
// out): only when it has none.
void DeathUnlessDying(FieldObject& object, const char* effect) {
    if (!object.deadFX())
        Death(object, effect);
}

}  // namespace

void CoverReports::coverBoundLevelDestroyed(CoverBound* cover) {
    if (!cover)
        throw kestrel::Error("a cover level loss reported without its cover");
    BoundLevel level{};
    // The type is checked before the object is looked up, so an unknown type throws even when
    // nothing shows the cover.
    if (!BoundLevelOf(cover->type, level))
        throw kestrel::Error("unknown cover bound");
    CellLayerObject* object = f_.cells().getObjectMapping(*cover);
    if (!object)
        return;
    if (level.on == LevelOn::BlockerView) {
        // An object with another view, or with none, keeps its picture but still gets the effect
        // below.
        if (auto* view = dynamic_cast<CoverViewBlocker*>(object->view()))
            view->decreaseLevel();
    } else if (auto* tiled = dynamic_cast<TiledObject*>(object)) {
        tiled->decreaseLevel();
    }
    // The number is the level the cover holds at the time of the report, not one worked out here.
    object->runFXWithNumber(level.effect, cover->level);
}

void CoverReports::butterflyLevelDestroyed(CoverButterfly* cover) {
    if (!cover)
        throw kestrel::Error("a butterfly level loss reported without its cover");
    // A dynamic_cast of null gives null, so an unmapped cover and one shown by another kind of
    // object are both passed over silently. The other reports that cast the mapping directly count
    // on this too.
    if (auto* object = dynamic_cast<ButterflyObject*>(f_.cells().getObjectMapping(*cover)))
        object->levelDestroy(*cover);
}

// Goes from the cell update and the quest event to the choice of a death. Cover bounds are settled
// first by their type number, then the remaining kinds are tried one after another; each matching
// branch returns, so the order of the tests decides when a cover could match more than one. The
// mapping is only read here: coverDecays drops it later and relies on the death effect set in this
// method.
void CoverReports::coverDestroyed(Cover* cover) {
    if (!cover)
        throw kestrel::Error("a cover destruction reported without its cover");
    // A cover that is on no cell has nothing to update, but its destruction is still reported
    // below.
    if (const EngineCell* cell = cover->cell)
        f_.cells().updateCell(*cell);
    // Raised before the object is looked up, so quests count the cover even when nothing on the
    // field shows it.
    fillCoverQuestProperties(f_.raise("cover_destroy"), *cover).submit();
    CellLayerObject* object = f_.cells().getObjectMapping(*cover);
    if (!object)
        return;
    if (auto* bound = dynamic_cast<CoverBound*>(cover)) {
        if (const char* death = BoundDeath(bound->type)) {
            Death(*object, death);
            return;
        }
        // Just the types without a name in BoundDeath get this far.
        switch (bound->type) {
            case CoverBound::TYPE_GUM:
                Death(*object, "CoverGumDestroy");
                object->detachAndUngum();
                return;
            case CoverBound::TYPE_STATUE:
                // A statue flagged as added to the score is merely hidden; any other one breaks
                // apart.
                if (cover->added_to_score) {
                    Death(*object, "StatueHide");
                    return;
                } else {
                    // The statue's last layer stays behind the statue while it breaks.
                    EffectObject* layer = f_.createEffect(f_.resources.statueLastLayer);
                    layer->attachToObject(*object, EffectObject::ATTACH_TO_CONTAINER);
                    layer->setLayer(SortLayer::OverEffects);
                    layer->bringToBackground();
                    // The layer has to be created and attached first, because the breaking effect
                    // takes it as its second object.
                    object->setDeadFX(object->runFXWithObject("StatueDestroy", *layer));
                    return;
                }
            case CoverBound::TYPE_AQUARIUM:
                if (auto* aquarium = dynamic_cast<AquariumObject*>(object))
                    aquarium->playDestroy();
                else
                    Death(*object, "CoverAquariumDestroy");
                return;
            default:
                // Reached by a bound type that has neither a plain death effect nor a case of its
                // own.
                throw kestrel::Error("unknown cover destroyed");
        }
    }
    // Used by the ducks, jewel box, blooplet, bookshelf, ice cream, cage and bush branches, where
    // the main piece plays the destruction for the whole block. Their other pieces fail those
    // tests and fall through to the plain CoverDestroy at the end.
    const bool main = cover->isMainPiece();
    if (auto* butterfly = dynamic_cast<CoverButterfly*>(cover)) {
        if (auto* shown = dynamic_cast<ButterflyObject*>(object))
            shown->destroyButterfly(*butterfly);
        // The return stands outside the inner test: a butterfly shown by another kind of object
        // gets no effect here, not even the plain one, and coverDecays then lets that object go if
        // it has no death by then. Receivers, banks, cages, bushes and coloured stones follow the
        // same rule.
        return;
    }
    if (auto* receiver = dynamic_cast<CoverReciever*>(cover)) {
        if (auto* shown = dynamic_cast<RecieverObject*>(object))
            shown->destroyReciever(*receiver);
        return;
    }
    // Recognised by the object that shows it, not by the cover's class; the nest below is found
    // the same way.
    if (auto* basket = dynamic_cast<CatsBusketObject*>(object)) {
        // The effect has the same name either way; the shadow is passed along as its second object
        // when the basket has one.
        if (EffectObject* shadow = basket->busket_shadow())
            basket->setDeadFX(basket->runFXWithObject("BusketDestroy", *shadow));
        else
            Death(*basket, "BusketDestroy");
        return;
    }
    if (dynamic_cast<CoverBank*>(cover)) {
        if (auto* bank = dynamic_cast<BankObject*>(object))
            bank->playDestroy();
        return;
    }
    if (auto* nest = dynamic_cast<NestPieceObject*>(object)) {
        nest->destroyNest();
        return;
    }
    if (main && dynamic_cast<CoverDucksPiece*>(cover)) {
        if (auto* ducks = dynamic_cast<DucksPieceObject*>(object))
            ducks->runDestroy();
        else
            Death(*object, "CoverDestroy");
        return;
    }
    if (main && dynamic_cast<CoverJewelBoxPiece*>(cover)) {
        if (auto* box = dynamic_cast<CoverJewelBoxObjectBase*>(object))
            box->runDestroy();
        else
            Death(*object, "CoverDestroy");
        return;
    }
    if (main && dynamic_cast<CoverBloopletPiece*>(cover)) {
        // The scripts count the collected box whatever it shows.
        f_.raise("blooplet_collected").submit();
        if (auto* box = dynamic_cast<BloopletPieceObject*>(object))
            box->runDestroy();
        else
            Death(*object, "CoverDestroy");
        return;
    }
    if (main && dynamic_cast<CoverBookshelfPiece*>(cover)) {
        if (auto* shelf = dynamic_cast<BookshelfPieceObject*>(object))
            shelf->runDestroy();
        else
            Death(*object, "CoverDestroy");
        return;
    }
    if (main && dynamic_cast<CoverIceCreamPiece*>(cover)) {
        if (auto* cream = dynamic_cast<IceCreamPieceObject*>(object))
            cream->runDestroy();
        else
            Death(*object, "CoverDestroy");
        return;
    }
    if (main && dynamic_cast<CoverCagePiece*>(cover)) {
        if (auto* cage = dynamic_cast<CagePieceObject*>(object))
            cage->runDestroy();
        return;
    }
    if (main && dynamic_cast<CoverBushPiece*>(cover)) {
        if (auto* bush = dynamic_cast<BushObject*>(object))
            bush->runDestroy();
        return;
    }
    if (dynamic_cast<CoverColoredStone*>(cover)) {
        if (auto* stone = dynamic_cast<ColoredStoneObject*>(object))
            stone->runDestroy();
        return;
    }
    if (dynamic_cast<CoverGarden*>(cover)) {
        // A garden collected in a group may already carry this effect with a delay from
        // gardensCollected. Running it again with 0 would undo the staggering, so 0 is used just
        // for a garden without a death effect.
        if (!object->deadFX())
            object->setDeadFX(object->runFXWithNumber("CoverGardenDestroy", 0));
        return;
    }
    if (dynamic_cast<CoverDog*>(cover)) {
        // A dog that already has a death effect keeps it; chests, drill cores and magnets below
        // are treated alike.
        DeathUnlessDying(*object, "CoverDogDisappear");
        return;
    }
    if (dynamic_cast<CoverChest*>(cover)) {
        DeathUnlessDying(*object, "CoverChestDestroy");
        return;
    }
    if (dynamic_cast<CoverDrillCore*>(cover) || dynamic_cast<CoverMagnet*>(cover)) {
        DeathUnlessDying(*object, "CoverDestroy");
        return;
    }
    // The other pieces of multi-cell covers and every other cover.
    Death(*object, "CoverDestroy");
}

// Only bushes and coloured stones react here. Other covers are ignored without an error; bounds,
// butterflies and cages, for example, have reports of their own.
void CoverReports::coverLevelDestroyed(Cover* cover) {
    if (!cover)
        throw kestrel::Error("a cover level loss reported without its cover");
    CellLayerObject* object = f_.cells().getObjectMapping(*cover);
    if (auto* bush = dynamic_cast<BushObject*>(object))
        bush->runDestroyLayer();
    else if (auto* stone = dynamic_cast<ColoredStoneObject*>(object))
        stone->runDestroyLayer();
}

void CoverReports::cageLevelDestroyed(CoverCagePiece* cage) {
    if (!cage)
        throw kestrel::Error("a cage level loss reported without its cage");
    if (auto* object = dynamic_cast<CagePieceObject*>(f_.cells().getObjectMapping(*cage)))
        object->destroyLevel();
}

void CoverReports::chestHit(CoverChest* chest) {
    if (!chest)
        throw kestrel::Error("a chest hit reported without its chest");
    // The opening is an ordinary effect, not a death, so it does not stop coverDestroyed from
    // giving the chest its own death effect later.
    if (CellLayerObject* object = f_.cells().getObjectMapping(*chest))
        object->runFX("CoverChestOpen");
}

// Shows a coin going from a chest to a bank. The bank's object is required, since both effects
// involve it; without the chest's object or the coin picture only the coin is left out and the
// bank still plays its part.
void CoverReports::bankEats(CoverBank* bank, CoverChest* chest, int32_t consumeTime) {
    if (!bank || !chest)
        throw kestrel::Error("a coin for a bank reported without its bank or chest");
    CellLayerObject* bankObject = f_.cells().getObjectMapping(*bank);
    CellLayerObject* chestObject = f_.cells().getObjectMapping(*chest);
    if (!bankObject)
        return;
    // Both effects get this same number, which keeps the coin and the bank's reaction in step.
    const double seconds = f_.clock().getTimestampDelta(consumeTime);
    if (chestObject && f_.resources.chestCoinParticle) {
        EffectObject* coin = f_.createEffect(f_.resources.chestCoinParticle);
        coin->attachToObject(*chestObject, EffectObject::SNAP_TO_CONTAINER);
        coin->runFXWithObjectAndNumber("BankConsumeCoin", *bankObject, seconds);
    }
    bankObject->runFXWithNumber("BankCollectCoint", seconds);
}

void CoverReports::bankLevelDecreases(CoverBank* bank) {
    if (!bank)
        throw kestrel::Error("a bank level loss reported without its bank");
    // The loss is played by the bank object alone; no quest event is raised for it here.
    if (auto* object = dynamic_cast<BankObject*>(f_.cells().getObjectMapping(*bank)))
        object->hit();
}

void CoverReports::magicBoxHitCounted(CoverMagicBox* box) {
    if (!box)
        throw kestrel::Error("a magic box hit reported without its box");
    if (auto* object = dynamic_cast<MagicBoxObject*>(f_.cells().getObjectMapping(*box)))
        object->increaseHitCount(*box);
}

void CoverReports::magicBoxVolleyEnded(CoverMagicBox* box) {
    if (!box)
        throw kestrel::Error("a magic box volley reported without its box");
    if (auto* object = dynamic_cast<MagicBoxObject*>(f_.cells().getObjectMapping(*box)))
        object->resetHitCount(*box);
}

void CoverReports::magicBoxActiveChanged(CoverMagicBox* box, bool active) {
    if (!box)
        throw kestrel::Error("a magic box activity change reported without its box");
    if (auto* object = dynamic_cast<MagicBoxObject*>(f_.cells().getObjectMapping(*box)))
        object->updateActive(*box, active);
}

// Ends the cover's stay in the object map, which coverDestroyed left untouched.
void CoverReports::coverDecays(Cover* cover) {
    if (!cover)
        throw kestrel::Error("a cover decay reported without its cover");
    if (CellLayerObject* object = f_.cells().removeCoverEntity(*cover))
        if (!object->deadFX())
            object->allowRemove();
    // The update comes after the removal, so the cell is refreshed with the cover's object already
    // out of the map.
    if (const EngineCell* cell = cover->cell)
        f_.cells().updateCell(*cell);
}

// Affects triple blockers only: both the plate and the object showing it must be of that kind, and
// any other pairing is ignored.
void CoverReports::plateLevelDestroyed(Plate* plate) {
    if (!plate)
        throw kestrel::Error("a plate level loss reported without its plate");
    auto* triple = dynamic_cast<TripleBlockerObject*>(f_.cells().getObjectMapping(*plate));
    const auto* blocker = dynamic_cast<const TripleBlocker*>(plate);
    if (!triple || !blocker)
        return;
    triple->runFXWithNumber("TripleBorderLevelDestroy", blocker->level);
    // The effect above has already been started, so a missing view costs only the lowered picture.
    if (TripleBlockerView* view = triple->tripleView())
        view->decreaseLevel();
}

namespace {

// A plate's death: the triple blocker's layer loss with its level, else the plain one.
void PlateDeath(PlateObject& object, const Plate& plate) {
    // Both sides are checked because the level comes from the plate while the effect runs on the
    // object; if either is of another kind, the plain effect is used.
    auto* triple = dynamic_cast<TripleBlockerObject*>(&object);
    const auto* blocker = dynamic_cast<const TripleBlocker*>(&plate);
    if (triple && blocker)
        object.setDeadFX(object.runFXWithNumber("TripleBorderLevelDestroy", blocker->level));
    else
        object.setDeadFX(object.runFX("PlateDestroy"));
}

}  // namespace

// The plate's object gets its death effect but stays in the map until plateRemoved. The quest
// event does not depend on the object, so a plate that nothing shows is counted as well.
void CoverReports::plateDestroyed(Plate* plate) {
    if (!plate)
        throw kestrel::Error("a plate destruction reported without its plate");
    if (const EngineBorder* border = plate->border)
        f_.cells().updateBorder(*border);
    if (PlateObject* object = f_.cells().getObjectMapping(*plate))
        PlateDeath(*object, *plate);
    fillBorderQuestProperties(f_.raise("plate_destroy"), *plate).submit();
}

// Takes the object out of the map. After plateDestroyed the object already has its death effect
// and is left to it; a plate removed without that report gets the same death here, but no quest
// event.
void CoverReports::plateRemoved(Plate* plate) {
    if (!plate)
        throw kestrel::Error("a plate removal reported without its plate");
    PlateObject* object = f_.cells().removePlateEntity(*plate);
    if (!object || object->deadFX())
        return;
    PlateDeath(*object, *plate);
}

void CoverReports::tileLevelDestroyed(EngineCell* cell, Tile* tile) {
    if (!cell || !tile)
        throw kestrel::Error("a tile level loss reported without its cell or tile");
    CellLayerObject* object = f_.cells().getObjectMapping(*tile);
    if (!object)
        return;
    // Ice and gold are the only tiles whose lost level is shown here, each needing its own kind of
    // object; other tiles pass through unchanged.
    if (dynamic_cast<TileEngineIce*>(tile))
        if (auto* ice = dynamic_cast<IceObject*>(object))
            ice->decreaseLevel();
    if (dynamic_cast<TileEngineGold*>(tile))
        if (auto* tiled = dynamic_cast<TiledObject*>(object))
            tiled->decreaseLevel();
}

// Unlike a cover, a tile has no later decay step, so this one report updates the cell, unmaps the
// object, starts its death and raises the event.
void CoverReports::tileDestroyed(Tile* tile) {
    if (!tile)
        throw kestrel::Error("a tile destruction reported without its tile");
    if (const EngineCell* cell = tile->cell())
        f_.cells().updateCell(*cell);
    // The call both removes the object from the map and returns it, so the death effect below is
    // the last thing this code does with it. Later reports about the tile will find no object.
    if (CellLayerObject* object = f_.cells().removeTileEntity(*tile)) {
        // The name for a tile that is none of the four kinds tested below.
        const char* death = "TileDestroy";
        if (dynamic_cast<TileEngineGold*>(tile))
            death = "GoldTileDestroy";
        else if (dynamic_cast<TileEngineGrass*>(tile))
            death = "GrassTileDestroy";
        else if (dynamic_cast<TileEngineIce*>(tile))
            death = "IceTileDestroy";
        else if (dynamic_cast<TileEngineGum*>(tile))
            death = "TileGumDestroy";
        Death(*object, death);
    }
    fillTileQuestProperties(f_.raise("tile_destroy"), *tile).submit();
}

void CoverReports::roadTileRepaired(RoadTile* road) {
    if (!road)
        throw kestrel::Error("a road repair reported without its road tile");
    if (CellLayerObject* object = f_.cells().getObjectMapping(*road))
        if (auto* view = dynamic_cast<TileViewRoad*>(object->view()))
            view->setBuilt(true);
}

// Plays the repair on the road and sends a projectile to it from the golden tile. The golden tile
// must still be mapped: tileDestroyed unmaps it at once, so after that report the road would play
// its repair but no projectile would be made.
void CoverReports::roadTileRepairStarted(RoadTile* road, TileEngineGold* gold) {
    if (!road || !gold)
        throw kestrel::Error("a road repair reported without its road or golden tile");
    CellLayerObject* object = f_.cells().getObjectMapping(*road);
    if (!object)
        return;
    object->runFX("RoadRepair");
    CellLayerObject* golden = f_.cells().getObjectMapping(*gold);
    if (!golden)
        return;
    EffectObject* projectile =
        f_.createEffect(f_.resources.roadRepairProjectile, SortLayer::Effect);
    // Starts the projectile on the golden tile; the effect then gets two positions, the golden
    // tile's first and the road's second.
    projectile->placeAt(golden->x(), golden->y());
    projectile->runFXWithTwoPos("RoadRepairProjectile", golden->x(), golden->y(), object->x(),
                                object->y());
    object->runFXWithObject("GoldTileUsedForRoadRepair", *object);
}

void CoverReports::jewelLevelDestroyed(CoverJewelBoxPiece* piece) {
    if (!piece)
        throw kestrel::Error("a jewel loss reported without its jewel box");
    if (auto* box = dynamic_cast<CoverJewelBoxObjectBase*>(f_.cells().getObjectMapping(*piece))) {
        box->destroyJewel();
        // Raised only when a jewel box object was found to lose the jewel. The boomberry, duck and
        // book reports tie their events to the object in the same way.
        f_.raise("jewel_collected").submit();
    }
}

void CoverReports::boomberryLevelDestroyed(CoverBoomberryPiece* piece) {
    if (!piece)
        throw kestrel::Error("a berry activation reported without its boomberry block");
    if (auto* block = dynamic_cast<BoomberryPieceObject*>(f_.cells().getObjectMapping(*piece))) {
        // Each activation moves the block on by one berry. Charging and exploding come through the
        // two separate reports below.
        block->activateNext();
        f_.raise("boomberry_collected").submit();
    }
}

void CoverReports::boomberryLastBerryActivated(CoverBoomberryPiece* piece) {
    // A missing piece is simply ignored here and in the explosion report, whereas most reports in
    // this code throw for it.
    if (piece)
        if (auto* block = dynamic_cast<BoomberryPieceObject*>(f_.cells().getObjectMapping(*piece)))
            block->charge();
}

void CoverReports::boomberryBeginsExploding(CoverBoomberryPiece* piece) {
    if (piece)
        if (auto* block = dynamic_cast<BoomberryPieceObject*>(f_.cells().getObjectMapping(*piece)))
            block->explode();
}

void CoverReports::bloopletLevelDestroyed(CoverBloopletPiece* piece) {
    if (!piece)
        throw kestrel::Error("a blooplet loss reported without its box");
    if (auto* box = dynamic_cast<BloopletPieceObject*>(f_.cells().getObjectMapping(*piece)))
        box->destroyLevel();
}

void CoverReports::bloopletGrows(CoverBloopletPiece* piece) {
    if (!piece)
        throw kestrel::Error("a blooplet growth reported without its box");
    if (auto* box = dynamic_cast<BloopletPieceObject*>(f_.cells().getObjectMapping(*piece)))
        box->grow();
}

void CoverReports::ducksLevelDestroyed(CoverDucksPiece* piece) {
    if (!piece)
        throw kestrel::Error("a duck loss reported without its ducks block");
    if (auto* ducks = dynamic_cast<DucksPieceObject*>(f_.cells().getObjectMapping(*piece))) {
        ducks->destroyDuck();
        f_.raise("duck_collected").submit();
    }
}

void CoverReports::iceCreamDoorDestroyed(CoverIceCreamPiece* piece) {
    if (!piece)
        throw kestrel::Error("an ice cream door reported without its ice cream");
    if (auto* cream = dynamic_cast<IceCreamPieceObject*>(f_.cells().getObjectMapping(*piece)))
        cream->destroyDoor();
}

void CoverReports::iceCreamBallDestroyed(CoverIceCreamPiece* piece) {
    if (!piece)
        throw kestrel::Error("an ice cream ball reported without its ice cream");
    // The reported piece is the one that lost its ball, but the picture of the whole ice cream
    // belongs to the primary piece. The object is therefore looked up through the primary, and the
    // reported piece's offsets say which ball goes: a piece at offset row 1, column 0 leads to
    // destroyBall(1, 0).
    CoverIceCreamPiece* main = piece->getPrimaryPiece(f_.requireEngine().field());
    if (auto* cream =
            main ? dynamic_cast<IceCreamPieceObject*>(f_.cells().getObjectMapping(*main)) : nullptr)
        cream->destroyBall(piece->offsetRow(), piece->offsetColumn());
}

void CoverReports::bookshelfDoorDestroyed(CoverBookshelfPiece* piece) {
    if (!piece)
        throw kestrel::Error("a bookshelf door reported without its bookshelf");
    if (auto* shelf = dynamic_cast<BookshelfPieceObject*>(f_.cells().getObjectMapping(*piece)))
        shelf->destroyDoor();
}

void CoverReports::bookshelfLevelDestroyed(CoverBookshelfPiece* piece) {
    if (!piece)
        throw kestrel::Error("a book loss reported without its bookshelf");
    if (auto* shelf = dynamic_cast<BookshelfPieceObject*>(f_.cells().getObjectMapping(*piece))) {
        // The book is taken from the picture before the event is raised, so listeners find the
        // shelf already changed.
        shelf->destroyBook();
        f_.raise("book_collected").submit();
    }
}

void CoverReports::jewelBoxRecolored(CoverJewelBoxPiece* piece, const EngineColor* newColor) {
    if (!piece)
        throw kestrel::Error("a jewel box recolour reported without its jewel box");
    if (auto* box = dynamic_cast<CoverJewelBoxObjectBase*>(f_.cells().getObjectMapping(*piece)))
        box->recolor(newColor ? newColor->visualColor : nullptr);
}

void CoverReports::drillActivates(CoverDrillCore* core) {
    if (auto* drill =
            core ? dynamic_cast<DrillObject*>(f_.cells().getObjectMapping(*core)) : nullptr)
        drill->activate();
    // Raised on each call, even without a core or a drill object to activate.
    f_.raise("drill_collected").submit();
}

void CoverReports::drillRegistrationChanged(CoverDrillCore* core, bool registered) {
    // Without a core or a drill object the change is dropped silently.
    if (auto* drill =
            core ? dynamic_cast<DrillObject*>(f_.cells().getObjectMapping(*core)) : nullptr)
        drill->updateRegistration(registered);
}

void CoverReports::gardenFlowerCollected(CoverGarden* garden) {
    if (!garden)
        throw kestrel::Error("a garden flower reported without its garden");
    if (auto* tiled = dynamic_cast<TiledObject*>(f_.cells().getObjectMapping(*garden))) {
        // The flag on the tiled object, not the garden cover, decides whether the flower is shown
        // as collected or destroyed.
        tiled->runFX(tiled->pickedUp ? "CoverGardenFlowerCollected" : "CoverGardenFlowerDestroyed");
        // The shown level goes straight to 0 instead of down by one, so the garden has no flower
        // level left on show.
        tiled->update_level(0);
    }
    // Stands outside the test above, so the flower counts even when no tiled object shows the
    // garden.
    f_.raise("gardenflower_collected").submit();
}

void CoverReports::gardenShakes(CoverGarden* garden) {
    // Covers a null garden and an unmapped one in a single test; neither is an error for a mere
    // shake.
    if (CellLayerObject* object = garden ? f_.cells().getObjectMapping(*garden) : nullptr)
        object->runFX("CoverGardenShake");
}

// Destroys a group of gardens one after another, ordered by their distance from the group's
// centre. The delayed effects are registered as deaths, which is why coverDestroyed must not
// replace them when it reports the same gardens.
void CoverReports::gardensCollected(const std::vector<CoverGarden*>& gardens) {
    std::vector<CoverGarden*> sorted;
    double rows = 0;
    double columns = 0;
    for (CoverGarden* garden : gardens) {
        // The whole group is checked in this first loop, before any effect starts, so a bad entry
        // throws without leaving the group half destroyed.
        if (!garden || !garden->cell)
            throw kestrel::Error("a collected garden group reported with a garden off the board");
        rows += garden->cell->row;
        columns += garden->cell->column;
        sorted.push_back(garden);
    }
    // An empty group stops here, before the divisions by its size.
    if (sorted.empty())
        return;
    // The centre is the mean position and may lie between cells: gardens in columns 2, 3 and 7 of
    // one row have it at column 4.
    const double centreRow = rows / static_cast<double>(sorted.size());
    const double centreColumn = columns / static_cast<double>(sorted.size());
    const auto distance = [&](const CoverGarden* garden) {
        const double dr = garden->cell->row - centreRow;
        const double dc = garden->cell->column - centreColumn;
        // The square root is not needed, since only the order matters. With the centre at column
        // 4, columns 2, 3 and 7 give 4, 1 and 9, and the descending order is 7, 2, 3.
        return dr * dr + dc * dc;
    };
    // Equal distances keep the random order of the shuffle (the sort is stable below 30).
    kestrel::VectorUtils::Shuffle(sorted);
    kestrel::VectorSort::Sort(sorted, [&](const CoverGarden* a, const CoverGarden* b) {
        return kestrel::VectorSort::NumericDescending(distance(a), distance(b));
    });
    const EngineConstants& k = f_.requireEngine().constants();
    // Counted in ticks and turned into seconds only when passed to the effect. It starts at 0, so
    // the first garden goes at once.
    int32_t delay = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (CellLayerObject* object = f_.cells().getObjectMapping(*sorted[i]))
            object->setDeadFX(
                object->runFXWithNumber("CoverGardenDestroy", delay / FieldClock::TicksPerSecond));
        // Samples are numbered from 1 and add up: if the first two were 6 and 4 ticks, the gardens
        // would start at 0, 6 and 10. The step is taken for a garden without an object too, so the
        // later ones keep their times.
        delay += k.GardenDestroySeq.getSample(static_cast<int32_t>(i) + 1);
    }
}

}  // namespace match3
