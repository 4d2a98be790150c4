#!/usr/bin/env python3
"""Writes the demo store (tests/data/match-store): the board store of field_store.py (its
bundle, atlas, effects recipes "fx.effects" and board tunables "game.config.gamerender", laid
out by app_store.py's writers) with its own start script and script pack, the engine
configuration "game.config.engine" (data/engine_constants.json as a Lua table), a bundle of
its own ("bundle/match.res" with the atlas "match": the goal icons' pictures, their count's
text format and the pickups' sparks; and the opponent spinner's 8 x 8 avatar atlas, the texture
"UICommon.AvatarAtlas" over "bundle/avatar_atlas.png", cells numbered 1 to 64 row by row), a level collection holding two levels, the nickname
lists "text/nicknames.txt" and the scrambled bad words "text/badwords.bin" (their byte in the
store's settings, "badwords_xor").

The level collection is what the application's level provider reads: the manifest
"levels/level-manifest" ("LMAN", version 1, the root of a search tree of id ranges, each node
its left and right links, the offsets of its two bounds and its chunk id) and the chunk
"levels/chunks/main" ("LCHN", version 1, an open-addressing table of `SLOTS` slots probed by
two string hashes, then the entries: id, content hash, length and bytes). The levels are
tests/data/levels/play-plain.match3 with its move limit cut to `MOVES`, so a match stays
short: "1" as it is, "2" with a level script that speaks and asks for the move hint; "3", the
daily level, is cut to `DAILY_MOVES`.

The start script loads the pack and the bundles and hands over to "game.match", the demo: it
loads the stored account (or makes one), whose save counts the played matches, then a menu
with "Played N", "Single" (level "2", one undo), "Versus" (level "1", seed 7: the opponent found
by the game server's match-making, another player's recorded play or else the simple bot) and
"Daily" (level "3" as the challenge "daily-" and the game's date after a correction of the
clock against the server's, its record submitted and the leaderboard's top three shown) and
"Shop" (the host's products through "core.game.iap", asked for by the game's product ids
"gems_pack_1" to "gems_pack_5", their prices, "Buy" buttons and the
account's "Gems: N"; "Purchases are not available here" on a host that sells nothing) and
"Profile" (a carousel of the 17 built-in avatars, the choice saved), a screen
for each match and a result panel leading back to the menu; on a portal page the menu also
lists the friends who play ("Friends playing: N (names)"). "Versus" spins random opponents
while match-making runs, then shows the found one's avatar and name; its score bars carry both
avatars, and the daily leaderboard's rows theirs. Out of moves in "Single", a host with
ads offers three more moves for a rewarded ad; the store's ShowPlaceholderAd is the
placeholder ad (a panel "Advertisement" counting 3 s down). Headless it plays by itself and
prints the account ("account: created played=0"), each tap, the opponent found ("versus:
opponent=..."), each result ("single: ...", "versus: ..." and "daily: ...") with its replay,
the player's expected rating on the versus level ("rating: N"), the day's challenge ("daily:
challenge=daily-YYYYMMDD"), the friends' line ("friends: ..."), the daily record's outcome
("daily: submitted=true top=You:5"), the shop's outcome (it buys the first product: "shop:
bought <id> pending=<flag> gems=<n>", or "shop: not available"), the avatar's outcome (a new
account uploads the built-in picture "gemvale:p3": "avatar: uploaded user:<reference>", kept in
its save; an account that has one fetches it, from the server once and from the device's cache
after: "avatar: shown user:<reference>"; without an account "avatar: none, ...") and
the profile's ("profile: saved gemvale:pN") and "matches: done" when the
three matches, the shop and the profile are over, then closes the run. The start parameter demo=versus
starts it at the versus match, demo=daily at the daily level, demo=shop at the shop. The settings
record gets "badwords_xor" and "daily_attempt_suffix".

The store holds the built-in avatar pictures "userpic/small/" and "userpic/normal/" (64 and 256
a side): "default" plain grey, "p1" to "p17" each its own colour with its number drawn on it.

The store holds level "1"'s score distribution as the match-making service gives it
("matchmaking/<first two digits of its hash>/<the rest>/mminfo", `MMINFO`), `RATING_BUCKET`
score points a bucket; tests/tools/matchmaking_golden.py --store gives its expected ratings.

Run: python3 tests/tools/match_store.py [output folder]   (default: tests/data/match-store)"""

import base64
import hashlib
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_store import atlas_table, particle_record, png, script_pack, write_store  # noqa: E402
import field_store  # noqa: E402
import tunables_fixture  # noqa: E402

ROOT = os.path.dirname(os.path.abspath(__file__))
LEVEL_ID = "1"
SCRIPTED_ID = "2"
DAILY_ID = "3"
LEVEL_FILE = os.path.join(ROOT, "..", "data", "levels", "play-plain.match3")
CONSTANTS_FILE = os.path.join(ROOT, "..", "..", "data", "engine_constants.json")
MOVES = 6
# Level "1"'s score distribution: buckets of RATING_BUCKET points from 0, a rise to the middle
# scores and a long tail, "data" two hexadecimal digits a bucket.
RATING_BUCKET = 2
MMINFO = {"min": 0, "max": 39,
          "data": "".join("%02x" % min(255, int(255 * math.exp(-((k - 14) / 7.0) ** 2)) + 4)
                          for k in range(40))}
DAILY_MOVES = 3
# The 18 printable characters the daily records' attempt ids end with (the store's setting
# "daily_attempt_suffix"; without it a daily record is refused).
DAILY_ATTEMPT_SUFFIX = "gemvale-demo-daily"
SLOTS, C1, C2 = 11, 31, 37

STARTUP = """\
print("startup: loading the script pack")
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
print("startup: the board is loaded")
-- The opponents the game model asks the scripts for.
-- Each generated opponent shows one of the 17 built-in pictures, picked by its nickname.
function GenerateRandomProfile()
    local nickname = require("core.game.utils").GetNickname("animals", true)
    return {nickname = nickname, avatar = "gemvale:p" .. (#nickname % 17 + 1)}
end
function GenerateTrainerProfile()
    return {nickname = "trainer:text:Max", avatar = "gemvale:p2"}
end
require("game.match").Start()
-- The menu is up: the preloader's picture goes.
require("core.game.utils").PreloadingReady()
"""

# The texts the board's shoutouts show ("#score" is the score put in).
TEXTS = """\
id,en-US
match3.shoutout.no_moves,Reshuffle!
match3.shoutout.no_reshuffle,No moves!
match3.shoutout.1_move,1 move left!
match3.shoutout.2_moves,2 moves left!
match3.shoutout.5_moves,5 moves left!
game.shoutout.well_done,Well done!
game.shoutout.bonus,Bonus time!
game.shoutout.your_game_result,Your score: #score
game.shoutout.their_game_result,The bot's score: #score
nickname.you,You
nickname.default,Player
nickname.trainer,Coach #nickname
"""

# The nickname lists ("#<locale>/<group>" sections of names) and the bad words, invented test
# words scrambled with the store's setting "badwords_xor" as the content ships them.
NICKNAMES = """\
#en-US/animals
Fox
Owl
#de-DE/animals
Fuchs
#ru-RU/animals
\u041b\u0438\u0441\u0430
"""
BADWORDS = "grumpkin,snarfle,blorp"
BADWORDS_XOR = 0x5A

CONTROLLER = """\
-- The application controller: each tick lets the match script act.
local app = {}

function app.tick(dt)
    return require("game.match").Tick(dt)
end

return app
"""

