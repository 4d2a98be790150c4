#include "match3/game/field/object/FieldObjectList.h"

#include <algorithm>

#include "error/KestrelError.h"
#include "fx/list/FXList.h"
#include "match3/game/field/object/FieldObject.h"

namespace match3 {

FieldObjectList::FieldObjectList(GameField& field, const kestrel::FXList& fxList)
    : field_(field), fxList_(fxList) {}

void FieldObjectList::add(FieldObject& object) {
    if (contains(object))
        return;
    if (object.field() != nullptr)
        throw kestrel::KestrelError("foreign_field_object",
                                    "addObject of an object that is on another field");
    object.fieldSlot_ = objects_.size();
    object.fieldSeq_ = nextSeq_++;
    objects_.push_back(&object);
    if (!object.keepsBaseFrameSteps()) {
        object.steppedSlot_ = stepped_.size();
        stepped_.push_back(&object);
    }
    if (object.takesPreupdate())
        ++preupdaters_;
    try {
        object.onAddedToField(field_);
    } catch (...) {
        // Not on the field then: its slots become holes, as objects added meanwhile follow it.
        unlist(object);
        compact();
        throw;
    }
    // An anchor added with its references dropped has work from the start.
    if (object.keepsBaseFrameSteps() && !RestingAnchor(object))
        wake(object);
}

std::vector<FieldObjectList::AwakeAnchor>::iterator FieldObjectList::awakeAt(uint64_t seq) {
    return std::lower_bound(awake_.begin(), awake_.end(), AwakeAnchor{seq, nullptr});
}

bool FieldObjectList::RestingAnchor(const FieldObject& anchor) {
    return anchor.idleInBaseUpdate() && anchor.FieldObject::alive();
}

void FieldObjectList::wake(FieldObject& anchor) {
    if (anchor.awake_ || !anchor.keepsBaseFrameSteps() || !contains(anchor))
        return;
    anchor.awake_ = true;
    const AwakeAnchor entry{anchor.fieldSeq_, &anchor};
    if (!awakeWalk_) {
        if (!awake_.empty() && awake_.back().seq > entry.seq)
            awakeSorted_ = false;
        awake_.push_back(entry);
        return;
    }
    // In place during the walk: an anchor after the walk's position is reached in this
    // frame, one before it in the next, as when the walk visited every anchor.
    awake_.insert(awakeAt(entry.seq), entry);
    // Behind the position it lands before the cursor (the entries from the cursor on come
    // after the position).
    if (entry.seq < awakePosition_)
        ++awakeCursor_;
}

void FieldObjectList::unlist(FieldObject& object) {
    objects_[object.fieldSlot_] = nullptr;
    ++holes_;
    object.fieldSlot_ = FieldObject::NoFieldSlot;
    if (object.steppedSlot_ != FieldObject::NoFieldSlot) {
        stepped_[object.steppedSlot_] = nullptr;
        ++steppedHoles_;
        object.steppedSlot_ = FieldObject::NoFieldSlot;
    }
    if (object.takesPreupdate())
        --preupdaters_;
    if (object.awake_) {
        object.awake_ = false;
        const auto at = awakeSorted_ ? awakeAt(object.fieldSeq_)
                                     : std::find_if(awake_.begin(), awake_.end(),
                                                    [&object](const AwakeAnchor& awake) {
                                                        return awake.object == &object;
                                                    });
        // The entry keeps its place (and sequence number) until the walk settles.
        if (at != awake_.end() && at->object == &object)
            at->object = nullptr;
    }
}

void FieldObjectList::remove(FieldObject& object) {
    if (!contains(object))
        return;
    // Disposing interrupts the object's effects, which the list refuses while it advances;
    // refused here before anything changes, so the object stays whole on the field.
    if (fxList_.updating() && !object.fxes().empty())
        throw kestrel::KestrelError("fx_list_updating",
                                    "GameField.removeObject of an object with running effects is "
                                    "refused while the field's animation list advances");
    unlist(object);
    object.onRemovedFromField();
    object.dispose();
    compact();
}

bool FieldObjectList::contains(const FieldObject& object) const {
    const size_t slot = object.fieldSlot_;
    return slot < objects_.size() && objects_[slot] == &object;
}

void FieldObjectList::removeAll() {
    // As one walk, so that no slot moves.
    ++walks_;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (FieldObject* object = objects_[i])
            remove(*object);
    }
    --walks_;
    compact();
}

