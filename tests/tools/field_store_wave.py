#!/usr/bin/env python3
"""What the booster hand and the level waves add to the board's content store (called by
field_store.py): the recording effect "ChipUnswappable" that a chip the hand may not move plays
(0.2 s), and the sweep's plain chip effects, not recorded so that a wave over a whole board
leaves no trace in the call list: "WaveDestroyChip" fades the old chip out and
"WaveSpawnRegular" fades the new one (hidden at alpha 0) in, each over 0.1 s (the store's
`linear` easing, added to the view's alpha).

No pictures: a new one would change the atlas under the earlier golden images.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

WAVE_EFFECTS = """
-- The sweep's plain chip effects: a short fade, nothing noted.
local function fade(from, to)
    return function(view)
        local node = fx.CreateTimescaleFX(0.1)
        node:addInterp(fx.interp_prop(view:alpha(), ADD, linear(from, to)))
        return node
    end
end
effects.WaveDestroyChip = fade(0, -1)
effects.WaveSpawnRegular = fade(0, 1)
"""


def contribute(extras):
    extras.recorded("ChipUnswappable", 0.2)
    extras.lua(WAVE_EFFECTS)
