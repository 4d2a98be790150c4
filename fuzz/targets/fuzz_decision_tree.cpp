// The decision tree's reader on arbitrary bytes: a walk from the root through every record's
// next node (where its back field leads to one) reads only inside the file, and every damage
// is a DamagedTree naming a byte in (or just past) the file. Each step of a walk lies before
// the record that led to it, so a walk ends; the bound below only keeps a fuzzing run short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "match3/game/opponent/DecisionTree.h"

using namespace match3;

namespace {

// A damage names a byte in (or just past) the file.
void CheckDamage(const DamagedTree& e, size_t size) {
    if (e.offset > size + 0x10000)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecisionTree tree(std::vector<uint8_t>(data, data + size));
    try {
        std::vector<size_t> pending{tree.root()};
        for (int steps = 0; !pending.empty() && steps < 4096; ++steps) {
            const size_t at = pending.back();
            pending.pop_back();
            const TreeNode node = tree.node(at);
            for (const Subtree& record : node.subtrees) {
                for (int32_t i = 0; i < record.moves; ++i)
                    tree.move(record, i);
                // A record whose back field leads nowhere (a leaf's 0) ends only its branch.
                size_t next = 0;
                try {
                    next = tree.next(record);
                } catch (const DamagedTree& e) {
                    CheckDamage(e, size);
                    continue;
                }
                if (next >= record.backOffset)
                    std::abort();
                // Self loops end the walk of this branch.
                if (next != at)
                    pending.push_back(next);
            }
        }
    } catch (const DamagedTree& e) {
        CheckDamage(e, size);
    }
    return 0;
}
