#pragma once
// The moves submitted between two turn ends. On playback the first is the player's move and
// the later ones are queued at their timestamps. Owns its moves. Pooled.

#include <vector>

#include "match3/replay/ReplayCommand.h"
#include "match3/replay/ReplayMove.h"
#include "utils/FreeList.h"

namespace match3 {

class ReplayCommandMoveSequence : public ReplayCommand {
public:
    ReplayCommandMoveSequence() : ReplayCommand(MoveSequence) {}

    static ReplayCommandMoveSequence* Make();
    static ReplayCommandPtr Read(kestrel::IRead& read);

    void addMove(ReplayMove* move) { moves_.push_back(move); }
    const std::vector<ReplayMove*>& moves() const { return moves_; }

    // Disposes every move, last first, then returns to the free list.
    void dispose() override;
    ReplayCommandPtr clone() const override;
    void store(kestrel::IStore& store) const override;
    void read(kestrel::IRead& read) override;

private:
    std::vector<ReplayMove*> moves_;
};

}  // namespace match3
