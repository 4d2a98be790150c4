#!/usr/bin/env python3
"""What the padlock clouds add to the board's content store (called by field_store.py): the
padlock's recording effects, and the effects of a sequence step
that a frame can show: "PadlockTileRemove" and "PadlockTileAdd" note their call and tell the
padlock "#tile" "remove:<index>" or "add:<index>" 0.1 s later; "PadlockPieceDestroy" shows the
single piece (its view alpha starts at 0) at full alpha and fades and drops it 40 px in 0.4 s,
"PadlockPieceAppear" fades it in over 0.4 s (the store's `linear` easing, added to the
view's values).

No pictures: a new one would change the atlas under the earlier golden images (the cloud
draws the store's tiles of its tileset, without internal pieces).

Not run on its own: python3 tests/tools/field_store.py writes the store."""

PADLOCK_EFFECTS = [("PadlockUnlock", 0.1), ("PadlockDestroy", 0.3)]

STEP_EFFECTS = """
-- A padlock's sequence step: the cell's cloud changes 0.1 s after the step.
local function tileStep(where, verb)
    local note = recorded(where)
    return function(view, index, ...)
        note(view, index, ...)
        return fx.wait(0.1) .. view:message("#tile", verb .. string.format("%d", index))
    end
end
effects.PadlockTileRemove = tileStep("default.PadlockTileRemove", "remove:")
effects.PadlockTileAdd = tileStep("default.PadlockTileAdd", "add:")
local function pieceStep(where, from, to, drop)
    local note = recorded(where)
    return function(view, ...)
        note(view, ...)
        local node = fx.CreateTimescaleFX(0.4)
        node:addInterp(fx.interp_prop(view:alpha(), ADD, linear(from, to)))
        node:addInterp(fx.interp_prop(view:y(), ADD, linear(0, drop)))
        return node
    end
end
effects.PadlockPieceDestroy = pieceStep("default.PadlockPieceDestroy", 1, 0, 40)
effects.PadlockPieceAppear = pieceStep("default.PadlockPieceAppear", 0, 1, 0)
"""


def contribute(extras):
    for name, seconds in PADLOCK_EFFECTS:
        extras.recorded(name, seconds)
    extras.lua(STEP_EFFECTS)
