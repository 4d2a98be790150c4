#!/usr/bin/env python3
"""Golden frame logs of a field's hint scheduler, written from its description alone: the
nine-state cycle with its request step, the wait before a start and the pause after an end,
the `first` flag, booster selections, discards and skips, over three modelled providers with
the timing their descriptions give (the goal hint lasts its minimum show time, as its pulses are
shorter; the move hint waits LongHintDelay - BaseHintDelay, or nothing on request, and then
shows for its show time unless infinite; the gravity hint spawns a wave every travel time, the
scenario's board giving the number of waves that mark anything, and ends its change time after
the first empty one). Python floats are IEEE doubles and every subtraction is done in the order
of the description, so the C++ log must equal this one character for character.

Each scenario is a block "scenario NAME" followed by one line per frame:
"FRAME STATE CURRENT SHOWN DELAY ASYNC START", where CURRENT is the current provider (or "-")
after the frame, SHOWN whether any provider was started since the last discard, DELAY the
scheduler's delay with four decimals, ASYNC the move hints picked in the current loop, and START
"first" or "next" when a provider was started in the frame (with that flag), else "-".
A line "do ACTION" before a frame line is a call made before that frame's update.

Run: python3 tests/tools/hint_cycle_model.py > tests/data/hint_cycle.txt"""

DT = 0.05

TUNABLES = {
    "FirstGoalHintDelay": 0.42,
    "GoalHintMinShowTime": 0.63,
    "GoalHintChangeTime": 0.37,
    "BaseHintDelay": 0.53,
    "LongHintDelay": 0.81,
    "FirstHintShowTime": 0.92,
    "OtherHintShowTime": 0.47,
    "HintChangeTime": 0.33,
    "GravityHintTravelTime": 0.27,
    "GravityHintChangeTime": 0.44,
    "GoalHintEveryNthTurn": 2,
    "MoveHintsMainLoop": 2,
    "MoveHintsSecondaryPath": 1,
}


class Goal:
    name = "goal"

    def __init__(self, world):
        self.world = world
        self.pieces = 0
        self.delay = 0.0

    def initialize(self):
        self.pieces += self.world.goal_pieces

    def has_hint(self):
        return self.pieces > 0

    def first_delay(self):
        return self.world.t["FirstGoalHintDelay"]

    def non_first_delay(self):
        return 0.0

    def post_delay(self):
        return self.world.t["GoalHintChangeTime"]

    def start(self, first):
        self.delay = self.world.t["GoalHintMinShowTime"]

    def update(self, dt):
        self.delay -= dt
        return self.delay > 0

    def discard(self):
        self.pieces = 0

    def reset(self):
        self.discard()


class Move:
    name = "move"

    def __init__(self, world):
        self.world = world
        self.delay = 0.0
        self.show_time = 0.0
        self.shown = False
        self.infinite = False
        self.skipped = False

    def initialize(self):
        self.shown = False

    def has_hint(self):
        return True

    def first_delay(self):
        return 0.0 if self.world.engine_request else self.world.t["BaseHintDelay"]

    def non_first_delay(self):
        return 0.0

    def post_delay(self):
        return self.world.t["HintChangeTime"]

    def start(self, first):
        t = self.world.t
        self.show_time = t["FirstHintShowTime"] if first else t["OtherHintShowTime"]
        self.shown = False
        self.skipped = False
        self.delay = 0.0 if self.world.engine_request else t["LongHintDelay"] - t["BaseHintDelay"]

    def update(self, dt):
        if self.skipped:
            return False
        if not self.shown:
            self.delay -= dt
            if self.delay < 0:
                self.shown = True
            return True
        if not self.infinite:
            self.show_time -= dt
            if self.show_time < 0:
                self.hide()
                return False
        return True

    def hide(self):
        self.show_time = -1.0
        self.shown = False
        self.infinite = False

    def discard(self):
        self.hide()

    def reset(self):
        self.discard()

    def skip_tutorial(self):
        self.infinite = False
        self.show_time = 0.0


