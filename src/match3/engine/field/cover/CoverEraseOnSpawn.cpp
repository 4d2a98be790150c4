// What each cover kind asks a wave to remove when the wave places it (queueEraseOnSpawn):
// the pieces that may not lie under it, all in the cover's own cell. Kept in one file so the
// kinds can be read side by side; the two-by-two kinds answer in TwoByTwoPiece.

#include <initializer_list>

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
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/wave/IWaveGenerator.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

namespace {

void removeCovers(IWaveGenerator& waves, const EngineCell* cell,
                  std::initializer_list<int32_t> layers) {
    // Each layer is a separate request to the wave; nothing is removed from the cell here.
    for (int32_t layer : layers)
        waves.queueRemoveCover(cell, layer);
}

// The chip goes outright, and every cover but padlocks and the wave's own.
void clearCell(IWaveGenerator& waves, const EngineCell* cell) {
    waves.queueRemoveChip(cell, true);
    waves.queueRemoveCover(cell, CoverLayer::MetaAll);
}

}  // namespace

// The requests depend on the bound's type. The flag given to queueRemoveChip is true where the
// chip goes outright, as in clearCell, and false for chocolate and hot lava.
void CoverBound::queueEraseOnSpawn(IWaveGenerator& waves) {
    switch (type) {
        case TYPE_HONEY:
            // Honey asks for no chip removal, so a chip in the cell stays under it.
            removeCovers(waves, cell, {CoverLayer::Frozen});
            return;
        case TYPE_CHOCOLATE:
            // The only case here that names the Nest layer. Statue is not in the list, although a
            // statue does ask for chocolate to go, so the two lists are not symmetrical.
            removeCovers(waves, cell, {CoverLayer::Stone, CoverLayer::Frozen, CoverLayer::Nest});
            waves.queueRemoveChip(cell, false);
            return;
        case TYPE_STONE:
            // Stone and statue each name the other's layer, so whichever is placed later asks for
            // the earlier one to go.
            removeCovers(waves, cell,
                         {CoverLayer::Statue, CoverLayer::Chocolate, CoverLayer::Frozen});
            waves.queueRemoveChip(cell, true);
            return;
        case TYPE_HOTLAVA:
            // Chocolate and frozen covers are not asked for here, unlike in most of the other
            // cases.
            removeCovers(waves, cell, {CoverLayer::Stone});
            waves.queueRemoveChip(cell, false);
            return;
        case TYPE_FIZZPURPLE:
        case TYPE_FIZZBLUE:
        case TYPE_VOLCANO:
        case TYPE_HOTVOLCANO:
            // These four types share one answer and leave the Stone and Statue layers alone.
            removeCovers(waves, cell, {CoverLayer::Chocolate, CoverLayer::Frozen});
            waves.queueRemoveChip(cell, true);
            return;
        case TYPE_STATUE:
            removeCovers(waves, cell,
                         {CoverLayer::Stone, CoverLayer::Chocolate, CoverLayer::Frozen});
            waves.queueRemoveChip(cell, true);
            return;
        case TYPE_AQUARIUM:
            removeCovers(waves, cell,
                         {CoverLayer::Chocolate, CoverLayer::Frozen, CoverLayer::Stone});
            waves.queueRemoveChip(cell, true);
            return;
        // A type without a case of its own ends here and asks for nothing, so a new type that must
        // clear its cell needs a case above.
        default:
            // Bounds, frozen, gum and leaf lie over whatever is there.
            return;
    }
}

void CoverCatsBusket::queueEraseOnSpawn(IWaveGenerator& waves) {
    // Names both Stone and Statue, while the bound cases above name at most one of them.
    removeCovers(
        waves, cell,
        {CoverLayer::Stone, CoverLayer::Statue, CoverLayer::Chocolate, CoverLayer::Frozen});
    waves.queueRemoveChip(cell, true);
}

void CoverGarden::queueEraseOnSpawn(IWaveGenerator& waves) {
    // The chip is requested without the outright flag, and the covers in the cell stay.
    waves.queueRemoveChip(cell, false);
}

void CoverReciever::queueEraseOnSpawn(IWaveGenerator& waves) {
    removeCovers(waves, cell, {CoverLayer::Chocolate, CoverLayer::Frozen, CoverLayer::Stone});
    waves.queueRemoveChip(cell, true);
    // Only one of the two is requested: the energy cube receiver asks for the subchip, and every
    // other receiver type asks for the jam tile.
    if (receiverType() == ReceiverEnergycube)
        waves.queueRemoveSubchip(cell);
    else
        waves.queueRemoveTile(cell, Tile::LayerJam);
}

void CoverJewelBoxPiece::queueEraseOnSpawn(IWaveGenerator& waves) {
    // A piece speaks for its own cell only, so each piece of a larger object has to be asked for
    // its cell to be cleared.
    clearCell(waves, cell);
}

void CoverSnakePiece::queueEraseOnSpawn(IWaveGenerator& waves) {
    clearCell(waves, cell);
}

void CoverNestPiece::queueEraseOnSpawn(IWaveGenerator& waves) {
    clearCell(waves, cell);
}

void CoverDrillCore::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
    // Both drill pieces report this layer, and bit() and core() look a partner up by it, so an
    // older piece left here could be found in place of the new one.
    waves.queueRemoveCover(cell, CoverLayer::Drill);
}

void CoverDrillBit::queueEraseOnSpawn(IWaveGenerator& waves) {
    // The core's request covers only the core's cell, so the bit has to make the same one for its
    // own.
    waves.queueRemoveChip(cell, true);
    waves.queueRemoveCover(cell, CoverLayer::Drill);
}

void CoverMagicBox::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
    // Besides the chip only the MagicBox layer is named; covers on other layers are not asked to
    // go.
    waves.queueRemoveCover(cell, CoverLayer::MagicBox);
}

// The kinds that only take the chip's place.
void CoverChest::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
}
void CoverBank::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
}
void CoverTrack::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
}
void CoverMagnet::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
}
void CoverButterfly::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
}
void CoverColoredStone::queueEraseOnSpawn(IWaveGenerator& waves) {
    // Unlike TYPE_STONE, this asks for no covers to go, although getLayer puts the coloured stone
    // on the Stone layer.
    waves.queueRemoveChip(cell, true);
}
void CoverSausage::queueEraseOnSpawn(IWaveGenerator& waves) {
    waves.queueRemoveChip(cell, true);
}
void CoverDog::queueEraseOnSpawn(IWaveGenerator& waves) {
    // Sausage links in the neighbouring cells are not touched, so chains already lying there can
    // be eaten by the new dog.
    waves.queueRemoveChip(cell, true);
}

}  // namespace match3
