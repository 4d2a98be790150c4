#!/usr/bin/env python3
"""Writes the content store of whole matches (tests/data/match-store): the board store of
field_store.py (its bundle, atlas, effects recipes "fx.effects" and board tunables
"game.config.gamerender", laid out by app_store.py's writers) with its own start script and
script pack, the engine configuration "game.config.engine" (data/engine_constants.json as a
Lua table) and a level collection holding one level.

The level collection is what the application's level provider reads: the manifest
"levels/level-manifest" ("LMAN", version 1, the root of a search tree of id ranges, each node
its left and right links, the offsets of its two bounds and its chunk id) and the chunk
"levels/chunks/main" ("LCHN", version 1, an open-addressing table of `SLOTS` slots probed by
two string hashes, then the entries: id, content hash, length and bytes). Its one level "1" is
tests/data/levels/play-plain.match3 with its move limit cut to `MOVES`, so a whole match stays
short.

The start script loads the pack and the board bundle and hands over to "game.match", which
plays, one after the other, a single-player match (the player's field has the interactive
driver; the test submits its moves) with one undo, and a versus match of the same level
against the simple bot. Each result is printed as one line ("single: ..." and "versus: ..."),
and "matches: done" when both screens are closed.

Run: python3 tests/tools/match_store.py [output folder]   (default: tests/data/match-store)"""

import hashlib
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_store import script_pack, write_store  # noqa: E402
import field_store  # noqa: E402

ROOT = os.path.dirname(os.path.abspath(__file__))
LEVEL_ID = "1"
LEVEL_FILE = os.path.join(ROOT, "..", "data", "levels", "play-plain.match3")
CONSTANTS_FILE = os.path.join(ROOT, "..", "..", "data", "engine_constants.json")
MOVES = 6
SLOTS, C1, C2 = 11, 31, 37

STARTUP = """\
print("startup: loading the script pack")
local ok, err = require("core.resmgr").LoadScripts("game.luap")
if not ok then
    error("script pack failed: " .. tostring(err))
end
local bundle = require("core.bundle")
bundle.LoadSync("/bundle/field.res")
bundle.LoadTagSync("GameField")
print("startup: the board is loaded")
require("game.match").Start()
"""

CONTROLLER = """\
-- The application controller: each tick lets the match script act.
local app = {}

function app.tick(dt)
    return require("game.match").Tick()
end

return app
"""