class Gravity:
    name = "gravity"

    def __init__(self, world):
        self.world = world
        self.non_standard = False
        self.timer = 0.0
        self.disposing = False
        self.waves_left = 0

    def initialize(self):
        self.non_standard = self.world.gravity_waves > 0
        self.waves_left = self.world.gravity_waves
        self.disposing = False
        self.timer = 0.0

    def has_hint(self):
        return self.non_standard

    def first_delay(self):
        return self.world.t["FirstGoalHintDelay"]

    def non_first_delay(self):
        return 0.0

    def post_delay(self):
        return self.world.t["GoalHintChangeTime"]

    def start(self, first):
        pass

    def update(self, dt):
        self.timer += dt
        if self.disposing:
            return self.timer < self.world.t["GravityHintChangeTime"]
        if self.timer >= self.world.t["GravityHintTravelTime"]:
            if self.waves_left > 0:
                self.waves_left -= 1
            else:
                self.disposing = True
            self.timer = 0.0
        return True

    def discard(self):
        self.waves_left = 0

    def reset(self):
        pass


class Scheduler:
    def __init__(self, world):
        self.world = world
        self.allow = False
        self.current = None
        self.any_shown = False
        self.delay = 0.0
        self.initialized = False
        self.request = None
        self.async_i = 0
        self.state = 0
        self.interactive = False
        self.goal = Goal(world)
        self.move = Move(world)
        self.gravity = Gravity(world)
        self.started = None

    # The presenter's calls.
    def set_interactive(self, flag):
        self.interactive = flag
        self.reset()

    def reset(self):
        for p in (self.goal, self.move, self.gravity):
            p.reset()
        self.request = None
        self.discard()

    def discard(self):
        if not self.interactive:
            return
        self.initialized = False
        self.delay = 0.0
        self.state = 0
        self.any_shown = False
        self.current = None
        for p in (self.goal, self.move, self.gravity):
            p.discard()

    def set_allow(self, flag):
        if flag == self.allow:
            return
        self.allow = flag
        if flag:
            return
        if self.current is not None:
            current, self.current = self.current, None
            current.discard()
        self.delay = 0.5
        self.state = 0

    def skip(self):
        if self.current is self.move:
            self.move.skip_tutorial()

    def update(self, dt):
        self.started = None
        if not self.interactive or not self.allow:
            return
        if not self.initialized:
            self.initialized = True
            for p in (self.goal, self.move, self.gravity):
                p.initialize()
        if self.current is not None:
            if self.delay >= 0:
                self.delay -= dt
                if self.delay >= 0:
                    return
                self.started = "next" if self.any_shown else "first"
                self.current.start(not self.any_shown)
                self.any_shown = True
            if self.current.update(dt):
                return
            self.delay = self.current.post_delay()
            self.current = None
        if not (self.goal.has_hint() or self.move.has_hint() or self.gravity.has_hint()):
            return
        if self.delay >= 0:
            self.delay -= dt
            if self.delay >= 0:
                return
        for _ in range(9):
            if self.step():
                return

    # The cycle.
    def attempt(self, provider, next_state, requested=False):
        self.state = next_state
        if not provider.has_hint():
            return False
        self.current = provider
        if requested:
            self.delay = 0.0
        elif self.any_shown:
            self.delay = provider.non_first_delay()
        else:
            self.delay = provider.first_delay()
        return True

    def qualifies(self):
        every = self.world.t["GoalHintEveryNthTurn"]
        return every > 0 and self.world.turn % every == 0

    def main_step(self):
        if self.async_i < self.world.t["MoveHintsMainLoop"]:
            return self.attempt(self.move, 3)
        return self.attempt(self.gravity, 4)

    def secondary_step(self):
        if self.async_i < self.world.t["MoveHintsSecondaryPath"]:
            return self.attempt(self.move, 6)
        return self.attempt(self.gravity, 7)

    def request_step(self):
        if self.request == "goal":
            self.request = None
            if self.attempt(self.goal, 1, True):
                return True
        if self.request == "move":
            self.request = None
            if self.attempt(self.move, 1, True):
                return True
        if self.request == "forced-move":
            if self.attempt(self.move, 0, True):
                self.move.infinite = True
                return True
        gravity = self.request == "gravity"
        if self.world.room_turn == 0 or gravity:
            self.request = None
            return self.attempt(self.gravity, 1, gravity)
        return False

    def step(self):
        s = self.state
        if s == 0 or s == 1:
            if s == 0 and self.request_step():
                return True
            if self.qualifies():
                return self.attempt(self.goal, 2)
            self.async_i = 0
            return self.main_step()
        if s == 2:
            self.async_i = 0
            return self.secondary_step()
        if s == 3:
            self.async_i += 1
            return self.main_step()
        if s == 4:
            return self.attempt(self.goal, 5)
        if s == 5:
            self.async_i = 0
            return self.secondary_step()
        if s == 6:
            self.async_i += 1
            return self.secondary_step()
        if s == 7:
            return self.attempt(self.goal, 8)
        self.async_i = 0
        return self.secondary_step()


