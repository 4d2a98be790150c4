#!/usr/bin/env python3
"""What the shoutouts add to the board's content store (called by field_store.py): the
configuration module "game.config.shoutouts", the shoutouts' effects and the seven text
formats of the built-in symbols.

The presenter's ids ("MovesOne", "MovesTwo", "MovesFive", "Reshuffling", "NoReshuffle",
"ValeSplash", "WellDone") are modal, play on the player's field only and last 1 s.
"WellDone" shows the built-in title (its label and shadow set to the text key
"game.shoutout.well_done") above the built-in score (both set by put_game_score), each
standing still for 1 s, the title 110 px above the middle and the score 70 px below it (the
effects place their transform at once). For the controller's tests: "Modal" (modal, 1 s),
"Note" (not modal, 1 s), "TheirScore" (not modal, shows on the opponent's field, the score
through put_game_score), "AtLibrary" (a symbol of the per-language library "@Shout"), "Empty"
(modal, no symbols), "Broken" (modal; its three nodes' effects are missing, raise and answer
nothing) and "Endless" (modal, 600 s).

No pictures: a new one would change the atlas under the earlier golden images.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

TEXT_FORMATS = [("Text.Match3.WellDoneTitle", 40, 0xF0A020),
                ("Text.Match3.WellDoneScore", 28, 0x2060C0),
                ("Text.Match3.NoReshuffle", 30, 0xC03020),
                ("Text.Match3.NoMoves", 30, 0xC03020),
                ("Text.Match3.Moves1", 30, 0x208040),
                ("Text.Match3.Moves2", 30, 0x208040),
                ("Text.Match3.Moves5", 30, 0x208040)]

EFFECTS = """
-- The shoutouts' effects, each given the node's transform.
local function holdAt(y, seconds)
    return function(transform)
        return over(seconds, fx.interp_prop(transform:y(), ADD, linear(y, y)))
    end
end
effects.ShoutoutHold = holdAt(0, 0.98)
effects.ShoutoutTitle = holdAt(-110, 0.98)
effects.ShoutoutScore = holdAt(70, 0.98)
effects.ShoutoutEndless = holdAt(0, 600)
effects.ShoutoutRaises = function(transform)
    error("the shoutout effect fails")
end
effects.ShoutoutNothing = function(transform)
end
"""

MODULE = """\
-- The shoutouts of the board store.
local function builtin(symbol, effect, extra)
    return {library = "builtin", symbol = symbol, fx = effect, extra = extra}
end
local function text(symbol, effect)
    return {symbols = {builtin(symbol, effect or "ShoutoutHold")}, modal = true}
end
local score = {{script = "put_game_score", target = "label"},
               {script = "put_game_score", target = "shadow"}}
return {
    MovesOne = text("1Move"),
    MovesTwo = text("2Moves"),
    MovesFive = text("5Moves"),
    Reshuffling = text("NoMoves"),
    NoReshuffle = text("NoReshuffle"),
    ValeSplash = text("NoMoves"),
    WellDone = {
        modal = true,
        symbols = {
            builtin("WellDoneTitle", "ShoutoutTitle",
                    {{script = "put_text", target = "label", id = "game.shoutout.well_done"},
                     {script = "put_text", target = "shadow", id = "game.shoutout.well_done"}}),
            builtin("WellDoneScore", "ShoutoutScore", score),
        },
    },
    Modal = text("NoMoves"),
    Note = {modal = false, symbols = {builtin("5Moves", "ShoutoutHold")}},
    TheirScore = {showOnSecondary = true, symbols = {builtin("WellDoneScore", "ShoutoutHold", score)}},
    AtLibrary = {symbols = {{library = "@Shout", symbol = "Star", fx = "ShoutoutHold"}}},
    Empty = {modal = true, symbols = {}},
    Broken = {
        modal = true,
        symbols = {
            builtin("1Move", "ShoutoutMissing"),
            builtin("2Moves", "ShoutoutRaises"),
            builtin("5Moves", "ShoutoutNothing"),
        },
    },
    Endless = text("NoMoves", "ShoutoutEndless"),
}
"""


def contribute(extras):
    extras.lua(EFFECTS)
    extras.module("game.config.shoutouts", MODULE)
    for name, size, color in TEXT_FORMATS:
        extras.text_format(name, size, color)
