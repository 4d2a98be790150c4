/*
 * Turns a level's block cover template into the pieces that fill its cells, and rebuilds single
 * pieces from a saved archive. On import the template's type id selects a branch, which makes the
 * pieces and hands them to a placer; the placer resolves each target cell and chains the pieces
 * into one list, all or nothing. Ice cream settles its ball colours before making a piece. The
 * snapshot side skips the placer, since each registered factory restores one piece without looking
 * up a cell.
 */
#include "match3/engine/field/cover/BlockCoverKinds.h"

#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/Colorizer.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeBoomberry.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "serialize/IRead.h"
#include "utils/VectorSort.h"

namespace match3 {

namespace {

// Collects the pieces of one block into a spawn list (which grows at its head); the first
// piece whose cell does not exist drops every piece made, and later pieces are released.
class BlockPlacer {
public:
    BlockPlacer(Field& field, const EngineCell& cell)
        : field_(field), row_(cell.row), column_(cell.column) {}

    // Takes over the cover in every case: it ends up in the list or is disposed. Offsets are
    // relative to the block's anchor cell, so with the anchor at row 3, column 5, offsets (1, 0)
    // mean row 4, column 5.
    void insert(int32_t rowOffset, int32_t columnOffset, Cover* cover) {
        if (failed_) {
            cover->dispose();
            return;
        }
        EngineCell* cell = field_.getAnyCell(row_ + rowOffset, column_ + columnOffset);
        // The node is linked before the cell is tested, so on failure the loop below reaches the
        // current cover along with the earlier ones.
        list_ = CoverSpawnList::Create(list_, cover, cell);
        if (cell)
            return;
        for (CoverSpawnList* node = list_; node; node = node->next)
            node->cover->dispose();
        // The covers are disposed through the nodes first, because the list cannot be walked once
        // it has been given up.
        list_->dispose();
        list_ = nullptr;
        failed_ = true;
    }
    CoverSpawnList* list() const { return list_; }

private:
    Field& field_;
    const int32_t row_;
    const int32_t column_;
    CoverSpawnList* list_ = nullptr;
    // Stays set after the first missing cell. Without it, a later piece whose cell exists would
    // start a new list and leave a partial block.
    bool failed_ = false;
};

// Pieces 1 to 3 at (+1, 0), (0, +1), (+1, +1).
constexpr int32_t Others[3][3] = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}};

// Calls make for pieces 1 to 3 even after the placer has failed; insert then disposes what it is
// given. Piece 0 is left to the caller, as it carries the block's level or count.
template <class Make>
void others(BlockPlacer& placer, Make make) {
    for (const auto& other : Others)
        placer.insert(other[1], other[2], make(other[0]));
}

