#pragma once
// The editor's undo history: up to MaxStates snapshots of the level in the compressed form,
// the current one and the states before and after it. Each slot's buffer is made at its first
// use and reused afterwards; dropping the oldest snapshot moves the buffers down and reuses
// the freed one, so once every slot exists a snapshot allocates nothing (beyond a buffer
// growing to a larger level).

#include <array>
#include <cstdint>
#include <memory>

#include "utils/ByteArray.h"

namespace match3 {

class DocumentHistory {
public:
    static constexpr int32_t MaxStates = 128;

    // The history becomes the one snapshot; none leaves it empty (no undo, no redo).
    void reset(const kestrel::ByteArray* data);
    // Drops the redo states (and the oldest snapshot when the history is full) and appends.
    void put(const kestrel::ByteArray& data);
    // The snapshot before or after the current one, which becomes current; none at the ends.
    const kestrel::ByteArray* undo();
    const kestrel::ByteArray* redo();

    int32_t currentState() const { return currentState_; }
    int32_t savedStates() const { return savedStates_; }
    // Slots whose buffer exists.
    int32_t buffersMade() const;

private:
    void copyInto(int32_t slot, const kestrel::ByteArray& data);

    std::array<std::unique_ptr<kestrel::ByteArray>, MaxStates> states_;
    int32_t currentState_ = 0;
    int32_t savedStates_ = 0;
};

}  // namespace match3
