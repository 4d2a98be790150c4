#!/usr/bin/env python3
"""Writes the editor store (tests/data/editor-store): the demo store of match_store.py (its
board bundle and atlas, its texts, its engine configuration and board modules) with the level
editor's start script and a script pack of its own.

The start script loads the pack, the texts, the board bundles and the canvas's bundle
"bundle/editor.res" (editor_canvas_bundle.py: the editor's pictures, templates and text
formats, and the board pictures the canvas asks for that the board store lacks), loads
"core.adaptive.ui" and defines the global OpenEditor(path), which the application calls
with a ".match3" path given after the store; without one the editor opens the autosave
record (or a new level).

The pack holds the editor, in seven modules over "core.game.editor":
  editor.main      the screen: the bar (New, Open, Save, Save As, Undo, Redo, Play, QA, Help,
                   Edit help), its keys (Ctrl+O, Ctrl+S, Ctrl+Shift+S, Escape stopping the
                   QA test), the level's name and dirty flag, the canvas in the main block
                   (the lists' selections go to it), and the observers of "reload", "dirty",
                   "name", "error", "prompt.ok" and "prompt.yesno" (a modal panel);
  editor.palette   every tool of the canvas's table in a fixed grouped order (PALETTE below),
                   each its icon; a tap selects the tool, and the canvas's current tool is
                   marked;
  editor.qa        the QA test: RunTest in a coroutine with a progress bar, then the
                   results' table with Copy (to the clipboard);
  editor.info      mode, limit, delay, colours, flags, hint gravity, boosters, tasks and the
                   special generators, each with the buttons that change it;
  editor.lists     waves, zones, tags and padlocks, with add and remove;
  editor.editors   the generator, colour weight and snail data editors of the requests;
  editor.playtest  a "core.game.match3" match of the level the context hands over, with
                   CreateEditorEnv and GetEditorEnginePreset.

Headless (no person's input reaches the stage) the demo edits the opened level (its limit
from "25 moves", a wave, the hint gravity), picks the first stone from the palette, undoes and
redoes, saves it, plays it (its own swaps) and prints each step ("editor: ..."), then closes
the run; a key that reaches the screen before the demo's first step (half a second after the
level opened) turns the demo off ("editor: demo off"), so that a touch script edits the level
alone. A tap on the palette prints "editor: palette ID"; the QA test prints "editor: qa done"
when its games are played and "editor: qa copied" after Copy.

The palette's pictures the board store lacks are in editor_canvas_bundle.py's third atlas.

Run: python3 tests/tools/editor_store.py [output folder]   (default: tests/data/editor-store)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_store import script_pack, write_store  # noqa: E402
import editor_canvas_bundle  # noqa: E402
import match_store  # noqa: E402
import tool_table_golden  # noqa: E402

ROOT = os.path.dirname(os.path.abspath(__file__))

# The palette's groups, each of the tool classes it holds (by the class's name, before its
# arguments); a group starts a row of its own, its tools in the tool table's order.
PALETTE_GROUPS = [
    ("chips", lambda k: k.startswith("ToolChip") or k in ("ToolSnailTag", "ToolEggTag")),
    ("covers", lambda k: k.startswith(("ToolCover", "ToolGeneric", "ToolHoney", "ToolGum",
                                       "ToolMutator", "ToolReciever", "ToolEnergycube",
                                       "ToolFishyficate", "ToolAquarium", "ToolBank",
                                       "ToolMagicBox"))),
    ("drills", lambda k: k.startswith("ToolDrill")),
    ("tiles", lambda k: k in ("ToolTile", "ToolRoadDraw", "ToolBelt", "ToolTrack", "ToolLiquid")),
    ("cells", lambda k: k.startswith(("ToolCell", "ToolColorWeight", "ToolEraser", "ToolHand"))),
    ("structures", lambda k: True),
]


def palette_order():
    """[(group, [tool id, ...]), ...]: every id of the tool table once."""
    groups = [(name, []) for name, _ in PALETTE_GROUPS]
    for id, (klass, _, _) in tool_table_golden.build().items():
        klass = klass.split("(")[0]
        for (_, holds), (_, ids) in zip(PALETTE_GROUPS, groups):
            if holds(klass):
                ids.append(id)
                break
    return groups


def palette_module():
    rows = ",\n".join('    {"%s", {%s}}' % (name, ", ".join('"%s"' % i for i in ids))
                      for name, ids in palette_order())
    return "local PALETTE = {\n" + rows + ",\n}\n" + PALETTE


STARTUP = """\
print("startup: loading the editor")
local ok, err = require("core.resmgr").LoadScripts("game.luap")
if not ok then
    error("script pack failed: " .. tostring(err))
