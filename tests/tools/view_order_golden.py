#!/usr/bin/env python3
"""Draw orders of a match field's view container, written from its comparison rules:

Order(a, b, tie) is +1 when a is drawn before b, -1 when b is drawn before a:
1. the same view: tie;
2. both of layer AfterParent (-1), or both of layer BeforeParent (-2): the order of their parents
   (tie 0) when that is not 0, otherwise rule 4 with a and b themselves;
3. otherwise, tested in this order: a AfterParent: Order(a.parent, b, -1); b AfterParent:
   Order(a, b.parent, +1); a BeforeParent: Order(a.parent, b, +1); b BeforeParent:
   Order(a, b.parent, -1);
4. different layers: the lower layer first;
5. same layer: b first when a's token lies later in the token list, otherwise a first.
A view of layer AfterParent or BeforeParent without a parent sorts and draws as Hide (0). The
draw list holds the registered views in this order; views of layer Hide and invisible views keep
their place but are not drawn.

Each scenario builds views (each with its own token, taken in creation order), links them into
a random forest, registers most of them, and then runs random operations: registrations,
removals of whole subtrees, layer changes, token moves to either end of the list (each
followed by an invalidation, as an owner does), re-parenting, visibility changes and plain
invalidations. A registered view never has an unregistered ancestor, as with the field's
owners, which register every view they own. After each "frame" line come the expected draw
list ("order") and the views drawn ("drawn"), by view number. Every sorted list is checked to
agree with the comparison for each pair of its views, so the order is the only one there is.

Run: python3 tests/tools/view_order_golden.py > tests/data/view-order/scenarios.txt"""

import functools
import random

AFTER, BEFORE, HIDE = -1, -2, 0
LAYERS = [HIDE, 200, 400, 400, 400, 500, AFTER, AFTER, AFTER, BEFORE, BEFORE]


class View:
    def __init__(self, number, layer, visible):
        self.number = number
        self.layer = layer
        self.visible = visible
        self.parent = None
        self.children = []
        self.registered = False


class Scenario:
    def __init__(self, seed, count, steps):
        self.rng = random.Random(seed)
        self.lines = ["scenario %d" % seed]
        self.views = []
        self.tokens = []  # view numbers from the start of the token list to its end
        self.build(count)
        for _ in range(steps):
            self.step()
        self.frame()

    # The comparison, literally.
    def effective(self, v):
        if v.layer in (AFTER, BEFORE) and v.parent is None:
            return HIDE
        return v.layer

    def order(self, a, b, tie):
        if a is b:
            return tie
        la, lb = self.effective(a), self.effective(b)
        if (la == AFTER and lb == AFTER) or (la == BEFORE and lb == BEFORE):
            r = self.order(a.parent, b.parent, 0)
            if r != 0:
                return r
        elif la == AFTER:
            return self.order(a.parent, b, -1)
        elif lb == AFTER:
            return self.order(a, b.parent, +1)
        elif la == BEFORE:
            return self.order(a.parent, b, +1)
        elif lb == BEFORE:
            return self.order(a, b.parent, -1)
        if la != lb:
            return 1 if la < lb else -1
        return -1 if self.tokens.index(a.number) > self.tokens.index(b.number) else 1

    def frame(self):
        listed = [v for v in self.views if v.registered]
        listed.sort(key=functools.cmp_to_key(lambda a, b: -self.order(a, b, 0)))
        for i, a in enumerate(listed):
            for b in listed[i + 1:]:
                if self.order(a, b, 0) != 1 or self.order(b, a, 0) != -1:
                    raise SystemExit("no single order: views %d and %d" % (a.number, b.number))
        drawn = [v for v in listed if v.visible and self.effective(v) != HIDE]
        self.lines.append("frame")
        self.lines.append(" ".join(["order"] + [str(v.number) for v in listed]))
        self.lines.append(" ".join(["drawn"] + [str(v.number) for v in drawn]))

    def emit(self, *words):
        self.lines.append(" ".join(str(w) for w in words))

    def subtree(self, v):
        out = [v]
        for c in v.children:
            out += self.subtree(c)
        return out

    def link(self, parent, child):
        if child.parent is not None:
            child.parent.children.remove(child)
        child.parent = parent
        parent.children.insert(0, child)
        self.emit("child", parent.number, child.number)

    def build(self, count):
        for n in range(count):
            v = View(n, self.rng.choice(LAYERS), self.rng.random() < 0.85)
            self.views.append(v)
            self.tokens.append(n)
            self.emit("view", n, v.layer, int(v.visible))
        for v in self.views[1:]:
            if self.rng.random() < 0.6:
                self.link(self.rng.choice(self.views[:v.number]), v)
        for v in self.views:
            if (v.parent is None or v.parent.registered) and self.rng.random() < 0.85:
                v.registered = True
                self.emit("add", v.number)
        self.frame()

    def step(self):
        rng = self.rng
        v = rng.choice(self.views)
        kind = rng.randrange(9)
        if kind == 0:
            if not v.registered and (v.parent is None or v.parent.registered):
                v.registered = True
                self.emit("add", v.number)
        elif kind == 1:
            if v.registered:
                for w in self.subtree(v):
                    if w.registered:
                        w.registered = False
                        self.emit("remove", w.number)
        elif kind == 2:
            v.layer = rng.choice(LAYERS)
            self.emit("layer", v.number, v.layer)
        elif kind == 3:
            self.tokens.remove(v.number)
            if rng.random() < 0.5:
                self.tokens.append(v.number)
                self.emit("front", v.number)
            else:
                self.tokens.insert(0, v.number)
                self.emit("back", v.number)
            self.emit("invalidate", v.number)
        elif kind == 4:
            parent = rng.choice(self.views)
            if parent not in self.subtree(v) and (parent.registered or not v.registered):
                self.link(parent, v)
        elif kind == 5:
            if v.parent is not None:
                v.parent.children.remove(v)
                v.parent = None
                self.emit("unparent", v.number)
        elif kind == 6:
            v.visible = not v.visible
            self.emit("visible", v.number, int(v.visible))
        elif kind == 7:
            self.emit("invalidate", v.number)
        if rng.random() < 0.2:
            self.frame()


def main():
    print("# Generated by tests/tools/view_order_golden.py: view container scenarios and their")
    print("# expected draw lists (see the script).")
    for seed, count, steps in ((1, 12, 120), (2, 40, 300), (3, 40, 300), (4, 120, 400)):
        for line in Scenario(seed, count, steps).lines:
            print(line)


if __name__ == "__main__":
    main()
