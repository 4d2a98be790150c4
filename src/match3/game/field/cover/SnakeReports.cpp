// Snakes, magnets and aquariums on the board: where a hit came from, the snake shaking towards its
// centre, stripes lighting up, the explosion, and the aquarium's shake and fish.

#include <cmath>
#include <string>

#include "error/Error.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/game/EventContext.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/ChainHits.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/ObjectMapping.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "match3/game/field/cover/SnakeReports.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/tile/dog/DogSausageObject.h"
#include "match3/game/field/tile/magnet/MagnetObject.h"
#include "match3/game/field/tile/magnet/TrackObject.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

// Compares by address: any direction other than the Direction::Vertical object counts as
// horizontal.
bool Horizontal(const CoverSnakePiece& piece) {
    return piece.direction != &Direction::Vertical;
}

}  // namespace

CoverSnakePiece* SnakeReports::find_closest_piece(const Snake& snake,
                                                  const EngineCell& origin) const {
    // Callers read the cell of the piece found without a further test, so a non-null answer must
    // be a piece that lies in a cell.
    return ClosestHitPiece(snake.pieces, origin);
}

bool SnakeReports::has_piece_in_direction(const Snake& snake, const CoverSnakePiece& piece,
                                          int32_t rowStep, int32_t columnStep) const {
    return HasHitPieceInDirection(snake.pieces, piece, rowStep, columnStep);
}

void SnakeReports::create_snake_hit(CoverSnakePiece& piece, int32_t rowStep, int32_t columnStep) {
    // A piece with no object on the board gets no marker; the caller carries on with the rest of
    // the hit.
    CellLayerObject* object = f_.cells().getObjectMapping(piece);
    if (!object)
        return;
    EffectObject* marker = f_.createEffect(f_.resources.snake_hit);
    marker->viewTransform()->angle.setBase(HitMarkerAngle(rowStep, columnStep));
    marker->attachToObject(*object, EffectObject::ATTACH_TO_CONTAINER);
}

void SnakeReports::magnetTakesHit(CoverMagnet* magnet, HitSource* hitSource) {
    if (!magnet || !magnet->cell || !hitSource || !hitSource->origin)
        return;
    FieldObject* object = f_.cells().getObjectMapping(static_cast<const Cover&>(*magnet));
    if (!object)
        return;
    int32_t rowStep = 0;
    int32_t columnStep = 0;
    // A hit off both the magnet's row and its column leaves two non-zero steps and so makes two
    // markers, each along one axis.
    HitSteps(*hitSource->origin, *magnet->cell, rowStep, columnStep);
    if (rowStep != 0)
        createMagnetHit(*object, rowStep, 0);
    if (columnStep != 0)
        createMagnetHit(*object, 0, columnStep);
}

void SnakeReports::createMagnetHit(FieldObject& magnet, int32_t rowStep, int32_t columnStep) {
    EffectObject* marker = f_.createEffect(f_.resources.snake_hit);
    // The snap comes first and the angle is then set on the container, so the snap cannot
    // overwrite the turn. The snake and sausage markers instead turn their view, before attaching.
    marker->attachToObject(magnet, EffectObject::SNAP_TO_CONTAINER);
    marker->containerTransform()->angle.setBase(HitMarkerAngle(rowStep, columnStep));
}

void SnakeReports::snakeActivated(Snake*) {
    // Just raises the event; the snake itself is not read, so a null one does no harm here.
    f_.raise("snake_destroy").submit();
}

void SnakeReports::snakeLightsUp(CoverSnakePiece* piece, Snake*) {
    if (!piece)
        throw kestrel::Error("a snake's light-up reported without its piece");
    auto* object = dynamic_cast<SnakePieceObject*>(f_.cells().getObjectMapping(*piece));
    if (!object)
        return;
    // The piece's stripes value is the total to be lit, not an increase, so onLightUp makes
    // whatever is missing up to it.
    EffectObject* newest = object->onLightUp(piece->stripes);
    // The suffix is that of the newest stripe: a count of 1 names stripe 0 and a count of 2 names
    // stripe 1. A body piece with two stripes thus plays "SnakeStripeAppear_body", a tail with one
    // plays "SnakeStripeAppear_tail2".
    const std::string part =
        SnakePieceObject::StripeSuffix(piece->type, piece->stripes == 1 ? 0 : 1);
    EffectObject* appear =
        f_.createEffect(f_.resources.builder->getEffect("SnakeStripeAppear_" + part));
    object->align_object_view(*appear);
    appear->attachToObject(*object, EffectObject::ATTACH_TO_CONTAINER);
    // Null when the piece already showed that many stripes; the appear effect above has been made
    // all the same.
    if (newest)
        newest->runFX("SnakeStripeLightUp");
}

