/*
 * Keeps a linear run of snapshots in a fixed array: slots 0 to savedStates_ - 1 hold the live
 * states and currentState_ is an index into them. Storing copies the bytes into a slot, while undo
 * and redo only move the index and hand out the slot's own buffer. The history keeps ownership of
 * that buffer, and a later put or reset may refill it.
 */
#include "match3/editor/state/DocumentHistory.h"

#include <algorithm>

namespace match3 {

void DocumentHistory::copyInto(int32_t slot, const kestrel::ByteArray& data) {
    auto& buffer = states_[static_cast<size_t>(slot)];
    if (!buffer)
        buffer = std::make_unique<kestrel::ByteArray>();
    // assign keeps the buffer's capacity; a buffer that must grow takes some room to spare,
    // since the snapshots of one level differ by a few bytes.
    std::vector<uint8_t>& bytes = buffer->bytes();
    // A snapshot of 800 bytes, for example, gets room for 900.
    if (bytes.capacity() < data.length())
        bytes.reserve(data.length() + data.length() / 8);
    bytes.assign(data.data(), data.data() + data.length());
    buffer->setPosition(0);
}

void DocumentHistory::reset(const kestrel::ByteArray* data) {
    currentState_ = 0;
    savedStates_ = 0;
    if (!data)
        return;
    copyInto(0, *data);
    savedStates_ = 1;
}

void DocumentHistory::put(const kestrel::ByteArray& data) {
    if (savedStates_ == 0) {
        reset(&data);
        return;
    }
    // Forgets the states after the current one: with five saved and index 2 current, the count
    // becomes 3 and the new snapshot goes into slot 3.
    savedStates_ = currentState_ + 1;
    if (savedStates_ == MaxStates) {
        // The oldest buffer moves to slot 127 and the index drops to 126; the increment below
        // brings it back to 127, so the new snapshot overwrites the oldest one.
        std::rotate(states_.begin(), states_.begin() + 1, states_.end());
        --currentState_;
        --savedStates_;
    }
    ++currentState_;
    copyInto(currentState_, data);
    savedStates_ = currentState_ + 1;
}

const kestrel::ByteArray* DocumentHistory::undo() {
    if (currentState_ == 0 || savedStates_ == 0)
        return nullptr;
    --currentState_;
    return states_[static_cast<size_t>(currentState_)].get();
}

const kestrel::ByteArray* DocumentHistory::redo() {
    if (savedStates_ == 0 || currentState_ == savedStates_ - 1)
        return nullptr;
    ++currentState_;
    return states_[static_cast<size_t>(currentState_)].get();
}

int32_t DocumentHistory::buffersMade() const {
    return static_cast<int32_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& b) { return b != nullptr; }));
}

}  // namespace match3