MATCH = """\
-- The demo: a menu with "Played N" and five buttons, "Single", "Versus", "Daily", "Shop" and
-- "Profile", and a screen for each. The
-- single-player screen shows the board, the goal, the score bar, the moves left, the undo and
-- the booster buttons, and a result panel at the end; the versus screen both boards, both
-- score bars, the turn lead, the simple bot playing the opponent's board, and the winner.
-- Each result panel leads back to the menu.
--
-- In a window the person plays with the mouse. Headless (no person's input reaches the
-- stage) the demo plays by itself: it taps "Single", swaps, taps the undo once that first turn
-- has settled, swaps on to the end, takes the offered ad for three more moves, plays them,
-- declines the next offer ("No thanks"), taps "Menu", then "Versus", plays that match the same way
-- against the bot and taps "Menu" again, then "Daily", plays it and taps "Menu", then "Shop",
-- buys the first product (where the host sells any) and taps "Menu", then "Profile", saves the
-- avatar it is shown and taps "Menu" a last time. Its swaps are the engine's best moves, made through
-- the field as a person's swipe is, a short while after the field is ready for one. Each tap
-- is printed ("demo: taps Single"), as is each swap ("demo: swaps 3,4 with 3,5": row and
-- column of both cells), each result as one line ("single: ...", "versus: ..." and
-- "daily: ...") followed by its replay, the shop's "shop: ..." line, the profile's
-- "profile: ..." line, and "matches: done" once the profile is closed.
local display = require("core.display")
local input = require("core.input")
local layout = require("core.adaptive.layout")
local ui = require("core.adaptive.ui")
local model = require("core.game.model")
local m3 = require("core.game.match3")

local match = {}

local HEADLESS = input.IsHeadless()
-- The start parameter "demo": "versus" starts at the versus match, "daily" at the daily level,
-- "shop" at the shop, without the menu.
local START = require("core.game.utils").GetPageParameter("demo")
-- How long the demo thinks before each of its own swaps and taps; the opponent's bot takes
-- 1.5 s a move.
local SWAP_DELAY, TAP_DELAY, BOT_MOVE_TIME = 0.4, 0.5, 1.5
-- The single-player level's goal: its 20 yellow gems.
local SINGLE_GOAL = 20
local FONT = "DejaVu Sans"
local BACKDROP, PANEL, BUTTON, BUTTON_OFF = 0x1B2A3A, 0x2E4A66, 0x2E6FD8, 0x556677
local MINE, THEIRS = 0x3FA34D, 0xD8542E

local levels = {}
local screen
-- The demo's own taps: each waits its delay, then fires (headless only).
local taps = {}
local clock = 0
-- How often the menu has shown: the demo's next tap follows from it.
local menus = 0
-- What waits for a while on screen (in a window too): each runs once its seconds are up.
local timers = {}
-- Kept while the screen lives: the button controllers live while their handles do.
local kept = {}
-- The built-in avatar the player shows without an account's own.
local MY_AVATAR = "gemvale:p1"

-- The player's undo account: one undo a match, spent by the undo.
local undos = 1
function GetUndoCount() return undos end
function HasUndo() return undos > 0 end
function SpendUndo()
    undos = undos - 1
    return "undo"
end
function OpenBuyUndo() end

-- The player's account, and the count of played matches its save keeps ("played"). The
-- account is the stored one (LoadUser), or a new one when there is none (CreateUser). A
-- stored account whose server does not answer is refused by LoadUser ("timeout"): the demo
-- then takes it with its local save as they are. Without any account it plays on and counts
-- for this run only.
local account = {played = 0, data = {}}

-- A failure's reason as a line: a server's error record by its code.
local function reasonText(reason)
    if type(reason) == "table" then
        return tostring(reason.code or reason.message or reason.error)
    end
    return tostring(reason)
end

-- The stored account with its local save, made current: true, true; false and the reason
-- without one.
local function localAccount()
    local found, user = model.LoadLocalUser()
    if not found or not user then
        return false, found and "no stored account" or user
    end
    local read, snapshot = model.LoadLocalSave(user)
    if not read then
        return false, snapshot
    end
    model.SetUser(model.UserWithSnapshot(user, snapshot))
    return true, true
end

local function loadAccount()
    local ok, err = model.Initialize()
    if not ok then
        print("account: none, the matches count for this run only (" .. reasonText(err) .. ")")
        return
    end
    local how = "loaded"
    local loaded, some = model.LoadUser()
    if loaded and not some then
        how = "created"
        loaded, some = model.CreateUser()
    elseif not loaded then
        local server = reasonText(some)
        loaded, some = localAccount()
        how = "loaded from the local save (the server: " .. server .. ")"
    end
    if not loaded or not some then
        print("account: none, the matches count for this run only (" ..
              (loaded and "no account was made" or reasonText(some)) .. ")")
        return
    end
    account.current = true
    local has, data = model.GetPlayerData()
    account.data = has and type(data) == "table" and data or {}
    account.played = tonumber(account.data.played) or 0
    print(string.format("account: %s played=%d", how, account.played))
end

-- What the save tells the scripts: a commit to the cloud needs nothing more; a conflict (with
-- another tab, or with the cloud) is printed, as the demo merges nothing; a reload reads the
-- count again.
function ReportCloudCommit() end
function ReportLocalConflict() print("account: another tab holds the save") end
function ReportCloudConflict() print("account: the cloud save conflicts with this one") end
function ReloadPlayer()
    local has, data = model.GetPlayerData()
    account.data = has and type(data) == "table" and data or {}
    account.played = tonumber(account.data.played) or 0
end

-- The player's avatar. A new account uploads the built-in picture "gemvale:p3" to the game
-- server's user content and keeps the id it is shown under ("user:" and the server's reference)
-- in its save; an account that has one fetches it: from the server the first time, from the
-- device's avatar cache after that. Prints "avatar: uploaded <id>", "avatar: shown <id>", or
-- why there is none.
local function showAvatar()
    if not account.current then
        print("avatar: none, there is no account to upload for")
        return
    end
    local id = account.data.avatar
    if type(id) == "string" then
        local fetched, why = model.FetchAvatarImage(id)
        print(fetched and ("avatar: shown " .. id) or
              string.format("avatar: %s not shown (%s)", id, reasonText(why)))
        return
    end
    local fetched, picture = model.FetchAvatarImage("gemvale:p3")
    if not fetched then
        print("avatar: gemvale:p3 not available (" .. reasonText(picture) .. ")")
        return
    end
    local uploaded, reference = model.UploadAvatar(picture)
    if not uploaded then
        print("avatar: not uploaded (" .. reasonText(reference) .. ")")
        return
    end
    account.data.avatar = "user:" .. reference
    model.SavePlayer(account.data)
    print("avatar: uploaded " .. account.data.avatar)
end

-- One more match played, kept in the account's save with the rest of its data.
local function countMatch()
    account.played = account.played + 1
    if account.current then
        account.data.played = account.played
        model.SavePlayer(account.data)
    end
end

local function none() end

local function after(seconds, action)
    timers[#timers + 1] = {at = clock + seconds, action = action}
end

local function tap(name, action)
    if HEADLESS then
        taps[#taps + 1] = {at = clock + TAP_DELAY, name = name, action = action}
    end
end

local function style(size, align)
    return display.CreateTextStyle({
        format = display.CreateTextFormat({font = FONT, size = size, color = 0xFFFFFF}),
        halign = align or "center",
        valign = "center",
    })
end

-- A widget that stretches a round rectangle over its block; the rectangle comes back too.
local function fill(parent, block, color, radius)
    local shape = display.CreateRoundRect(color, radius or 0)
    local widget = ui.CreateSymbolFillWidget(block, shape)
    parent:appendChild(widget)
    return widget, shape
end

local function label(parent, block, text, size, align)
    local widget = ui.CreateTextWidget(block, style(size, align))
    widget:setPlainText(text)
    parent:appendChild(widget)
    return widget
end

-- A button: a round rectangle with its text, lighter under the pointer, darker pressed.
-- `enabled` (when given) is asked before each press.
local function button(parent, block, text, fire, enabled)
    local widget, shape = fill(parent, block, BUTTON, 12)
    local caption = label(widget, widget:getRootBlock(), text, 22)
    local b = {widget = widget, shape = shape, caption = caption, block = block}
    function b.refresh()
        shape:setFillColor((enabled == nil or enabled()) and BUTTON or BUTTON_OFF)
    end
    function b.fire()
        if enabled == nil or enabled() then
            fire()
        end
    end
    kept[#kept + 1] = ui.CreateButtonController(widget, {
        normal = function() shape:setFillAlpha(1) end,
        hover = function() shape:setFillAlpha(0.8) end,
        active = function() shape:setFillAlpha(0.5) end,
        fire = b.fire,
    })
    return b
end

-- A screen's root over the whole screen block, on a backdrop.
local function newRoot()
    local root = ui.CreateWidget(layout.GetScreenBlock())
    display.GetScene():appendChild(root)
    local _, backdrop = fill(root, root:getRootBlock(), BACKDROP)
    return root, backdrop
end

local function closeScreen()
    if not screen then
        return
    end
    if screen.close then
        screen.close()
    end
    screen.root:dispose()
    for _, controller in ipairs(kept) do
        controller:dispose()
    end
    kept = {}
    -- The demo's taps and waits due on the screen that closes are for its widgets, which are
    -- gone.
    taps = {}
    timers = {}
    screen = nil
end

local showMenu, startVersus

-- The player's replay of the match (the level's id and hash, the seed and the moves, in
-- Base64): this screen controller keeps no list of submitted replays, so the log is where
-- they are listed.
local function printReplay(name, controller)
    print(string.format("replay: %s %s", name, controller:encodeMyReplay()))
end

-- The player's avatar id: the account's, else the built-in one match-making is told of.
local function myAvatar()
    return type(account.data.avatar) == "string" and account.data.avatar or MY_AVATAR
end

-- A small avatar disc of `radius` in the middle of `block`. An id the registry refuses (a
-- malformed one from another player's profile) shows the placeholder.
local function disc(parent, block, id, radius)
    local made, avatar = pcall(model.CreateAvatar, id, "small")
    if not made then
        avatar = model.CreateAvatar(nil, "small")
    end
    avatar:setRadius(radius)
    parent:appendChild(ui.CreateSymbolAlignWidget(block, avatar, 0.5, 0.5))
    return avatar
end

-- The result panel over a screen: its lines and the button back to the menu; `avatars[i]`,
-- when given, is the avatar id shown at the left of line i.
local function resultPanel(lines, avatars)
    local root = screen.root
    local shade = fill(root, root:getRootBlock(), 0x000000)
    shade:setAlpha(0.6)
    local panel = fill(root, root:getRootBlock():align(440, 300), PANEL, 16)
    local foot, text = panel:getRootBlock():pad(20):slice("bottom", 64)
    local rows = text:flex("top-to-bottom")
    for i, line in ipairs(lines) do
        local row = rows:pack({weight = 1})
        if avatars and avatars[i] then
            local picture, rest = row:slice("left", 48)
            disc(panel, picture, avatars[i], 20)
            row = rest:pad(0, 0, 48, 0)
        end
        label(panel, row, line, 24)
    end
    local back = button(panel, foot:align(200, 56), "Menu", function()
        closeScreen()
        showMenu()
    end)
    tap("Menu", back.fire)
end

-- The field's callbacks: the field draws what it shows itself (speech bubbles, hints); the
-- tutorial hint the level asks for is the soft one.
local function callbacks()
    return {
        finish = none,
        global_effect = none,
        submit_timings = none,
        get_tutorial_hint = function() return "soft" end,
        record_swap_tutorial = none,
        play_sound = none,
        on_nonblocking_move = none,
        quest_raise = none,
        quest_start_turn = none,
        quest_commit_turn = none,
        quest_undo_turn = none,
    }
end

-- A score bar: a track, its fill by the share of `target` reached (when there is one; or by
-- what `share` gives) and its text, and the avatar `avatar` (when given) at its left end. The
-- fill's shape is scaled, not its widget, whose transform its layout sets every frame.
local function scoreBar(parent, block, name, color, target, share, avatar)
    local bar = {score = 0}
    local track = fill(parent, block, 0x101820, 8)
    local meter, meterShape = fill(track, track:getRootBlock(), color, 8)
    local text = label(track, track:getRootBlock(), "", 20)
    if avatar then
        disc(track, track:getRootBlock():slice("left", 36), avatar, 13)
    end
    local function show()
        local shown = target and string.format("%s %d / %d", name, bar.score, target()) or
            string.format("%s %d", name, bar.score)
        text:setPlainText(shown)
        local filled = share and share(bar.score) or
            target and (target() > 0 and math.min(1, bar.score / target()) or 0) or 1
        meterShape:setScale(math.max(filled, 0.001), 1)
        meterShape:setFillAlpha(target and 1 or 0.7)
    end
    bar.show = show
    -- Where the score pickups fly: an empty node held in the middle of the bar.
    local target = display.CreateSprite()
    track:appendChild(ui.CreateSymbolAlignWidget(track:getRootBlock(), target, 0.5, 0.5))
    bar.table = {
        pickupTarget = target,
        add_score = function(score)
            bar.score = bar.score + score
            show()
        end,
        reset_score = function(score)
            bar.score = score
            show()
        end,
    }
    show()
    return bar
end

-- The controller with its fields, their pickups and overlay, and its updater in the scene.
local function controllerFor(s, versus)
    s.controller = m3.CreateGameController()
    -- The boards draw over the screen's backdrop (without one they clear to white).
    s.controller:attachBackground(s.backdrop)
    s.controller:attach("primary", s.mine)
    if versus then
        s.controller:attach("secondary", s.their)
    end
    s.pickup = m3.CreateGameScreenPickupLayer()
    s.root:appendChild(s.pickup)
    s.controller:attachPickup(s.pickup)
    s.overlay = m3.CreateGameScreenOverlay()
    s.root:appendChild(s.overlay)
    s.mine:attachOverlay(s.overlay)
    s.controller:setScreenCallback({
        showTutorial = none,
        showSkipTutorial = none,
        showHint = none,
        showBuyMoves = s.showBuyMoves or none,
        shootPrelevelBoost = none,
        hidePrelevelBoost = none,
        onPrelevelBoostersStart = none,
    })
    s.updater = s.controller:getUpdaterWidget()
    display.GetScene():appendChild(s.updater)
    -- The controller's dispose disposes its updater too, so the updater leaves the scene first.
    s.close = function()
        s.updater:removeFromParent()
        s.controller:tearDown()
        s.controller:dispose()
        s.mine:destruct()
        if s.their then
            s.their:destruct()
        end
    end
end

local BOOSTERS = {{id = "hammer", name = "Hammer"}, {id = "cross", name = "Cross"},
                  {id = "shuffle", name = "Shuffle"}}

-- The rewarded ad of the single match. Out of moves, the player is offered three more for an
-- ad when the host has ads; the host's provider plays it (on the desktop the placeholder,
-- which calls ShowPlaceholderAd below) and a "success" buys the moves, anything else ends the
-- match as "No thanks" does. Each offer is printed ("offer: ..."), as is each ad's outcome
-- ("ad: success placeholder"); headless the demo takes the first offer and declines the next.
local AD_OFFER, AD_MOVES, AD_SECONDS = "Watch an ad: +3 moves", 3, 3
-- The placeholder ad on screen: its seconds left, its countdown bar and what it waits on.
local ad

local function watchAd(respond)
    async(function()
        local ok, result = model.ShowRewardAd()
        local status = ok and result:getStatus() or "rejected"
        print(string.format("ad: %s %s", status,
                            ok and tostring(result:getSource()) or tostring(result)))
        if status == "success" then
            respond(true, AD_MOVES)
        else
            respond(false)
        end
    end)
end

local function offerAd(s, respond)
    if not model.HasAds() then
        respond(false)
        return
    end
    s.offers = s.offers + 1
    print("offer: " .. AD_OFFER .. " / No thanks")
    local root = s.root
    local shade = fill(root, root:getRootBlock(), 0x000000)
    shade:setAlpha(0.6)
    local panel = fill(root, root:getRootBlock():align(440, 260), PANEL, 16)
    local foot, text = panel:getRootBlock():pad(20):slice("bottom", 128)
    label(panel, text, "Out of moves", 28)
    local watchBlock, declineBlock = foot:slice("top", 56, "bottom", 56)
    -- Hidden, not disposed: the buttons' controllers go with the screen.
    local function close()
        shade:setVisible(false)
        panel:setVisible(false)
    end
    local watch = button(panel, watchBlock, AD_OFFER, function()
        close()
        watchAd(respond)
    end)
    local decline = button(panel, declineBlock, "No thanks", function()
        close()
        respond(false)
    end)
    if s.offers == 1 then
        tap(AD_OFFER, watch.fire)
    else
        tap("No thanks", decline.fire)
    end
end

-- The placeholder provider's ad: a panel "Advertisement" over the screen whose bar counts
-- AD_SECONDS down, then it returns (and the reward is granted).
function ShowPlaceholderAd()
    print("ad: shows the placeholder")
    local root = ui.CreateWidget(layout.GetScreenBlock())
    display.GetScene():appendChild(root)
    local shade = fill(root, root:getRootBlock(), 0x000000)
    shade:setAlpha(0.75)
    local panel = fill(root, root:getRootBlock():align(520, 280), PANEL, 16)
    local bar, title = panel:getRootBlock():pad(32):slice("bottom", 28)
    label(panel, title, "Advertisement", 40)
    local track = fill(panel, bar, 0x101820, 8)
    local _, meter = fill(track, track:getRootBlock(), 0xF2B33D, 8)
    ad = {left = AD_SECONDS, meter = meter, done = require("core.utils").CreateCondVar()}
    ad.done:wait()
    root:dispose()
end

local function advanceAd(dt)
    if not ad then
        return
    end
    ad.left = math.max(0, ad.left - dt)
    ad.meter:setScale(math.max(ad.left / AD_SECONDS, 0.001), 1)
    if ad.left == 0 then
        local done = ad.done
        ad = nil
        done:signal()
    end
end

local function playSingle()
    closeScreen()
    undos = 1
    local s = {moves = {}, undoTaken = false, offers = 0}
    s.root, s.backdrop = newRoot()
    screen = s
    s.showBuyMoves = function(respond) offerAd(s, respond) end
    -- The side column takes a third of the width, so that the board keeps two thirds in a
    -- portrait or small window too.
    local side, board = s.root:getRootBlock():pad(16):divide("left-to-right", 1, 2)
    local column = side:pad(0, 0, 16, 0):flex("top-to-bottom")
    label(s.root, column:pack({size = 40}), "Single", 30, "left")

    -- The goal: the level's tasks in a row, each icon 70 units from the last.
    local goalBlock = column:pack({size = 90})
    fill(s.root, goalBlock, PANEL, 8)
    -- Raised a little, so that the count's badge below each icon stays on the panel.
    s.tasks = m3.CreateTaskWidget(function(slot, total)
        return 70 * slot - 35 * (total - 1), -14, 0.8
    end)
    s.tasks:initialize(true)
    s.root:appendChild(ui.CreateSymbolAlignWidget(goalBlock, s.tasks, 0.5, 0.5))

    s.target = 0
    s.score = scoreBar(s.root, column:pack({size = 44}):pad(0, 8), "Score", MINE,
                       function() return s.target end)
    s.movesText = label(s.root, column:pack({size = 44}), "Moves", 24, "left")
    s.undoState = "none"
    s.undo = button(s.root, column:pack({size = 56}):pad(0, 6), "Undo", function()
        s.undoTaken = true
        s.controller:undo()
    end, function() return s.undoState == "ready" end)
    label(s.root, column:pack({size = 36}), "Boosters", 20, "left")
    s.boosters = {}
    for _, booster in ipairs(BOOSTERS) do
        local b
        b = button(s.root, column:pack({size = 52}):pad(0, 4), booster.name, function()
            s.controller:clickBooster(booster.id)
        end, function() return b.count > 0 end)
        b.count, b.name = 1, booster.name
        b.caption:setPlainText(string.format("%s (%d)", booster.name, b.count))
        s.boosters[booster.id] = b
    end

    s.mine = m3.CreateGameFieldWidget("primary", callbacks())
    s.mine:assignBlock(board)
    s.root:appendChild(s.mine)
    controllerFor(s, false)
    s.controller:attachInfo({
        mine = s.score.table,
        tasks = s.tasks,
        set_ahead = none,
        set_moves_count = function(left)
            s.movesText:setPlainText(string.format("Moves left: %d", left))
            if s.moves[#s.moves] ~= left then
                s.moves[#s.moves + 1] = left
            end
        end,
        set_undo_status = function(state)
            s.undoState = state
            s.undo.refresh()
            if state == "ready" and not s.undoTaken then
                tap("Undo", s.undo.fire)
            end
        end,
    })
    s.controller:attachBoosters({
        -- The overlay keeps the object it is given clear of its shadow and disposes it with
        -- the highlight: a mark of its own over the booster's button, never the button.
        select_booster = function(id)
            local b = id and s.boosters[id]
            if not b then
                return nil
            end
            local mark, shape = fill(s.root, b.block, 0xF2B33D, 12)
            shape:setFillAlpha(0.35)
            return mark
        end,
        spend_booster = function(id)
            local b = s.boosters[id]
            if b then
                b.count = b.count - 1
                b.caption:setPlainText(string.format("%s (%d)", b.name, b.count))
                b.refresh()
            end
        end,
    })
    for _, booster in ipairs(BOOSTERS) do
        s.boosters[booster.id].refresh()
    end

    s.driver = model.CreateMatch3InteractiveController()
    -- The level's goal as the score goal: "Well done!" shows only when it is reached.
    -- Out of moves, the player may buy more (offerAd).
    local env = model.CreateSingleLevelEnv(SINGLE_GOAL, true, false, nil, 0)
    s.controller:playMatch(levels.single, model.GetDefaultEnginePreset(), false, s.driver, nil,
        env, nil, nil, nil, function(event, result)
            if event ~= "finished" then
                return
            end
            print(string.format(
                "single: score=%d target=%d turn=%d turnsLeft=%d completed=%s finished=%s " ..
                "undo=%s undos=%d moves=%s time=%d",
                result:getScore(), result:getTargetScore(), result:getTurn(),
                result:getTurnsLeft(), tostring(result:isCompleted()),
                tostring(result:isLevelFinished()), tostring(s.undoTaken), undos,
                table.concat(s.moves, ","), result:getTimePlayed()))
            countMatch()
            printReplay("single", s.controller)
            resultPanel({result:isLevelFinished() and "Level complete!" or "Out of moves",
                         string.format("Score %d / %d", result:getScore(),
                                       result:getTargetScore()),
                         string.format("Moves left %d", result:getTurnsLeft())})
        end)
    s.controller:initialize()
    s.controller:startPlay()
    local _, target = s.mine:getProgress()
    s.target = target
    s.score.show()
end

-- The versus opponent comes from the game server's match-making: another player's recorded
-- play of the level and seed, or a bot on them. Offline, or while the server stays silent, the
-- simple bot plays the level as it did before there was a server.
local VERSUS_SEEDS, VERSUS_RATING, MY_PROFILE = {7}, 1200, {avatar = MY_AVATAR}
-- How long the found opponent shows before the match starts.
local FOUND_SHOWN = 1.5
-- The player's rating, which the host asks the scripts for (the replay upload sends it).
_G.model = {mm = {get_rating = function() return VERSUS_RATING end}}
-- The score points of one bucket of the level's score distribution.
local RATING_BUCKET = %RATING_BUCKET%

-- The match description for the versus level, printed as "versus: opponent=... stat=...".
-- Suspends the calling coroutine.
local function findOpponent()
    local ok, found = model.MatchMaking({"%VERSUS%"}, VERSUS_SEEDS, VERSUS_RATING, "", MY_PROFILE)
    if not ok then
        error("match-making failed: " .. tostring(found))
    end
    print(string.format("versus: opponent=%s stat=%s%s", found.player, tostring(found.stat),
                        found.no_internet and " no_internet=true" or ""))
    return found
end

-- The opponent's side: the recorded play, move by move, or the simple bot.
local function opponentController(found)
    if found.replay then
        return model.CreateMatch3ReplayBot(found.replay, BOT_MOVE_TIME, "play_replay")
    end
    return model.CreateMatch3SimpleBot(BOT_MOVE_TIME)
end

-- The player's expected rating on the level after the match, "rating: N" (-1: no score
-- distribution to be had).
local function printRating(mm, score)
    async(function()
        local ok, rating = model.RetrieveRatingFromMatchMaking(levels.versus, mm,
                                                               math.floor(score / RATING_BUCKET))
        print(ok and string.format("rating: %d", rating) or "rating: failed " .. tostring(rating))
    end)
end

local playVersus

-- "Versus": the search, then the match; the button is deaf while a search is under way.
-- While match-making runs, a slot machine of random opponents spins; once it answers the
-- spinner stops after its current candidate and the found opponent's avatar and name show
-- in its place for FOUND_SHOWN seconds.
local searching = false
startVersus = function()
    if searching then
        return
    end
    searching = true
    closeScreen()
    local s = {}
    s.root = newRoot()
    screen = s
    local head, rest = s.root:getRootBlock():pad(40):slice("top", 64)
    label(s.root, head, "Searching for an opponent...", 36)
    local picture, name = rest:align(320, 320):slice("top", 256)
    s.image = model.CreateAvatarSpinnerImage("normal")
    s.image:assignBlock(picture)
    s.root:appendChild(s.image)
    s.name = label(s.root, name, "", 28)
    s.spinner = model.CreateOpponentSpinner(s.image, s.name, "normal")
    s.close = function() s.spinner:dispose() end
    s.spinner:start()
    async(function()
        local found = findOpponent()
        if screen ~= s then
            searching = false
            return
        end
        s.spinner:interrupt()
        s.spinner:sync(function()
            s.image:setVisible(false)
            local shown = model.CreateAvatarWidget(picture, found.opponent.avatar, "normal")
            s.root:appendChild(shown)
            s.name:setPlainText(m3.TranslateNickname(found.opponent.nickname, false))
            after(FOUND_SHOWN, function()
                searching = false
                playVersus(found)
            end)
        end)
    end)
end

playVersus = function(found)
    closeScreen()
    local s = {}
    s.root, s.backdrop = newRoot()
    screen = s
    local head, boards = s.root:getRootBlock():pad(16):slice("top", 110)
    local title, bars = head:slice("top", 50)
    local titleRow = title:flex("left-to-right")
    label(s.root, titleRow:pack({weight = 1}), "Versus", 30, "left")
    s.lead = label(s.root, titleRow:pack({weight = 1}), "", 24, "right")
    local left, right = bars:divide("left-to-right", 1, 1)
    -- Each bar shows its score against the leader's: the leading side's bar is full.
    local function ofLead(score)
        local lead = math.max(s.mineBar and s.mineBar.score or 0, s.theirBar and s.theirBar.score or 0)
        return lead > 0 and score / lead or 0
    end
    -- The shown names: the player's own, and the opponent's that match-making gave.
    local mineName = m3.TranslateNickname("gemvale:default", true)
    local theirName = m3.TranslateNickname(found.opponent.nickname, false)
    s.mineBar = scoreBar(s.root, left:pad(0, 8, 8, 8), mineName, MINE, nil, ofLead, myAvatar())
    s.theirBar = scoreBar(s.root, right:pad(8, 8, 0, 8), theirName, THEIRS, nil, ofLead,
                          found.opponent.avatar)
    -- A new lead changes both bars.
    for _, bar in ipairs({s.mineBar, s.theirBar}) do
        local add, reset = bar.table.add_score, bar.table.reset_score
        bar.table.add_score = function(score)
            add(score)
            s.mineBar.show()
            s.theirBar.show()
        end
        bar.table.reset_score = function(score)
            reset(score)
            s.mineBar.show()
            s.theirBar.show()
        end
    end
    local mineBoard, theirBoard = boards:divide("left-to-right", 1, 1)

    s.mine = m3.CreateGameFieldWidget("primary", callbacks())
    s.mine:assignBlock(mineBoard:pad(0, 0, 8, 0))
    s.root:appendChild(s.mine)
    s.their = m3.CreateGameFieldWidget("secondary", callbacks())
    s.their:assignBlock(theirBoard:pad(8, 0, 0, 0))
    s.root:appendChild(s.their)
    controllerFor(s, true)
    s.controller:attachInfo({
        mine = s.mineBar.table,
        their = s.theirBar.table,
        -- The turn lead: how many turns the player has made more than the bot.
        set_ahead = function(ahead)
            local turns = math.abs(ahead) == 1 and "turn" or "turns"
            s.lead:setPlainText(ahead > 0 and string.format("You are %d %s ahead", ahead, turns) or
                ahead < 0 and string.format("The bot is %d %s ahead", -ahead, turns) or
                "Level on turns")
        end,
        set_moves_count = none,
        set_undo_status = none,
    })

    s.driver = model.CreateMatch3InteractiveController()
    s.bot = opponentController(found)
    levels.versus:setSeed(found.seed)
    s.controller:playMatch(levels.versus, model.GetDefaultEnginePreset(), false, s.driver, s.bot,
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
            countMatch()
            printReplay("versus", s.controller)
            printRating(found.mm, result:getMineScore())
            local winner = result:getWinner()
            resultPanel({winner == "player" and mineName .. " win!" or
                             winner == "opponent" and theirName .. " wins" or "A draw",
                         string.format("%s %d : %d %s", mineName, result:getMineScore(),
                                       result:getTheirScore(), theirName)})
        end)
    s.controller:initialize()
    s.controller:startPlay()
end

-- The daily challenge: level "%DAILY%" of a few moves, its score sent as the record of the
-- day's challenge (dailyChallenge) with its replay, then the challenge's top three in the
-- result panel. The account's daily queues retry for as long as the server cannot be reached,
-- so the demo sends the record only once the account has a server token (QueryAuthToken waits
-- 10 s for one) and waits DAILY_WAIT seconds for the record and the leaderboard; short of either it says the
-- leaderboard is unavailable. It prints "daily: submitted=<whether the record was taken> top=<name:score,...>"
-- ("top=none" and the reason when there is no leaderboard).
local DAILY_TOP, DAILY_WAIT = 3, 10
local DAILY_PROFILE = {nickname = "gemvale:default", avatar = MY_AVATAR}
-- The wait for the daily answers: its seconds left and what runs when they are up.
local dailyWait
-- The day's challenge, "daily-" and the game's date (YYYYMMDD), and that date as the panel
-- shows it.
local dailyChallenge, dailyDate

-- The game's clock is corrected against the server's first (TryCorrectTime waits at most
-- 10 s), so that a device whose clock is off plays the server's day. Prints
-- "daily: challenge=daily-YYYYMMDD".
local function pickDailyChallenge()
    require("core.game.utils").TryCorrectTime()
    local time = require("core.game.time")
    local date = time.GetDateString(time.GetTimestamp())
    dailyChallenge = "daily-" .. date
    dailyDate = string.format("%s-%s-%s", date:sub(1, 4), date:sub(5, 6), date:sub(7, 8))
    print("daily: challenge=" .. dailyChallenge)
end

local function advanceDailyWait(dt)
    if not dailyWait then
        return
    end
    dailyWait.left = dailyWait.left - dt
    if dailyWait.left <= 0 then
        local expire = dailyWait.expire
        dailyWait = nil
        expire()
    end
end

-- A field of a leaderboard row's profile: the submitted one, a table or its JSON text.
local function profileField(profile, field)
    if type(profile) == "table" then
        return tostring(profile[field] or "")
    end
    return type(profile) == "string" and profile:match('"' .. field .. '":"([^"]*)"') or ""
end

-- The leaderboard's first rows as the panel's lines and as the printed "name:score" words.
local function topRows(board)
    local mine = account.current and model.GetUID()
    local lines, words, avatars = {}, {}, {}
    for i, row in ipairs(type(board) == "table" and type(board.top) == "table" and board.top or {}) do
        if i > DAILY_TOP then
            break
        end
        local name = m3.TranslateNickname(profileField(row.profile, "nickname"), row.uid == mine)
        avatars[i] = profileField(row.profile, "avatar")
        local score = math.floor(tonumber(row.score) or 0)
        lines[#lines + 1] = string.format("%d. %s %d", i, name, score)
        words[#words + 1] = string.format("%s:%d", name, score)
    end
    return lines, words, avatars
end

-- The record's submit and the leaderboard's update, then the result panel.
local function sendDaily(score, replay)
    local settled = false
    local function settle(submitted, board, why)
        if settled then
            return
        end
        settled = true
        dailyWait = nil
        local lines, words, avatars = topRows(board)
        local top = #words > 0 and table.concat(words, ",") or "none (" .. why .. ")"
        print(string.format("daily: submitted=%s top=%s", tostring(submitted), top))
        local panel, shown = {string.format("Daily %s: score %d", dailyDate, score)}, {}
        if board == nil then
            panel[2] = "Leaderboard unavailable"
        end
        for i, line in ipairs(lines) do
            panel[#panel + 1] = line
            shown[#panel] = avatars[i]
        end
        resultPanel(panel, shown)
    end
    if not account.current then
        settle(false, nil, "no account")
        return
    end
    async(function()
        local online, why = model.QueryAuthToken()
        if not online then
            settle(false, nil, "no server token: " .. reasonText(why))
            return
        end
        dailyWait = {left = DAILY_WAIT, expire = function()
            settle(false, nil, string.format("no answer in %d s", DAILY_WAIT))
        end}
        local ok, err = model.SubmitDailyRecord(DAILY_PROFILE, dailyChallenge, score, false, replay)
        if not ok then
            settle(false, nil, reasonText(err))
            return
        end
        local fine, board = model.UpdateDailyLeaderboard(dailyChallenge, nil, DAILY_TOP, true, nil)
        settle(true, fine and board or nil, fine and "nobody on it" or reasonText(board))
    end)
end

local function showDaily()
    local s = {}
    s.root, s.backdrop = newRoot()
    screen = s
    local side, board = s.root:getRootBlock():pad(16):divide("left-to-right", 1, 2)
    local column = side:pad(0, 0, 16, 0):flex("top-to-bottom")
    label(s.root, column:pack({size = 40}), "Daily", 30, "left")
    s.score = scoreBar(s.root, column:pack({size = 44}):pad(0, 8), "Score", MINE)
    s.movesText = label(s.root, column:pack({size = 44}), "Moves", 24, "left")

    s.mine = m3.CreateGameFieldWidget("primary", callbacks())
    s.mine:assignBlock(board)
    s.root:appendChild(s.mine)
    controllerFor(s, false)
    s.controller:attachInfo({
        mine = s.score.table,
        set_ahead = none,
        set_moves_count = function(left)
            s.movesText:setPlainText(string.format("Moves left: %d", left))
        end,
        set_undo_status = none,
    })
    s.driver = model.CreateMatch3InteractiveController()
    s.controller:playMatch(levels.daily, model.GetDefaultEnginePreset(), false, s.driver, nil,
        model.CreateSingleLevelEnv(SINGLE_GOAL, false, false, nil, 0), nil, nil, nil,
        function(event, result)
            if event ~= "finished" then
                return
            end
            countMatch()
            print(string.format("daily: score=%d turn=%d completed=%s time=%d", result:getScore(),
                                result:getTurn(), tostring(result:isCompleted()),
                                result:getTimePlayed()))
            printReplay("daily", s.controller)
            sendDaily(result:getScore(), s.controller:encodeMyReplay())
        end)
    s.controller:initialize()
    s.controller:startPlay()
end

local function playDaily()
    closeScreen()
    async(function()
        pickDailyChallenge()
        showDaily()
    end)
end

-- The friends who play, on a portal page (HasFriendsAndPartners; elsewhere the menu has no
-- such line): each showing of the menu asks the networks for them, each network's answer
-- (OnFriendsListUpdated) asks for the public profiles of every friend known so far, and the
-- profiles found (OnFriendsProfilesResolved) give the menu's line "Friends playing: N (names)".
-- `shown`: the menu screen showing the line, and its label.
local friends = {uids = {}, line = nil, shown = nil}

function OnFriendsListUpdated(key, uids)
    friends.uids[key] = uids
    local all, seen = {}, {}
    for _, list in pairs(friends.uids) do
        for _, uid in ipairs(list) do
            if not seen[uid] then
                seen[uid] = true
                all[#all + 1] = uid
            end
        end
    end
    table.sort(all)
    model.ResolveFriendsProfiles(all)
end

function OnFriendsProfilesResolved(profiles)
    local uids = {}
    for uid, record in pairs(profiles) do
        if type(record) == "table" then
            uids[#uids + 1] = uid
        end
    end
    table.sort(uids)
    local names = {}
    for i, uid in ipairs(uids) do
        local data = profiles[uid].data
        local nickname = type(data) == "table" and tostring(data.nickname or "") or ""
        names[i] = m3.TranslateNickname(nickname, false)
    end
    friends.line = #names == 0 and "Friends playing: 0" or
        string.format("Friends playing: %d (%s)", #names, table.concat(names, ", "))
    print("friends: " .. friends.line)
    if friends.shown and friends.shown.screen == screen then
        friends.shown.label:setPlainText(friends.line)
    end
end

local function showFriends(s)
    friends.shown = nil
    if not model.HasFriendsAndPartners() then
        return
    end
    -- Between the title's lines and the matches' buttons.
    local line = s.root:getRootBlock():pad(40):slice("top", 180):slice("bottom", 32)
    local text = friends.line or "Friends playing: ..."
    friends.shown = {screen = s, label = label(s.root, line, text, 24)}
    model.RequestFriendsUpdate()
end

-- The shop: the host's products with their price texts and a "Buy" button each, the player's
-- gems ("Gems: N", kept in the account's save) and the state of the last purchase. The
-- purchases' rules are the scripts': a paid purchase is credited once, by its id, whether its
-- news comes from the Buy button's answer or from OnPurchase, then consumed; a pending one
-- shows "Payment pending" and is credited when it arrives paid. A purchase already consumed
-- was credited when it was consumed (a store reports such purchases again at its activations).
local iap = require("core.game.iap")
-- Each gem pack ("gems_N", "gems_pack_N") gives N times GEMS_PER_PACK gems; SHOP_ROWS
-- products fit.
local GEMS_PER_PACK, SHOP_ROWS = 100, 5
-- The products the game sells, by the ids its store pages know them by: a store that lists
-- only what it is asked for (Google Play) needs them, the others list their own catalogue.
local PRODUCT_IDS = {}
for pack = 1, SHOP_ROWS do
    PRODUCT_IDS[pack] = "gems_pack_" .. pack
end
-- The ids of the purchases credited in this run.
local credited = {}

local function gems()
    return math.floor(tonumber(account.data.gems) or 0)
end

local function packGems(productId)
    local pack = tonumber(tostring(productId):match("^gems_.-(%d+)$"))
    return pack and pack * GEMS_PER_PACK
end

-- The shop's texts, when it shows.
local function refreshShop(status)
    if not screen or not screen.shop then
        return
    end
    screen.gemsText:setPlainText(string.format("Gems: %d", gems()))
    if status then
        screen.statusText:setPlainText(status)
    end
end

-- A purchase the store reports: its state shown, a paid one credited once and consumed.
local function settlePurchase(purchase)
    if purchase:isPending() then
        refreshShop("Payment pending")
        return
    end
    local id, productId = purchase:getID(), purchase:getProductID()
    local status = ""
    if not credited[id] and not purchase:isConsumed() then
        credited[id] = true
        local worth = packGems(productId)
        if worth then
            account.data.gems = gems() + worth
            if account.current then
                model.SavePlayer(account.data)
            end
            status = string.format("%s: +%d gems", productId, worth)
        else
            print("shop: " .. tostring(productId) .. " is no gem pack, nothing credited")
        end
    end
    if not purchase:isConsumed() then
        purchase:consume()
    end
    refreshShop(status)
end

-- Purchases the store learns of by itself (a pending one paid, one made elsewhere).
function OnPurchase(purchase)
    settlePurchase(purchase)
    print(string.format("shop: reported %s pending=%s gems=%d", purchase:getProductID(),
                        tostring(purchase:isPending()), gems()))
end

local function shopRows(s, rows, products)
    for i, product in ipairs(products) do
        if i > SHOP_ROWS then
            break
        end
        local row = rows:pack({size = 56}):pad(0, 4)
        local buy, rest = row:slice("right", 140)
        local price, name = rest:slice("right", 200)
        local worth = packGems(product:getID())
        label(s.root, name, worth and string.format("%s  (%d gems)", product:getID(), worth) or
              product:getID(), 24, "left")
        label(s.root, price, product:getPriceString(), 24)
        -- One purchase at a time: a second press while the store answers would pay twice.
        local b = button(s.root, buy, "Buy", function()
            s.buying = true
            s.statusText:setPlainText("Buying " .. product:getID() .. "...")
            iap.Purchase(product, function(ok, purchase)
                s.buying = false
                if ok then
                    settlePurchase(purchase)
                    print(string.format("shop: bought %s pending=%s gems=%d",
                                        purchase:getProductID(), tostring(purchase:isPending()),
                                        gems()))
                else
                    print("shop: purchase failed (" .. reasonText(purchase) .. ")")
                    if screen == s then
                        s.statusText:setPlainText("Purchase failed")
                    end
                end
                if screen == s then
                    tap("Menu", s.back.fire)
                end
            end)
        end, function() return not s.buying end)
        if i == 1 then
            tap("Buy", b.fire)
        end
    end
end

local function showShop()
    closeScreen()
    local s = {shop = true}
    s.root = newRoot()
    screen = s
    local head, rest = s.root:getRootBlock():pad(40):slice("top", 64)
    local title, count = head:divide("left-to-right", 1, 1)
    label(s.root, title, "Shop", 40, "left")
    s.gemsText = label(s.root, count, string.format("Gems: %d", gems()), 28, "right")
    local foot, middle = rest:slice("bottom", 64)
    local status, list = middle:slice("bottom", 44)
    s.statusText = label(s.root, status, "", 24)
    s.back = button(s.root, foot:align(200, 56), "Menu", function()
        closeScreen()
        showMenu()
    end)
    local rows = list:pad(0, 8):flex("top-to-bottom")
    if not iap.IsAvailable() then
        label(s.root, rows:pack({weight = 1}), "Purchases are not available here", 28)
        print("shop: not available")
        tap("Menu", s.back.fire)
        return
    end
    s.statusText:setPlainText("Loading the products...")
    iap.QueryProducts(PRODUCT_IDS, function(ok, products)
        if screen ~= s then
            return
        end
        if not ok or #products == 0 then
            s.statusText:setPlainText("No products")
            print("shop: no products")
            tap("Menu", s.back.fire)
            return
        end
        s.statusText:setPlainText("")
        shopRows(s, rows, products)
    end)
end

-- The profile: the player picks an avatar on a carousel of the 17 selectable built-in ones
-- (the account's current one first), by drag, fling or tap, and "Save" keeps the one in the
-- middle in the account's save. Headless the demo saves the first choice it is shown and
-- prints "profile: saved <id>" (or "profile: <id> not saved (no account)").
local SELECTABLE_AVATARS = 17

local function showProfile()
    closeScreen()
    local s = {}
    s.root = newRoot()
    screen = s
    local head, rest = s.root:getRootBlock():pad(40):slice("top", 64)
    label(s.root, head, "Profile", 40, "left")
    local foot, middle = rest:slice("bottom", 64)
    local status, carousel = middle:slice("bottom", 44)
    s.statusText = label(s.root, status, "", 24)
    s.selector = model.CreateAvatarSelector(carousel, 2, 100)
    s.root:appendChild(s.selector)
    for n = 1, SELECTABLE_AVATARS do
        local id = "gemvale:p" .. n
        s.selector:add(id, id, false, nil)
    end
    s.selector:start(myAvatar(), myAvatar())
    local save, back = foot:divide("left-to-right", 1, 1)
    local function saveChoice()
        local slot = s.selector:getSelected()
        if not slot then
            return
        end
        local id = slot:getID()
        account.data.avatar = id
        if account.current then
            model.SavePlayer(account.data)
            print("profile: saved " .. id)
            s.statusText:setPlainText("Saved")
        else
            print("profile: " .. id .. " not saved (no account)")
            s.statusText:setPlainText("No account to save it in")
        end
        tap("Menu", s.back.fire)
    end
    local saveButton = button(s.root, save:align(200, 56), "Save", saveChoice)
    s.back = button(s.root, back:align(200, 56), "Menu", function()
        closeScreen()
        showMenu()
    end)
    tap("Save", saveButton.fire)
end

showMenu = function()
    local s = {root = newRoot()}
    screen = s
    local title, rest = s.root:getRootBlock():pad(40):slice("top", 120)
    local heading, played = title:slice("top", 80)
    label(s.root, heading, "Gemvale", 56)
    label(s.root, played, string.format("Played %d", account.played), 24)
    local single, versus = rest:align(320, 180):slice("top", 72, "bottom", 72)
    -- The third button 24 units under the second, the first two where they always were.
    local daily = rest:align(320, 372):slice("bottom", 72)
    local first = button(s.root, single, "Single", playSingle)
    local second = button(s.root, versus, "Versus", startVersus)
    local third = button(s.root, daily, "Daily", playDaily)
    showFriends(s)
    -- The shop in the top right corner, clear of the matches' buttons.
    local corner = s.root:getRootBlock():pad(24):slice("top", 56):slice("right", 160)
    local fourth = button(s.root, corner, "Shop", showShop)
    local otherCorner = s.root:getRootBlock():pad(24):slice("top", 56):slice("left", 160)
    local fifth = button(s.root, otherCorner, "Profile", showProfile)
    menus = menus + 1
    if START == "versus" or START == "daily" or START == "shop" then
        -- Started at "Versus" (or "Daily", or the shop) the menu first shows after it: played
        -- out.
        if HEADLESS then
            print("matches: done")
            input.RequestClose()
        end
    elseif menus == 1 then
        tap("Single", first.fire)
    elseif menus == 2 then
        tap("Versus", second.fire)
    elseif menus == 3 then
        tap("Daily", third.fire)
    elseif menus == 4 then
        tap("Shop", fourth.fire)
    elseif menus == 5 then
        tap("Profile", fifth.fire)
    elseif menus == 6 and HEADLESS then
        print("matches: done")
        -- Played out: the headless run ends here rather than at its frame limit.
        input.RequestClose()
    end
end

-- The levels come from the content store through the level provider, which may answer later:
-- their loads run in a coroutine of the host's.
function match.Start()
    async(function()
        -- The game model reads its nickname lists (match-making's opponents are generated by
        -- the scripts' profile functions from then on), then the account is loaded or made.
        loadAccount()
        for _, pick in ipairs({{"single", "%SINGLE%"}, {"versus", "%VERSUS%"},
                               {"daily", "%DAILY%"}}) do
            local name, id = pick[1], pick[2]
            local level = model.Match3LevelByID(id)
            if not level:loadSync() then
                error("level " .. id .. " did not load")
            end
            level:setSeed(7)
            levels[name] = level
        end
        print("match: levels loaded")
        async(showAvatar)
        if START == "versus" then
            startVersus()
        elseif START == "daily" then
            playDaily()
        elseif START == "shop" then
            showShop()
        else
            showMenu()
        end
    end)
end

-- The demo's own swap on the player's field once it has waited for one for SWAP_DELAY,
-- and never while one of its taps is due.
local waited = 0
local function selfPlay(dt)
    local field = screen and screen.mine
    if not field or #taps > 0 or not field:isReadyForMove() then
        waited = 0
        return
    end
    waited = waited + dt
    if waited < SWAP_DELAY then
        return
    end
    waited = 0
    local kind, row, column, toRow, toColumn = field:findMove()
    if kind == "swap" then
        print(string.format("demo: swaps %d,%d with %d,%d", row, column, toRow, toColumn))
        field:trySwap(row, column, toRow, toColumn)
    elseif kind == "use" then
        print(string.format("demo: uses %d,%d", row, column))
        field:tryUse(row, column)
    end
end

function match.Tick(dt)
    clock = clock + dt
    advanceAd(dt)
    advanceDailyWait(dt)
    -- A timer's action may close the screen, which drops the others.
    local due, waiting = {}, {}
    for _, timer in ipairs(timers) do
        local list = timer.at <= clock and due or waiting
        list[#list + 1] = timer
    end
    timers = waiting
    for _, timer in ipairs(due) do
        timer.action()
    end
    if #taps > 0 and taps[1].at <= clock then
        local next = table.remove(taps, 1)
        print("demo: taps " .. next.name)
        next.action()
    elseif HEADLESS then
        selfPlay(dt)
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
-- A swapped chip slides straight to its partner's cell in 0.2 s; one swapped back waits that
-- long first, then slides home.
local straight = fx.easing_bezier({0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1, 1})
local function slide(container, x, y)
    local move = fx.CreateTimescaleFX(0.2)
    move:addInterp(fx.interp_prop(container:x(), 1, fx.easing_const(x), straight))
    move:addInterp(fx.interp_prop(container:y(), 1, fx.easing_const(y), straight))
    return move
end
local function swapOut(container, _, x, y) return slide(container, x, y) end
local function swapBack(container, _, x, y) return fx.wait(0.2) .. slide(container, x, y) end
effects.SwapTop = swapOut
effects.SwapBottom = swapOut
effects.RevSwapTop = swapBack
effects.RevSwapBottom = swapBack
-- The move hint: the chip that should move leans a third of the way toward its neighbour and
-- back, the rest of the match hops, over and over until the hint hides.
-- The curve's second sampler is its height (0, up to 1, back to 0); the first is its time.
local _, bump = fx.easing_bezier({0, 0, 1 / 3, 1, 2 / 3, 1, 1, 0})
local ADD = 0
local function nudge(container, dx, dy, seconds)
    local move = fx.CreateTimescaleFX(seconds)
    move:addInterp(fx.interp_prop(container:x(), ADD, fx.easing_const(dx), bump))
    move:addInterp(fx.interp_prop(container:y(), ADD, fx.easing_const(dy), bump))
    return move
end
effects.ChipMoveHint = function(container, _, x1, y1, x2, y2)
    return fx.loop(nudge(container, (x2 - x1) / 3, (y2 - y1) / 3, 0.6) .. fx.wait(0.3))
end
effects.ChipShakeHint = function(container)
    return fx.loop(nudge(container, 0, -8, 0.3) .. fx.wait(0.6))
end
effects.ChipFall = lasting(0.1)
-- A destroyed chip shrinks to a fifth and fades out where it stood.
local function vanish(seconds)
    return function(container)
        return over(seconds, fx.interp_prop(container:scaleX(), MULTIPLY, linear(1, 0.2)),
                    fx.interp_prop(container:scaleY(), MULTIPLY, linear(1, 0.2)),
                    fx.interp_prop(container:alpha(), MULTIPLY, linear(1, 0)))
    end
end
effects.ChipDestroyByMatch = vanish(0.15)
effects.ChipDestroyByLine = vanish(0.15)
effects.ChipDestroyByHit = vanish(0.15)
effects.ChipConsumeWithBonus = vanish(0.15)
-- A reshuffled chip flies straight from its old cell to its new one in the reshuffle's time.
effects.ChipMoveReshuffle = function(container, _, x1, y1, x2, y2)
    local SET = 1
    local move = fx.CreateTimescaleFX(0.5)
    move:addInterp(fx.interp_prop(container:x(), SET, fx.easing_const(x2), straight))
    move:addInterp(fx.interp_prop(container:y(), SET, fx.easing_const(y2), straight))
    return move
end
-- The hammer's burst drops a cell onto its target and fades; the cross's grows and fades.
effects.BoosterHammer = function(container)
    return over(0.3, fx.interp_prop(container:y(), ADD, linear(-57, 0)),
                fx.interp_prop(container:alpha(), MULTIPLY, linear(1, 0)))
end
effects.BoosterCross = function(container)
    return over(0.3, fx.interp_prop(container:scaleX(), MULTIPLY, linear(0.5, 2)),
                fx.interp_prop(container:scaleY(), MULTIPLY, linear(0.5, 2)),
                fx.interp_prop(container:alpha(), MULTIPLY, linear(1, 0)))
end
effects.LineExplode = lasting(0.3)
effects.ExplosionHitsCell = lasting(0.1)
effects.ArrowHitsCell = lasting(0.1)
effects.FishScoreHide = lasting(0.1)
effects.ChipDestroyByBomb = vanish(0.15)
effects.BombExplodeFirst = lasting(0.2)
effects.BombExplodeSecond = lasting(0.2)
effects.ActivateBombSecond = lasting(0.1)
effects.OmniPassive = lasting(0.1)
effects.OmniExplode = lasting(0.3)
effects.ActivateWithOmni = lasting(0.1)
effects.SuperchargeHighlight = lasting(0.1)
effects.ChipSingularityDestroy = vanish(0.15)
effects.PickupFly = flight
effects.PickupTrail = flight
"""


