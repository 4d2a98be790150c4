#pragma once
// Writes a level document as a level file, in either encoding: "compressed" (the tagged
// binary archive, then zlib) or "source" (indented JSON text). Both encodings carry the
// same tree of keys in the same order; members at their defaults are left out.
//
// The writer refuses a level that the reader would reject, with a LevelDataError:
//   "unset_game_mode"  the level has no mode;
//   "missing_tag"      a cell marks a tag that is not in the level's tag list;
//   "missing_chip_data", "missing_cover_data"  an egg or snail chip without its container
//                      data, a drill cover without its drill data;
//   "coordinate_out_of_range"  a cell, border, corner, portal end, generator, fossil,
//                      padlock cell, liquid cell or zone corner lies beyond the coordinates
//                      the reader accepts.
// A failed save leaves the caller's buffer and stream untouched: the file is built in a
// scratch buffer and handed over only when it is complete.
//
// The writer is also the visitor of the level's sets while one of its lists is open; no
// one else calls the visitor methods. One writer serves one save at a time.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/ICellCornerVisitor.h"
#include "match3/level/ICellVisitor.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/generator/IGeneratorVisitor.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

namespace kestrel {
class IStore;
}  // namespace kestrel

namespace match3 {

class CellColorWeight;
class CellTag;
class FossilSet;
class Level;
class LevelField;
class PadlockSet;
class SpecialGeneratorType;
class Wave;

class LevelWriter final : public ICellVisitor,
                          public ICellBorderVisitor,
                          public ICellCornerVisitor,
                          public IPortalVisitor,
                          public IGeneratorVisitor {
public:
    static constexpr const char* FORMAT = "G3VX";
    static constexpr int32_t VERSION = 65536;

    // The shared writer. Other owners keep writers of their own.
    static LevelWriter& Instance();

    LevelWriter() = default;
    LevelWriter(const LevelWriter&) = delete;
    LevelWriter& operator=(const LevelWriter&) = delete;

    // The compressed form: the buffer is cut at its position, the archive follows, and the
    // whole buffer is then replaced by its zlib stream, positioned at its end. Callers pass
    // an empty buffer or one positioned at its start.
    void saveBinary(Level& level, kestrel::ByteArray& data);
    // The source form, as UTF-8 text written at the output's position.
    void saveText(Level& level, kestrel::ByteArray& output);

    void visitCell(int32_t row, int32_t column, Cell& cell) override;
    void visitBorder(int32_t row, int32_t column, const Side& side, CellBorder& border) override;
    void visitCorner(int32_t row, int32_t column, CellCorner& corner) override;
    void visitPortal(Portal& portal) override;
    void visitGenerator(Generator& generator) override;

private:
    void write(Level& level);
    void writeInfo(const Level& level);
    void writeTags(const Level& level);
    void writeField(LevelField& field);
    void writeScript(const Level& level);
    void writeWaves(const Level& level);
    void writeZones(const Level& level);
    void writeColorWeights();
    void writeSpecialGenerators(const Level& level);
    void writeCellContent(int32_t row, int32_t column, const Cell& cell);
    void writeTaggings(int32_t row, int32_t column, const Cell& cell);
    int32_t numberOf(const CellColorWeight& weight);
    // Raises LevelDataError with the code and the message (after "in wave 'name': " for a
    // wave cell), naming the cell in its cell field.
    [[noreturn]] void refuseCell(int32_t row, int32_t column, std::string code,
                                 const std::string& message) const;
    // Refuses a position the reader would reject ("coordinate_out_of_range").
    void checkPosition(std::string_view element, int32_t row, int32_t column) const;
    // The same for the positions the fossil and padlock records hold.
    void checkFossils(const FossilSet& fossils) const;
    void checkPadlocks(const PadlockSet& padlocks) const;

    kestrel::IStore* store_ = nullptr;
    kestrel::StoreBinaryArchive archive_;
    kestrel::StorePrettyJSON json_;
    kestrel::ByteArray scratch_;
    // The wave whose record is being written; none for the main field.
    const Wave* wave_ = nullptr;
    std::unordered_map<const CellTag*, int32_t> tagNumbers_;
    std::unordered_map<const CellColorWeight*, int32_t> weightNumbers_;
    std::vector<const CellColorWeight*> numberedWeights_;
    std::vector<const SpecialGeneratorType*> specialTypes_;
};

}  // namespace match3
