#pragma once
// The field's objects in add order and their frame pass: preupdate (only while an object takes
// one), update, the dead removed after the update walk (last first), then prerender. Objects
// run in the order they were added; objects added during a walk join it from the next step
// on, objects removed during it are skipped (their slots become holes, closed once no walk is
// under way). Cell anchors (keepsBaseFrameSteps) are stepped only while awake: the update walk
// merges them, in add order, with the objects that have frame steps of their own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {
class FXList;
}  // namespace kestrel

namespace match3 {

class FieldObject;
class GameField;

class FieldObjectList {
public:
    // The field each object is added to; the field's animation list, which refuses a removal
    // that would interrupt effects while it advances.
    FieldObjectList(GameField& field, const kestrel::FXList& fxList);
    FieldObjectList(const FieldObjectList&) = delete;
    FieldObjectList& operator=(const FieldObjectList&) = delete;

    // GameField's addObject, removeObject, hasObject, wakeAnchor and objectCount.
    void add(FieldObject& object);
    void remove(FieldObject& object);
    bool contains(const FieldObject& object) const;
    void wake(FieldObject& anchor);
    size_t count() const { return objects_.size() - holes_; }
    // Removes every object, as one walk; objects added by a removal are reached too.
    void removeAll();
    // The frame pass of every object with the step's time.
    void update(double step);

private:
    // Calls `step` on every object of the list (objects_ or stepped_) on the field at the
    // time it is reached.
    template <class Step>
    void each(std::vector<FieldObject*>& list, Step step);
    // Takes the object off the walked lists, leaving holes.
    void unlist(FieldObject& object);
    // The update walk: the objects with frame steps of their own and, merged in add order,
    // the anchors with work to do; the other anchors would change nothing.
    void updateInAddOrder(double step);
    // Runs the base's steps of the awake anchors added before the sequence number.
    void stepAwakeAnchorsBefore(uint64_t seq, double step);
    // Drops from the awake list the anchors removed or at rest again.
    void settleAwakeAnchors();
    // An anchor that the frame pass can leave alone: nothing to ease or count, and alive.
    static bool RestingAnchor(const FieldObject& anchor);
    // Closes the slots of removed objects once no pass walks them.
    void compact();

    GameField& field_;
    const kestrel::FXList& fxList_;
    // In add order; null where an object was removed during a pass.
    std::vector<FieldObject*> objects_;
    // The objects with frame steps of their own (all but the cell anchors), in add order with
    // holes as objects_: the update walk merges them with the awake anchors, the prerender
    // walk takes them alone.
    std::vector<FieldObject*> stepped_;
    std::vector<FieldObject*> toRemove_;
    size_t holes_ = 0;
    size_t steppedHoles_ = 0;
    // The objects on the field that take a preupdate: without any the pass is skipped.
    size_t preupdaters_ = 0;
    // The anchors (keepsBaseFrameSteps) that may have work in the frame pass, by add order
    // (the sequence number stays when a removed anchor's entry is nulled). Sorted during the
    // update walk; between walks a wake appends and the walk sorts first.
    struct AwakeAnchor {
        uint64_t seq;
        FieldObject* object;
        bool operator<(const AwakeAnchor& other) const { return seq < other.seq; }
    };
    std::vector<AwakeAnchor> awake_;
    bool awakeSorted_ = true;
    // The first awake entry at or after the sequence number (awake_ sorted).
    std::vector<AwakeAnchor>::iterator awakeAt(uint64_t seq);
    // During the update walk: the first awake entry not yet reached, and the add order of the
    // object being stepped.
    bool awakeWalk_ = false;
    size_t awakeCursor_ = 0;
    uint64_t awakePosition_ = 0;
    uint64_t nextSeq_ = 0;
    int walks_ = 0;
};

}  // namespace match3