MATCH = """\
-- Two whole matches on one level, one after the other: single-player with one undo, then
-- versus against the simple bot. The player's field is driven by the interactive controller
-- in both; in a headless run the test submits the player's moves whenever that field waits
-- for one (MATCH_FIELD is the field to play). The opponent's bot has a negative average move
-- time, so it moves as soon as it may. Each result is printed as one line.
local display = require("core.display")
-- The match module's widget types stand on the adaptive widgets'.
require("core.adaptive.ui")
local model = require("core.game.model")
local m3 = require("core.game.match3")

local match = {}

local level
local screen
-- The undo: wanted once the player's first turn has settled, taken on the next tick.
local undo = {wanted = false, taken = false}
-- The moves left the player's side showed, each change once: the undo shows as a step back.
local moves = {}

-- The player's undo account: one undo, spent by the undo.
local undos = 1
function GetUndoCount() return undos end
function HasUndo() return undos > 0 end
function SpendUndo()
    undos = undos - 1
    return "undo"
end
function OpenBuyUndo() end

local function none() end

-- The field's callbacks: a headless match needs none of them to do anything.
local function callbacks()
    return {
        finish = none,
        global_effect = none,
        submit_timings = none,
        get_tutorial_hint = none,
        record_swap_tutorial = none,
        play_sound = none,
        on_nonblocking_move = none,
        quest_raise = none,
        quest_start_turn = none,
        quest_commit_turn = none,
        quest_undo_turn = none,
    }
end

local function scoreBar()
    return {add_score = none, reset_score = none}
end

local function info(single)
    return {
        mine = scoreBar(),
        their = scoreBar(),
        set_ahead = none,
        set_moves_count = function(left)
            if single and moves[#moves] ~= left then
                moves[#moves + 1] = left
            end
        end,
        set_undo_status = function(state)
            if single and state == "ready" and not undo.taken then
                undo.wanted = true
            end
        end,
    }
end

-- A new screen: the player's field, the opponent's when versus, the controller and its
-- updater in the scene.
local function build(versus)
    local s = {}
    s.mine = m3.CreateGameFieldWidget("primary", callbacks())
    if versus then
        s.their = m3.CreateGameFieldWidget("secondary", callbacks())
    end
    s.controller = m3.CreateGameController()
    s.controller:attach("primary", s.mine)
    if versus then
        s.controller:attach("secondary", s.their)
    end
    s.controller:attachInfo(info(not versus))
    s.pickup = m3.CreateGameScreenPickupLayer()
    s.controller:attachPickup(s.pickup)
    s.updater = s.controller:getUpdaterWidget()
    display.GetScene():appendChild(s.updater)
    return s
end

-- The controller's dispose disposes its updater too, so the updater leaves the scene first.
local function close(s)
    s.updater:removeFromParent()
    s.controller:tearDown()
    s.controller:dispose()
    s.mine:destruct()
    if s.their then
        s.their:destruct()
    end
end

local startVersus

local function playSingle()
    screen = build(false)
    MATCH_FIELD = screen.mine
    local driver = model.CreateMatch3InteractiveController()
    local env = model.CreateSingleLevelEnv(0, false, false, nil, 0)
    screen.controller:playMatch(level, model.GetDefaultEnginePreset(), false, driver, nil, env,
        nil, nil, nil, function(event, result)
            if event ~= "finished" then
                return
            end
            print(string.format(
                "single: score=%d target=%d turn=%d turnsLeft=%d completed=%s finished=%s " ..
                "undo=%s undos=%d moves=%s time=%d",
                result:getScore(), result:getTargetScore(), result:getTurn(),
                result:getTurnsLeft(), tostring(result:isCompleted()),
                tostring(result:isLevelFinished()), tostring(undo.taken), undos,
                table.concat(moves, ","), result:getTimePlayed()))
            match.next = startVersus
        end)
    -- The driver must outlive the match.
    screen.driver = driver
    screen.controller:initialize()
    screen.controller:startPlay()
end

local function playVersus()
    screen = build(true)
    MATCH_FIELD = screen.mine
    local driver = model.CreateMatch3InteractiveController()
    local bot = model.CreateMatch3SimpleBot(-1)
    screen.controller:playMatch(level, model.GetDefaultEnginePreset(), false, driver, bot,
        model.CreateMapPvPEnv(nil), model.CreateMapPvPEnv(nil), nil, nil,
        function(event, result)
            if event ~= "finished" then
                return
            end
            print(string.format(
                "versus: winner=%s mine=%d theirs=%d completed=%s short=%s time=%d",
                result:getWinner(), result:getMineScore(), result:getTheirScore(),
                tostring(result:isCompleted()), tostring(result:isShortGame()),
                result:getTimePlayed()))
            match.next = function()
                close(screen)
                screen = nil
                MATCH_FIELD = nil
                print("matches: done")
            end
        end)
    -- The drivers must outlive the match.
    screen.driver, screen.bot = driver, bot
    screen.controller:initialize()
    screen.controller:startPlay()
end

startVersus = function()
    close(screen)
    playVersus()
end

-- The level comes from the content store through the level provider, which may answer later:
-- its load runs in a coroutine of the host's.
function match.Start()
    async(function()
        level = model.Match3LevelByID("%LEVEL%")
        if not level:loadSync() then
            error("level %LEVEL% did not load")
        end
        level:setSeed(7)
        print("match: level loaded")
        match.next = playSingle
    end)
end

function match.Tick()
    if match.next then
        local step = match.next
        match.next = nil
        step()
    end
    if undo.wanted and not undo.taken then
        undo.wanted = false
        undo.taken = true
        screen.controller:undo()
    end
    return false
end

return match
"""


# The recipes a played match asks for beyond the board store's: waits of a fraction of a
# second, so that the turns take time as with drawn effects; a pickup's flight lasts the time
# it is given.
MATCH_EFFECTS = """\
local function lasting(seconds)
    return function() return fx.CreateTimescaleFX(seconds) end
end
local function flight(_, seconds) return fx.CreateTimescaleFX(seconds) end
effects.SwapTop = lasting(0.2)
effects.SwapBottom = lasting(0.2)
effects.ChipFall = lasting(0.1)
effects.ChipDestroyByMatch = lasting(0.15)
effects.ChipDestroyByLine = lasting(0.15)
effects.ChipDestroyByHit = lasting(0.15)
effects.ChipConsumeWithBonus = lasting(0.15)
effects.LineExplode = lasting(0.3)
effects.ExplosionHitsCell = lasting(0.1)
effects.ArrowHitsCell = lasting(0.1)
effects.FishScoreHide = lasting(0.1)
effects.PickupFly = flight
effects.PickupTrail = flight
"""


