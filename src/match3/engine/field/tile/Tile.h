#pragma once
// The base of tiles: pieces lying under a cell's chip, one per tile layer (1 gum, 4 grass and
// golden, 6 jam). This holds the stack link and the answers the cell combines.

#include <cstdint>

#include "match3/engine/field/PieceBase.h"

namespace match3 {

class Field;
class SpecialGeneratorType;

class Tile : public PieceBase {
public:
    static constexpr int32_t LayerGum = 1;
    static constexpr int32_t LayerGrass = 4;
    static constexpr int32_t LayerJam = 6;

    virtual void dispose() = 0;
    virtual int32_t getLayer() const = 0;

    virtual int32_t willAcceptChocolate() const { return 2; }
    virtual bool willAcceptJam() const { return false; }
    virtual bool isTransparentForJam() const { return true; }
    virtual bool canActThrough(Field&) const { return true; }
    virtual bool canSeeThrough(Field&) const { return true; }
    virtual bool isCoveringFossil(Field&) const { return false; }
    virtual bool isJamTile() const { return false; }
    virtual int32_t countForGenerator(const SpecialGeneratorType&) const { return 0; }
    virtual void onTurnBegins(Field&) {}
    virtual void onPreMove(Field&) {}

    Tile* next = nullptr;
};

}  // namespace match3