end
local bundle = require("core.bundle")
require("core.resmgr").LoadTexts("/data/texts.csv")
require("core.game.utils").SetLocale("en-US")
bundle.LoadSync("/bundle/field.res")
bundle.LoadTagSync("GameField")
bundle.LoadSync("/bundle/match.res")
bundle.LoadTagSync("UICommon")
bundle.LoadSync("/bundle/editor.res")
bundle.LoadTagSync("Editor")
require("core.adaptive.ui")
-- The opponents the game model asks the scripts for.
function GenerateRandomProfile()
    return {nickname = "Bot", avatar = "gemvale:1"}
end
-- The match screen's undo account: the play test has none.
function GetUndoCount() return 0 end
function HasUndo() return false end
function SpendUndo() return "none" end
function OpenBuyUndo() end
function OpenEditor(path)
    require("editor.main").Open(path)
end
require("editor.main").Open(nil)
require("core.game.utils").PreloadingReady()
"""

CONTROLLER = """\
-- The application controller: each tick lets the editor's demo act.
local app = {}

function app.tick(dt)
    return require("editor.main").Tick(dt)
end

return app
"""

# The widgets every panel builds with.
WIDGETS = """\
-- Labels, buttons and panels over the adaptive layout.
local display = require("core.display")
local ui = require("core.adaptive.ui")
local widgets = {kept = {}}

local FONT = "DejaVu Sans"
widgets.BACKDROP, widgets.PANEL, widgets.BUTTON = 0x1B2A3A, 0x2E4A66, 0x2E6FD8

function widgets.style(size, align)
    return display.CreateTextStyle({
        format = display.CreateTextFormat({font = FONT, size = size, color = 0xFFFFFF}),
        halign = align or "center",
        valign = "center",
    })
end

function widgets.fill(parent, block, color, radius)
    local shape = display.CreateRoundRect(color, radius or 0)
    local widget = ui.CreateSymbolFillWidget(block, shape)
    parent:appendChild(widget)
    return widget, shape
end

function widgets.label(parent, block, text, size, align)
    local widget = ui.CreateTextWidget(block, widgets.style(size or 18, align))
    widget:setPlainText(text)
    parent:appendChild(widget)
    return widget
end

function widgets.button(parent, block, text, fire)
    local widget, shape = widgets.fill(parent, block, widgets.BUTTON, 8)
    widgets.label(widget, widget:getRootBlock(), text, 14)
    widgets.kept[#widgets.kept + 1] = ui.CreateButtonController(widget, {
        normal = function() shape:setFillAlpha(1) end,
        hover = function() shape:setFillAlpha(0.8) end,
        active = function() shape:setFillAlpha(0.5) end,
        fire = fire,
    })
    return widget
end

-- A row of buttons: {{"text", fn}, ...}.
function widgets.row(parent, block, buttons)
    local row = block:flex("left-to-right")
    for _, b in ipairs(buttons) do
        widgets.button(parent, row:pack({weight = 1}):pad(2), b[1], b[2])
    end
end

return widgets
"""

PALETTE = """\
-- Every tool's icon in a grid, a group to a row of its own; a tap selects the tool and the
-- canvas's current tool is marked (none while Space holds the hand).
local ui = require("core.adaptive.ui")
local widgets = require("editor.widgets")

local palette = {}
local COLUMNS, SLOT = 12, 16
local MARK = 0xFFD040

