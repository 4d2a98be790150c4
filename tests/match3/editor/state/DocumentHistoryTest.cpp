/*
 * Checks the undo history: which snapshots survive once it is full, where undo and redo lead, and
 * that a full history reuses its buffers. Each snapshot carries a number that valueOf() reads
 * back, and buffers are told apart by address.
 */
#include <gtest/gtest.h>

#include <set>

#include "match3/editor/state/DocumentHistory.h"

using kestrel::ByteArray;
using match3::DocumentHistory;

namespace {

ByteArray snapshot(int i) {
    ByteArray b;
    b.writeInt(i);
    b.writeBytes(std::vector<uint8_t>(60, 7).data(), 60);
    return b;
}

int32_t valueOf(const ByteArray* b) {
    // Reads from a copy, so the position of the history's own buffer stays put.
    ByteArray copy = *b;
    copy.setPosition(0);
    return copy.readInt();
}

// The buffers of every snapshot, walking from the oldest to the newest and back.
std::set<const uint8_t*> buffersOf(DocumentHistory& h) {
    std::set<const uint8_t*> out;
    const int32_t current = h.currentState();
    while (const ByteArray* b = h.undo())
        out.insert(b->data());
    // The undo walk misses the snapshot it started from; the redo walk picks it up.
    while (const ByteArray* b = h.redo())
        out.insert(b->data());
    while (h.currentState() > current)
        h.undo();
    return out;
}

}  // namespace

TEST(DocumentHistory, HoldsTheCurrentSnapshotAnd127Others) {
    DocumentHistory h;
    EXPECT_EQ(h.undo(), nullptr);
    h.reset(nullptr);
    EXPECT_EQ(h.redo(), nullptr);
    const ByteArray first = snapshot(0);
    h.reset(&first);
    for (int i = 1; i < 200; ++i)
        h.put(snapshot(i));
    EXPECT_EQ(h.savedStates(), 128);
    EXPECT_EQ(h.currentState(), 127);
    int undos = 0;
    const ByteArray* last = nullptr;
    while (const ByteArray* b = h.undo()) {
        last = b;
        ++undos;
    }
    EXPECT_EQ(undos, 127);
    // Values 0 to 199 went in and 128 stay, so the oldest is 199 - 127 = 72.
    EXPECT_EQ(valueOf(last), 72) << "the oldest kept";
    EXPECT_EQ(valueOf(h.redo()), 73);
    // Lands after 73, which is why the undo below returns 73.
    h.put(snapshot(500));
    EXPECT_EQ(h.redo(), nullptr) << "a put drops the redo states";
    EXPECT_EQ(valueOf(h.undo()), 73);
}

TEST(DocumentHistory, AFullHistoryAllocatesNoBuffer) {
    DocumentHistory h;
    const ByteArray first = snapshot(0);
    h.reset(&first);
    for (int i = 1; i < 130; ++i)
        h.put(snapshot(i));
    EXPECT_EQ(h.buffersMade(), 128);
    const std::set<const uint8_t*> before = buffersOf(h);
    ASSERT_EQ(before.size(), 128u);
    for (int i = 0; i < 300; ++i)
        h.put(snapshot(1000 + i));
    EXPECT_EQ(buffersOf(h), before) << "the same 128 buffers, moved round";
}