def effects_module():
    """The board store's effects with the match's recipes added before its return."""
    head, tail = field_store.EFFECTS.rsplit("return effects", 1)
    return head + MATCH_EFFECTS + "return effects" + tail


# The goal icons' pictures and the pickups' sparks, which the board store lacks, in a bundle
# of the match store's own: an atlas "match" of 64-pixel pieces.
PIECE = 64
TASK_COLOURS = [("Purple", (150, 70, 200)), ("Blue", (50, 100, 220)), ("Green", (40, 170, 80)),
                ("Orange", (240, 140, 30)), ("Red", (220, 50, 50)), ("Yellow", (230, 200, 40))]
CLEAR = (0, 0, 0, 0)


def label_circle(x, y):
    """A dark disc in a light ring."""
    d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
    if d < 24:
        return (40, 40, 60, 255)
    if d < 30:
        return (240, 240, 240, 255)
    return CLEAR


def infinity(x, y):
    """Two rings side by side."""
    for cx in (20.5, 43.5):
        if 6 <= ((x - cx) ** 2 + (y - 31.5) ** 2) ** 0.5 < 11:
            return (255, 255, 255, 255)
    return CLEAR


def check_mark(x, y):
    """A thick green tick: a short stroke down to the right, then a long one up."""
    short = abs((y - 34) - (x - 14)) < 6 and 14 <= x <= 28
    long = abs((y - 48) + (x - 28)) < 6 and 28 <= x <= 54
    return (60, 200, 90, 255) if short or long else CLEAR


