#pragma once
// Applies an animatable transform to a display object before every render. Pooled: Make
// takes an animator from its pool, dispose gives it back (its generation, read through
// FreeList<ObjectAnimator>::generationOf, tells a stale holder that it went back).

#include "fx/props/PropTransform2D.h"

namespace kestrel {

class DisplayObject;
template <class T>
class FreeList;

class ObjectAnimator final : public PropTransform2D {
public:
    // An animator for object, starting from its transform and its alpha. A null object
    // raises "ObjectAnimator object is null", a disposed one (it has no transform left)
    // "ObjectAnimator object is disposed".
    static ObjectAnimator* Make(DisplayObject* object);

    // The rendered transform into the object's transform, the rendered alpha into its alpha.
    // Raises "ObjectAnimator object is disposed" once the object is.
    void prerender();
    bool isAlive() const { return hasAffectors(); }
    // Forgets the object, resets the six properties and goes back to the pool. Raises
    // "double free" for an animator already back in it.
    void dispose();

    DisplayObject* object() const { return object_; }

private:
    friend class FreeList<ObjectAnimator>;
    ObjectAnimator() = default;

    DisplayObject* object_ = nullptr;
};

}  // namespace kestrel
