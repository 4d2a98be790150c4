#pragma once
// The shape shared by the tile and cover stacks of a cell: templates linked through `next`,
// sorted by ascending layer (the kind's getLayer), at most one template per layer. The set
// owns its templates: put disposes the one it replaces, reset disposes all, remove hands the
// unlinked template back to the caller.
//
// The members below the class need the template and its kind complete, so each stack
// instantiates them once in its own source file and declares that instantiation extern in
// its header; the cell's header then needs no more than forward declarations.

#include <cstdint>

namespace match3 {

template <class Template>
class LayeredTemplateSet {
public:
    LayeredTemplateSet() = default;
    LayeredTemplateSet(const LayeredTemplateSet&) = delete;
    LayeredTemplateSet& operator=(const LayeredTemplateSet&) = delete;
    ~LayeredTemplateSet() { reset(); }

    // Adds a template that belongs to no set at its layer's place, replacing and disposing
    // the template of the same layer; none is ignored.
    void put(Template* added);
    // Unlinks the template (by identity) if it is in the set and clears its next; does not
    // dispose it.
    void remove(Template* removed);
    Template* find(int32_t layer) const;
    bool hasAny() const { return top != nullptr; }
    void reset();

    Template* top = nullptr;
};

template <class Template>
void LayeredTemplateSet<Template>::put(Template* added) {
    if (!added)
        return;
    const int32_t layer = added->type->getLayer();
    Template* before = nullptr;
    Template* current = top;
    while (current) {
        const int32_t l = current->type->getLayer();
        if (l == layer) {
            Template* successor = current->next;
            current->dispose();
            current = successor;
            break;
        }
        if (l > layer)
            break;
        before = current;
        current = current->next;
    }
    added->next = current;
    if (before)
        before->next = added;
    else
        top = added;
}

template <class Template>
void LayeredTemplateSet<Template>::remove(Template* removed) {
    if (!removed)
        return;
    Template* before = nullptr;
    for (Template* t = top; t; before = t, t = t->next) {
        if (t != removed)
            continue;
        if (before)
            before->next = t->next;
        else
            top = t->next;
        t->next = nullptr;
        return;
    }
}

template <class Template>
Template* LayeredTemplateSet<Template>::find(int32_t layer) const {
    for (Template* t = top; t; t = t->next)
        if (t->type->getLayer() == layer)
            return t;
    return nullptr;
}

template <class Template>
void LayeredTemplateSet<Template>::reset() {
    Template* t = top;
    top = nullptr;
    while (t) {
        Template* successor = t->next;
        t->dispose();
        t = successor;
    }
}

}  // namespace match3