def spark(x, y):
    return (255, 240, 160, 255) if ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5 < 10 else CLEAR


# The opponent spinner's avatar atlas: 8 x 8 cells of AVATAR_CELL pixels, cell k (row by row
# from 0) a tile of its own hue with the number k + 1 in white, three pixels to a font pixel.
AVATAR_CELL = 32


def avatar_atlas(x, y):
    col, row, px, py = x // AVATAR_CELL, y // AVATAR_CELL, x % AVATAR_CELL, y % AVATAR_CELL
    k = row * 8 + col
    text = str(k + 1)
    left = (AVATAR_CELL - 3 * (4 * len(text) - 1)) // 2
    gx, gy = (px - left) // 3, (py - 9) // 3
    if px >= left and py >= 9 and gy < 5 and gx < 4 * len(text) and gx % 4 < 3:
        if field_store.DIGITS[int(text[gx // 4])][gy * 3 + gx % 4] == "1":
            return (255, 255, 255, 255)
    return field_store.hsv((k * 47) % 360) + (255,)


# The built-in avatar pictures "/userpic/<size>/<name>.jpg" of both sizes, at the sides the
# slicer cuts them to (64 and 256): "default" a plain grey, "p1" to "p17" each its own colour with
# its number drawn in white bars of a 3 x 5 digit grid. PNG bytes under ".jpg": the decoder goes
# by the bytes' signature.
USERPIC_SIDES = {"small": 64, "normal": 256}


def userpic(number, side):
    """The picture of one built-in avatar (number None: the default one) as RGBA pixels."""
    if number is None:
        return lambda x, y: (150, 150, 150, 255)
    hue = (number * 47) % 360
    base = tuple(int(110 + 100 * math.cos(math.radians(hue - shift))) for shift in (0, 120, 240))
    text = str(number)
    cell = side // (4 * len(text) + 4)
    width, height = (4 * len(text) - 1) * cell, 5 * cell
    left, top = (side - width) // 2, (side - height) // 2

    def pixel(x, y):
        col, row = (x - left) // cell, (y - top) // cell
        if 0 <= row < 5 and 0 <= col < 4 * len(text) - 1 and col % 4 != 3 and x >= left and y >= top:
            if field_store.DIGITS[int(text[col // 4])][row * 3 + col % 4] == "1":
                return (255, 255, 255, 255)
        return base + (255,)
    return pixel


def userpics():
    out = {}
    for size, side in USERPIC_SIDES.items():
        for number in [None] + list(range(1, 18)):
            name = "default" if number is None else "p%d" % number
            out["userpic/%s/%s.jpg" % (size, name)] = png(side, side, userpic(number, side))
    return out


def match_bundle():
    """The bundle file and its atlas table and image."""
    pieces = [("circle", label_circle), ("inf", infinity), ("check", check_mark),
              ("spark", spark)] + [("chip" + name, gem(name, size=PIECE)) for name, _ in TASK_COLOURS]
    b = field_store.FieldBundle()
    atlas = b.atlas("match")

    def sprite(name):
        return b.sprite((-32, -32, 32, 32), (-32, -32, 32, 32), atlas, name)

    avatars = b.texture("avatar_atlas.png")
    b.symbol("UICommon.AvatarAtlas", avatars)
    b.symbol("UICommon", b.group([atlas, avatars]))
    b.symbol("UICommon.TaskLabelCircle", sprite("circle"))
    b.symbol("UICommon.TaskInf", sprite("inf"))
    b.symbol("UICommon.CheckboxMark", sprite("check"))
    for name, _ in TASK_COLOURS:
        tag = "GameUI.TaskChip" + name
        b.symbol(tag, b.group([atlas]))
        b.symbol(tag + ".TaskChip" + name, sprite("chip" + name))
    b.symbol("PickupSparks", b.particle_effect([b.particle_system(particle_record(once=True), atlas,
                                                                  "spark")]))
    b.symbol("Text.Match3.Task", b.text_format(field_store.FONT, 26, 0xFFFFFF))

    def pixel(x, y):
        return pieces[x // PIECE][1](x % PIECE, y)

    width = PIECE * len(pieces)
    return {
        "bundle/match.res": b.file(),
        "bundle/match.atlas": atlas_table(width, PIECE, [
            (name, k * PIECE, 0, (k + 1) * PIECE, PIECE) for k, (name, _) in enumerate(pieces)]),
        "bundle/match.png": png(width, PIECE, pixel),
        "bundle/avatar_atlas.png": png(8 * AVATAR_CELL, 8 * AVATAR_CELL, avatar_atlas),
    }


# The board's pictures in the demo: the board store's atlas "field" drawn again in 48-pixel
# pieces, the chips as gems of their colours (a shape of its own for each colour, so that
# they tell apart without colour), the cells as light and dark squares and the frame as a
# plain border; every other piece is the board store's numbered tile, enlarged.
BOARD_PIECE, BOARD_COLUMNS = 48, 32
GEM_COLOURS = dict(TASK_COLOURS)
CELL_LIGHT, CELL_DARK, BORDER = (214, 200, 170), (190, 174, 142), (96, 66, 44)


def gem_inside(shape, u, v):
    """Whether (u, v), both -1 to 1 from the piece's centre, lies in the colour's gem."""
    if shape == "Purple":
        return abs(u) + abs(v) <= 0.8
    if shape == "Blue":
        return u * u + v * v <= 0.62
    if shape == "Green":
        return max(abs(u), abs(v)) <= 0.62
    if shape == "Orange":
        return -0.7 <= v <= 0.62 and abs(u) <= (v + 0.7) * 0.6
    if shape == "Red":
        return max(abs(u), abs(v)) <= 0.7 and abs(u) + abs(v) <= 0.98
    return abs(v) <= 0.68 and abs(u) * 0.866 + abs(v) * 0.5 <= 0.68


def gem(colour, mark=None, size=None):
    """The pixel function of a gem of the colour in a piece of `size` pixels (the board's by
    default), lit at its upper left, with an optional mark of a special chip: "lineh" or
    "linev" a white stripe, "bomb" a dark core, "mine" a white cross, "tint" a white ring. The
    goal icons are the same gems."""
    base = GEM_COLOURS[colour]
    size = size or BOARD_PIECE

    def pixel(px, py):
        u, v = (px + 0.5) / size * 2 - 1, (py + 0.5) / size * 2 - 1
        if not gem_inside(colour, u, v):
            return CLEAR
        if mark == "lineh" and abs(v) < 0.12 or mark == "linev" and abs(u) < 0.12:
            return (255, 255, 255, 255)
        if mark == "bomb" and u * u + v * v < 0.09:
            return (30, 30, 40, 255)
        if mark == "mine" and (abs(u) < 0.08 or abs(v) < 0.08) and abs(u) + abs(v) < 0.45:
            return (255, 255, 255, 255)
        if mark == "tint" and 0.2 < u * u + v * v < 0.3:
            return (255, 255, 255, 255)
        light = max(0.0, 1 - ((u + 0.3) ** 2 + (v + 0.3) ** 2) * 2.5)
        return tuple(min(255, int(c + (255 - c) * 0.6 * light)) for c in base) + (255,)
    return pixel


def rainbow(px, py):
    """The super chip: a disc of six colour sectors around a white core."""
    u, v = (px + 0.5) / BOARD_PIECE * 2 - 1, (py + 0.5) / BOARD_PIECE * 2 - 1
    r = u * u + v * v
    if r > 0.64:
        return CLEAR
    if r < 0.06:
        return (255, 255, 255, 255)
    sector = int((math.atan2(v, u) + math.pi) / (2 * math.pi) * 6) % 6
    return TASK_COLOURS[sector][1] + (255,)


def framed_plain(colour):
    edge = tuple(c * 3 // 4 for c in colour) + (255,)
    return lambda px, py: (edge if min(px, py, BOARD_PIECE - 1 - px, BOARD_PIECE - 1 - py) < 2
                           else colour + (255,))


MARKS = {"Regular": None, "LineH": "lineh", "LineV": "linev", "Bomb": "bomb", "Mine": "mine",
         "Tint": "tint"}


def board_picture(name):
    """The demo's own pixel function for a board picture, or None for the store's tile."""
    plain_name = name.replace("ChipSpecial", "Chip")
    for kind, mark in MARKS.items():
        for colour in GEM_COLOURS:
            if plain_name in ("Chip%s_%s" % (kind, colour), "Chip%s_%s_Open" % (kind, colour)):
                return gem(colour, mark)
    if plain_name in ("ChipSuper", "ChipOmni"):
        return rainbow
    if name == "CellLight":
        return framed_plain(CELL_LIGHT)
    if name == "CellDark":
        return framed_plain(CELL_DARK)
    if name.startswith("CellCorner"):
        return lambda px, py: CLEAR
    if name.startswith("Border_Tile_"):
        return border(int(name[len("Border_Tile_"):]))
    return None


# The quadrants of a border piece, which stands on a corner point of the cells, by mask bit:
# top left, top right, bottom left, bottom right.
QUADRANTS = {1: (-1, -1), 2: (0, -1), 4: (-1, 0), 8: (0, 0)}


def border(mask):
    """A border piece: clear over the quadrants of the mask (its cells), a band of the frame's
    colour around them, darker along its outer edge."""
    inside = [QUADRANTS[bit] for bit in QUADRANTS if mask & bit]

    def pixel(px, py):
        u, v = (px + 0.5) / BOARD_PIECE * 2 - 1, (py + 0.5) / BOARD_PIECE * 2 - 1
        far = 9.0
        for qx, qy in inside:
            dx = max(qx - u, 0, u - (qx + 1))
            dy = max(qy - v, 0, v - (qy + 1))
            far = min(far, math.hypot(dx, dy))
        if far == 0 or far > 0.42:
            return CLEAR
        if far > 0.34:
            return tuple(c * 2 // 3 for c in BORDER) + (255,)
        return BORDER + (255,)
    return pixel


def board_atlas():
    """The board store's atlas "field" again, with the demo's pictures: its table and image.
    Pieces keep their names (the bundle finds them by name), so the store's bundle file
    stands as it is."""
    symbols = field_store.board_symbols()
    sprites = [(i, name) for i, (name, kind) in enumerate(symbols) if kind == "sprite"]
    spark_at = 1 + sprites[-1][0]
    count = spark_at + 1
    stores = field_store.picture_pixel(count, field_store.shaped_pictures(symbols))
    painters = {}
    for i, name in sprites:
        own = board_picture(name)
        if own is None:
            x0, y0 = ((i % field_store.COLUMNS) * field_store.PIECE_W,
                      (i // field_store.COLUMNS) * field_store.PIECE_H)
            own = (lambda x0, y0: lambda px, py: stores(
                x0 + px * field_store.PIECE_W // BOARD_PIECE,
                y0 + py * field_store.PIECE_H // BOARD_PIECE))(x0, y0)
        painters[i] = own
    painters[spark_at] = lambda px, py: ((255, 255, 255, 255) if (px - 23.5) ** 2 + (py - 23.5) ** 2
                                         <= 100 else CLEAR)
    named = dict(sprites)
    named[spark_at] = "spark"
    pieces = []
    for i in sorted(named):
        x, y = (i % BOARD_COLUMNS) * BOARD_PIECE, (i // BOARD_COLUMNS) * BOARD_PIECE
        pieces.append((named[i], x + 1, y + 1, x + BOARD_PIECE - 1, y + BOARD_PIECE - 1))
    rows = spark_at // BOARD_COLUMNS + 1
    width, height = BOARD_COLUMNS * BOARD_PIECE, rows * BOARD_PIECE

    def pixel(x, y):
        painter = painters.get((y // BOARD_PIECE) * BOARD_COLUMNS + x // BOARD_PIECE)
        return painter(x % BOARD_PIECE, y % BOARD_PIECE) if painter else CLEAR
    return {"bundle/field.atlas": atlas_table(width, height, pieces),
            "bundle/field.png": png(width, height, pixel)}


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


# The single-player level's script: at the start a light speech bubble over the board (it
# stays until a touch skips it, and blocks nothing), then the move hint the tutorial asks for.
LEVEL_SCRIPT = """\
OnStart(function()
    Say("Collect the yellow gems!", "center")
    RequestHint("move")
end)
"""


def level_bytes(script=None, moves=MOVES):
    """The level with its move limit cut to `moves` and, when given, the level script as its
    main chunk."""
    with open(LEVEL_FILE, encoding="utf-8") as f:
        level = json.load(f)
    level["info"]["limit"] = moves
    if script:
        name = "levels/demo/main"
        level["script"] = {"main": name, "chunks": [{
            "name": name, "type": 1,
            "content": base64.b64encode(script.encode("utf-8")).decode("ascii")}]}
    return json.dumps(level, indent="\t", separators=(",", ":")).encode("utf-8")



# The player guidance's timing as a person meets it (seconds), over the played board's:
# bubbles fade in and out in a quarter of a second, an idle player is shown a move after five
# seconds.
GUIDANCE = {"SpeechAppearTime": 0.25, "SpeechDisappearTime": 0.25, "SpeechTapHintTime": 2,
            "BaseHintDelay": 5, "ShortHintDelay": 3, "LongHintDelay": 8, "FirstHintShowTime": 3,
            "OtherHintShowTime": 2, "HintChangeTime": 0.5, "FirstGoalHintDelay": 3,
            "GoalHintMinShowTime": 1.5, "GoalHintChangeTime": 0.5, "GravityHintTravelTime": 1,
            "GravityHintChangeTime": 0.5}


# The end-of-level bonus splash announces itself in the score's style, not as a reshuffle.
VALE_SPLASH = """ValeSplash = {
        modal = true,
        symbols = {
            builtin("WellDoneScore", "ShoutoutHold",
                    {{script = "put_text", target = "label", id = "game.shoutout.bonus"},
                     {script = "put_text", target = "shadow", id = "game.shoutout.bonus"}}),
        },
    },"""


def match_module(name, source):
    """A module of the board store as the demo has it: its shoutouts with the bonus splash's
    own text."""
    if name != "game.config.shoutouts":
        return source
    assert source.count('ValeSplash = text("NoMoves"),') == 1
    return source.replace('ValeSplash = text("NoMoves"),', VALE_SPLASH)


def mminfo_file(level_hash):
    """The stored score distribution of the level of that content hash, as JSON."""
    return {"matchmaking/%s/%s/mminfo" % (level_hash[:2], level_hash[2:]):
            json.dumps(MMINFO).encode("utf-8")}


def files():
    out = field_store.files()
    out["scripts/startup.lua"] = STARTUP.encode("utf-8")
    out["data/texts.csv"] = TEXTS.encode("utf-8")
    out["text/nicknames.txt"] = NICKNAMES.encode("utf-8")
    out["text/badwords.bin"] = bytes(b ^ BADWORDS_XOR for b in BADWORDS.encode("utf-8"))
    out.update(match_bundle())
    out.update(userpics())
    out.update(board_atlas())
    modules = ([("game/controller/app.lua", CONTROLLER),
                ("game/match.lua",
                 MATCH.replace("%SINGLE%", SCRIPTED_ID).replace("%VERSUS%", LEVEL_ID)
                 .replace("%RATING_BUCKET%", str(RATING_BUCKET))
                 .replace("%DAILY%", DAILY_ID)),
                ("game/config/engine.lua", engine_module()),
                ("fx/effects.lua", effects_module()),
                ("game/config/gamerender.lua", tunables_fixture.played_module(GUIDANCE))] +
               [(name.replace(".", "/") + ".lua", match_module(name, source))
                for name, source in field_store.EXTRAS.modules])
    out["scripts/game.luap"] = script_pack(["game.controller.app"], modules)
    # The board's effects are one-shot here: each spark is born once, so that a swap or a hint
    # leaves no emitter spraying on. The record is the same length either way, and the bundle
    # is packed again as the writer packs it (raw deflate).
    field = zlib.decompress(out["bundle/field.res"], -15)
    assert field.count(particle_record()) == 1
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    out["bundle/field.res"] = packer.compress(
        field.replace(particle_record(), particle_record(once=True))) + packer.flush()
    plain, scripted = level_bytes(), level_bytes(LEVEL_SCRIPT)
    out.update(mminfo_file(hashlib.sha1(plain).hexdigest()))
    daily = level_bytes(moves=DAILY_MOVES)
    out["levels/level-manifest"] = manifest([(LEVEL_ID, "9", "main")])
    out["levels/chunks/main"] = chunk([
        (LEVEL_ID, hashlib.sha1(plain).hexdigest(), plain),
        (SCRIPTED_ID, hashlib.sha1(scripted).hexdigest(), scripted),
        (DAILY_ID, hashlib.sha1(daily).hexdigest(), daily)])
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "data", "match-store")
    write_store(out, files())
    # The store's settings name the byte its bad-word list is scrambled with.
    path = os.path.join(out, "settings.json")
    with open(path, encoding="utf-8") as f:
        settings = json.load(f)
    settings["badwords_xor"] = BADWORDS_XOR
    settings["daily_attempt_suffix"] = DAILY_ATTEMPT_SUFFIX
    with open(path, "w", encoding="utf-8") as f:
        json.dump(settings, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