// The ball colours of an ice cream, slot row * 2 + column: an explicit colour, a colour
// rolled for the ball's cell from the engine generator avoiding super and the colours the
// ice cream already has, or none. Four rolled balls are sorted by visual colour.
void iceCreamBalls(Field& field, const CoverTemplate& cover, const EngineCell& cell,
                   std::vector<EngineColor*>& mapping) {
    // Null when the template has no ice cream data; every ball then counts as Colorless and is
    // rolled.
    const auto* data = dynamic_cast<const CoverDataIceCream*>(cover.data);
    auto ball = [data](int32_t row, int32_t column) -> const Color* {
        return data ? data->getBall(row, column) : &Color::Colorless;
    };
    ColorSet& colors = field.engine().colors();
    // Colours the rolls must avoid, starting with super.
    std::vector<EngineColor*> group{colors.getSuperColor()};
    mapping.clear();
    bool allRolled = true;
    // Explicit colours are gathered before any roll, so a rolled ball in slot 0 also avoids an
    // explicit colour in slot 3.
    for (int32_t slot = 0; slot < 4; ++slot) {
        const Color* c = ball(slot / 2, slot % 2);
        // Colorless means "roll one" and is recognised by address, while a null colour means no
        // ball. A null therefore also clears the flag and prevents the sort.
        if (c != &Color::Colorless)
            allRolled = false;
        if (c && c != &Color::Colorless)
            group.push_back(colors.translate(*c));
    }
    for (int32_t slot = 0; slot < 4; ++slot) {
        const Color* c = ball(slot / 2, slot % 2);
        EngineColor* got = nullptr;
        if (c == &Color::Colorless) {
            const int32_t row = cell.row + slot / 2;
            const int32_t column = cell.column + slot % 2;
            EngineCell* at = field.getAnyCell(row, column);
            if (!at) {
                // Thrown while colours are being chosen, before any ice cream piece exists, so
                // nothing has to be released. A missing cell under an explicit or absent ball does
                // not throw; the placer drops the block instead.
                throw EngineExternalError("icecream_ball_without_cell",
                                          "Ice cream ball at row " + std::to_string(row) +
                                              ", column " + std::to_string(column) +
                                              " lies on no cell");
            }
            got = field.colorizer().takeColorForCellWithRestricted(*at, group, false);
            // When no colour is left outside the group, the ball takes a normal colour for its
            // cell, which may repeat one already used.
            if (!got)
                got = field.colorizer().takeNormalColorForCell(*at);
        } else if (c) {
            got = colors.translate(*c);
        }
        // Each result joins the group, so later rolls avoid earlier ones.
        if (got)
            group.push_back(got);
        mapping.push_back(got);
    }
    // Sorting moves colours between slots, so it is limited to four rolled balls; otherwise an
    // explicit colour could leave the slot the level gave it.
    if (allRolled)
        kestrel::VectorSort::Sort(mapping, EngineColor::CompareVisual);
}

}  // namespace

