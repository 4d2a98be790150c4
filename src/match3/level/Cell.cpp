/*
 * Holds the contents of a grid position and manages their lifetimes. The chip and subchip setters
 * swap the pointer and dispose the old object, the colour weight is counted by reference, and tag
 * marks form a singly linked chain backed by an index once it grows long. Emptying happens on the
 * way back to the pool, so a cell taken from it needs no clearing.
 */
#include "match3/level/Cell.h"

#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTagging.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "utils/FreeList.h"

namespace match3 {

Cell* Cell::Create() {
    return kestrel::FreeList<Cell>::Immortal().Take();
}

void Cell::dispose() {
    reset();
    kestrel::FreeList<Cell>::Immortal().Give(this);
}

void Cell::reset() {
    setChip(nullptr);
    setSubchip(nullptr);
    tiles.reset();
    covers.reset();
    CellTagging* mark = firstTag_;
    firstTag_ = nullptr;
    lastTag_ = nullptr;
    tagCount_ = 0;
    tagIndex_.clear();
    while (mark) {
        // Read before the dispose, after which the mark is no longer this cell's to touch.
        CellTagging* next = mark->next;
        mark->dispose();
        mark = next;
    }
    setColorWeight(nullptr);
    // These three are not owned, so the pointers are simply dropped.
    type = nullptr;
    direction = nullptr;
    mutator = nullptr;
}

void Cell::setChip(ChipTemplate* chip) {
    if (chip == chip_)
        return;
    ChipTemplate* old = chip_;
    chip_ = chip;
    if (old)
        old->dispose();
}

void Cell::setSubchip(SubchipTemplate* subchip) {
    if (subchip == subchip_)
        return;
    SubchipTemplate* old = subchip_;
    subchip_ = subchip;
    if (old)
        old->dispose();
}

void Cell::setColorWeight(CellColorWeight* weight) {
    if (weight == colorWeight_)
        return;
    CellColorWeight* old = colorWeight_;
    if (weight)
        weight->addRef();
    colorWeight_ = weight;
    if (old)
        old->removeRef();
}

CellTagging* Cell::getTag(const CellTag& tag) const {
    // A filled index covers the whole chain, so a miss there is final; while it is empty, at most
    // 8 marks are walked.
    if (!tagIndex_.empty())
        return tagIndex_.find(&tag);
    for (CellTagging* mark = firstTag_; mark; mark = mark->next) {
        if (mark->tag == &tag)
            return mark;
    }
    return nullptr;
}

void Cell::setTag(CellTag& tag) {
    mark(tag, true);
}

void Cell::unsetTag(CellTag& tag) {
    mark(tag, false);
}

void Cell::mark(CellTag& tag, bool bit) {
    // A mark keeps its place in the chain when its bit changes. A mark with a false bit is still
    // found by getTag, unlike a tag that was never marked.
    if (CellTagging* existing = getTag(tag)) {
        existing->bit = bit;
        return;
    }
    CellTagging* added = CellTagging::Make(tag, bit);
    if (lastTag_) {
        lastTag_->next = added;
    } else {
        firstTag_ = added;
    }
    lastTag_ = added;
    ++tagCount_;
    // The ninth mark finds the index empty and files all nine; from the tenth on only the new mark
    // is inserted.
    if (!tagIndex_.empty()) {
        tagIndex_.insert(added);
    } else if (tagCount_ > IndexedFrom) {
        for (CellTagging* m = firstTag_; m; m = m->next)
            tagIndex_.insert(m);
    }
}

void Cell::clearTag(const CellTag& tag) {
    CellTagging* previous = nullptr;
    // The chain links forward only, so removal walks it to find the predecessor even when the
    // index is filled.
    for (CellTagging* m = firstTag_; m; m = m->next) {
        if (m->tag != &tag) {
            previous = m;
            continue;
        }
        if (previous) {
            previous->next = m->next;
        } else {
            firstTag_ = m->next;
        }
        if (lastTag_ == m)
            lastTag_ = previous;
        --tagCount_;
        tagIndex_.erase(&tag);
        // Going from 9 marks to 8 empties the index, so getTag walks the chain again and a later
        // ninth mark rebuilds the index whole.
        if (tagCount_ <= IndexedFrom)
            tagIndex_.clear();
        m->dispose();
        return;
    }
}

bool Cell::shouldSaveWaveCell() const {
    // Only the head of the tag chain is tested, so a mark that explicitly denies a tag counts too.
    return type || chip_ || tiles.hasAny() || covers.hasAny() || direction || firstTag_ ||
           mutator || colorWeight_ || subchip_;
}

}  // namespace match3
