#pragma once
// The field's special generators (fish, food, diamonds, gold tiles, water fish, custom
// pieces), kept in a list whose order snapshots and level scripts rely on. Each generator
// gathers chance in proportion to how many of its pieces the active board misses and makes a
// piece once it has gathered a whole one: a spawn-mode generator puts its pieces onto the best
// cells after a cascade settled (apply), a generate-mode one hands a generator edge its piece
// instead of the ordinary chip (generate).

#include <cstdint>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellEdge;
class CellTag;
class Chip;
class EngineCell;
class EngineColor;
class Field;
class GeneratorNode;
class SpecialGeneratorState;
class SpecialGeneratorType;

class SpecialGeneration {
public:
    // Priorities of a cell for a piece; Disallow is never chosen.
    static constexpr int32_t Disallow = 0;
    static constexpr int32_t LowPriority = 1;
    static constexpr int32_t NormalPriority = 2;
    static constexpr int32_t HighPriority = 3;

    explicit SpecialGeneration(Field& field) : field_(field) {}
    SpecialGeneration(const SpecialGeneration&) = delete;
    SpecialGeneration& operator=(const SpecialGeneration&) = delete;
    ~SpecialGeneration();

    // Disposes every state.
    void reset();
    // One state per special generator of the level, in the order of the type ids as text,
    // each seeded with one draw of the engine generator. A sequence that does not parse
    // raises the parser's error.
    void initializeFromLevel();
    void addGenerator(SpecialGeneratorState* state);
    // Runs every enabled spawn-mode generator once; whether any placed a piece.
    bool apply();
    // The piece a generate-mode generator gives a generator edge for the cell, or none; the
    // node is none when a pseudo generator asks, and the colour is the one the edge would
    // give an ordinary chip.
    Chip* generate(EngineCell& cell, GeneratorNode* node, CellEdge& edge, const EngineColor* color);

    int32_t getEgliblilityForGeneration(const EngineCell& cell, const SpecialGeneratorType& type,
                                        const CellTag* tag) const;
    // The state's pieces in one cell, judged by its incoming chip and its tiles.
    int32_t countForGenerator(EngineCell& cell, const SpecialGeneratorState& state) const;
    // The same over the active cells.
    int32_t countOnBoard(const SpecialGeneratorState& state) const;
    // The best cell for a piece of the type among the active cells the open wave has not
    // changed, ties chosen evenly by the engine generator; none when no cell has a priority.
    EngineCell* findCellForGeneration(const SpecialGeneratorType& type, const CellTag* tag);

    void enableExclusively(SpecialGeneratorState& state);
    void disableAll();
    int32_t getGeneratorIndex(const SpecialGeneratorState& state) const;
    // None for an index outside the list.
    SpecialGeneratorState* getByIndex(int32_t index) const;
    const std::vector<SpecialGeneratorState*>& states() const { return states_; }

    // The list "gens", one element per state in list order.
    void save(kestrel::IStore& store) const;
    // Appends the states of the list "gens"; a state that fails to read raises
    // EngineExternalError and leaves the list as it was.
    void read(kestrel::IRead& archive);
    Field& field() const { return field_; }

private:
    // Runs one spawn-mode state; whether it placed anything.
    bool applyState(SpecialGeneratorState& state);
    bool placePiece(SpecialGeneratorState& state);
    Chip* generateFrom(SpecialGeneratorState& state, EngineCell& cell, GeneratorNode* node,
                       CellEdge& edge, const EngineColor* color, bool probablyLast);
    Chip* makeChip(SpecialGeneratorState& state, EngineCell& cell, GeneratorNode* node,
                   CellEdge& edge, const EngineColor* color);

    Field& field_;
    std::vector<SpecialGeneratorState*> states_;
};

}  // namespace match3
