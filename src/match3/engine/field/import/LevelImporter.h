#pragma once
// Turns pieces of the level document into live engine pieces for one field: chips with their
// fish and colours, subchips, tiles, covers (as placement lists) and plates. An import is
// opened with beginImport and closed with endImport (or abortImport on a failure), which
// colours every chip that asked for a colour on the way. What the make-functions return
// belongs to the caller; importCellContents is the caller of the level's cells.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "match3/engine/init/LevelContentImport.h"

namespace match3 {

class Chip;
class ChipColorRequest;
class ChipTemplate;
class CoverSpawnList;
class CoverTemplate;
class EngineCell;
class EngineColor;
class Field;
class Plate;
class PlateTemplate;
class Subchip;
class SubchipTemplate;
class Tile;
class TileType;

class LevelImporter final : public LevelContentImport {
public:
    // The one importer of the process.
    static LevelImporter& Instance();

    LevelImporter();
    ~LevelImporter() override;
    LevelImporter(const LevelImporter&) = delete;
    LevelImporter& operator=(const LevelImporter&) = delete;

    // Opens an import into the field and drops its pending colour requests; a second call
    // takes the importer over for its own field.
    void beginImport(Field& field) override;
    // Colours the chips that asked for a colour, then closes the import.
    void endImport();
    bool isImporting() const { return field_ != nullptr; }

    // A new subchip of the template's kind, or none (no template, or a kind without one).
    Subchip* importSubchip(const SubchipTemplate* subchip, EngineCell* cell);
    // A new chip of the template's kind, fishy and coloured as the level says, or none for
    // no template. The cell is the one the chip is made for: a colourless chip takes the
    // colour of the chip standing there when it accepts it. Raises EngineExternalError
    // "obsolete_chip_detected", "unknown_chip_id", or
    // "missing_chip_data" naming the cell for an egg or snail without its container data.
    Chip* importChip(const ChipTemplate* chip, EngineCell& cell);
    // A new tile of the kind, or none.
    Tile* importTile(const TileType* tile, EngineCell* cell);
    // The placements of the template's cover (each built kind is one piece in the template's
    // own cell), or none for no kind; the caller places them in list order and disposes the
    // list. KestrelError "invalid_cover_id" for an id no kind has.
    CoverSpawnList* importCover(const CoverTemplate& cover, EngineCell& cell);
    // A new plate of the template's kind, or none; KestrelError "invalid_plate_id".
    Plate* importPlate(const PlateTemplate* plate);

    // The refusals of the make-functions above, raised without making anything, so that
    // content placed on a running board can be checked whole before any of it is placed.
    void checkChip(Field& field, const ChipTemplate* chip, const EngineCell& cell) const;
    void checkPlate(const PlateTemplate* plate) const;

    // The initialisation's calls: one cell's subchip, chip, tiles and covers (each stack from
    // its top down) put into the engine cell; a border's plate; fossils and padlocks.
    void importCellContents(Field& field, EngineCell& cell, Cell& levelCell) override;
    void importPlate(Field& field, EngineBorder& border, CellBorder& levelBorder) override;
    void importFossil(Field& field, FossilTemplate& fossil) override;
    void endImport(Field& field) override;
    void abortImport(Field& field) override;
    void importPadlock(Field& field, Padlock& padlock) override;

    Field* field() const { return field_; }
    // A colour request for a chip of the open import, served when the import ends.
    void requestColor(Chip& chip);

private:
    // The diamond, character, frog, water fish and snail; none for every other kind.
    Chip* importSpecialChip(Field& field, const ChipTemplate& chipTemplate, EngineCell& cell);
    // The obstacle chips (food, wafer, cookie, coin, grass ball, bird, clam, egg) and the
    // magic chip, none of them coloured by the import; none for another kind. An egg draws
    // its two seeds from the engine's generator and takes its content from its data.
    Chip* importObstacle(Field& field, const ChipTemplate& chipTemplate, const EngineCell& cell);
    // The chip's colour: the level's own, else the previous chip's, else a colour request.
    void colorize(Chip& chip, const EngineColor* levelColor, bool levelColorless,
                  const EngineColor* previous);
    Field& openField(std::string_view operation) const;

    Field* field_ = nullptr;
    // Requests of the open import; kept between imports so that steady use allocates nothing.
    std::vector<std::unique_ptr<ChipColorRequest>> requests_;
    size_t requestCount_ = 0;
};

}  // namespace match3
