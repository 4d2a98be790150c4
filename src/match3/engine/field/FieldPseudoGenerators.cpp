// The pseudo generators on the edges that enter the active frame from cells outside it.
#include <unordered_set>
#include <vector>

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/PseudoGenerator.h"

namespace match3 {

void Field::rescanGenerators() {
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->dispose();
    pseudoGenerators.clear();
    // With every cell of the field in the frame, no edge enters the frame from outside it.
    if (activeCells.size() == cellSet.allCells().size())
        return;
    // Membership only: a cell counts for the first pseudo generator whose walk reaches it.
    std::unordered_set<const EngineCell*> visited;
    std::vector<EngineCell*> walk;
    for (EngineCell* cell : activeCells) {
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing) {
            if (!edge->source || edge->source->active)
                continue;
            PseudoGenerator* pseudo = PseudoGenerator::Make(*edge);
            pseudoGenerators.push_back(pseudo);
            walk.assign(1, edge->source);
            while (!walk.empty()) {
                EngineCell* upstream = walk.back();
                walk.pop_back();
                if (!visited.insert(upstream).second)
                    continue;
                if (upstream->currentChip)
                    pseudo->countSingle(upstream->currentChip->getColor());
                for (CellEdge* in = upstream->ingoingFirst; in; in = in->nextIngoing) {
                    if (in->source)
                        walk.push_back(in->source);
                    else if (auto* node = dynamic_cast<GeneratorNode*>(in->generator()))
                        pseudo->countGenerator(*node);
                }
            }
            // Adjusted at once: a turn that starts without a full scan still draws its
            // colours by the weights just counted, not by empty ones.
            pseudo->adjust(*this);
        }
    }
}

}  // namespace match3
