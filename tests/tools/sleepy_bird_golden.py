#!/usr/bin/env python3
"""Golden timelines of a nest's sleepy bird, written from its description alone: the five
states and their timers (waking up 1.5 s, going to sleep 0.7 s, lurking 2 s), the wanted
state and the picture index, the nest events, the idle nudge with its lurking chance, and the
breath (phase once round per 2 s; scale x 1 + s, scale y 1 / (1 + s), y 70 s / (1 + s) with
s = sin(2 pi phase) * 0.015), which stops at the next half-cycle boundary once the bird is no
longer awake and starts a pending lurk at the next wrap.

Each scenario is a bird made with a status, the uniform numbers the platform random source
hands out (the first is the breath phase, each nudge of a bird able to lurk draws the next),
and steps: a field frame of dt seconds (brought to the nearest 1/10000 s, as the field does), a
destroyed or restored nest level, or a nudge. After every step the bird's state, wanted state,
picture index, whether its view is shown, its breath, timer, pending lurk, the effect of its
current state animation, how many effect objects the field holds and the nudge's answer are
written out. Python floats are IEEE doubles and every formula is evaluated in the order of the
description, so the C++ values must equal these within 1e-12.

Board constants: BirdLurkingChance 0.5, BirdLurkingDelay 3.

Run: python3 tests/tools/sleepy_bird_golden.py > tests/match3/game/field/nest/SleepyBirdGolden.h"""

import math

SLEEPING, WAKING_UP, AWAKE, LURKING, GOING_TO_SLEEP = range(5)
LURKING_CHANCE = 0.5
LURKING_DELAY = 3.0
NAN = float("nan")


class Bird:
    def __init__(self, status, randoms):
        self.randoms = list(randoms)
        self.target = status
        self.view = status
        self.phase = self.draw()
        self.layers = (1.0, 1.0, 0.0)
        self.breathing = status == 0
        self.state = SLEEPING if status == 1 else AWAKE
        self.shown = True
        self.timer = 0.0
        self.will_lurk = False
        self.effect = ""
        # Effect objects on the field: running ones, and stopped ones that the next object
        # pass removes.
        self.running = 0
        self.stopped = 0

    def draw(self):
        # Every number is drawn: the test checks the bird drew exactly these.
        return self.randoms.pop(0)

    def breath_start(self):
        self.breathing = True
        self.phase = 0.0
        self.layers = (1.0, 1.0, 0.0)

    def breath_stop(self):
        self.breathing = False
        self.phase = 0.0
        self.layers = (1.0, 1.0, 0.0)

    def start(self, effect, state, seconds):
        self.shown = False
        if self.effect:
            self.running -= 1
            self.stopped += 1
        self.effect = effect
        self.running += 1
        self.timer = seconds
        self.state = state

    def start_waking_up(self):
        self.start("BirdWakingUp", WAKING_UP, 1.5)
        self.view = 0

    def start_going_to_sleep(self):
        self.start("BirdToSleep", GOING_TO_SLEEP, 0.7)
        self.view = 1

    def start_lurking(self):
        self.start("BirdLurking", LURKING, 2.0)
        self.breath_stop()

    def awake(self):
        self.breath_start()
        self.state = AWAKE
        self.shown = True

    def timer_end(self):
        asleep = self.target == 1
        if self.state == WAKING_UP:
            if asleep:
                self.start_going_to_sleep()
            else:
                self.awake()
        elif self.state == LURKING:
            self.will_lurk = False
            if asleep:
                self.start_going_to_sleep()
            else:
                self.awake()
        elif self.state == GOING_TO_SLEEP:
            if asleep:
                self.state = SLEEPING
                self.shown = True
            else:
                self.start_waking_up()

    def destroyed(self):
        if self.state in (SLEEPING, GOING_TO_SLEEP):
            self.start_waking_up()
        self.view = 0
        self.target = 0

    def restored(self):
        self.will_lurk = False
        if self.state in (WAKING_UP, AWAKE, LURKING):
            self.start_going_to_sleep()
        self.target = 1

    def nudge(self):
        if self.state == AWAKE and self.target == 0 and not self.will_lurk:
            if self.draw() < LURKING_CHANCE:
                self.will_lurk = True
                return LURKING_DELAY
        return NAN

    def frame(self, dt):
        dt = round(dt * 10000) / 10000
        awake = self.state == AWAKE
        if awake and not self.breathing:
            self.breath_start()
        if self.breathing:
            previous = self.phase
            self.phase = math.fmod(self.phase + dt / 2, 1.0)
            if previous > 0.5 and self.phase < 0.5 and self.will_lurk and self.target == 0:
                self.start_lurking()
            elif (previous < 0.5) != (self.phase < 0.5) and not awake:
                self.breath_stop()
            else:
                s = math.sin(2 * math.pi * self.phase) * 0.015
                self.layers = (1 + s, 1 / (1 + s), 70 * s / (1 + s))
        if self.state in (WAKING_UP, LURKING, GOING_TO_SLEEP):
            self.timer -= dt
            if self.timer <= 0:
                self.timer_end()
        # The object pass removes the effects stopped before it.
        self.stopped = 0


