#pragma once
// The cell views of the visible area, by the cell's canvas key. Positions beyond the canvas's
// coordinate limit have no key: nothing is made there. The views are kept in key order in one
// vector, whose room stays once grown, so a warm scroll allocates nothing; an entry is a key
// and a plain pointer holding the set's count on the view, so that an insert or erase in the
// middle shifts the entries as bytes.

#include <cstdint>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/objects/CanvasCell.h"

namespace match3 {

class CanvasField;

class CanvasCellSet {
public:
    explicit CanvasCellSet(CanvasField& field) : field_(field) {}
    ~CanvasCellSet();
    CanvasCellSet(const CanvasCellSet&) = delete;
    CanvasCellSet& operator=(const CanvasCellSet&) = delete;

    CanvasCell* findCell(int32_t row, int32_t column) const;
    // The view, made from the level's and the selected wave's cells when missing; null beyond
    // the coordinate limit.
    CanvasCell* getCell(int32_t row, int32_t column);
    void removeCell(int32_t row, int32_t column);
    // Disposes every view.
    void reset();
    // Reloads every view in place with the level's and the selected wave's cells now there.
    void reload();
    size_t count() const { return views_.size(); }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const Entry& entry : views_)
            visit(*entry.view);
    }

private:
    struct Entry {
        int64_t key;
        CanvasCell* view;
    };
    // The entry's view with the set's count handed to the reference.
    static kestrel::DisplayRef<CanvasCell> Release(const Entry& entry);
    // The place of the first entry whose key is not below the given one.
    size_t lowerBound(int64_t key) const;

    CanvasField& field_;
    std::vector<Entry> views_;
};

}  // namespace match3
