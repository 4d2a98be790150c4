#!/usr/bin/env python3
"""Golden state traces of the match screen's highlight overlay, from the rules alone.

A request below the active priority is ignored; an accepted one sets the active priority to
its own when on, 0 when off. An accepted update drops the pending set, stores the flag and the
new cells (none when off) as pending, then by status: inactive rotates at once (the pending set
becomes current; on from inactive starts the fade-in at timer 0, off stays inactive);
appearing turns to disappearing at timer 0.15 (1 - timer / 0.15); staying to disappearing at
timer 0; disappearing keeps fading out. A reset to off drops both sets at once (inactive,
priority 0); a reset to on is an update that turns a fresh fade-in into staying. reset() drops
both sets, inactive, priority 0. Each tick of dt: appearing reaches staying at 0.15 s;
disappearing at 0.15 s rotates into a fade-in from 0 when the pending set is to be shown, else
turns inactive and keeps its current set. The strength is timer / 0.15 appearing,
1 - timer / 0.15 disappearing, 1 staying, 0 inactive.

Each step of a scenario is one call (U update, R reset highlight, Z reset, T tick of dt) and the
state after it: status, strength, active priority, current and pending cells, next-active.

Run: python3 tests/tools/screen_overlay_golden.py > tests/match3/game/field/screen/ScreenOverlayGolden.h"""

INACTIVE, APPEAR, DISAPPEAR, STAYING = 0, 1, 2, 3
FADE = 0.15

REGIONS = {
    "script": [(1, 1), (1, 2), (2, 2)],
    "booster": [(3, 0), (3, 1), (-1, 4)],
    "hint": [(0, 4), (1, 4)],
}


class Overlay:
    def __init__(self):
        self.status = INACTIVE
        self.timer = 0.0
        self.next = False
        self.priority = 0
        self.current = []
        self.pending = []

    def rotate(self):
        self.current = self.pending
        self.pending = []
        if not self.next:
            self.status = INACTIVE
        elif self.status == INACTIVE:
            self.status = APPEAR
            self.timer = 0.0
        self.next = False

    def update(self, priority, active, region):
        if priority < self.priority:
            return
        self.priority = priority if active else 0
        self.next = active
        self.pending = list(REGIONS[region]) if active and region else []
        if self.status == INACTIVE:
            self.rotate()
        elif self.status == APPEAR:
            self.timer = FADE * (1 - self.timer / FADE)
            self.status = DISAPPEAR
        elif self.status == STAYING:
            self.timer = 0.0
            self.status = DISAPPEAR

    def reset_highlight(self, priority, active, region):
        if priority < self.priority:
            return
        if not active:
            self.status = INACTIVE
            self.current, self.pending = [], []
            self.priority = 0
            return
        self.update(priority, active, region)
        if self.status == APPEAR:
            self.status = STAYING

    def reset(self):
        self.current, self.pending = [], []
        self.status = INACTIVE
        self.next = False
        self.priority = 0

    def tick(self, dt):
        if self.status == APPEAR:
            self.timer += dt
            if self.timer >= FADE:
                self.status = STAYING
        elif self.status == DISAPPEAR:
            self.timer += dt
            if self.timer >= FADE:
                if self.next:
                    self.rotate()
                    self.timer = 0.0
                    self.status = APPEAR
                else:
                    self.status = INACTIVE

    def strength(self):
        if self.status == APPEAR:
            return self.timer / FADE
        if self.status == DISAPPEAR:
            return 1 - self.timer / FADE
        return 1.0 if self.status == STAYING else 0.0


def U(priority, active, region=""):
    return ("U", priority, active, region, 0.0)


def R(priority, active, region=""):
    return ("R", priority, active, region, 0.0)


def T(dt):
    return ("T", 0, False, "", dt)


Z = ("Z", 0, False, "", 0.0)

