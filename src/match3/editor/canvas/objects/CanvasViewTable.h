#pragma once
// Canvas views by their 64-bit key, kept in key order in one vector whose room stays once
// grown, so a warm scroll allocates nothing. The border and corner sets file their views
// here. An entry is a key and a plain pointer holding the table's count on the view, so that
// an insert or erase in the middle shifts the entries as bytes: a scroll over a large view
// moves thousands of them.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

template <class View>
class CanvasViewTable {
public:
    CanvasViewTable() = default;
    CanvasViewTable(const CanvasViewTable&) = delete;
    CanvasViewTable& operator=(const CanvasViewTable&) = delete;
    ~CanvasViewTable() { reset(); }

    View* find(int64_t key) const {
        const size_t at = lowerBound(key);
        return at < views_.size() && views_[at].key == key ? views_[at].view : nullptr;
    }
    // Files a view made for a key that has none.
    View* insert(int64_t key, const kestrel::DisplayRef<View>& view) {
        View* made = view.get();
        views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(lowerBound(key)),
                      Entry{key, made});
        made->retain();
        return made;
    }
    // Disposes the key's view, if any.
    void remove(int64_t key) {
        const size_t at = lowerBound(key);
        if (at >= views_.size() || views_[at].key != key)
            return;
        kestrel::DisplayRef<View> view = Release(views_[at]);
        views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(at));
        view->dispose();
    }
    // Disposes every view, from the end, so no dispose sees the vector shift.
    void reset() {
        while (!views_.empty()) {
            kestrel::DisplayRef<View> view = Release(views_.back());
            views_.pop_back();
            view->dispose();
        }
    }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const Entry& entry : views_)
            visit(*entry.view);
    }
    size_t count() const { return views_.size(); }

private:
    struct Entry {
        int64_t key;
        View* view;
    };
    // The entry's view with the table's count handed to the reference.
    static kestrel::DisplayRef<View> Release(const Entry& entry) {
        kestrel::DisplayRef<View> view(entry.view);
        entry.view->release();
        return view;
    }
    size_t lowerBound(int64_t key) const {
        const auto it =
            std::lower_bound(views_.begin(), views_.end(), key,
                             [](const Entry& entry, int64_t k) { return entry.key < k; });
        return static_cast<size_t>(it - views_.begin());
    }

    std::vector<Entry> views_;
};

}  // namespace match3
