// Snakes, magnets and aquariums on the board: where a hit came from, the snake shaking towards its
// centre, stripes lighting up, the explosion, and the aquarium's shake and fish.

#include <cmath>
#include <string>

#include "error/Error.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/game/EventContext.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/ChainHits.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "match3/game/field/cover/SnakeReports.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/Direction.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

bool Horizontal(const CoverSnakePiece& piece) {
    return piece.direction != &Direction::Vertical;
}

}  // namespace

CoverSnakePiece* SnakeReports::find_closest_piece(const Snake& snake,
                                                  const EngineCell& origin) const {
    return ClosestHitPiece(snake.pieces, origin);
}

bool SnakeReports::has_piece_in_direction(const Snake& snake, const CoverSnakePiece& piece,
                                          int32_t rowStep, int32_t columnStep) const {
    return HasHitPieceInDirection(snake.pieces, piece, rowStep, columnStep);
}

void SnakeReports::create_snake_hit(CoverSnakePiece& piece, int32_t rowStep, int32_t columnStep) {
    CellLayerObject* object = f_.getObjectMapping(piece);
    if (!object)
        return;
    EffectObject* marker = f_.createEffect(f_.resources.snake_hit);
    marker->viewTransform()->angle.setBase(HitMarkerAngle(rowStep, columnStep));
    marker->attachToObject(*object, EffectObject::ATTACH_TO_CONTAINER);
}

void SnakeReports::magnetTakesHit(CoverMagnet* magnet, HitSource* hitSource) {
    if (!magnet || !magnet->cell || !hitSource || !hitSource->origin)
        return;
    FieldObject* object = f_.getObjectMapping(static_cast<const Cover&>(*magnet));
    if (!object)
        return;
    int32_t rowStep = 0;
    int32_t columnStep = 0;
    HitSteps(*hitSource->origin, *magnet->cell, rowStep, columnStep);
    if (rowStep != 0)
        createMagnetHit(*object, rowStep, 0);
    if (columnStep != 0)
        createMagnetHit(*object, 0, columnStep);
}

void SnakeReports::createMagnetHit(FieldObject& magnet, int32_t rowStep, int32_t columnStep) {
    EffectObject* marker = f_.createEffect(f_.resources.snake_hit);
    marker->attachToObject(magnet, EffectObject::SNAP_TO_CONTAINER);
    marker->containerTransform()->angle.setBase(HitMarkerAngle(rowStep, columnStep));
}

void SnakeReports::snakeActivated(Snake*) {
    f_.raise("snake_destroy").submit();
}

void SnakeReports::snakeLightsUp(CoverSnakePiece* piece, Snake*) {
    if (!piece)
        throw kestrel::Error("a snake's light-up reported without its piece");
    auto* object = dynamic_cast<SnakePieceObject*>(f_.getObjectMapping(*piece));
    if (!object)
        return;
    EffectObject* newest = object->onLightUp(piece->stripes);
    const std::string part =
        SnakePieceObject::StripeSuffix(piece->type, piece->stripes == 1 ? 0 : 1);
    EffectObject* appear =
        f_.createEffect(f_.resources.builder->getEffect("SnakeStripeAppear_" + part));
    object->align_object_view(*appear);
    appear->attachToObject(*object, EffectObject::ATTACH_TO_CONTAINER);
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
    if (hitSource && hitSource->origin) {
        const EngineCell& origin = *hitSource->origin;
        if (CoverSnakePiece* nearest = find_closest_piece(*snake, origin)) {
            int32_t rowStep = 0;
            int32_t columnStep = 0;
            HitSteps(origin, *nearest->cell, rowStep, columnStep);
            if (rowStep != 0 && !has_piece_in_direction(*snake, *nearest, rowStep, 0))
                create_snake_hit(*nearest, rowStep, 0);
            if (columnStep != 0 && !has_piece_in_direction(*snake, *nearest, 0, columnStep))
                create_snake_hit(*nearest, 0, columnStep);
        }
    }
    const double cellSize = f_.constants.CellSize;
    double cx = 0;
    double cy = 0;
    if (!SnakeCentre(*snake, cellSize, cx, cy))
        return;
    const double strength = 6.0 / static_cast<double>(snake->pieces.size());
    for (CoverSnakePiece* each : snake->pieces) {
        CellLayerObject* object = each && each->cell ? f_.getObjectMapping(*each) : nullptr;
        if (!object)
            continue;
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
    auto* object = dynamic_cast<SnakePieceObject*>(f_.getObjectMapping(*piece));
    if (object && placed && piece->cell)
        object->runFXWithTwoPos(
            Horizontal(*piece) ? "SnakeExplodesHorizontal" : "SnakeExplodesVertical",
            cx - piece->cell->column * cellSize, cy - piece->cell->row * cellSize,
            3.0 / static_cast<double>(snake->pieces.size()), 0);
    if (placed && !snake->pieces.empty() && snake->pieces.front() == piece)
        f_.createEffect(f_.resources.snakeExplodeEffect)->placeAt(cx, cy);
    if (object)
        object->stripes_glow_explode();
}

void SnakeReports::aquariumHitBegin(CoverBound* cover) {
    if (!cover)
        throw kestrel::Error("an aquarium hit reported without its aquarium");
    if (auto* aquarium = dynamic_cast<AquariumObject*>(f_.getObjectMapping(*cover)))
        aquarium->onHit();
    f_.raise("aquarium_collected").submit();
}

// An endless aquarium keeps its fish: only a counted one sends one out per hit.
void SnakeReports::aquariumHitEnd(CoverBound* cover) {
    if (!cover)
        throw kestrel::Error("an aquarium hit reported without its aquarium");
    auto* aquarium = dynamic_cast<AquariumObject*>(f_.getObjectMapping(*cover));
    if (aquarium && aquarium->shouldShowFish && !aquarium->infinite() &&
        !cover->isInfiniteAquarium())
        aquarium->showFishFlyOut();
}

}  // namespace match3