namespace {

// The mean of the pieces' places in board pixels; false for a snake without pieces in cells.
bool SnakeCentre(const Snake& snake, double cellSize, double& cx, double& cy) {
    cx = cy = 0;
    int32_t placed = 0;
    for (const CoverSnakePiece* piece : snake.pieces) {
        if (!piece || !piece->cell)
            continue;
        cx += piece->cell->column * cellSize;
        cy += piece->cell->row * cellSize;
        ++placed;
    }
    // Divides by the pieces found in cells, not by the snake's length. With a cell size of 10 and
    // pieces in columns 2, 3 and 4 of row 1, the centre is (30, 10). On false both outputs stay 0
    // and are no real place.
    if (placed == 0)
        return false;
    cx /= placed;
    cy /= placed;
    return true;
}

}  // namespace

void SnakeReports::snakeHit(CoverSnakePiece*, Snake* snake, HitSource* hitSource) {
    if (!snake)
        throw kestrel::Error("a snake hit reported without its snake");
    // The origin is needed for the markers alone; a hit without one still shakes the snake.
    if (hitSource && hitSource->origin) {
        const EngineCell& origin = *hitSource->origin;
        if (CoverSnakePiece* nearest = find_closest_piece(*snake, origin)) {
            int32_t rowStep = 0;
            int32_t columnStep = 0;
            HitSteps(origin, *nearest->cell, rowStep, columnStep);
            // The two axes are tested apart, and a side where the snake has another piece in that
            // direction gets no marker. A hit may therefore leave two markers, one or none.
            if (rowStep != 0 && !has_piece_in_direction(*snake, *nearest, rowStep, 0))
                create_snake_hit(*nearest, rowStep, 0);
            if (columnStep != 0 && !has_piece_in_direction(*snake, *nearest, 0, columnStep))
                create_snake_hit(*nearest, 0, columnStep);
        }
    }
    const double cellSize = f_.constants.CellSize;
    double cx = 0;
    double cy = 0;
    // Passing this also proves that the snake has at least one piece, so the division by its
    // length below cannot be by zero.
    if (!SnakeCentre(*snake, cellSize, cx, cy))
        return;
    // The longer the snake, the weaker each piece's shake: 3 pieces give 2, 12 pieces give 0.5.
    // The length counts pieces without a cell too.
    const double strength = 6.0 / static_cast<double>(snake->pieces.size());
    for (CoverSnakePiece* each : snake->pieces) {
        CellLayerObject* object = each && each->cell ? f_.cells().getObjectMapping(*each) : nullptr;
        if (!object)
            continue;
        // The position passed is the way from the piece to the centre, not a place on the board:
        // with a cell size of 10, a piece in column 2 and the centre at x 30, it is 10 to the
        // right.
        object->runFXWithTwoPos(Horizontal(*each) ? "SnakeShakesHorizontal" : "SnakeShakesVertical",
                                cx - each->cell->column * cellSize, cy - each->cell->row * cellSize,
                                strength, 0);
    }
}

void SnakeReports::snakeExplodes(CoverSnakePiece* piece, Snake* snake) {
    if (!piece || !snake)
        throw kestrel::Error("a snake explosion reported without its piece or snake");
    const double cellSize = f_.constants.CellSize;
    double cx = 0;
    double cy = 0;
    const bool placed = SnakeCentre(*snake, cellSize, cx, cy);
    auto* object = dynamic_cast<SnakePieceObject*>(f_.cells().getObjectMapping(*piece));
    // The explosion needs a valid centre as well as the piece's own cell and object. Its strength
    // is half that of a hit: 3 pieces give 1.
    if (object && placed && piece->cell)
        object->runFXWithTwoPos(
            Horizontal(*piece) ? "SnakeExplodesHorizontal" : "SnakeExplodesVertical",
            cx - piece->cell->column * cellSize, cy - piece->cell->row * cellSize,
            3.0 / static_cast<double>(snake->pieces.size()), 0);
    // The report comes for one piece at a time, so matching the first piece keeps the central
    // effect to that piece's report. It does not depend on the piece having an object.
    if (placed && !snake->pieces.empty() && snake->pieces.front() == piece)
        f_.createEffect(f_.resources.snakeExplodeEffect)->placeAt(cx, cy);
    if (object)
        object->stripes_glow_explode();
}