def frames(dt, count):
    return [("frame", dt)] * count


SCENARIOS = [
    ("asleep bird wakes, breathes and goes back to sleep", 1, [0.3],
     frames(0.5, 1) + [("nudge", 0), ("destroyed", 0)] + frames(0.5, 2) +
     [("frame", 0.49), ("destroyed", 0), ("frame", 0.02)] + frames(0.3, 4) +
     [("restored", 0)] + frames(0.2, 3) + [("frame", 0.09), ("frame", 0.02)] +
     frames(0.1, 2)),
    ("awake bird lurks at the next wrap", 0, [0.83, 0.2, 0.9, 0.4],
     [("nudge", 0), ("nudge", 0)] + frames(0.1, 5) + [("destroyed", 0)] + frames(0.5, 3) +
     [("frame", 0.4), ("nudge", 0), ("frame", 0.2), ("nudge", 0), ("nudge", 0)] +
     frames(0.25, 8)),
    ("restored level cancels a pending lurk", 0, [0.6, 0.1],
     [("nudge", 0)] + frames(0.1, 2) + [("restored", 0), ("nudge", 0)] + frames(0.1, 3) +
     [("frame", 0.35), ("frame", 0.02)] + frames(0.5, 2) + [("nudge", 0)]),
    ("destroyed level during going to sleep wakes at once", 0, [0.1],
     frames(0.1, 1) + [("restored", 0)] + frames(0.3, 1) + [("destroyed", 0)] +
     frames(0.5, 2) + [("frame", 0.49), ("frame", 0.02)] + frames(0.1, 2)),
    ("restored level during waking up goes to sleep at once", 1, [0.45],
     [("destroyed", 0)] + frames(0.5, 1) + [("restored", 0), ("restored", 0)] +
     frames(0.3, 2) + [("frame", 0.09), ("frame", 0.02), ("nudge", 0)]),
]

STATES = ["STATE_SLEEPING", "STATE_WAKING_UP", "STATE_AWAKE", "STATE_LURKING",
          "STATE_GOING_TO_SLEEP"]


def num(v):
    if math.isnan(v):
        return "NaN"
    return repr(float(v))


def main():
    out = []
    out.append("#pragma once")
    out.append("// Generated by tests/tools/sleepy_bird_golden.py; do not edit.")
    out.append("")
    out.append("#include <limits>")
    out.append("")
    out.append("namespace match3::bird_golden {")
    out.append("")
    out.append("inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();")
    out.append("inline constexpr double LurkingChance = %s;" % num(LURKING_CHANCE))
    out.append("inline constexpr double LurkingDelay = %s;" % num(LURKING_DELAY))
    out.append("")
    out.append("enum class Action { Frame, Destroyed, Restored, Nudge };")
    out.append("// What the bird shows after a step; the timer counts only in the timed states.")
    out.append("struct Step {")
    out.append("    Action action; double dt;")
    out.append("    int state, targetState, viewState; bool shown, breathing, willLurk;")
    out.append("    double phase, scaleX, scaleY, offsetY, timer;")
    out.append("    const char* effect; int effects; double answer;")
    out.append("};")
    out.append("struct Scenario { const char* name; int status; const double* randoms;")
    out.append("                  int randomCount; const Step* steps; int stepCount; };")
    out.append("")
    actions = {"frame": "Frame", "destroyed": "Destroyed", "restored": "Restored",
               "nudge": "Nudge"}
    table = []
    for k, (name, status, randoms, steps) in enumerate(SCENARIOS):
        bird = Bird(status, randoms)
        rows = []
        for action, dt in steps:
            answer = NAN
            if action == "frame":
                bird.frame(dt)
            elif action == "destroyed":
                bird.destroyed()
            elif action == "restored":
                bird.restored()
            else:
                answer = bird.nudge()
            timed = bird.state in (WAKING_UP, LURKING, GOING_TO_SLEEP)
            rows.append("    {Action::%s, %s, %d, %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, \"%s\", "
                        "%d, %s}," % (
                            actions[action], num(dt), bird.state, bird.target, bird.view,
                            str(bird.shown).lower(), str(bird.breathing).lower(),
                            str(bird.will_lurk).lower(), num(bird.phase), num(bird.layers[0]),
                            num(bird.layers[1]), num(bird.layers[2]),
                            num(bird.timer if timed else NAN), bird.effect,
                            bird.running + bird.stopped, num(answer)))
        out.append("inline constexpr double Randoms%d[] = {%s};" % (
            k, ", ".join(num(r) for r in randoms)))
        out.append("inline constexpr Step Steps%d[] = {" % k)
        out.extend(rows)
        out.append("};")
        table.append("    {\"%s\", %d, Randoms%d, %d, Steps%d, %d}," % (
            name, status, k, len(randoms), k, len(steps)))
    out.append("inline constexpr Scenario Scenarios[] = {")
    out.extend(table)
    out.append("};")
    out.append("")
    out.append("}  // namespace match3::bird_golden")
    print("\n".join(out))


if __name__ == "__main__":
    main()
