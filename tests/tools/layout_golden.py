#!/usr/bin/env python3
"""Golden values for layout blocks, written from their description alone: random trees of
slices, pads, offsets, anchors, aligns, aspect and fit boxes, rescales, fuse masks, weighted
divisions and flex layouts (four directions, weighted and unweighted items, sizes with
weights, fixed sizes beyond the parent) over a fixed root block, and every edge, size, content
scale and content size of every block, first as built and then after each change of a
variable or of the root's edges and scale (weights set to 0 and back switch a flex layout's
form). Python floats are IEEE doubles and every formula is evaluated in the order and grouping
the description gives, so the C++ values must equal these exactly.

Run: python3 tests/tools/layout_golden.py > tests/adaptive/layout/LayoutGolden.h"""

import math
import random

# Node kinds, shared with the test that builds the trees.
ROOT, SLICE, PAD, OFFSET, ANCHOR, ALIGN, ASPECT, SCALE, FUSE, DIVIDE, FLEX, ITEM = range(12)
SIDES = ["left", "top", "right", "bottom"]
DIRECTIONS = ["left-to-right", "right-to-left", "top-to-bottom", "bottom-to-top"]
PROPS = ["left", "top", "right", "bottom", "width", "height", "scale", "contentWidth",
         "contentHeight"]
# Root changes are written as negative targets: -1 left, -2 top, -3 right, -4 bottom, -5 scale.
ROOT_TARGETS = {-1: "left", -2: "top", -3: "right", -4: "bottom", -5: "scale"}

NAN = float("nan")
INF = float("inf")


def div(a, b):
    """IEEE division, which Python's operator refuses for a zero divisor."""
    if b != 0 or math.isnan(b):
        return a / b
    if a == 0 or math.isnan(a):
        return NAN
    negative = (a < 0) != (math.copysign(1.0, b) < 0)
    return -INF if negative else INF


def minimum(a, b):
    return a if a < b else b


def truthy(x):
    return not (x == 0 or math.isnan(x))


# The property names of each axis: low edge, high edge, extent, content extent.
HORIZONTAL = ("left", "right", "width", "contentWidth")
VERTICAL = ("top", "bottom", "height", "contentHeight")


