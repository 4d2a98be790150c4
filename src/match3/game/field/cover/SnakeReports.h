#pragma once
// The reports of snakes, sausage chains, magnets and aquariums: where a hit came from, the
// snake or the chain shaking towards its centre, stripes lighting up, the explosion, a dog
// eating its chain, magnets moving along their tracks, and the aquarium's shake and fish. A
// hit marks the side it came from on the snake's piece nearest to the hit's origin (ties broken
// by the platform's random source) and shakes the whole snake towards its centre; an exploding
// snake's own explosion is made once, at its centre, on its first piece's report. Holds no
// state of its own: the objects are the field's mapping's.

#include <cstdint>
#include <vector>

namespace match3 {

class CellLayerObject;
class CoverBound;
class CoverDog;
class CoverMagnet;
class CoverSausage;
class CoverSnakePiece;
class CoverTrack;
class DogSausageObject;
class EngineCell;
class FieldObject;
class GameField;
class HitSource;
class Side;
class Snake;

class SnakeReports {
public:
    // The field's mapping of pieces to objects and cover load requests, its effects, tunables,
    // engine clock and quest events.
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

    // Sausage chains. A hit marks the sides it came from on the link nearest to its origin
    // (not for missiles, nor for hits the dog passed on) and shakes the chain towards its
    // centre, each link once per engine tick however many hits the tick brings.
    void sausageHit(const std::vector<CoverSausage*>& chain, HitSource* hitSource);
    // The dog eats the chain's first link: every link's object moves one cell towards the dog
    // (and on to the engine link it now shows), sliding in from or out of the shown area where
    // the chain crosses its edge, while the first one goes into the dog's mouth.
    void dogEatsSausageChain(CoverDog* dog, const std::vector<CoverSausage*>& chain, bool isFirst,
                             int32_t feedTime);
    // Magnets on tracks: each call only where both cells and the object are shown.
    void magnetMoves(CoverMagnet* magnet, EngineCell* oldCell, EngineCell* targetCell,
                     const Side* newSide, CoverTrack* track);
    void magnetsCollect(CoverMagnet* magnet1, CoverMagnet* magnet2);
    void magnetBumps(CoverMagnet* magnet, EngineCell* targetCell);

private:
    DogSausageObject* sausageObject(const CoverSausage& link) const;
    // The cell's current chip, if shown, takes the object as its cover.
    void applyCoverOntoCell(EngineCell& cell, CellLayerObject& object);
    // A marker turned towards the hit's side, snapped once to the link's place.
    void createSausageHit(const CoverSausage& link, int32_t rowStep, int32_t columnStep);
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
