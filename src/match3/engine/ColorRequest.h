#pragma once
// What the Colorizer needs of the pieces and the board it colours. Chips implement
// IColorRequest (frog chips also IFrogColorRequest); the field implements IColorizerBoard.

#include <cstdint>

namespace match3 {

class CellColorWeight;
class ColorSet;
class EngineCell;
class EngineColor;
class EngineRNG;
class IFrogColorRequest;

// A chip that gets a random colour that completes no match where it stands.
class IColorRequest {
public:
    virtual ~IColorRequest() = default;
    // The cell the chip belongs to (resting in it or arriving), or none.
    virtual EngineCell* targetCell() const = 0;
    virtual EngineColor* getColor() const = 0;
    virtual bool willAcceptColor(EngineColor* color) const = 0;
    virtual void colorize(EngineColor* color) = 0;
    // Frogs take their colour by one plain draw instead.
    virtual IFrogColorRequest* asFrogRequest() { return nullptr; }
};

class IFrogColorRequest {
public:
    virtual ~IFrogColorRequest() = default;
    virtual EngineCell* targetCell() const = 0;
    // The drawn colour, or none when no colour has weight.
    virtual void setFrogColor(EngineColor* color) = 0;
};

class IColorizerBoard {
public:
    virtual ~IColorizerBoard() = default;
    virtual ColorSet& colorSet() = 0;
    virtual EngineRNG& engineRng() = 0;
    // Passes over the pending requests (the constant MaxRolls).
    virtual int32_t maxRolls() const = 0;
    // The cell's own colour weights, or none (the level generator applies).
    virtual const CellColorWeight* colorWeightOf(EngineCell& cell) const = 0;
    // Whether the cell is part of a match now.
    virtual bool hasMatchAround(EngineCell& cell) = 0;
};

}  // namespace match3