void SnakeReports::aquariumHitBegin(CoverBound* cover) {
    if (!cover)
        throw kestrel::Error("an aquarium hit reported without its aquarium");
    // The event below is raised even when the aquarium has no object on the board, so it must stay
    // outside this test.
    if (auto* aquarium = dynamic_cast<AquariumObject*>(f_.cells().getObjectMapping(*cover)))
        aquarium->onHit();
    f_.raise("aquarium_collected").submit();
}

// An endless aquarium keeps its fish: only a counted one sends one out per hit.
void SnakeReports::aquariumHitEnd(CoverBound* cover) {
    if (!cover)
        throw kestrel::Error("an aquarium hit reported without its aquarium");
    auto* aquarium = dynamic_cast<AquariumObject*>(f_.cells().getObjectMapping(*cover));
    // Both the object and the engine's cover are asked about being endless, and either one saying
    // so keeps the fish in.
    if (aquarium && aquarium->shouldShowFish && !aquarium->infinite() &&
        !cover->isInfiniteAquarium())
        aquarium->showFishFlyOut();
}

void SnakeReports::sausageHit(const std::vector<CoverSausage*>& chain, HitSource* hitSource) {
    // These conditions guard the markers alone; a missile or a distributed hit still goes on to
    // shake the chain.
    if (hitSource && hitSource->origin && (hitSource->flags & HitSource::FLAG_DISTRIBUTED) == 0 &&
        hitSource->sourceId != HitSource::ID_MISSILE)
        if (CoverSausage* nearest = ClosestHitPiece(chain, *hitSource->origin)) {
            int32_t rowStep = 0;
            int32_t columnStep = 0;
            HitSteps(*hitSource->origin, *nearest->cell, rowStep, columnStep);
            if (rowStep != 0 && !HasHitPieceInDirection(chain, *nearest, rowStep, 0))
                createSausageHit(*nearest, rowStep, 0);
            if (columnStep != 0 && !HasHitPieceInDirection(chain, *nearest, 0, columnStep))
                createSausageHit(*nearest, 0, columnStep);
        }
    const double cellSize = f_.constants.CellSize;
    double cx = 0;
    double cy = 0;
    int32_t placed = 0;
    for (const CoverSausage* link : chain)
        if (link && link->cell) {
            cx += link->cell->column * cellSize;
            cy += link->cell->row * cellSize;
            ++placed;
        }
    // An empty chain, or one with no link in a cell, stops here, before both the averaging and the
    // division by the chain's length.
    if (placed == 0)
        return;
    cx /= placed;
    cy /= placed;
    const double strength = 6.0 / static_cast<double>(chain.size());
    const int32_t now = f_.requireEngine().timestamp();
    for (CoverSausage* link : chain) {
        DogSausageObject* object = link && link->cell ? sausageObject(*link) : nullptr;
        // The engine's timestamp is remembered on the object, so a second hit within the same tick
        // passes over links already shaken, while a link first found now still shakes.
        if (!object || object->shakenAt == now)
            continue;
        object->shakenAt = now;
        // A link without a side, or with one whose direction is not Direction::Horizontal, takes
        // the vertical shake.
        object->runFXWithTwoPos(link->side && link->side->direction == &Direction::Horizontal
                                    ? "SausageShakesHorizontal2"
                                    : "SausageShakesVertical2",
                                cx - link->cell->column * cellSize, cy - link->cell->row * cellSize,
                                strength, 0);
    }
}

