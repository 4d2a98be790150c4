#pragma once
// The one in-place sort used wherever an order matters. It is not stable, and replays depend
// on equal elements ending in the same places, so the algorithm is fixed down to its
// thresholds, pivot choice and the order of comparator arguments:
// - fewer than 30 elements: insertion sort (stable);
// - otherwise a looping three-way quicksort with a median-of-three pivot that recurses only
//   into the smaller part and hands parts of 8 or fewer elements to the insertion sort.
// The comparator returns a number: below 0 puts its first argument first, above 0 second,
// anything else (0, NaN) counts as equal. It must order consistently and give 0 for an element
// compared with itself. Works on any random-access sequence with operator[] and size().

#include <cstddef>
#include <string>
#include <utility>

#include "error/Error.h"

namespace kestrel {

class VectorSort {
public:
    VectorSort() = delete;

    static constexpr size_t QuickSortThreshold = 30;
    static constexpr size_t InsertionPartMax = 8;

    template <class Seq, class Compare>
    static void Sort(Seq& v, Compare&& compare) {
        sortSpan(v, compare, 0, v.size());
    }

    // Sorts the elements begin to end - 1; a range outside the sequence raises a RangeError.
    template <class Seq, class Compare>
    static void SortRange(Seq& v, Compare&& compare, size_t begin, size_t end) {
        if (begin > end || end > v.size()) {
            throw RangeError("VectorSort.SortRange: range " + std::to_string(begin) + " to " +
                             std::to_string(end) + " lies outside a sequence of " +
                             std::to_string(v.size()) + " elements");
        }
        sortSpan(v, compare, begin, end);
    }

    static int NumericAscending(double x, double y);
    static int NumericDescending(double x, double y);

private:
    template <class Seq, class Compare>
    static void sortSpan(Seq& v, Compare& compare, size_t begin, size_t end) {
        if (end - begin >= QuickSortThreshold) {
            quickSort(v, compare, begin, end);
        } else {
            insertionSort(v, compare, begin, end);
        }
    }

    template <class Seq, class Compare>
    static void insertionSort(Seq& v, Compare& compare, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            typename Seq::value_type x = std::move(v[i]);
            size_t j = i;
            while (j > begin && compare(x, v[j - 1]) < 0) {
                v[j] = std::move(v[j - 1]);
                --j;
            }
            v[j] = std::move(x);
        }
    }

    template <class Seq, class Compare>
    static void quickSort(Seq& v, Compare& compare, size_t begin, size_t end) {
        using std::swap;
        for (;;) {
            auto pivot = medianOfThree(v, compare, begin, end);
            size_t lt = begin;
            size_t gt = end;
            size_t i = begin;
            while (i < gt) {
                auto r = compare(v[i], pivot);
                if (r < 0) {
                    swap(v[lt], v[i]);
                    ++lt;
                    ++i;
                } else if (r > 0) {
                    --gt;
                    swap(v[gt], v[i]);
                } else {
                    ++i;
                }
            }
            if (lt == gt) {
                // Nothing compared equal to the pivot, which only a comparator that does not
                // give 0 for an element and itself can cause; the loop would not shrink.
                insertionSort(v, compare, begin, end);
                return;
            }
            const size_t left = lt - begin;
            const size_t right = end - gt;
            if (left <= InsertionPartMax) {
                insertionSort(v, compare, begin, lt);
                if (right <= InsertionPartMax) {
                    insertionSort(v, compare, gt, end);
                    return;
                }
                begin = gt;
            } else if (right <= InsertionPartMax) {
                insertionSort(v, compare, gt, end);
                end = lt;
            } else if (left < right) {
                quickSort(v, compare, begin, lt);
                begin = gt;
            } else {
                quickSort(v, compare, gt, end);
                end = lt;
            }
        }
    }

    // A copy of the median of the first, middle and last elements; nothing is moved.
    template <class Seq, class Compare>
    static typename Seq::value_type medianOfThree(Seq& v, Compare& compare, size_t begin,
                                                  size_t end) {
        const auto& a = v[begin];
        const auto& b = v[(begin + end) >> 1];
        const auto& c = v[end - 1];
        const bool ab = compare(a, b) < 0;
        const bool bc = compare(b, c) < 0;
        using Element = typename Seq::value_type;
        if (ab == bc)
            return Element(b);
        const bool ac = compare(a, c) < 0;
        return ac != bc ? Element(c) : Element(a);
    }
};

}  // namespace kestrel
