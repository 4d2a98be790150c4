#pragma once
// A directed gravity edge between two cells, or from a generator into a cell. The edge links
// itself into its source cell's outgoing list and its target cell's incoming list.

#include <cstdint>

namespace match3 {

class EngineCell;

class CellEdge {
public:
    static constexpr int32_t TYPE_WEAK = 10;
    static constexpr int32_t TYPE_STRONG = 20;
    static constexpr int32_t TYPE_GENERATOR = 30;

    // A pooled edge from source (none for a generator edge) to target, linked into both lists.
    static CellEdge* Make(EngineCell* source, EngineCell* target, int32_t type);
    // Unlinks the edge from both cells' lists and releases it.
    void extract();
    // Per-turn reset of the edge's flow state.
    void intiailizeTurn() {}

    EngineCell* source = nullptr;
    EngineCell* target = nullptr;
    int32_t type = TYPE_WEAK;
    CellEdge* nextOut = nullptr;
    CellEdge* prevOut = nullptr;
    CellEdge* nextIn = nullptr;
    CellEdge* prevIn = nullptr;
};

}  // namespace match3