class Model:
    def __init__(self, nodes, variables, root):
        self.nodes = nodes
        self.variables = variables
        self.root = root
        self.memo = {}

    def var(self, index):
        return None if index < 0 else self.variables[index]

    def values(self, i):
        if i not in self.memo:
            self.memo[i] = self.compute(i)
        return self.memo[i]

    def compute(self, i):
        node = self.nodes[i]
        kind = node["kind"]
        if kind == ROOT:
            r = self.root
            width = r["right"] - r["left"]
            height = r["bottom"] - r["top"]
            return dict(r, width=width, height=height, contentWidth=div(width, r["scale"]),
                        contentHeight=div(height, r["scale"]))
        if kind == ITEM:
            return self.item(i)
        p = self.values(node["parent"])
        v = dict(p)
        args = [self.var(k) for k in node["vars"]]
        if kind == SLICE:
            self.slice(v, p, node["mode"], args[0])
        elif kind == PAD:
            self.pad(v, p, args)
        elif kind == OFFSET:
            for axis, off in ((HORIZONTAL, args[0]), (VERTICAL, args[1])):
                if off is not None:
                    g = off * p["scale"]
                    v[axis[0]] = p[axis[0]] + g
                    v[axis[1]] = p[axis[1]] + g
        elif kind == ANCHOR:
            rx, ry, ax, ay, alx, aly = args
            for axis, ratio, anchor, align in ((HORIZONTAL, rx, ax, alx), (VERTICAL, ry, ay, aly)):
                low, high, extent, content = axis
                v[content] = ratio
                v[extent] = ratio * p["scale"]
                v[low] = p[low] + (anchor * p["scale"] - v[extent] * align)
                v[high] = p[low] + (anchor * p["scale"] + v[extent] * (1.0 - align))
        elif kind in (ALIGN, ASPECT):
            rx, ry, alx, aly = args
            cw, ch, s = rx, ry, p["scale"]
            if kind == ASPECT:
                m = minimum(div(p["contentWidth"], rx), div(p["contentHeight"], ry))
                if node["mode"]:
                    s = p["scale"] * m
                else:
                    cw, ch = rx * m, ry * m
            v["scale"] = s
            for axis, c, align in ((HORIZONTAL, cw, alx), (VERTICAL, ch, aly)):
                low, high, extent, content = axis
                v[content] = c
                v[extent] = c * s
                free = p[extent] - v[extent]
                v[low] = p[low] + free * align
                v[high] = p[high] - free * (1.0 - align)
        elif kind == SCALE:
            v["scale"] = args[0] * p["scale"]
            v["contentWidth"] = div(p["contentWidth"], args[0])
            v["contentHeight"] = div(p["contentHeight"], args[0])
        elif kind == FUSE:
            self.fuse(v, p, self.values(node["other"]), node["mode"])
        elif kind == DIVIDE:
            self.divide(v, p, i)
        elif kind == FLEX:
            self.flex(v, p, i)
        return v

    @staticmethod
    def slice(v, p, mode, size):
        cut = mode < 4
        side = SIDES[mode % 4]
        low, high, extent, content = HORIZONTAL if side in ("left", "right") else VERTICAL
        at_low = side in ("left", "top")
        g = size * p["scale"]
        if cut:
            if at_low:
                v[high] = p[low] + g
            else:
                v[low] = p[high] - g
            v[extent] = g
            v[content] = size
        else:
            if at_low:
                v[low] = p[low] + g
            else:
                v[high] = p[high] - g
            v[extent] = p[extent] - g
            v[content] = p[content] - size

    @staticmethod
    def pad(v, p, pads):
        s = p["scale"]
        left, top, right, bottom = pads
        for axis, pl, ph in ((HORIZONTAL, left, right), (VERTICAL, top, bottom)):
            low, high, extent, content = axis
            gl = None if pl is None else pl * s
            gh = None if ph is None else ph * s
            if gl is not None:
                v[low] = p[low] + gl
            if gh is not None:
                v[high] = p[high] - gh
            if pl is not None or ph is not None:
                v[extent] = p[extent] - ((0.0 if gl is None else gl) + (0.0 if gh is None else gh))
                v[content] = p[content] - ((0.0 if pl is None else pl) + (0.0 if ph is None else ph))

    @staticmethod
    def fuse(v, p, o, mask):
        for edge, bit in (("left", 1), ("top", 2), ("right", 4), ("bottom", 8), ("scale", 16)):
            v[edge] = o[edge] if mask & bit else p[edge]
        scale = mask & 16
        for axis, lb, hb in ((HORIZONTAL, 1, 4), (VERTICAL, 2, 8)):
            low, high, extent, content = axis
            lo, hi = mask & lb, mask & hb
            if lo and hi:
                v[extent] = o[extent]
            elif lo or hi:
                v[extent] = v[high] - v[low]
            else:
                v[extent] = p[extent]
            if lo and hi and scale:
                v[content] = o[content]
            elif lo or hi or scale:
                v[content] = div(v[extent], v["scale"])
            else:
                v[content] = p[content]

    def divide(self, v, p, i):
        node = self.nodes[i]
        group = [k for k, n in enumerate(self.nodes)
                 if n["kind"] == DIVIDE and n["parent"] == node["parent"]
                 and n["other"] == node["other"]]
        weights = [self.var(self.nodes[k]["vars"][0]) for k in group]
        total = 0.0
        for w in weights:
            total += w
        cumulative, start = 0.0, 0.0
        for k, w in zip(group, weights):
            cumulative = cumulative + w
            end = div(cumulative, total)
            if k == i:
                fraction = div(w, total)
                break
            start = end
        direction = DIRECTIONS[node["mode"]]
        low, high, extent, content = HORIZONTAL if direction in DIRECTIONS[:2] else VERTICAL
        if direction in ("left-to-right", "top-to-bottom"):
            v[low] = p[low] + p[extent] * start
            v[high] = p[low] + p[extent] * end
        else:
            v[low] = p[high] - p[extent] * end
            v[high] = p[high] - p[extent] * start
        v[extent] = p[extent] * fraction
        v[content] = p[content] * fraction

    def sums(self, layout):
        """(weights sum, sizes sum) of a layout's items in packing order."""
        weights, sizes = 0.0, 0.0
        for n in self.nodes:
            if n["kind"] == ITEM and n["parent"] == layout:
                w, s = (self.var(k) for k in n["vars"])
                if s is not None:
                    sizes += s
                if w is not None:
                    weights += w
        return weights, sizes

    def flex(self, v, p, i):
        direction = DIRECTIONS[self.nodes[i]["mode"]]
        low, high, extent, content = HORIZONTAL if direction in DIRECTIONS[:2] else VERTICAL
        weights, sizes = self.sums(i)
        weighted = truthy(weights)
        free = p[extent] - sizes * p["scale"]
        if direction in ("left-to-right", "top-to-bottom"):
            v[high] = p[high] if weighted else p[high] - free
        else:
            v[low] = p[low] if weighted else p[low] + free
        v[extent] = p[extent] if weighted else sizes * p["scale"]
        v[content] = sizes

    def item(self, i):
        node = self.nodes[i]
        layout = node["parent"]
        p = self.values(self.nodes[layout]["parent"])
        v = dict(p)
        direction = DIRECTIONS[self.nodes[layout]["mode"]]
        low, high, extent, content = HORIZONTAL if direction in DIRECTIONS[:2] else VERTICAL
        weights, sizes = self.sums(layout)
        free = p[extent] - sizes * p["scale"]
        free_content = p[content] - sizes
        weight, size = (self.var(k) for k in node["vars"])
        fraction = None
        if weight is not None:
            fraction = div(weight, weights) if truthy(weights) else 0.0
        v[extent] = self.flex_size(free, size, fraction, p["scale"])
        v[content] = self.flex_size(free_content, size, fraction, None)
        previous = [k for k in range(i) if self.nodes[k]["kind"] == ITEM
                    and self.nodes[k]["parent"] == layout]
        forward = direction in ("left-to-right", "top-to-bottom")
        if previous:
            before = self.values(previous[-1])
            start = before[high] if forward else before[low]
        else:
            start = p[low] if forward else p[high]
        if forward:
            v[low] = start
            v[high] = start + v[extent]
        else:
            v[high] = start
            v[low] = start - v[extent]
        return v

    @staticmethod
    def flex_size(free, size, fraction, scale):
        result = 0.0
        if size is not None:
            result += size * scale if scale is not None else size
        if fraction is not None:
            result += free * fraction
        return result

    def snapshot(self):
        self.memo = {}
        return [[self.values(i)[name] for name in PROPS] for i in range(len(self.nodes))]


