#pragma once
// Reads the key tree of a level file into a Level, from the archive reader or the JSON-tree
// reader (both positioned on the root object), converting the features of older files.
// Keys are looked up by name; the order of the reads below decides which conversion message
// a read logs (only the first) and how conversions interact.
//
// The file is untrusted. Every coordinate is checked against MAX_COORDINATE before any
// spiral index is computed from it, and the dense field form against its size bound; both
// fail with a LevelDataError naming the element and the value. Lists are walked once each,
// so the work is bounded by the data, and nesting is bounded by the readers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match3/level/LevelParserBase.h"

namespace kestrel {
class IRead;
class ReadBinaryArchive;
class ReadObject;
}  // namespace kestrel

namespace match3 {

class BorderSet;
class CellColorWeight;
class CellSet;
class CornerSet;
class FossilSet;
class GeneratorSet;
class Level;
class LevelField;
class LevelInfo;
class LevelScript;
class LiquidCellSet;
class PadlockSet;
class PortalSet;

class LevelParser : public LevelParserBase {
public:
    static constexpr std::string_view FORMAT = "G3VX";
    static constexpr int32_t VERSION = 65536;
    // The largest row or column magnitude a file may use: with it every border key
    // (twice the spiral index, plus one) and the spiral index of every neighbour stay
    // inside 32 bits.
    static constexpr int32_t MAX_COORDINATE = 16383;
    // The most rows, and the most columns, of the dense field form.
    static constexpr int32_t MAX_DENSE_SIZE = MAX_COORDINATE + 1;

    LevelParser() = default;
    ~LevelParser() override;

    // Reset the level, then read the tree into it; failures are thrown and leave the level
    // with what was read before them.
    void readSource(Level& level, kestrel::ReadObject& read);
    void readArchive(Level& level, kestrel::ReadBinaryArchive& read);

private:
    void readTree(Level& level, kestrel::IRead& read);
    void readInfo(kestrel::IRead& read, LevelInfo& info);
    void readColorWeights(kestrel::IRead& read);
    void readScript(kestrel::IRead& read, LevelScript& script);
    void readTags(kestrel::IRead& read);
    void readField(kestrel::IRead& read, LevelField& field);
    void readDenseCells(kestrel::IRead& read, CellSet& cells, int32_t rows);
    // False when the list "cells" is absent.
    bool readSparseCells(kestrel::IRead& read, CellSet& cells, bool wave);
    void readCell(kestrel::IRead& read, CellSet& cells, int32_t row, int32_t column, bool wave);
    void readCellContent(kestrel::IRead& read, Cell& cell, int32_t row, int32_t column, bool wave);
    void readBorders(kestrel::IRead& read, BorderSet& borders);
    void readFossils(kestrel::IRead& read, FossilSet& fossils);
    void readPadlocks(kestrel::IRead& read, PadlockSet& padlocks);
    void readLiquid(kestrel::IRead& read, LiquidCellSet& liquid);
    void readCorners(kestrel::IRead& read, CornerSet& corners);
    void readPortals(kestrel::IRead& read, PortalSet& portals);
    void readGenerators(kestrel::IRead& read, GeneratorSet& generators);
    void readWaves(kestrel::IRead& read);
    void readZones(kestrel::IRead& read);
    void readSpecialGenerators(kestrel::IRead& read);

    // Raises LevelDataError "coordinate_out_of_range" naming the element (within the
    // current wave, if any) and the position.
    void checkCoordinate(std::string_view element, int32_t row, int32_t column) const;
    // Gives back the colour-weight table's references and empties it.
    void releaseColorWeights();

    Level* level_ = nullptr;
    // The colour weights of "color-weights" by position; the table holds one reference on
    // each until the next read starts.
    std::vector<CellColorWeight*> colorWeights_;
    // "wave 'name' " while a wave is read, so that errors name it; empty in the field.
    std::string scope_;
};

}  // namespace match3
