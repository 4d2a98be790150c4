#pragma once
// A field object with any number of views that can ride on another field object: relative to
// its container (the object's own container transform is then read in the target's container
// space), or as children of its primary view (the views then inherit the drawn matrix and
// alpha of that view). detach cuts the object loose where it is drawn, without a jump.
//
// Attaching to the object itself or to an object that rides (through any chain) on this one
// is refused with a logged error, and so is a view attach to an object without a primary view;
// the object then stays detached. A view-attached object whose target is disposed hides its
// views and lives on detached; a container-attached one detaches where it was.
//
// The prerender of an object at rest writes the same numbers frame after frame: it leaves the
// views alone while the change counts of everything they are made of stand. Subclasses keep
// x, y, the container matrix and alpha of this class, which containerKey relies on; one that
// computes them otherwise must answer containerKey itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace match3 {

class BaseFieldObject : public FieldObject, public IFieldObjectListener {
public:
    // Attach requests.
    static constexpr int32_t ATTACH_TO_CONTAINER = 0;
    static constexpr int32_t ATTACH_TO_VIEW = 1;
    static constexpr int32_t SNAP_TO_CONTAINER = 2;
    static constexpr int32_t SNAP_TO_VIEW = 3;
    static constexpr int32_t SNAP_POS_TO_CONTAINER = 4;
    // Attach states.
    static constexpr int32_t ATTACH_TYPE_DETACHED = 0;
    static constexpr int32_t ATTACH_TYPE_CONTAINER = 1;
    static constexpr int32_t ATTACH_TYPE_VIEW = 2;

    // The view at the index in the order added; null outside the views.
    ObjectView* getViewByIndex(int32_t index) const;
    int32_t viewCount() const;
    // Ties or snaps this object to the other (an attached object is detached first); returns
    // this object. A request outside 0 to 4 is refused.
    BaseFieldObject* attachToObject(FieldObject& object, int32_t type = ATTACH_TO_CONTAINER);
    void detach();
    // Drops the engine reference and, without a dead effect, sets the empty one: the object
    // goes when its dead effect ends.
    void markForRemovalAfterFX();

    FieldObject* target() const { return target_; }
    int32_t getAttachType() const { return attachType; }

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject& object, const std::string& tag,
                       const std::string& action) override;
    void onPrimaryViewChanged(FieldObject& object, ObjectView* oldView,
                              ObjectView* newView) override;

    void prerender() override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // The base destroy, then detached and every view disposed.
    void destroy() override;
    void getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix) override;
    double concatenatedContainerAlpha() override;
    // The own container transform, the attach state and, when riding on a container, the
    // target's key: a new key whenever one of them moved.
    bool containerKey(uint64_t& key) override;

protected:
    BaseFieldObject() = default;

    void initializeBaseObject();
    // Appends a view; made before the object joins a field.
    void addView(ObjectView& view);
    void onOrderTokenChanged(OrderToken* token) override;
    void invalidateViewSorts() override;

    // The attach state; one of the ATTACH_TYPE_ values.
    int32_t attachType = ATTACH_TYPE_DETACHED;

private:
    template <class F>
    void eachView(F f) const;
    // Whether attaching to the object would tie this object to itself.
    bool ridesOnThis(const FieldObject& object) const;
    // Sets the container transform from the other's matrix (the full one or the container's)
    // times the own container transform.
    void snap(FieldObject& object, int32_t type);
    // Hides every view, takes it off its parent, forgets the target.
    void hideAndForgetTarget();
    // The sum of the views' change counts: each count only grows, so on the same views the
    // same sum means that nobody wrote any of them.
    uint64_t viewChanges() const;

    // The change counts of what the last prerender drew from, and the views' sum after it
    // wrote them: while all of them stand, the views hold what a prerender would write.
    struct Drawn {
        uint64_t placement = 0;
        uint64_t limits = 0;
        uint64_t ties = 0;
        uint64_t chain = 0;
        uint64_t views = 0;
        bool operator==(const Drawn&) const = default;
    };
    // What containerKey saw when it last gave out a new key.
    struct ChainSeen {
        uint64_t container = 0;
        uint64_t ties = 0;
        uint64_t target = 0;
        bool operator==(const ChainSeen&) const = default;
    };

    // The first view and the ones after it; the list is kept, emptied, across reuse.
    ObjectView* firstView_ = nullptr;
    std::vector<ObjectView*> moreViews_;
    FieldObject* target_ = nullptr;
    // Counts the changes of the attach state, the target and the view list; never reset, so
    // that no count kept from an earlier life of a pooled object stands in this one.
    uint64_t tieChanges_ = 1;
    Drawn drawn_;
    ChainSeen chainSeen_;
    uint64_t chainKey_ = 0;
};

}  // namespace match3