def number(rng, low, high):
    return round(rng.uniform(low, high), 3)


def make_case(rng, index):
    variables = []

    def new_var(value):
        variables.append(value)
        return len(variables) - 1

    weight_vars = []

    def arg(low, high):
        # Now and then two arguments share one variable, so one change moves both; weights are
        # never shared, so setting them to 0 leaves the other arguments alone.
        shared = [k for k in range(len(variables)) if k not in weight_vars]
        if shared and rng.random() < 0.15:
            return rng.choice(shared)
        return new_var(number(rng, low, high))

    def weight_arg(low, high):
        weight_vars.append(new_var(number(rng, low, high)))
        return weight_vars[-1]

    def maybe(low, high):
        return -1 if rng.random() < 0.3 else arg(low, high)

    def item(layout):
        form = rng.randrange(3)
        # Fixed sizes up to 400 design units overrun small parents: negative free space.
        weight = weight_arg(0, 4) if form != 1 else -1
        size = arg(0, 400) if form != 0 else -1
        return {"kind": ITEM, "parent": layout, "mode": 0, "other": -1, "vars": [weight, size]}

    root = {"left": number(rng, -50, 50), "top": number(rng, -50, 50), "scale": number(rng, 0.5, 3)}
    root["right"] = root["left"] + number(rng, 200, 1200)
    root["bottom"] = root["top"] + number(rng, 200, 1200)
    nodes = [{"kind": ROOT, "parent": -1, "mode": 0, "other": -1, "vars": []}]
    groups = 0
    count = rng.randint(6, 10)
    while len(nodes) < count:
        parent = rng.randrange(len(nodes))
        kind = rng.choice([SLICE, PAD, OFFSET, ANCHOR, ALIGN, ASPECT, SCALE, FUSE, DIVIDE, FLEX,
                           FLEX, ITEM, ITEM])
        node = {"kind": kind, "parent": parent, "mode": 0, "other": -1, "vars": []}
        if kind == SLICE:
            node["mode"] = rng.randrange(8)
            node["vars"] = [arg(0, 150)]
        elif kind == PAD:
            node["vars"] = [maybe(0, 40) for _ in range(4)]
        elif kind == OFFSET:
            node["vars"] = [maybe(-60, 60), maybe(-60, 60)]
        elif kind == ANCHOR:
            node["vars"] = [arg(0, 200), arg(0, 200), arg(-50, 300), arg(-50, 300), arg(0, 1),
                            arg(0, 1)]
        elif kind in (ALIGN, ASPECT):
            node["mode"] = rng.randrange(2) if kind == ASPECT else 0
            node["vars"] = [arg(1, 200), arg(1, 200), arg(0, 1), arg(0, 1)]
        elif kind == SCALE:
            node["vars"] = [arg(0.25, 4)]
        elif kind == FUSE:
            node["other"] = rng.randrange(len(nodes))
            node["mode"] = rng.randrange(1, 32)
        elif kind == DIVIDE:
            node["mode"] = rng.randrange(4)
            node["other"] = groups
            groups += 1
            for _ in range(rng.randint(1, 4)):
                nodes.append(dict(node, vars=[weight_arg(0, 5)]))
            continue
        elif kind == FLEX:
            node["mode"] = rng.randrange(4)
        elif kind == ITEM:
            layouts = [k for k, n in enumerate(nodes) if n["kind"] == FLEX]
            if not layouts:
                continue
            node = item(rng.choice(layouts))
        nodes.append(node)
        if kind == FLEX:
            layout = len(nodes) - 1
            for _ in range(rng.randint(0, 3)):
                nodes.append(item(layout))
    model = Model(nodes, list(variables), dict(root))
    changes = []
    for _ in range(rng.randint(3, 6)):
        if rng.random() < 0.35:
            target = rng.choice(list(ROOT_TARGETS))
            name = ROOT_TARGETS[target]
            value = number(rng, 0.5, 3) if name == "scale" else model.root[name] + number(rng, -100, 100)
        elif variables:
            target = rng.randrange(len(variables))
            value = number(rng, 0, 3) if target in weight_vars else \
                variables[target] + number(rng, -30, 30)
        else:
            continue
        changes.append((target, value))
    # Every weight to 0 and one back: flex layouts switch to the unweighted form and back.
    for target in sorted(set(weight_vars)):
        changes.append((target, 0.0))
    if weight_vars:
        changes.append((weight_vars[0], 2.5))
    snapshots = [model.snapshot()]
    for target, value in changes:
        if target < 0:
            model.root[ROOT_TARGETS[target]] = value
        else:
            model.variables[target] = value
        snapshots.append(model.snapshot())
    return {"name": "random %d" % index, "root": root, "variables": variables, "nodes": nodes,
            "changes": changes, "snapshots": snapshots}


