/*
 * Computes a number from a base and a singly linked chain of layers, and caches it until
 * invalidate clears valid_. render also shortens the chain by folding frozen layers at its front
 * into the base. A frozen layer behind a running one has to wait, because the layers apply in
 * order.
 */
#include "fx/props/NumberProperty.h"

#include "error/Error.h"
#include "fx/props/NumberLayer.h"

namespace kestrel {

NumberProperty::~NumberProperty() {
    detachAll();
}

double NumberProperty::render() {
    // Freezing a layer doesn't invalidate the property, so a frozen first layer is looked for even
    // when the cache is valid.
    if (valid_ && (!first_ || !first_->frozen()))
        return cached_;
    double value = base_;
    // With base 10, a frozen OP_SET layer of value 20 and weight 0.5 makes the base 15; a running
    // OP_ADD layer of value 3 and weight 1 behind it gives 18, which is cached but not kept in the
    // base.
    while (first_ && first_->frozen()) {
        NumberLayer* layer = first_;
        value = layer->combine(value);
        // Read before detach, which clears the link.
        first_ = layer->next();
        if (!first_)
            last_ = nullptr;
        layer->detach();
        layer->decRef();
    }
    // The folded layers are part of the base now; the value they give is unchanged.
    base_ = value;
    for (const NumberLayer* layer = first_; layer; layer = layer->next())
        value = layer->combine(value);
    cached_ = value;
    valid_ = true;
    return value;
}

NumberLayer* NumberProperty::makeLayer(int32_t op, double value, double reference) {
    NumberLayer* layer = NumberLayer::Make(this, op, value, reference);
    if (last_)
        last_->next_ = layer;
    else
        first_ = layer;
    last_ = layer;
    invalidate();
    return layer;
}

void NumberProperty::insertAfter(NumberLayer* layer, NumberLayer* after) {
    if (!layer || !after || layer->owner() != this || after->owner() != this)
        throw Error("insertAfter needs two layers of this property");
    // The tail has no next either, so it is recognised by last_.
    if (layer->next() || layer == last_)
        throw Error("insertAfter of a layer already in the list");
    layer->next_ = after->next_;
    after->next_ = layer;
    if (after == last_)
        last_ = layer;
    invalidate();
}

void NumberProperty::reset(double value) {
    // Detached first: the invalidation hook may render the new state at once.
    detachAll();
    base_ = value;
    invalidate();
}

void NumberProperty::invalidate() {
    ++changes_;
    if (alsoCounted_)
        ++*alsoCounted_;
    // Further changes before the next render only add to the counts; the hook has already been
    // told.
    if (!valid_)
        return;
    // Cleared before the hook, so that a render from inside it computes the new value.
    valid_ = false;
    onInvalidated();
}

void NumberProperty::setBase(double value) {
    if (value == base_)
        return;
    base_ = value;
    invalidate();
}

void NumberProperty::detachAll() {
    NumberLayer* layer = first_;
    first_ = last_ = nullptr;
    while (layer) {
        // Read first: detach clears the link, and decRef may give the layer back to its pool.
        NumberLayer* next = layer->next();
        layer->detach();
        layer->decRef();
        layer = next;
    }
}

}  // namespace kestrel