function palette.Build(canvas, root, block)
    local panel = widgets.fill(root, block, widgets.PANEL, 8)
    local rows = panel:getRootBlock():pad(6):flex("top-to-bottom")
    local tools = canvas:getToolsList()
    local slots = {}
    local chosen
    local self = {}
    local function row()
        return rows:pack({size = SLOT}):flex("left-to-right")
    end
    for _, group in ipairs(PALETTE) do
        local line, used = row(), 0
        for _, id in ipairs(group[2]) do
            if used == COLUMNS then
                line, used = row(), 0
            end
            used = used + 1
            local descriptor = tools[id]
            local slot, mark = widgets.fill(panel, line:pack({size = SLOT}), MARK, 3)
            mark:setFillAlpha(0)
            local icon = descriptor:createIcon(canvas)
            local fit = ui.CreateSymbolFitWidget(slot:getRootBlock():pad(1), icon, 0.5, 0.5)
            local left, top, right, bottom = icon:getBounds()
            if right > left and bottom > top then
                fit:setSymbolBounds(left, top, right, bottom)
            end
            slot:appendChild(fit)
            local function pick()
                descriptor:select()
                chosen = id
                print("editor: palette " .. id)
                self.refresh()
            end
            local function none() end
            widgets.kept[#widgets.kept + 1] = ui.CreateButtonController(slot, {
                normal = none, hover = none, active = none, fire = pick})
            slots[id] = {mark = mark, pick = pick}
        end
    end
    local marked
    function self.refresh()
        local current = canvas:getSelectedTool() and chosen or nil
        if current == marked then
            return
        end
        if marked then slots[marked].mark:setFillAlpha(0) end
        if current then slots[current].mark:setFillAlpha(1) end
        marked = current
    end
    -- The demo's taps.
    function self.pick(id) slots[id].pick() end
    return self
end

return palette
"""

QA = """\
-- The QA test: a bot plays the level many times (RunTest, in a coroutine); a bar shows the
-- games done, Escape stops the test after the current game, and the results' table goes to
-- the clipboard with Copy.
local editor = require("core.game.editor")
local ui = require("core.adaptive.ui")
local widgets = require("editor.widgets")

local qa = {}
local running
local panel

local function close()
    if panel then
        panel:dispose()
        panel = nil
    end
end

function qa.Running()
    return running ~= nil
end

function qa.Stop()
    if running then
        running.stopped = true
    end
end

function qa.Start(ctx, root, show)
    if running then
        return
    end
    close()
    panel = ui.CreateWidget(root:getRootBlock():align(520, 160))
    root:appendChild(panel)
    widgets.fill(panel, panel:getRootBlock(), widgets.PANEL, 12)
    local head, body = panel:getRootBlock():pad(16):slice("top", 36)
    local label = widgets.label(panel, head, "QA: starting", 20)
    local track = widgets.fill(panel, body:align(480, 24), widgets.BACKDROP, 6)
    local _, bar = widgets.fill(track, track:getRootBlock(), widgets.BUTTON, 6)
    bar:setScale(0, 1)
    local test = {stopped = false}
    running = test
    async(function()
        local ok, results = editor.RunTest(ctx:getLevelPath(), ctx:getLevel(), function(result)
            local done, total = result:getDoneRuns(), result:getTotalRuns()
            label:setPlainText(string.format("QA: game %d of %d (Escape stops)", done, total))
            bar:setScale(done / total, 1)
            return not test.stopped
        end)
        running = nil
        close()
        if not ok then
            show("QA", "The test failed: " .. tostring(results))
            return
        end
        print("editor: qa done")
        panel = ui.CreateWidget(root:getRootBlock():align(520, 160))
        root:appendChild(panel)
        widgets.fill(panel, panel:getRootBlock(), widgets.PANEL, 12)
        local foot, text = panel:getRootBlock():pad(16):slice("bottom", 44)
        widgets.label(panel, text, "QA: the games are played", 20)
        widgets.row(panel, foot, {
            {"Copy", function()
                results:copyCSV()
                print("editor: qa copied")
            end},
            {"Close", close},
        })
    end)
end

return qa
"""

MAIN = """\
-- The editor's screen: the bar, the level's name, the panels and the prompts.
local display = require("core.display")
local input = require("core.input")
local layout = require("core.adaptive.layout")
local ui = require("core.adaptive.ui")
local editor = require("core.game.editor")
local widgets = require("editor.widgets")

local main = {}
local HEADLESS = input.IsHeadless()
local ctx
local root, title
local panels = {}
local prompt
local demo
local canvas, palette

local function refreshTitle()
    if title then
        title:setPlainText(ctx:getName() .. (ctx:isDirty() and " *" or ""))
    end