def c_number(x):
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "Inf" if x > 0 else "-Inf"
    return repr(float(x))


def main():
    rng = random.Random(1106)
    cases = [make_case(rng, k) for k in range(24)]
    print("#pragma once")
    print("// Generated by tests/tools/layout_golden.py.")
    print("// clang-format off")
    print()
    print("#include <limits>")
    print("#include <utility>")
    print("#include <vector>")
    print()
    print("namespace kestrel::layout_golden {")
    print()
    print("constexpr double NaN = std::numeric_limits<double>::quiet_NaN();")
    print("constexpr double Inf = std::numeric_limits<double>::infinity();")
    print()
    print("enum Kind { Root, Slice, Pad, Offset, Anchor, Align, Aspect, Scale, Fuse, Divide, Flex, Item };")
    print()
    print("// Slice: mode = type (0 cut, 1 rest) x 4 + side (left, top, right, bottom). Aspect: mode 1")
    print("// affects the scale. Fuse: mode = the bit set, other = the other node. Divide: mode =")
    print("// direction (left-to-right, right-to-left, top-to-bottom, bottom-to-top), other = the")
    print("// divider shared with the nodes of the same parent and number. Flex: mode = direction.")
    print("// Item: parent = its layout, vars = weight, size. vars index the case's variables; -1 is")
    print("// absent.")
    print("struct Node {")
    print("    int kind, parent, mode, other;")
    print("    std::vector<int> vars;")
    print("};")
    print()
    print("// A change sets a variable, or the root's left, top, right, bottom or scale (-1 to -5).")
    print("struct Case {")
    print("    const char* name;")
    print("    double left, top, right, bottom, scale;")
    print("    std::vector<double> variables;")
    print("    std::vector<Node> nodes;")
    print("    std::vector<std::pair<int, double>> changes;")
    print("    // Per snapshot (as built, then after each change), per node: left, top, right,")
    print("    // bottom, width, height, scale, content width, content height.")
    print("    std::vector<std::vector<std::vector<double>>> snapshots;")
    print("};")
    print()
    print("const std::vector<Case> Cases = {")
    for c in cases:
        r = c["root"]
        print("    {%s, %s, %s, %s, %s, %s," % ('"%s"' % c["name"], c_number(r["left"]),
                                             c_number(r["top"]), c_number(r["right"]),
                                             c_number(r["bottom"]), c_number(r["scale"])))
        print("     {%s}," % ", ".join(c_number(x) for x in c["variables"]))
        print("     {%s}," % ", ".join(
            "{%d, %d, %d, %d, {%s}}" % (n["kind"], n["parent"], n["mode"], n["other"],
                                       ", ".join(str(k) for k in n["vars"]))
            for n in c["nodes"]))
        print("     {%s}," % ", ".join("{%d, %s}" % (t, c_number(v)) for t, v in c["changes"]))
        print("     {")
        for snap in c["snapshots"]:
            print("      {%s}," % ", ".join(
                "{%s}" % ", ".join(c_number(x) for x in row) for row in snap))
        print("     }},")
    print("};")
    print()
    print("}  // namespace kestrel::layout_golden")


if __name__ == "__main__":
    main()