template <class Step>
void FieldObjectList::each(std::vector<FieldObject*>& list, Step step) {
    ++walks_;
    try {
        // By index and up to the count at the start: objects added meanwhile wait for the
        // next step, removed ones leave a null slot.
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            if (FieldObject* object = list[i])
                step(*object);
        }
    } catch (...) {
        --walks_;
        compact();
        throw;
    }
    --walks_;
    compact();
}

void FieldObjectList::update(double step) {
    if (preupdaters_ != 0) {
        each(objects_, [step](FieldObject& object) {
            if (object.takesPreupdate())
                object.preupdate(step);
        });
    }
    toRemove_.clear();
    updateInAddOrder(step);
    // Last first; an object removed meanwhile by another's removal is no longer on the field.
    while (!toRemove_.empty()) {
        FieldObject* object = toRemove_.back();
        toRemove_.pop_back();
        remove(*object);
    }
    settleAwakeAnchors();
    each(stepped_, [](FieldObject& object) { object.prerender(); });
}

void FieldObjectList::updateInAddOrder(double step) {
    if (!awakeSorted_) {
        std::sort(awake_.begin(), awake_.end());
        awakeSorted_ = true;
    }
    // Objects added meanwhile wait for the next frame, anchors as the others.
    const uint64_t end = nextSeq_;
    awakeWalk_ = true;
    awakeCursor_ = 0;
    awakePosition_ = 0;
    try {
        each(stepped_, [this, step](FieldObject& object) {
            // The check inline: most frames have no anchor awake.
            if (awakeCursor_ < awake_.size() && awake_[awakeCursor_].seq < object.fieldSeq_)
                stepAwakeAnchorsBefore(object.fieldSeq_, step);
            awakePosition_ = object.fieldSeq_;
            object.update(step);
            if (!object.alive())
                toRemove_.push_back(&object);
        });
        stepAwakeAnchorsBefore(end, step);
    } catch (...) {
        awakeWalk_ = false;
        throw;
    }
    awakeWalk_ = false;
}

void FieldObjectList::stepAwakeAnchorsBefore(uint64_t seq, double step) {
    // By index: a wake during an anchor's step inserts in order and moves the cursor.
    while (awakeCursor_ < awake_.size() && awake_[awakeCursor_].seq < seq) {
        FieldObject* anchor = awake_[awakeCursor_++].object;
        if (anchor == nullptr)
            continue;
        awakePosition_ = anchor->fieldSeq_;
        // The base's steps, called directly.
        if (!anchor->idleInBaseUpdate())
            anchor->FieldObject::update(step);
        if (!anchor->FieldObject::alive())
            toRemove_.push_back(anchor);
    }
}

void FieldObjectList::settleAwakeAnchors() {
    size_t kept = 0;
    for (const AwakeAnchor& entry : awake_) {
        if (entry.object == nullptr)
            continue;
        if (RestingAnchor(*entry.object)) {
            entry.object->awake_ = false;
            continue;
        }
        awake_[kept++] = entry;
    }
    awake_.resize(kept);
}

void FieldObjectList::compact() {
    if (walks_ != 0)
        return;
    const auto close = [](std::vector<FieldObject*>& list, size_t& holes,
                          size_t FieldObject::*slot) {
        if (holes == 0 || holes * 2 < list.size())
            return;
        size_t kept = 0;
        for (FieldObject* object : list) {
            if (object == nullptr)
                continue;
            object->*slot = kept;
            list[kept++] = object;
        }
        list.resize(kept);
        holes = 0;
    };
    close(objects_, holes_, &FieldObject::fieldSlot_);
    close(stepped_, steppedHoles_, &FieldObject::steppedSlot_);
}

}  // namespace match3