class World:
    def __init__(self, tunables, turn, room_turn, goal_pieces, gravity_waves, request):
        self.t = dict(TUNABLES)
        self.t.update(tunables)
        self.turn = turn
        self.room_turn = room_turn
        self.goal_pieces = goal_pieces
        self.gravity_waves = gravity_waves
        self.engine_request = request


# name, tunables, turn, room turn, goal pieces, gravity waves (0: standard gravity), request,
# interactive, frames, {frame: [actions before it]}. The same table is in HinterTest.cpp.
SCENARIOS = [
    ("first_turn_gravity", {}, 0, 0, 2, 2, None, True, 160, {}),
    ("qualifying_turn_without_goals", {}, 0, 0, 0, 0, None, True, 120, {}),
    ("main_loop", {"GoalHintEveryNthTurn": 0}, 0, 1, 2, 0, None, True, 260,
     {150: ["discard", "request none"]}),
    ("requested_goal_and_booster", {}, 1, 1, 2, 0, "goal", True, 160,
     {12: ["forbid"], 20: ["allow"], 70: ["forbid"], 75: ["allow"]}),
    ("forced_move_and_skip", {}, 1, 1, 0, 0, "forced-move", True, 140,
     {40: ["skip"], 100: ["skip"]}),
    ("secondary_path_zero", {"MoveHintsSecondaryPath": 0}, 0, 1, 0, 0, None, True, 30, {}),
    ("not_interactive", {}, 0, 0, 2, 2, "goal", False, 20, {}),
]


def run(scenario):
    name, tunables, turn, room_turn, goals, waves, request, interactive, frames, actions = scenario
    world = World(tunables, turn, room_turn, goals, waves, request)
    s = Scheduler(world)
    s.set_interactive(interactive)
    s.set_allow(True)
    s.request = request
    out = ["scenario " + name]
    for frame in range(frames):
        for action in actions.get(frame, []):
            out.append("do " + action)
            if action == "discard":
                s.discard()
            elif action == "request none":
                world.engine_request = None
                s.request = None
            elif action == "forbid":
                s.set_allow(False)
            elif action == "allow":
                s.set_allow(True)
            elif action == "skip":
                s.skip()
        s.update(DT)
        current = s.current.name if s.current is not None else "-"
        out.append("%d %d %s %d %.4f %d %s" % (frame, s.state, current, int(s.any_shown), s.delay,
                                               s.async_i, s.started or "-"))
    return out


def main():
    print("# Generated by tests/tools/hint_cycle_model.py")
    for scenario in SCENARIOS:
        print("\n".join(run(scenario)))


if __name__ == "__main__":
    main()
