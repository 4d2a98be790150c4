#pragma once
// Canvas views by their 64-bit key, kept in key order in one vector whose room stays once
// grown, so a warm scroll allocates nothing. The border and corner sets file their views
// here.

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
        return at < views_.size() && views_[at].first == key ? views_[at].second.get() : nullptr;
    }
    // Files a view made for a key that has none.
    View* insert(int64_t key, kestrel::DisplayRef<View> view) {
        View* made = view.get();
        views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(lowerBound(key)),
                      Entry{key, std::move(view)});
        return made;
    }
    // Disposes the key's view, if any.
    void remove(int64_t key) {
        const size_t at = lowerBound(key);
        if (at >= views_.size() || views_[at].first != key)
            return;
        kestrel::DisplayRef<View> view = std::move(views_[at].second);
        views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(at));
        view->dispose();
    }
    // Disposes every view, from the end, so no dispose sees the vector shift.
    void reset() {
        while (!views_.empty()) {
            kestrel::DisplayRef<View> view = std::move(views_.back().second);
            views_.pop_back();
            view->dispose();
        }
    }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const Entry& entry : views_)
            visit(*entry.second);
    }
    size_t count() const { return views_.size(); }

private:
    using Entry = std::pair<int64_t, kestrel::DisplayRef<View>>;
    size_t lowerBound(int64_t key) const {
        const auto it =
            std::lower_bound(views_.begin(), views_.end(), key,
                             [](const Entry& entry, int64_t k) { return entry.first < k; });
        return static_cast<size_t>(it - views_.begin());
    }

    std::vector<Entry> views_;
};

}  // namespace match3
