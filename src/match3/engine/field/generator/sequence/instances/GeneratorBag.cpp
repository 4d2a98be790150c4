/*
 * Runs a bag of weighted entries by spending tickets at random and playing out the entry each
 * ticket falls on. A take first continues the active entry; only when that has run dry does it
 * draw tickets, until one activates an entry or none are left. The methods share one invariant:
 * remain_counts_ equals the sum of count minus used over the entries, and the draw relies on it to
 * find an owner for each number. Saving, reading and cloning carry the tickets and the active
 * index along, so a bag can resume in the middle of an entry's series.
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorBag.h"

#include <limits>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "random/JavaLCG.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

void GeneratorBag::add(int32_t count, GeneratorPtr node) {
    instances_.push_back({std::move(node), count, 0});
    remain_counts_ += count;
}

Generator::Status GeneratorBag::status(GeneratorContext& context) {
    bool activeMore = false;
    bool eligible = false;
    bool afterReset = false;
    for (size_t i = 0; i < instances_.size(); ++i) {
        Entry& entry = instances_[i];
        const Status s = entry.node->status(context);
        if (static_cast<int32_t>(i) == active_ && s.more)
            activeMore = true;
        // A used entry has its node reset before its next draw, so what it offers after a reset
        // counts too.
        if (entry.count > entry.used && (s.more || (entry.used > 0 && s.afterReset)))
            eligible = true;
        // A reset gives every ticket back, so the tickets used so far do not matter; an entry with
        // count 0 still never gets drawn.
        if (entry.count > 0 && s.afterReset)
            afterReset = true;
    }
    // The active series may go on after the last ticket is spent, so it counts without regard to
    // remain_counts_.
    return {activeMore || (remain_counts_ > 0 && eligible), afterReset};
}

// The remaining tickets are summed afresh from the counts, and clearing the active index makes the
// next take draw again.
void GeneratorBag::reset(GeneratorContext& context) {
    remain_counts_ = 0;
    for (Entry& entry : instances_) {
        entry.used = 0;
        remain_counts_ += entry.count;
        entry.node->reset(context);
    }
    active_ = -1;
}

// Needs at least one ticket left, which the callers check, as the bound of the draw is
// remain_counts_.
size_t GeneratorBag::drawTicket(GeneratorContext& context, kestrel::JavaLCG& rng) {
    int32_t r = rng.nextInt(remain_counts_);
    for (size_t i = 0; i < instances_.size(); ++i) {
        Entry& entry = instances_[i];
        // Each entry covers as many numbers as it has tickets left. With 2 and 2 left, a draw of 2
        // becomes 0 at the first entry and -2 at the second, which owns it. A spent entry
        // subtracts 0 and is passed over.
        r -= entry.count - entry.used;
        if (r >= 0)
            continue;
        // The first ticket plays the node from its present state; later ones must rewind it, since
        // the previous ticket ran it to its end.
        if (entry.used > 0)
            entry.node->reset(context);
        ++entry.used;
        --remain_counts_;
        active_ = entry.node->has_more(context) ? static_cast<int32_t>(i) : -1;
        return i;
    }
    return instances_.size();
}

bool GeneratorBag::drawable(GeneratorContext& context, const Entry& entry) {
    if (entry.count <= entry.used)
        return false;
    const Status s = entry.node->status(context);
    // With count 2, none used and a node that delivers only after a reset, the first ticket yields
    // nothing but the second does, so the entry is drawable. With count 1 it is not.
    return (entry.used == 0 && s.more) || ((entry.used > 0 || entry.count > 1) && s.afterReset);
}

void GeneratorBag::drawUntilActive(GeneratorContext& context, kestrel::JavaLCG& rng) {
    size_t open = 0;
    for (Entry& entry : instances_) {
        entry.drawable = drawable(context, entry);
        open += entry.drawable ? 1 : 0;
    }
    while (remain_counts_ > 0 && active_ < 0 && open > 0) {
        const size_t i = drawTicket(context, rng);
        if (active_ >= 0 || i == instances_.size())
            return;
        // A draw changes only the drawn entry's node and tickets; a reset changes no other
        // node's answers.
        Entry& entry = instances_[i];
        const bool before = entry.drawable;
        // The draw used a ticket and may have reset the node, so this entry's answer can change
        // either way; open must follow it or the loop would stop too early or too late.
        entry.drawable = drawable(context, entry);
        if (before != entry.drawable)
            open = entry.drawable ? open + 1 : open - 1;
    }
    if (active_ < 0 && remain_counts_ > 0)
        spendUndeliverable(context, rng);
}

void GeneratorBag::spendUndeliverable(GeneratorContext& context, kestrel::JavaLCG& rng) {
    // Which entry each draw falls on changes nothing here, but the draws are made: the rest of
    // the level's generator stream depends on them. The last ticket has a bound of 1, no draw.
    for (int32_t left = remain_counts_; left > 1; --left)
        rng.nextInt(left);
    for (Entry& entry : instances_) {
        // An entry without tickets would not be drawn again, so its node keeps its state.
        if (entry.used >= entry.count)
            continue;
        // Drawing its tickets one by one would reset the node at every draw after its first.
        if (entry.used > 0 || entry.count > 1)
            entry.node->reset(context);
        // Keeps used in step with the zero set below, as the ticket invariant demands.
        entry.used = entry.count;
    }
    remain_counts_ = 0;
}

bool GeneratorBag::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    // The previous take may have delivered the last step of the series; the index is dropped only
    // now, before a new ticket is considered.
    if (active_ >= 0 && !instances_[static_cast<size_t>(active_)].node->has_more(context))
        active_ = -1;
    if (active_ < 0 && remain_counts_ > 0)
        drawUntilActive(context, rng);
    if (active_ < 0)
        return false;
    return instances_[static_cast<size_t>(active_)].node->take(context, rng, tags);
}

int32_t GeneratorBag::get_id() const {
    return GeneratorID::Bag;
}

void GeneratorBag::save(kestrel::IStore& store) const {
    store.storeInt("active", active_);
    store.storeInt("rem", remain_counts_);
    store.storeListBegin("gens");
    for (const Entry& entry : instances_) {
        store.storeListElementBegin();
        store.storeObjectBegin("gen");
        GeneratorRegistry::Save(*entry.node, store);
        store.storeObjectEnd();
        store.storeInt("count", entry.count);
        store.storeInt("used", entry.used);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

// Entries are appended, so this expects a newly created bag. Missing keys read as an empty bag: no
// active entry, no tickets.
void GeneratorBag::read(kestrel::IRead& archive) {
    const auto fail = [](const std::string& why) {
        return EngineExternalError("invalid_generator", "invalid generator bag: " + why);
    };
    active_ = archive.readInt("active", -1);
    remain_counts_ = archive.readInt("rem", 0);
    if (archive.beginReadList("gens")) {
        while (archive.beginReadListElement()) {
            if (!archive.beginReadObject("gen"))
                throw fail("an entry has no generator");
            GeneratorPtr node = GeneratorRegistry::Read(archive);
            archive.endReadObject();
            const int32_t count = archive.readInt("count", 0);
            const int32_t used = archive.readInt("used", 0);
            instances_.push_back({std::move(node), count, used});
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    // Summed in 64 bits, so that large counts cannot wrap before the range check.
    int64_t counts = 0;
    int64_t left = 0;
    for (const Entry& entry : instances_) {
        if (entry.count < 0 || entry.used < 0 || entry.used > entry.count)
            throw fail("a count or use counter is out of range");
        counts += entry.count;
        left += entry.count - entry.used;
    }
    if (counts > std::numeric_limits<int32_t>::max())
        throw fail("the counts add up beyond 32 bits");
    // A larger "rem" would let a draw land beyond the last entry's tickets.
    if (left != remain_counts_)
        throw fail("\"rem\" is not the number of tickets left");
    if (active_ < -1 || active_ >= static_cast<int64_t>(instances_.size()))
        throw fail("the active entry does not exist");
}

GeneratorPtr GeneratorBag::clone() const {
    auto* copy = new GeneratorBag();
    // Entries are copied directly because add() would set used to 0 and count spent tickets as
    // remaining.
    for (const Entry& entry : instances_)
        copy->instances_.push_back({entry.node->clone(), entry.count, entry.used});
    copy->remain_counts_ = remain_counts_;
    copy->active_ = active_;
    return GeneratorPtr(copy);
}

void GeneratorBag::collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const {
    for (const Entry& entry : instances_)
        if (entry.count >= 0 && (includeResets || entry.used < entry.count))
            entry.node->collect_tags(out, entry.used > 0);
    // The active entry may have spent its last ticket and been skipped above while its series
    // still runs. If it has tickets left, its tags can be appended twice, so the list may hold
    // duplicates.
    if (active_ >= 0)
        instances_[static_cast<size_t>(active_)].node->collect_tags(out, false);
}

}  // namespace match3::sequence