SCENARIOS = [
    ("booster under a script highlight is ignored, its deselect too",
     [U(1000, True, "script"), T(0.1), T(0.1), U(500, True, "booster"),
      U(500, False, "booster"), T(0.2)]),
    ("hint replaced by booster fades out and in again",
     [U(100, True, "hint"), T(0.1), T(0.1), U(500, True, "booster"), T(0.1), T(0.049),
      T(0.002), T(0.075), T(0.075)]),
    ("request 0.05 s into a fade-in fades out from a third for 0.05 s",
     [U(1000, True, "script"), T(0.05), U(1000, True, "booster"), T(0.025), T(0.024),
      T(0.002), T(0.15)]),
    ("several requests during a fade-out: the last one off shows none",
     [U(1000, True, "script"), T(0.2), U(1000, True, "booster"), T(0.05),
      U(1000, True, "hint"), T(0.05), U(1000, False, "hint"), T(0.06), T(0.2),
      U(1000, True, "hint")]),
    ("several requests during a fade-out: the last one on is shown",
     [U(1000, True, "script"), T(0.2), U(1000, True, "booster"), T(0.05),
      U(1000, False), T(0.05), U(1000, True, "hint"), T(0.06), T(0.2)]),
    ("reset on over nothing shows at once, reset off clears at once",
     [R(1000, True, "script"), R(1000, True, "booster"), T(0.1), R(1000, False, "booster"),
      R(1000, True, "hint"), R(500, False), R(10000, False)]),
    ("off at the highest priority clears, then a hint is accepted",
     [U(1000, True, "script"), T(0.2), U(10000, False), T(0.1), U(100, True, "hint"),
      T(0.1), T(0.1), U(100, False, "hint"), T(0.2)]),
    ("reset drops everything at once",
     [U(500, True, "booster"), T(0.1), U(500, True, "hint"), Z, U(100, True, "script")]),
]


def cells(cs):
    return " ".join(f"{r},{c}" for r, c in cs)


def main():
    out = [
        "// Generated by tests/tools/screen_overlay_golden.py from the overlay's rules.",
        "#pragma once",
        "// clang-format off",
        "",
        "#include <vector>",
        "",
        "namespace match3::golden {",
        "",
        "struct OverlayRegion {",
        "    const char* name;",
        "    // row,column pairs in the region's order",
        "    const char* cells;",
        "};",
        "",
        "struct OverlayStep {",
        "    char op;",
        "    int priority;",
        "    bool active;",
        "    const char* region;",
        "    double dt;",
        "    int status;",
        "    double strength;",
        "    int activePriority;",
        "    const char* current;",
        "    const char* pending;",
        "    bool nextActive;",
        "};",
        "",
        "struct OverlayScenario {",
        "    const char* name;",
        "    std::vector<OverlayStep> steps;",
        "};",
        "",
        "inline const std::vector<OverlayRegion> OverlayRegions = {",
    ]
    for name, cs in REGIONS.items():
        out.append(f'    {{"{name}", "{cells(cs)}"}},')
    out += ["};", "", "inline const std::vector<OverlayScenario> OverlayScenarios = {"]
    for name, steps in SCENARIOS:
        o = Overlay()
        out.append(f'    {{"{name}",')
        out.append("     {")
        for op, priority, active, region, dt in steps:
            if op == "U":
                o.update(priority, active, region)
            elif op == "R":
                o.reset_highlight(priority, active, region)
            elif op == "Z":
                o.reset()
            else:
                o.tick(dt)
            out.append(
                f"         {{'{op}', {priority}, {'true' if active else 'false'}, \"{region}\", "
                f"{dt!r}, {o.status}, {o.strength()!r}, {o.priority}, \"{cells(o.current)}\", "
                f"\"{cells(o.pending)}\", {'true' if o.next else 'false'}}},")
        out.append("     }},")
    out += ["};", "", "}  // namespace match3::golden", "// clang-format on"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
