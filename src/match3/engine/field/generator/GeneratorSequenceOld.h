#pragma once
// The older form of a generator's sequence: a text of single characters read from a position
// that only moves forward (except at loop marks), one step per chip the generator's edge drops.
// Digits 1 to 6, "S", "0" and "?" name the colour of the step, "*", "B", "M", "L", "T" make a
// chip of it, "O", "d" and "@" make colourless chips, "f" makes the chip fishy, "_" asks special
// generation, "(" and ")" loop and "{" and "}" raise and lower the override level, under which
// special generation takes precedence over the text. Other characters are skipped, so the form
// has no errors. Pooled: Make and Read take one from the free list, dispose gives it back.

#include <cstdint>
#include <string>

namespace kestrel {
class IRead;
class IStore;
class JavaLCG;
}  // namespace kestrel

namespace match3 {

class CellEdge;
class Chip;
class EngineCell;
class Field;
class GeneratorNode;

class GeneratorSequenceOld {
public:
    // Read position 0, override level 0.
    static GeneratorSequenceOld* Make(GeneratorNode& parent, std::string text);
    // "seqp" (default 0), "override" (default 0), "sequence" (default none). A read position
    // outside the text is refused with EngineExternalError "invalid_generator_sequence".
    static GeneratorSequenceOld* Read(GeneratorNode& parent, kestrel::IRead& archive);
    // "seqp" and "override" only when not 0, "sequence" only when not empty.
    void save(kestrel::IStore& store) const;
    void dispose();

    // One step: the chip for the edge into the cell, which lies in the active frame when
    // `active` holds. Colours and default chips come from the parent; the direction of a line
    // chip is drawn on rng.
    Chip* doGenerate(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                     kestrel::JavaLCG& rng);

    GeneratorNode* parent = nullptr;
    std::string sequence;
    int32_t seqPointer = 0;
    int32_t overrideLevel = 0;

private:
    // Reads characters until a chip is made or the text ends; the chip or none, and the
    // colour id last read (-1 for none). A step that has read twice as many characters as the
    // text holds without making a chip gives up, so a loop that makes nothing ends the step
    // instead of reading forever.
    Chip* readStep(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                   kestrel::JavaLCG& rng, int32_t& pending);
};

}  // namespace match3