end

local function refreshPanels()
    for _, panel in ipairs(panels) do
        panel.refresh()
    end
end

local function closePrompt()
    if prompt then
        prompt:dispose()
        prompt = nil
    end
end

-- A modal panel over the screen: the title, the message and one or two buttons.
local function showPrompt(titleText, message, yes, no, answer)
    closePrompt()
    print("editor: prompt " .. titleText .. ": " .. message:gsub("\\n", " / "))
    prompt = ui.CreateWidget(root:getRootBlock())
    root:appendChild(prompt)
    local shade = widgets.fill(prompt, prompt:getRootBlock(), 0x000000)
    shade:setAlpha(0.6)
    local panel = widgets.fill(prompt, prompt:getRootBlock():align(520, 220), widgets.PANEL, 12)
    local foot, text = panel:getRootBlock():pad(16):slice("bottom", 48)
    local head, body = text:slice("top", 40)
    widgets.label(panel, head, titleText, 24)
    widgets.label(panel, body, message, 18)
    local buttons = {}
    if answer then
        buttons = {{yes, function() closePrompt() answer("yes") end},
                   {no, function() closePrompt() answer("no") end}}
    else
        buttons = {{"OK", closePrompt}}
    end
    widgets.row(panel, foot, buttons)
    if HEADLESS and demo then
        demo.answer = answer
    end
end

local function observe()
    ctx:observe("reload", function()
        refreshTitle()
        refreshPanels()
    end)
    ctx:observe("dirty", refreshTitle)
    ctx:observe("name", refreshTitle)
    ctx:observe("error", function(operation, what, why)
        showPrompt("Error", operation .. ": " .. what .. " (" .. why .. ")")
    end)
    ctx:observe("prompt.ok", function(t, m) showPrompt(t, m) end)
    ctx:observe("prompt.yesno", function(t, m, yes, no, answer) showPrompt(t, m, yes, no, answer) end)
    for _, name in ipairs({"info", "info.mode", "info.limit", "info.prelevel_delay",
                           "info.excludedseeds", "info.colors", "info.auto_valves",
                           "info.bubbles_override", "info.hintgravity", "info.boosters",
                           "task.edit", "special_gen", "wave.add", "wave.remove", "wave.move",
                           "wave.edit", "zone.add", "zone.remove", "zone.edit", "tag.add",
                           "tag.remove", "tag.edit", "padlock.add", "padlock.remove",
                           "padlock.move", "padlock.task.edit"}) do
        ctx:observe(name, refreshPanels)
    end
end

local function help()
    async(function()
        local ok, text = ctx:getHelpText("Editor")
        if ok then
            showPrompt("Help", text or "No help for the editor")
        else
            showPrompt("Help", tostring(text))
        end
    end)
end

local function qaTest()
    require("editor.qa").Start(ctx, root, showPrompt)
end

local function open() ctx:openFileNative() end
local function save() if not ctx:save() then ctx:saveAs() end end
local function saveAs() ctx:saveAs() end

-- Ctrl+S saves, Ctrl+Shift+S saves as, Ctrl+O opens, each as its key goes down.
local KEY_S, KEY_O, KEY_ESCAPE = string.byte("S"), string.byte("O"), 27
local function onKey(e)
    -- A person's key before the demo's first step takes the editor over: no demo runs.
    if demo and demo.step == 0 then
        demo = nil
        print("editor: demo off")
    end
    if e:isKeyDown() and e:getKeyCode() == KEY_ESCAPE then
        require("editor.qa").Stop()
        return
    end
    if not e:isKeyDown() or not e:isCtrlDown() then
        return
    end
    local key, shift = e:getKeyCode(), e:isShiftDown()
    if key == KEY_S then
        if shift then saveAs() else save() end
    elseif key == KEY_O and not shift then
        open()
    end
end

