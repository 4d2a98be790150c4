/*
 * Keeps an account's save in two page slots and a copy of it in memory. The first load reads both
 * slots, choose picks a record or falls back to the local records, and take copies the winner into
 * the fields that snapshot answers from; firstRead_ holds that one read, and later loads share it.
 * write updates the in-memory copy and the highest ts and seq before it calls the page, so the
 * read must have filled those fields first. Callbacks that use the storage after a page call test
 * alive_ before touching it.
 */
#include "match3/service/save/BrowserPlayerStorage.h"

#include <algorithm>
#include <array>
#include <exception>

#include "crypto/SHA1.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/save/SaveSerializer.h"
#include "platform/Platform.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

constexpr const char* SENDER = "browser-save";

std::string reasonText(const Value& reason) {
    if (const auto* e = reason.errorAs<std::exception>())
        return e->what();
    if (reason.isString())
        return reason.asString();
    return "<" + reason.typeName() + ">";
}

// The page's answer as a promise; no bridge, or a bridge that fails at once, rejects.
PromisePtr callPage(const std::string& name, const kestrel::ValueArray& args) {
    JSApi* api = JSApi::Instance();
    if (!api)
        return Promise::Reject(Value("no page bridge for " + name));
    try {
        return api->invokeAsync(name, args);
    } catch (const std::exception& e) {
        return Promise::Reject(Value(std::string(e.what())));
    }
}

}  // namespace

struct BrowserPlayerStorage::SlotReads {
    std::array<std::optional<BrowserSaveRecord>, 2> best;
};

BrowserPlayerStorage::BrowserPlayerStorage(const std::optional<std::string>& isolation)
    : prefix_(isolation && !isolation->empty() ? *isolation + "/" : std::string()),
      isolation_(isolation) {}

PromisePtr BrowserPlayerStorage::loadState() {
    if (!firstRead_) {
        firstRead_ = readPage();
        // A failed read is forgotten, so that the next load asks the page again.
        std::weak_ptr<bool> alive = alive_;
        const kestrel::Promise* attempt = firstRead_.get();
        firstRead_
            ->then({},
                   [this, alive, attempt](const Value& reason) -> Value {
                       // A newer read may have taken the place of this one by then; only the
                       // attempt that failed is cleared. The pointer is compared, not
                       // dereferenced.
                       if (alive.lock() && firstRead_.get() == attempt)
                           firstRead_.reset();
                       return Value(Promise::Reject(reason));
                   })
            ->suppress();
    }
    std::weak_ptr<bool> alive = alive_;
    return firstRead_->then([this, alive](const Value&) -> Value {
        if (!alive.lock())
            throw kestrel::Error("the browser save storage ended before its read");
        // Taken when the promise answers, not when the page was read, so a load after a save
        // reports the saved bytes.
        return snapshot().toValue();
    });
}

PromisePtr BrowserPlayerStorage::readPage() {
    auto reads = std::make_shared<SlotReads>();
    std::weak_ptr<bool> alive = alive_;
    // One failed slot rejects the pair, so choose does not run on half the data and mistake a slot
    // that could not be read for an empty one.
    return Promise::All({readSlot(0, reads), readSlot(1, reads)})
        ->then([this, alive, reads](const Value&) -> Value {
            if (!alive.lock())
                throw kestrel::Error("the browser save storage ended before its read");
            return Value(choose(*reads));
        });
}

PromisePtr BrowserPlayerStorage::readSlot(int slot, const std::shared_ptr<SlotReads>& reads) const {
    return callPage("load_local_save", {prefix_, slot})
        ->then([slot, reads](const Value& answer) -> Value {
            // An empty list passes and leaves the slot without a record; another kind of answer
            // counts as a failed read.
            if (!answer.isArray())
                throw kestrel::Error("the answer is " + answer.typeName() +
                                     ", not a list of record texts");
            std::optional<BrowserSaveRecord> best;
            for (const Value& text : *answer.asArray()) {
                try {
                    if (!text.isString())
                        throw kestrel::Error("record text: " + text.typeName() + ", not a text");
                    BrowserSaveRecord record = BrowserSaveRecord::Decode(text.asString());
                    if (!best || record.newerThan(*best))
                        best = std::move(record);
                } catch (const kestrel::Error& e) {
                    Log.warning(SENDER, "Skipped a record of state $(target): $(err)",
                                Record{{"target", slot}, {"err", e.message()}});
                }
            }
            reads->best[slot] = std::move(best);
            return true;
        })
        ->then({}, [slot](const Value& reason) -> Value {
            const std::string text = reasonText(reason);
            Log.warning(SENDER, "Failed to load state $(target): $(err)",
                        Record{{"target", slot}, {"err", text}});
            // Also reached by the throw above for a wrong kind of answer. Rethrowing keeps the
            // load rejected; returning here would make the slot look empty and could let the
            // fallback write over a save that exists.
            throw kestrel::Error("cannot read the page's save slot " + std::to_string(slot) + ": " +
                                 text);
        });
}

