/*
 * Keeps the account's save in two alternating local records, with an in-memory copy beside them.
 * Both loading and saving first go through readRecords, which picks the winning slot once and
 * caches its bytes, hashes, uid and sequence. Loading then answers from that copy alone. Saving
 * encodes a record with the next sequence, replaces the copy, writes the slot that is not current,
 * and advances the sequence and the slot only once the write has succeeded.
 */
#include "match3/service/save/SharedObjectPlayerStorage.h"

#include <array>
#include <exception>

#include "crypto/SHA1.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SlotRecordEntries.h"
#include "platform/LocalRecords.h"

namespace match3 {
namespace {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;

constexpr const char* SENDER = "local-save";

}  // namespace

SharedObjectPlayerStorage::SharedObjectPlayerStorage(const std::optional<std::string>& isolation)
    : prefix_(isolation && !isolation->empty() ? *isolation + "/" : std::string()) {}

std::string SharedObjectPlayerStorage::recordName(int slot) const {
    return "gemvale/" + prefix_ + (slot == 0 ? "playerstate" : "playerstate1");
}

// The members are set only after both slots have been read and judged, and read_ last, so an
// exception on the way leaves the object as it was.
void SharedObjectPlayerStorage::readRecords() {
    if (read_)
        return;
    LocalRecords& records = LocalRecords::current();
    std::array<std::optional<SlotRecordEntries>, 2> slots;
    for (int slot = 0; slot < 2; ++slot) {
        const std::string name = recordName(slot);
        // A store that cannot be read raises from here: the read fails and is tried again.
        const LocalRecords::Entries entries = records.read(name, LOCAL_PATH);
        // Only the decoding is guarded here: a malformed record leaves its slot empty, and the
        // other slot can still win.
        try {
            slots[slot] = SlotRecordEntries::Read(entries);
        } catch (const kestrel::Error& e) {
            Log.warning(SENDER, "Skipped $(target): $(err)",
                        Record{{"target", name}, {"err", e.message()}});
        }
    }
    auto holds = [&](int slot) { return slots[slot] && slots[slot]->hasState; };
    // Slot A is also the choice when neither slot holds a state, so the first save on a fresh
    // device goes to slot B with sequence 1.
    int current = 0;
    if (holds(0) && holds(1))
        current = slots[1]->seq > slots[0]->seq ? 1 : 0;
    else if (holds(1))
        current = 1;
    const int other = 1 - current;
    auto readError = [&](int slot) {
        return holds(slot) ? SaveSerializer::ReadError(slots[slot]->state) : std::nullopt;
    };
    // A save that does not read is no save: the other slot, or else the cloud, wins, and the
    // next write replaces the damaged one.
    bool unreadable = false;
    if (const auto reason = readError(current)) {
        // The holds check is needed as well, because readError also gives none for a slot without
        // a state.
        if (holds(other) && !readError(other)) {
            Log.warning(SENDER, "$(target) holds a save that does not read, $(other) taken: $(err)",
                        Record{{"target", recordName(current)},
                               {"other", recordName(other)},
                               {"err", *reason}});
            current = other;
        } else {
            for (int slot = 0; slot < 2; ++slot)
                if (const auto why = readError(slot))
                    Log.warning(SENDER,
                                "$(target) holds a save that does not read, no local save taken: "
                                "$(err)",
                                Record{{"target", recordName(slot)}, {"err", *why}});
            unreadable = true;
        }
    }
    current_ = current;
    const SlotRecordEntries taken = slots[current] ? *slots[current] : SlotRecordEntries();
    // The sequence comes from the slot taken, not from the greatest one seen. If A has 8 but is
    // damaged and B has 7, B is taken and the next write puts 8 into A, which beats B's 7.
    seq_ = taken.seq;
    // The uid is kept even when the bytes are dropped; the hashes stay too, but snapshot leaves
    // them out while there are no bytes.
    bytes_ = unreadable ? kestrel::ByteArray() : taken.state;
    bytes_.setPosition(0);
    hash_ = taken.hash;
    parent_ = taken.parent;
    uid_ = taken.uid;
    read_ = true;
}

PlayerStateSnapshot SharedObjectPlayerStorage::snapshot() const {
    PlayerStateSnapshot out;
    out.uid = uid_;
    if (bytes_.length() > 0) {
        out.data = bytes_;
        out.hash = hash_;
        out.parentHash = parent_;
    }
    return out;
}

PromisePtr SharedObjectPlayerStorage::loadState() {
    try {
        readRecords();
    } catch (const std::exception& e) {
        return Promise::Reject(Value(std::string(e.what())));
    }
    return Promise::Resolve(snapshot().toValue());
}

PromisePtr SharedObjectPlayerStorage::saveState(const PlayerStateSnapshot& snapshot) {
    try {
        readRecords();
    } catch (const std::exception& e) {
        return Promise::Reject(Value(std::string(e.what())));
    }
    SlotRecordEntries record;
    record.hasState = true;
    if (snapshot.data)
        record.state = *snapshot.data;
    record.state.setPosition(0);
    record.hash = snapshot.hash;
    // A missing hash is computed from the bytes; an empty save keeps none.
    if (!record.hash && record.state.length() > 0)
        record.hash = kestrel::SHA1::hexDigest(record.state.view());
    record.parent = snapshot.parentHash;
    record.uid = snapshot.uid;
    record.seq = seq_ + 1;

    // Encoding comes before any member changes, so a text that is refused rejects the save with
    // the copy and both slots untouched.
    LocalRecords::Entries entries;
    try {
        entries = record.write();
    } catch (const kestrel::Error& e) {
        Log.warning(SENDER, "Failed to save state $(target): $(err)",
                    Record{{"target", recordName(1 - current_)}, {"err", e.message()}});
        return Promise::Reject(Value(e.message()));
    }
    uid_ = record.uid;
    // The record's bytes are in its entries now: the in-memory copy takes them over.
    bytes_ = std::move(record.state);
    bytes_.setPosition(0);
    hash_ = record.hash;
    parent_ = record.parent;

    const int next = 1 - current_;
    const std::string name = recordName(next);
    try {
        LocalRecords::current().write(name, LOCAL_PATH, entries);
    } catch (const std::exception& e) {
        Log.warning(SENDER, "Failed to save state $(target): $(err)",
                    Record{{"target", name}, {"err", std::string(e.what())}});
        return Promise::Reject(Value(std::string(e.what())));
    }
    // Advancing only now protects the last good record. With A current at 4, a failed write of 5
    // to B is followed by another try at B with 5; had the slot moved on, that try would overwrite
    // A.
    seq_ = record.seq;
    current_ = next;
    return Promise::Resolve(true);
}

}  // namespace match3