local function build()
    root = ui.CreateWidget(layout.GetScreenBlock())
    display.GetScene():appendChild(root)
    root:setKeyboardListener(true)
    root:addListener("keyboard", onKey)
    widgets.fill(root, root:getRootBlock(), widgets.BACKDROP)
    local bar, rest = root:getRootBlock():pad(8):slice("top", 44)
    widgets.row(root, bar, {
        {"New", function() ctx:loadEmpty(false) end},
        {"Open", open},
        {"Save", save},
        {"Save As", saveAs},
        {"Undo", function() ctx:undo() end},
        {"Redo", function() ctx:redo() end},
        {"Play", function() require("editor.playtest").Play(ctx, root) end},
        {"QA", qaTest},
        {"Help", help},
        {"Edit help", function() editor.OpenHelpLink() end},
    })
    local head, body = rest:slice("top", 40)
    title = widgets.label(root, head, "", 20, "left")
    local side, middle, right = body:divide("left-to-right", 26, 50, 24)
    local top, bottom = side:divide("top-to-bottom", 1, 1)
    -- The canvas draws the whole level; the clip keeps it off the panels beside it.
    local clip = ui.CreateClipWidget(middle:pad(4))
    root:appendChild(clip)
    canvas = editor.CreateEditorCanvas(clip:getRootBlock())
    clip:appendChild(canvas)
    palette = require("editor.palette").Build(canvas, root, right:pad(4))
    panels = {require("editor.info").Build(ctx, root, top:pad(4)),
              require("editor.lists").Build(ctx, canvas, root, bottom:pad(4)), palette}
    require("editor.editors").Attach(ctx, root)
end

function main.Open(path)
    if not ctx then
        ctx = editor.GetContext()
        observe()
        build()
    end
    if path then
        closePrompt()
        ctx:loadLevel(path)
        print("editor: opened " .. ctx:getName())
        if HEADLESS then
            demo = {step = 0, wait = 0.5}
        end
    else
        ctx:loadDefault()
    end
    refreshTitle()
    refreshPanels()
end

-- The headless demo, one step every half second.
local steps = {
    function() ctx:changeLevelLimit("25 moves") end,
    function() ctx:createWave() end,
    function() ctx:editHintGravity("never") end,
    function() palette.pick("stone_1") end,
    function() ctx:undo() end,
    function() ctx:redo() end,
    function() print("editor: saved " .. tostring(ctx:save())) end,
    function() require("editor.playtest").Play(ctx, root) end,
}

function main.Tick(dt)
    if not demo then
        return false
    end
    if input.IsHeadless() then
        require("editor.playtest").Tick(dt)
    end
    palette.refresh()
    if demo.answer then
        local answer = demo.answer
        demo.answer = nil
        closePrompt()
        answer("yes")
    end
    demo.wait = demo.wait - dt
    if demo.wait > 0 then
        return false
    end
    demo.wait = 0.5
    demo.step = demo.step + 1
    local step = steps[demo.step]
    if step then
        step()
        local level = ctx:getLevel()
        print(string.format("editor: step %d limit %d waves %d hint %s dirty %s", demo.step,
                            level:getInfo():getLimit(), #level:getWaves(),
                            level:getInfo():getHintGravity(), tostring(ctx:isDirty())))
    elseif require("editor.playtest").Finished() then
        print("editor: done")
        demo = nil
        input.RequestClose()
    end
    return false
end

return main
"""

INFO = """\
-- The level's settings and goals.
local level = require("core.game.level")
local widgets = require("editor.widgets")

local info = {}
local MODES = {"tasks", "tiles", "jam", "ice"}
local GRAVITY = {"auto", "always", "never"}
local BOOSTERS = {"hammer", "cross", "shuffle"}
local TASKS = {"red", "blue", "green"}