PromisePtr BrowserPlayerStorage::choose(const SlotReads& reads) {
    const auto& a = reads.best[0];
    const auto& b = reads.best[1];
    // The two maxima may come from different records: with (ts 900, seq 0) and (ts 400, seq 3)
    // they are 900 and 3, and a write at 900 gets seq 4, still above what is stored.
    highestTs_ = std::max(a ? a->ts : 0, b ? b->ts : 0);
    highestSeq_ = std::max(a ? a->seq : 0, b ? b->seq : 0);
    current_ = 0;
    if (!a && !b)
        return fallBack();
    int winner = 0;
    if (!b) {
        Log.trace(SENDER, "Loaded from state 0");
    } else if (!a) {
        Log.trace(SENDER, "Loaded from state 1");
        winner = 1;
    } else {
        winner = b->newerThan(*a) ? 1 : 0;
        const int other = 1 - winner;
        const BrowserSaveRecord& won = winner == 0 ? *a : *b;
        const BrowserSaveRecord& lost = winner == 0 ? *b : *a;
        // The older record is taken only if it reads itself; when neither does, the winner stays
        // and its bytes are cleared below.
        if (auto reason = SaveSerializer::ReadError(won.state);
            reason && !SaveSerializer::ReadError(lost.state)) {
            Log.warning(SENDER,
                        "State $(target) holds a save that does not read, state $(other) "
                        "taken: $(err)",
                        Record{{"target", winner}, {"other", other}, {"err", *reason}});
            winner = other;
        }
        Log.trace(SENDER,
                  winner == 0 ? "Loaded from state 0 (newer)" : "Loaded from state 1 (newer)");
    }
    take(winner, winner == 0 ? *a : *b);
    // A save that does not read is no save: the cloud save wins, and the next writes replace
    // the damaged records.
    if (SaveSerializer::ReadError(bytes_)) {
        for (int slot = 0; slot < 2; ++slot)
            if (const auto& record = reads.best[slot])
                if (const auto why = SaveSerializer::ReadError(record->state))
                    Log.warning(SENDER,
                                "State $(target) holds a save that does not read, no local save "
                                "taken: $(err)",
                                Record{{"target", slot}, {"err", *why}});
        // Only the bytes go: uid_ stays for the answer, and snapshot leaves out hash_ and parent_
        // while bytes_ is empty.
        bytes_.clear();
    }
    return Promise::Resolve(true);
}

// Runs when both slots answered but neither gave a record that decodes. The migrated save goes
// through write, so with current_ at 0 it lands in slot 1, and the load answers after the page
// call for it.
PromisePtr BrowserPlayerStorage::fallBack() {
    fallback_ = std::make_unique<SharedObjectPlayerStorage>(isolation_);
    std::weak_ptr<bool> alive = alive_;
    return fallback_->loadState()->then([this, alive](const Value& loaded) -> Value {
        if (!alive.lock())
            throw kestrel::Error("the browser save storage ended before its read");
        Log.warning(SENDER, "Loaded from fallback");
        return Value(write(*PlayerStateSnapshot::From(loaded)));
    });
}

void BrowserPlayerStorage::take(int slot, const BrowserSaveRecord& record) {
    current_ = slot;
    uid_ = record.uid;
    bytes_ = record.state;
    bytes_.setPosition(0);
    hash_ = record.hash;
    parent_ = record.parent;
}

PlayerStateSnapshot BrowserPlayerStorage::snapshot() const {
    PlayerStateSnapshot out;
    out.uid = uid_;
    if (bytes_.length() > 0) {
        out.data = bytes_;
        out.hash = hash_;
        out.parentHash = parent_;
    }
    return out;
}

PromisePtr BrowserPlayerStorage::saveState(const PlayerStateSnapshot& snapshot) {
    // After the read the write is issued at once, so that one made as the storage ends (the
    // last change of an account at a reload) still reaches the page.
    if (firstRead_ && firstRead_->status() == Promise::StatusFulfilled)
        return write(snapshot);
    // Written before the slots were read, the record's slot and "ts" would be chosen blind, and
    // the read landing later would put the older run's record over it: the write waits.
    std::weak_ptr<bool> alive = alive_;
    auto held = std::make_shared<PlayerStateSnapshot>(snapshot);
    return loadState()->then([this, alive, held](const Value&) -> Value {
        if (!alive.lock())
            throw kestrel::Error("the browser save storage ended before its write");
        return Value(write(*held));
    });
}

// Picks the slot and the order number from the clock. With highestTs_ at 5000, a write at 6000
// gets seq 0 and one at 5000 gets highestSeq_ + 1, each in the slot that is not current; one at
// 1200 lies behind and goes to both slots, because a stored 5000 would otherwise win the next
// read.
PromisePtr BrowserPlayerStorage::write(const PlayerStateSnapshot& snapshot) {
    const int64_t t = kestrel::platform::Platform::clock().nowMs();
    bool both = false;
    int64_t seq = 0;
    if (t == highestTs_)
        seq = highestSeq_ + 1;
    else if (t < highestTs_)
        both = true;
    // Set back as well when the clock lies behind, which holds because both slots are then
    // written. Set before the page answers, so writes in quick succession still get rising
    // numbers.
    highestTs_ = t;
    highestSeq_ = seq;

    BrowserSaveRecord record;
    record.uid = snapshot.uid;
    if (snapshot.data)
        record.state = *snapshot.data;
    record.state.setPosition(0);
    record.hash = snapshot.hash;
    // A hash given by the caller is kept as it is; one is worked out only for a save with bytes
    // and no hash.
    if (!record.hash && record.state.length() > 0)
        record.hash = kestrel::SHA1::hexDigest(record.state.view());
    record.parent = snapshot.parentHash;
    record.ts = t;
    record.seq = seq;
    uid_ = record.uid;
    bytes_ = record.state;
    hash_ = record.hash;
    parent_ = record.parent;

    const std::string text = record.encode();
    if (both)
        return Promise::All({store(0, text), store(1, text)})->then([](const Value&) -> Value {
            return true;
        });
    // Alternating leaves the previous record untouched in the other slot if this store fails.
    current_ = 1 - current_;
    return store(current_, text)->then([](const Value&) -> Value { return true; });
}

PromisePtr BrowserPlayerStorage::store(int slot, const std::string& text) const {
    return callPage("store_local_save", {prefix_, slot, text});
}

}  // namespace match3