// The id comparison is what justifies the static_cast in each branch. A true result with a null
// list means the kind was recognised but the block did not fit; false leaves the output untouched.
bool ImportBlockCover(Field& field, const CoverTemplate& cover, EngineCell& cell,
                      CoverSpawnList*& out) {
    const std::string& id = cover.type->id();
    BlockPlacer placer(field, cell);
    if (id == CoverType::ID_DUCKS) {
        const int32_t ducks = static_cast<const CoverTypeDucks&>(*cover.type).level();
        // Maximum and current count both start at the template's number, and the other three
        // pieces hold zero.
        placer.insert(0, 0, CoverDucksPiece::Make(field, 0, ducks, ducks));
        others(placer, [&](int32_t piece) { return CoverDucksPiece::Make(field, piece, 0, 0); });
    } else if (id == CoverType::ID_BUSH) {
        const int32_t level = static_cast<const CoverTypeBush&>(*cover.type).level();
        placer.insert(0, 0, CoverBushPiece::Make(field, 0, level));
        others(placer, [&](int32_t piece) { return CoverBushPiece::Make(field, piece, 0); });
    } else if (id == CoverType::ID_CAGE) {
        // The list grows at its head, so making piece 0 last puts it first in the list; the ducks
        // and bush branches leave it at the tail.
        others(placer, [&](int32_t piece) { return CoverCagePiece::Make(field, piece, 0); });
        placer.insert(
            0, 0,
            CoverCagePiece::Make(field, 0, static_cast<const CoverTypeCage&>(*cover.type).level()));
    } else if (id == CoverType::ID_BLOOPLET) {
        others(placer, [&](int32_t piece) { return CoverBloopletPiece::Make(field, piece, 0); });
        placer.insert(0, 0,
                      CoverBloopletPiece::Make(
                          field, 0, static_cast<const CoverTypeBlooplet&>(*cover.type).level()));
    } else if (id == CoverType::ID_BOOMBERRY) {
        const int32_t active = static_cast<const CoverTypeBoomberry&>(*cover.type).numActive();
        placer.insert(0, 0, CoverBoomberryPiece::Make(field, 0, active));
        others(placer, [&](int32_t piece) { return CoverBoomberryPiece::Make(field, piece, 0); });
    } else if (id == CoverType::ID_BOOKSHELF) {
        const auto& shelf = static_cast<const CoverTypeBookshelf&>(*cover.type);
        others(placer,
               [&](int32_t piece) { return CoverBookshelfPiece::Make(field, piece, 0, false); });
        placer.insert(0, 0, CoverBookshelfPiece::Make(field, 0, shelf.level(), shelf.closed()));
    } else if (id == CoverType::ID_ICECREAM) {
        std::vector<EngineColor*> mapping;
        iceCreamBalls(field, cover, cell, mapping);
        for (int32_t row = 0; row <= 1; ++row) {
            for (int32_t column = 0; column <= 1; ++column) {
                // The slot index matches the one used for the colours: row 1, column 0 reads entry
                // 2. Only the anchor piece gets the true flag.
                placer.insert(
                    row, column,
                    CoverIceCreamPiece::Make(field, row, column,
                                             mapping[static_cast<size_t>(row * 2 + column)],
                                             row == 0 && column == 0));
            }
        }
    } else if (id == CoverType::ID_JEWEL || id == CoverType::ID_JEWELSMALL) {
        const bool large = id == CoverType::ID_JEWEL;
        const auto* big = large ? static_cast<const CoverTypeJewel*>(cover.type) : nullptr;
        const auto* small = large ? nullptr : static_cast<const CoverTypeJewelSmall*>(cover.type);
        const int32_t count = big ? big->count() : small->count();
        EngineColor* color = field.colorSet().translate(big ? big->color() : small->color());
        // A large box is centred on its cell and a small one starts there. From row 4, column 4,
        // large covers rows and columns 3 to 5 in nine pieces, small covers 4 to 5 in four.
        const int32_t lo = large ? -1 : 0;
        const int32_t type = large ? CoverJewelBoxPiece::LARGE : CoverJewelBoxPiece::SMALL;
        for (int32_t dr = lo; dr <= 1; ++dr) {
            for (int32_t dc = lo; dc <= 1; ++dc)
                placer.insert(dr, dc, CoverJewelBoxPiece::Make(field, type, dr, dc, count, color));
        }
    } else {
        return false;
    }
    out = placer.list();
    return true;
}

void AddBlockCoverKinds(PieceFactoryTable<Cover>& kinds) {
    kinds.add(CoverDucksPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        const int32_t piece = archive.readInt("piece", 0);
        const int32_t ducks = archive.readInt("ducks", 0);
        const int32_t max = archive.readInt("max", 0);
        // Make takes the maximum before the current count, the reverse of the order in which they
        // are read.
        return CoverDucksPiece::Make(field, piece, max, ducks);
    });
    kinds.add(CoverCagePiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        const int32_t piece = archive.readInt("piece", 0);
        const int32_t level = archive.readInt("level", 0);
        return CoverCagePiece::Make(field, piece, level);
    });
    kinds.add(CoverBushPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverBushPiece::Read(field, archive);
    });
    kinds.add(CoverBoomberryPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        const int32_t piece = archive.readInt("piece", 0);
        const int32_t active = archive.readInt("numActives", 0);
        return CoverBoomberryPiece::Make(field, piece, active);
    });
    kinds.add(CoverBookshelfPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        const int32_t piece = archive.readInt("piece", 0);
        const int32_t books = archive.readInt("books", 0);
        const bool closed = archive.readBoolean("closed", false);
        return CoverBookshelfPiece::Make(field, piece, books, closed);
    });
    kinds.add(CoverIceCreamPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverIceCreamPiece::Read(field, archive);
    });
    // The one jewel id registered here; import builds both box sizes from this same piece class.
    kinds.add("jewel", [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverJewelBoxPiece::Read(field, archive);
    });
    kinds.add(CoverBloopletPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverBloopletPiece::Read(field, archive);
    });
}

}  // namespace match3