void SnakeReports::dogEatsSausageChain(CoverDog* dog, const std::vector<CoverSausage*>& chain,
                                       bool isFirst, int32_t feedTime) {
    if (!dog || !dog->cell)
        throw kestrel::Error("a dog's meal reported without its dog");
    // The whole chain is checked before the event is raised or any object is touched, so the loop
    // can use each link's cell and side freely and a failure leaves the board as it was.
    for (const CoverSausage* link : chain)
        if (!link || !link->cell || !link->side)
            throw kestrel::Error("a dog's meal reported with a sausage out of its cell");
    // The feed time is divided by 10000 before it reaches the effects: 2500 gives 0.25.
    const double t = feedTime / 10000.0;
    const double cellSize = f_.constants.CellSize;
    f_.raise("sausage_collected").submit();
    DogSausageObject* eaten = nullptr;
    DogSausageObject* first = nullptr;
    // Must run from the dog outwards. With links A, B, C the object of A goes to the dog's cell,
    // B's to A's cell and C's to B's; the mapping then gives A the object of B, and B that of C.
    // Each link's object is looked up while its own entry is still intact, before the next step
    // replaces it.
    for (size_t k = 0; k < chain.size(); ++k) {
        CoverSausage& link = *chain[k];
        EngineCell& from = *link.cell;
        EngineCell& to = k == 0 ? *dog->cell : *chain[k - 1]->cell;
        const bool toShown = f_.cells().isCellVisible(to);
        DogSausageObject* object = sausageObject(link);
        // The link comes from a hidden cell into a shown one: its object is made now, at the cell
        // it leaves, and sliced at the edge it enters by.
        if (!object && toShown) {
            object = dynamic_cast<DogSausageObject*>(f_.cells().addCoverLoadRequest(from, link));
            if (object)
                object->beginSlicing(to.row, to.column, Side::Opposite(*link.side));
        }
        // The object leaves the chip of its old cell before it is put on the chip of the new one.
        // The next link's object then takes the place just cleared.
        if (object && f_.cells().isCellVisible(from) && from.currentChip)
            if (ChipObject* chip = f_.cells().getObjectMapping(*from.currentChip))
                chip->removeCover(*object);
        if (object && toShown)
            applyCoverOntoCell(to, *object);
        // The objects keep their load requests: each stays counted for the cell it shows.
        if (k == 0)
            eaten = object;
        else if (object)
            f_.cells().mapping().enter(static_cast<const Cover*>(chain[k - 1]), *object);
        else
            f_.cells().mapping().remove(static_cast<const Cover*>(chain[k - 1]));
        if (!first)
            first = object;
        // Nothing to move without an object. The first link bound for a shown dog cell is also
        // left out, since consume moves it after the loop.
        if (!object || (k == 0 && toShown))
            continue;
        kestrel::FXWrap* shift = object->runFXWithTwoPosAndNumber(
            "SausageShift", to.column * cellSize, to.row * cellSize, 0, 0, t);
        object->updateTile(to.row, to.column);
        if (toShown)
            continue;
        // From here the object is leaving the shown area: it is sliced at the cell it leaves and
        // handed the shift effect as its dead effect, and the mapping entry made for it above is
        // taken out again.
        object->beginSlicing(from.row, from.column, *link.side);
        object->setDeadFX(shift);
        object->onEngineDropsRef();
        if (k >= 1)
            f_.cells().mapping().remove(static_cast<const Cover*>(chain[k - 1]));
    }
    // The last link has no follower whose object could take over its entry, so that entry still
    // points to an object that has moved on. For a chain of one, this is the eaten object.
    if (!chain.empty())
        f_.cells().mapping().remove(static_cast<const Cover*>(chain.back()));
    if (eaten && f_.cells().isCellVisible(*dog->cell)) {
        if (chain.size() > 1) {
            // Relies on the loop having shifted the mapping: the front link now answers the object
            // that was second, which becomes the new front end of the chain.
            if (DogSausageObject* next = sausageObject(*chain.front()))
                next->setEndState(DogSausageObject::FrontEnd, DogSausageObject::EndConnector);
            eaten->setEndState(DogSausageObject::BackEnd, DogSausageObject::EndSmooth);
        } else {
            eaten->setEndState(DogSausageObject::BackEnd, DogSausageObject::EndDangling);
        }
        eaten->consume(dog->cell->column * cellSize, dog->cell->row * cellSize, t);
    }
    if (first && !chain.empty())
        applyCoverOntoCell(*chain.back()->cell, *first);
    // The mouth opens even when no sausage object was shown, as long as the dog has its own.
    if (auto* object =
            dynamic_cast<DogObject*>(f_.cells().getObjectMapping(static_cast<const Cover&>(*dog))))
        object->openMouth(isFirst);
}

