#pragma once
// The covers of one cell: a list through `next`, sorted by ascending layer, at most one cover
// per layer. The set owns its templates: put disposes the one it replaces, reset disposes
// all, remove hands the unlinked template back to the caller.

#include <cstdint>

namespace match3 {

class CoverTemplate;

class CoverTemplateSet {
public:
    CoverTemplateSet() = default;
    CoverTemplateSet(const CoverTemplateSet&) = delete;
    CoverTemplateSet& operator=(const CoverTemplateSet&) = delete;
    ~CoverTemplateSet() { reset(); }

    // Adds a template that belongs to no set at its layer's place, replacing and disposing
    // the template of the same layer; none is ignored.
    void put(CoverTemplate* cover);
    void reset();
    bool hasAny() const { return top != nullptr; }
    CoverTemplate* find(int32_t layer) const;
    // Unlinks the template (by identity) and clears its next; does not dispose it.
    void remove(CoverTemplate* cover);

    CoverTemplate* top = nullptr;
};

}  // namespace match3
