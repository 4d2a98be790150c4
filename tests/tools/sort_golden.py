#!/usr/bin/env python3
"""Golden values for the game's one in-place sort, written from its algorithm description:
insertion sort below 30 elements; otherwise a looping three-way quicksort with a
median-of-three pivot that recurses into the smaller part and hands parts of 8 or fewer
elements to the insertion sort. Records (key, id) are sorted by key only, so the ids show
where equal keys end up; the comparator calls are counted.

Run: python3 tests/tools/sort_golden.py
Prints C++ initialisers that tests/utils/VectorSortTest.cpp checks in as constants."""

M32 = 0xFFFFFFFF


class Sorter:
    def __init__(self, compare):
        self.compare = compare
        self.calls = 0

    def cmp(self, x, y):
        self.calls += 1
        return self.compare(x, y)

    def sort_range(self, v, begin, end):
        if end - begin >= 30:
            self.quick(v, begin, end)
        else:
            self.insertion(v, begin, end)

    def insertion(self, v, begin, end):
        for i in range(begin, end):
            x = v[i]
            j = i
            while j > begin and self.cmp(x, v[j - 1]) < 0:
                v[j] = v[j - 1]
                j -= 1
            v[j] = x

    def quick(self, v, begin, end):
        while True:
            a, b, c = v[begin], v[(begin + end) >> 1], v[end - 1]
            ab = self.cmp(a, b) < 0
            bc = self.cmp(b, c) < 0
            if ab == bc:
                pivot = b
            else:
                ac = self.cmp(a, c) < 0
                pivot = c if ac != bc else a
            lt, gt, i = begin, end, begin
            while i < gt:
                r = self.cmp(v[i], pivot)
                if r < 0:
                    v[lt], v[i] = v[i], v[lt]
                    lt += 1
                    i += 1
                elif r > 0:
                    gt -= 1
                    v[gt], v[i] = v[i], v[gt]
                else:
                    i += 1
            left, right = lt - begin, end - gt
            if left <= 8:
                self.insertion(v, begin, lt)
                if right <= 8:
                    self.insertion(v, gt, end)
                    return
                begin = gt
            elif right <= 8:
                self.insertion(v, gt, end)
                end = lt
            elif left < right:
                self.quick(v, begin, lt)
                begin = gt
            else:
                self.quick(v, gt, end)
                end = lt


def by_key(x, y):
    return -1 if x[0] < y[0] else (1 if x[0] > y[0] else 0)


PATTERNS = {
    "Hashed": lambda i, n: ((i * 2654435761) & M32) >> 29,
    "FewKeys": lambda i, n: (i * 7 + i // 3) % 3,
    "Descending": lambda i, n: (n - i) // 4,
    "AllEqual": lambda i, n: 0,
}


def id_hash(ids):
    h = 0
    for x in ids:
        h = (h * 31 + x) & M32
    return h


def run(pattern, n, begin=None, end=None):
    v = [(PATTERNS[pattern](i, n), i) for i in range(n)]
    s = Sorter(by_key)
    s.sort_range(v, 0 if begin is None else begin, n if end is None else end)
    return [x[1] for x in v], s.calls


def main():
    print("// {pattern, n, comparator calls, ids in sorted order}")
    for pattern in PATTERNS:
        for n in [29, 30, 31, 45, 100]:
            ids, calls = run(pattern, n)
            print('{Key%s, %d, %d, {%s}},' % (pattern, n, calls, ", ".join(map(str, ids))))
    print("// {pattern, n, comparator calls, hash of the id order (h = h * 31 + id mod 2^32)}")
    for pattern in PATTERNS:
        for n in [1000, 5000]:
            ids, calls = run(pattern, n)
            print("{Key%s, %d, %d, %du}," % (pattern, n, calls, id_hash(ids)))
    print("// Hashed, n = 60, range 5 to 45: comparator calls, ids")
    ids, calls = run("Hashed", 60, 5, 45)
    print("%d, {%s}" % (calls, ", ".join(map(str, ids))))


if __name__ == "__main__":
    main()