def effects_module():
    """The board store's effects with the match's recipes added before its return."""
    head, tail = field_store.EFFECTS.rsplit("return effects", 1)
    return head + MATCH_EFFECTS + "return effects" + tail


def lua_value(value, indent=""):
    """The JSON value as a Lua constructor."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return repr(value)
    if isinstance(value, str):
        return json.dumps(value)
    inner = indent + "    "
    if isinstance(value, list):
        items = [inner + lua_value(v, inner) for v in value]
    else:
        items = ["%s[%s] = %s" % (inner, json.dumps(k), lua_value(v, inner))
                 for k, v in value.items()]
    if not items:
        return "{}"
    return "{\n" + ",\n".join(items) + ",\n" + indent + "}"


def engine_module():
    with open(CONSTANTS_FILE, encoding="utf-8") as f:
        constants = json.load(f)
    return ("-- The engine configuration of the tree (data/engine_constants.json).\nreturn " +
            lua_value(constants) + "\n")


def utf(text):
    data = text.encode("utf-8")
    return struct.pack("<H", len(data)) + data


def id_less_key(text):
    return (len(text), text.encode("utf-8"))


def manifest(ranges):
    """The manifest over (low, high, chunk) ranges in id order: the nodes, then the bounds;
    the middle range of each span is the root of its subtree."""
    nodes = []
    at = 12
    for _, _, chunk in ranges:
        nodes.append(at)
        at += 16 + len(utf(chunk))
    bounds = []
    for low, high, _ in ranges:
        bounds.append((at, at + len(utf(low))))
        at += len(utf(low)) + len(utf(high))

    links = {}

    def link(start, end):
        if start >= end:
            return -1
        mid = start + (end - start) // 2
        links[mid] = (link(start, mid), link(mid + 1, end))
        return nodes[mid]

    root = link(0, len(ranges))
    out = b"LMAN" + struct.pack("<ii", 1, root)
    for i, (_, _, chunk) in enumerate(ranges):
        left, right = links[i]
        out += struct.pack("<iiii", left, bounds[i][0], right, bounds[i][1]) + utf(chunk)
    for low, high, _ in ranges:
        out += utf(low) + utf(high)
    return out


def string_hash(text, c):
    h = 0
    for byte in text.encode("utf-8"):
        h = (h * c + byte) & 0xFFFFFFFF
    return h


def chunk(entries):
    """The chunk of (id, hash, bytes) entries: each in the first free slot of its probe
    sequence (start at the first hash modulo the size, step one plus the second modulo the
    size less one)."""
    slots = [None] * SLOTS
    body = b""
    at = 24 + 12 * SLOTS
    for level_id, digest, data in entries:
        h1, h2 = string_hash(level_id, C1), string_hash(level_id, C2)
        i = start = h1 % SLOTS
        step = 1 + h2 % (SLOTS - 1)
        while slots[i] is not None:
            i = (i + step) % SLOTS
            if i == start:
                raise ValueError("no free slot for " + level_id)
        slots[i] = (at + len(body), h1, h2)
        body += utf(level_id) + utf(digest) + struct.pack("<I", len(data)) + data
    out = b"LCHN" + struct.pack("<iiIII", 1, 24, SLOTS, C1, C2)
    for slot in slots:
        out += struct.pack("<iII", *(slot or (0, 0, 0)))
    return out + body


def level_bytes():
    """The level with its move limit cut to MOVES."""
    with open(LEVEL_FILE, encoding="utf-8") as f:
        level = json.load(f)
    level["info"]["limit"] = MOVES
    return json.dumps(level, indent="\t", separators=(",", ":")).encode("utf-8")


def files():
    out = field_store.files()
    out["scripts/startup.lua"] = STARTUP.encode("utf-8")
    modules = ([("game/controller/app.lua", CONTROLLER),
                ("game/match.lua", MATCH.replace("%LEVEL%", LEVEL_ID)),
                ("game/config/engine.lua", engine_module()),
                ("fx/effects.lua", effects_module()),
                ("game/config/gamerender.lua", field_store.TUNABLES)] +
               [(name.replace(".", "/") + ".lua", source)
                for name, source in field_store.EXTRAS.modules])
    out["scripts/game.luap"] = script_pack(["game.controller.app"], modules)
    data = level_bytes()
    out["levels/level-manifest"] = manifest([(LEVEL_ID, "9", "main")])
    out["levels/chunks/main"] = chunk([(LEVEL_ID, hashlib.sha1(data).hexdigest(), data)])
    return out


def main():
    write_store(sys.argv[1] if len(sys.argv) > 1 else
                os.path.join(ROOT, "..", "data", "match-store"), files())


if __name__ == "__main__":
    main()
