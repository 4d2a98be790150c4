// The canvas's view table against an ordered set as the reference: a scramble of inserts and
// removals leaves exactly the filed keys findable (removal moves later slots of a probe run
// back), walks go in key order, and a reset disposes from the highest key down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/objects/CanvasViewTable.h"

namespace {

class ViewTableProbe : public kestrel::DisplayObject {
public:
    ViewTableProbe(int64_t key, std::vector<int64_t>& disposed) : key(key), disposed_(disposed) {}
    void dispose() override {
        disposed_.push_back(key);
        DisplayObject::dispose();
    }
    const int64_t key;

private:
    std::vector<int64_t>& disposed_;
};

TEST(CanvasViewTableTest, ScrambledInsertsAndRemovalsKeepEveryFiledKeyAndWalkInKeyOrder) {
    std::vector<int64_t> disposed;
    std::set<int64_t> reference;
    match3::CanvasViewTable<ViewTableProbe> table;
    std::mt19937 random(7);
    // Dense keys, as the spiral indices of a view are, over several growths of the table.
    std::uniform_int_distribution<int64_t> keys(0, 3000);
    for (int step = 0; step < 20000; ++step) {
        const int64_t key = keys(random);
        if (reference.contains(key)) {
            table.remove(key);
            reference.erase(key);
            ASSERT_EQ(disposed.back(), key);
        } else {
            ViewTableProbe* view =
                table.insert(key, kestrel::DisplayObject::Make<ViewTableProbe>(key, disposed));
            reference.insert(key);
            ASSERT_EQ(view->key, key);
        }
        if (step % 997 == 0)
            for (int64_t k = 0; k <= 3000; ++k) {
                ViewTableProbe* found = table.find(k);
                ASSERT_EQ(found != nullptr, reference.contains(k)) << "key " << k;
                if (found) {
                    ASSERT_EQ(found->key, k);
                }
            }
    }
    ASSERT_EQ(table.count(), reference.size());
    std::vector<int64_t> walked;
    table.forEach([&](ViewTableProbe& view) { walked.push_back(view.key); });
    EXPECT_EQ(walked, std::vector<int64_t>(reference.begin(), reference.end()));

    disposed.clear();
    table.reset();
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.find(*reference.begin()), nullptr);
    EXPECT_EQ(disposed, std::vector<int64_t>(reference.rbegin(), reference.rend()));
}

}  // namespace