local function nextOf(list, current)
    for i, v in ipairs(list) do
        if v == current then
            return list[i % #list + 1]
        end
    end
    return list[1]
end

function info.Build(ctx, root, block)
    local panel = widgets.fill(root, block, widgets.PANEL, 8)
    local rows = panel:getRootBlock():pad(8):flex("top-to-bottom")
    local text = widgets.label(panel, rows:pack({size = 100}), "", 14, "left")
    local fish = level.GetSpecialGenerator("fish")
    widgets.row(panel, rows:pack({size = 36}), {
        {"Mode", function()
            local mode = ctx:getLevel():getInfo():getMode()
            ctx:changeLevelMode(level.GetLevelMode(nextOf(MODES, mode and mode:getID())))
        end},
        {"Limit +1", function()
            ctx:changeLevelLimit(tostring(ctx:getLevel():getInfo():getLimit() + 1))
        end},
        {"Limit -1", function()
            ctx:changeLevelLimit(tostring(ctx:getLevel():getInfo():getLimit() - 1))
        end},
        {"Delay +1", function()
            ctx:changePrelevelDelay(tostring(ctx:getLevel():getInfo():getPrelevelDelay() + 1))
        end},
    })
    widgets.row(panel, rows:pack({size = 36}), {
        {"Red", function()
            ctx:editLevelColorEnabled(5, not ctx:getLevel():getInfo():getColors():has(5))
        end},
        {"Lock", function()
            ctx:editColorLock(not ctx:getLevel():getInfo():getColors():hasVisualLock())
        end},
        {"Valves", function() ctx:editAutoValves(not ctx:getLevel():getInfo():getAutoValves()) end},
        {"Bubbles", function()
            ctx:editBubblesOverride(not ctx:getLevel():getInfo():getBubblesOverride())
        end},
        {"Gravity", function()
            ctx:editHintGravity(nextOf(GRAVITY, ctx:getLevel():getInfo():getHintGravity()))
        end},
    })
    widgets.row(panel, rows:pack({size = 36}), {
        {"Booster", function() ctx:toggleBooster(BOOSTERS[1]) end},
        {"Task +", function()
            local n = 1
            while ctx:getLevel():getInfo():getTask(n) do n = n + 1 end
            ctx:setTaskType(n, TASKS[(n - 1) % #TASKS + 1])
        end},
        {"Count +5", function()
            local task = ctx:getLevel():getInfo():getTask(1)
            if task then ctx:setTaskCount(1, task:getCount() + 5) end
        end},
        {"Task -", function() ctx:setTaskType(1, "") end},
    })
    widgets.row(panel, rows:pack({size = 36}), {
        {"Fish +", function() ctx:addSpecialGen(fish) end},
        {"Fish 25%", function() ctx:editSpecialGen(fish, 3, 0.25, 10) end},
        {"Fish mode", function() ctx:toggleSpecialGenMode(fish) end},
        {"Fish -", function() ctx:removeSpecialGen(fish) end},
    })
    local self = {}
    function self.refresh()
        local lv = ctx:getLevel()
        if not lv then
            return
        end
        local i = lv:getInfo()
        local mode = i:getMode()
        local tasks = {}
        local n = 1
        while i:getTask(n) do
            tasks[#tasks + 1] = i:getTask(n):getType() .. " " .. i:getTask(n):getCount()
            n = n + 1
        end
        local special = lv:getSpecialGenerator(fish)
        text:setPlainText(string.format(
            "mode %s   limit %d   delay %d\\nred %s   lock %s   valves %s   bubbles %s\\n" ..
            "hint gravity %s   hammer %s\\ntasks %s\\nfish generator %s",
            mode and mode:getID() or "none", i:getLimit(), i:getPrelevelDelay(),
            tostring(i:getColors():has(5)), tostring(i:getColors():hasVisualLock()),
            tostring(i:getAutoValves()), tostring(i:getBubblesOverride()), i:getHintGravity(),
            i:isBoosterAllowed("hammer") and "allowed" or "restricted",
            #tasks > 0 and table.concat(tasks, ", ") or "none",
            special and string.format("max %d, %d / 10000", special:getMax(), special:getPercent())
                or "none"))
    end
    return self
end

return info
"""

LISTS = """\
-- Waves, zones, tags and padlocks.
local widgets = require("editor.widgets")

local lists = {}

local function names(list)
    local out = {}
    for _, item in ipairs(list) do
        out[#out + 1] = item:getName() or "?"
    end
    return #out > 0 and table.concat(out, ", ") or "none"
end

function lists.Build(ctx, canvas, root, block)
    local panel = widgets.fill(root, block, widgets.PANEL, 8)
    local rows = panel:getRootBlock():pad(8):flex("top-to-bottom")
    local text = widgets.label(panel, rows:pack({size = 100}), "", 16, "left")
    local function last(list) return list[#list] end
    widgets.row(panel, rows:pack({size = 36}), {
        {"Wave +", function() ctx:createWave() end},
        {"Wave sel", function() canvas:selectWave(last(ctx:getLevel():getWaves())) end},
        {"Wave -", function() ctx:removeWave(last(ctx:getLevel():getWaves())) end},
        {"Wave up", function()
            local waves = ctx:getLevel():getWaves()
            ctx:moveWave(last(waves), #waves - 2)
        end},
    })
    widgets.row(panel, rows:pack({size = 36}), {
        {"Zone +", function() ctx:createZone() end},
        {"Zone sel", function()
            local zone = last(ctx:getLevel():getZones())
            canvas:selectZone(zone)
            canvas:showZones(zone ~= nil)
        end},
        {"Zone -", function() ctx:removeZone(last(ctx:getLevel():getZones())) end},
    })
    widgets.row(panel, rows:pack({size = 36}), {
        {"Tag +", function() ctx:createTag() end},
        {"Tag sel", function() canvas:selectTag(last(ctx:getLevel():getTags())) end},
        {"Tag -", function() ctx:removeTag(last(ctx:getLevel():getTags())) end},
    })
    widgets.row(panel, rows:pack({size = 36}), {
        {"Padlock +", function() ctx:createPadlock(nil) end},
        {"Padlock sel", function()
            local padlock = last(ctx:getLevel():getPadlocks())
            canvas:selectPadlock(padlock)
            canvas:showPadlocks(padlock ~= nil)
        end},
        {"Padlock -", function() ctx:removePadlock(nil, last(ctx:getLevel():getPadlocks())) end},
        {"Padlock task", function()
            local padlock = last(ctx:getLevel():getPadlocks())
            if padlock then ctx:setPadlockTaskCount(padlock, 1, 5) end
        end},
    })
    local self = {}
    function self.refresh()
        local lv = ctx:getLevel()
        if not lv then
            return
        end
        text:setPlainText(string.format("waves %s\\nzones %s\\ntags %s\\npadlocks %d",
                                        names(lv:getWaves()), names(lv:getZones()),
                                        names(lv:getTags()), #lv:getPadlocks()))
    end
    return self
end

return lists
"""

EDITORS = """\
-- The editors the canvas asks for: a generator's options, a cell's colour weights and a
-- snail's data, each a panel that applies what it changes.
local widgets = require("editor.widgets")
local ui = require("core.adaptive.ui")

local editors = {}

local function panel(root, titleText)
    local p = ui.CreateWidget(root:getRootBlock():align(420, 180))
    root:appendChild(p)
    widgets.fill(p, p:getRootBlock(), widgets.PANEL, 12)
    local head, body = p:getRootBlock():pad(12):slice("top", 36)
    widgets.label(p, head, titleText, 20)
    return p, body
end

function editors.Attach(ctx, root)
    ctx:observe("startEditGenerator", function(generator)
        local p, body = panel(root, "Generator")
        widgets.row(p, body:align(400, 40), {
            {"Edge only", function() ctx:editGeneratorEdgeOnly(generator, not generator:isEdgeOnly()) end},
            {"Defaults", function() ctx:editGeneratorDefault(generator, not generator:isDefault()) end},
            {"Close", function() p:dispose() end},
        })
    end)
    ctx:observe("startEditColorWeight", function(weights, apply)
        local p, body = panel(root, "Colour weights")
        widgets.row(p, body:align(400, 40), {
            {"Red +10", function() weights:setColorWeight(5, weights:getColorWeight(5) + 10) end},
            {"Apply", function() apply() p:dispose() end},
            {"Cancel", function() p:dispose() end},
        })
    end)
    ctx:observe("startEditSnailData", function(data, apply)
        local p, body = panel(root, "Snail data")
        widgets.row(p, body:align(400, 40), {
            {"Apply", function() apply() p:dispose() end},
            {"Cancel", function() p:dispose() end},
        })
    end)
end

return editors
"""

PLAYTEST = """\
-- The play test: the level the context hands over played as a match of "core.game.match3",
-- by the demo itself when no person is there.
local display = require("core.display")
local input = require("core.input")
local layout = require("core.adaptive.layout")
local ui = require("core.adaptive.ui")
local model = require("core.game.model")
local m3 = require("core.game.match3")
local widgets = require("editor.widgets")

local playtest = {}
local screen
local finished = false

local function none() end

local function callbacks()
    return {finish = none, global_effect = none, submit_timings = none,
            get_tutorial_hint = function() return "soft" end, record_swap_tutorial = none,
            play_sound = none, on_nonblocking_move = none, quest_raise = none,
            quest_start_turn = none, quest_commit_turn = none, quest_undo_turn = none}
end

local function close()
    if not screen then
        return
    end
    screen.updater:removeFromParent()
    screen.controller:tearDown()
    screen.controller:dispose()
    screen.field:destruct()
    screen.root:dispose()
    screen = nil
end

function playtest.Finished()
    return finished
end

-- Headless the demo swaps itself: the field's best move, a while after the field is ready.
local waited = 0
function playtest.Tick(dt)
    local field = screen and not finished and screen.field
    if not field or not field:isReadyForMove() then
        waited = 0
        return
    end
    waited = waited + dt
    if waited < 0.3 then
        return
    end
    waited = 0
    local kind, row, column, toRow, toColumn = field:findMove()
    if kind == "swap" then
        field:trySwap(row, column, toRow, toColumn)
    elseif kind == "use" then
        field:tryUse(row, column)
    end
end

function playtest.Play(ctx, editorRoot)
    close()
    finished = false
    ctx:playTest(function(instance)
        local s = {}
        s.root = ui.CreateWidget(layout.GetScreenBlock())
        display.GetScene():appendChild(s.root)
        local _, backdrop = widgets.fill(s.root, s.root:getRootBlock(), widgets.BACKDROP)
        local head, board = s.root:getRootBlock():pad(16):slice("top", 48)
        widgets.row(s.root, head:align(200, 40), {{"Back", close}})
        s.field = m3.CreateGameFieldWidget("primary", callbacks())
        s.field:assignBlock(board)
        s.root:appendChild(s.field)
        s.controller = m3.CreateGameController()
        s.controller:attachBackground(backdrop)
        s.controller:attach("primary", s.field)
        s.controller:setScreenCallback({showTutorial = none, showSkipTutorial = none,
            showHint = none, showBuyMoves = none, shootPrelevelBoost = none,
            hidePrelevelBoost = none, onPrelevelBoostersStart = none})
        s.controller:attachInfo({mine = {add_score = none, reset_score = none},
            tasks = m3.CreateTaskWidget(function(slot) return 70 * slot, 0, 0.8 end),
            set_ahead = none, set_moves_count = function(left) s.movesLeft = left end,
            set_undo_status = none})
        s.updater = s.controller:getUpdaterWidget()
        display.GetScene():appendChild(s.updater)
        screen = s
        -- The driver must outlive the match: the screen keeps it.
        s.driver = model.CreateMatch3InteractiveController()
        local driver = s.driver
        s.controller:playMatch(model.Match3LevelFromInstance(instance),
            model.GetEditorEnginePreset(), false, driver, nil, model.CreateEditorEnv(), nil,
            nil, nil, function(event, result)
                if event ~= "finished" then
                    return
                end
                print(string.format("editor: played score %d turn %d", result:getScore(),
                                    result:getTurn()))
                finished = true
            end)
        s.controller:initialize()
        s.controller:startPlay()
    end)
end

return playtest
"""


def files():
    out = match_store.files()
    out["scripts/startup.lua"] = STARTUP.encode("utf-8")
    out.update(editor_canvas_bundle.files())
    # The board modules of the demo store's pack, then the editor's own.
    modules = [("game/controller/app.lua", CONTROLLER),
               ("game/config/engine.lua", match_store.engine_module()),
               ("fx/effects.lua", match_store.effects_module()),
               ("game/config/gamerender.lua",
                match_store.tunables_fixture.played_module(match_store.GUIDANCE))]
    modules += [(name.replace(".", "/") + ".lua", match_store.match_module(name, source))
                for name, source in match_store.field_store.EXTRAS.modules]
    modules += [("editor/widgets.lua", WIDGETS), ("editor/main.lua", MAIN),
                ("editor/info.lua", INFO), ("editor/lists.lua", LISTS),
                ("editor/palette.lua", palette_module()), ("editor/qa.lua", QA),
                ("editor/editors.lua", EDITORS), ("editor/playtest.lua", PLAYTEST)]
    out["scripts/game.luap"] = script_pack(["game.controller.app"], modules)
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "data", "editor-store")
    write_store(out, files())


if __name__ == "__main__":
    main()
