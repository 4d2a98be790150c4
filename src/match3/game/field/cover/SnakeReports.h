#pragma once
// The reports of snakes, magnets and aquariums: where a hit came from, the snake shaking
// towards its centre, stripes lighting up, the explosion, and the aquarium's shake and fish. A
// hit marks the side it came from on the snake's piece nearest to the hit's origin (ties broken
// by the platform's random source) and shakes the whole snake towards its centre; an exploding
// snake's own explosion is made once, at its centre, on its first piece's report. Holds no
// state of its own: the objects are the field's mapping's.

#include <cstdint>

namespace match3 {

class CoverBound;
class CoverMagnet;
class CoverSnakePiece;
class EngineCell;
class FieldObject;
class GameField;
class HitSource;
class Snake;

class SnakeReports {
public:
    // The field's mapping of pieces to objects, its effects and quest events.
    explicit SnakeReports(GameField& field) : f_(field) {}
    SnakeReports(const SnakeReports&) = delete;
    SnakeReports& operator=(const SnakeReports&) = delete;

    void snakeActivated(Snake* snake);
    void snakeLightsUp(CoverSnakePiece* piece, Snake* snake);
    void snakeHit(CoverSnakePiece* piece, Snake* snake, HitSource* hitSource);
    void snakeExplodes(CoverSnakePiece* piece, Snake* snake);
    // A magnet's hit marks the sides it came from on the magnet, with no neighbour test; each
    // marker is snapped once to the magnet's place and turned after.
    void magnetTakesHit(CoverMagnet* magnet, HitSource* hitSource);
    void aquariumHitBegin(CoverBound* cover);
    // An endless aquarium keeps its fish: only a counted one sends one out per hit.
    void aquariumHitEnd(CoverBound* cover);

private:
    // The piece at the least squared cell distance from the origin, each of a tie with equal
    // chance; null for a snake without pieces in cells.
    CoverSnakePiece* find_closest_piece(const Snake& snake, const EngineCell& origin) const;
    bool has_piece_in_direction(const Snake& snake, const CoverSnakePiece& piece, int32_t rowStep,
                                int32_t columnStep) const;
    void create_snake_hit(CoverSnakePiece& piece, int32_t rowStep, int32_t columnStep);
    void createMagnetHit(FieldObject& magnet, int32_t rowStep, int32_t columnStep);

    GameField& f_;
};

}  // namespace match3