DogSausageObject* SnakeReports::sausageObject(const CoverSausage& link) const {
    // The cast to Cover picks that form of the lookup. The answer is null both for a link with no
    // object and for an object of another kind.
    return dynamic_cast<DogSausageObject*>(
        f_.cells().getObjectMapping(static_cast<const Cover&>(link)));
}

void SnakeReports::applyCoverOntoCell(EngineCell& cell, CellLayerObject& object) {
    // Does nothing for a cell without a chip or a chip without an object; the cover object then
    // simply stays off any chip.
    if (cell.currentChip)
        if (ChipObject* chip = f_.cells().getObjectMapping(*cell.currentChip))
            chip->applyCover(object);
}

void SnakeReports::createSausageHit(const CoverSausage& link, int32_t rowStep, int32_t columnStep) {
    DogSausageObject* object = sausageObject(link);
    if (!object)
        return;
    EffectObject* marker = f_.createEffect(f_.resources.snake_hit);
    marker->viewTransform()->angle.setBase(HitMarkerAngle(rowStep, columnStep));
    marker->attachToObject(*object, EffectObject::SNAP_TO_CONTAINER);
}

void SnakeReports::magnetMoves(CoverMagnet* magnet, EngineCell* oldCell, EngineCell* targetCell,
                               const Side* newSide, CoverTrack* track) {
    CellObject* from = oldCell ? f_.cells().getCellMapping(*oldCell) : nullptr;
    CellObject* to = targetCell ? f_.cells().getCellMapping(*targetCell) : nullptr;
    // Both cells must have objects, as the moves are described by them. The magnet and the track
    // are then handled apart, so a missing one does not stop the other.
    if (!from || !to || !newSide)
        return;
    if (auto* object = magnet ? dynamic_cast<MagnetObject*>(
                                    f_.cells().getObjectMapping(static_cast<const Cover&>(*magnet)))
                              : nullptr)
        object->move(*from, *to, *newSide);
    if (auto* object = track ? dynamic_cast<TrackObject*>(
                                   f_.cells().getObjectMapping(static_cast<const Cover&>(*track)))
                             : nullptr)
        object->consumed(*from, *to, *newSide);
}

void SnakeReports::magnetsCollect(CoverMagnet* magnet1, CoverMagnet* magnet2) {
    CellObject* cell1 =
        magnet1 && magnet1->cell ? f_.cells().getCellMapping(*magnet1->cell) : nullptr;
    CellObject* cell2 =
        magnet2 && magnet2->cell ? f_.cells().getCellMapping(*magnet2->cell) : nullptr;
    // If either cell is not shown, neither magnet plays its part. Passing this also proves both
    // magnets non-null, which the lambda below relies on when it dereferences them.
    if (!cell1 || !cell2)
        return;
    const auto magnetObject = [this](CoverMagnet* magnet) {
        return dynamic_cast<MagnetObject*>(
            f_.cells().getObjectMapping(static_cast<const Cover&>(*magnet)));
    };
    // Each magnet gets its own cell first and its partner's second, hence the swapped order in the
    // second call.
    if (MagnetObject* object = magnetObject(magnet1))
        object->collect(*cell1, *cell2);
    if (MagnetObject* object = magnetObject(magnet2))
        object->collect(*cell2, *cell1);
}

void SnakeReports::magnetBumps(CoverMagnet* magnet, EngineCell* targetCell) {
    CellObject* from = magnet && magnet->cell ? f_.cells().getCellMapping(*magnet->cell) : nullptr;
    CellObject* to = targetCell ? f_.cells().getCellMapping(*targetCell) : nullptr;
    // A non-null starting cell also means a non-null magnet, so the dereference below needs no
    // test of its own.
    if (!from || !to)
        return;
    if (auto* object = dynamic_cast<MagnetObject*>(
            f_.cells().getObjectMapping(static_cast<const Cover&>(*magnet))))
        object->bump(*from, *to);
}

}  // namespace match3
