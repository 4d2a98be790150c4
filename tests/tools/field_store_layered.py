#!/usr/bin/env python3
"""What the layered covers add to the board's content store (called by field_store.py): the
magic box's lid effects, which tell the box's object the "lid" tags at set times as the
application's effects do. "MagicBox_close" lifts the lid in front ("up") after 0.2 s and
shuts the box ("close") after 0.5 s; "MagicBox_open" ends the opening ("open") after 0.3 s.

No pictures: a new one would change the atlas under the earlier golden images.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

LID_EFFECTS = [
    ("MagicBox_close", 0.5, [(0.2, "lid", "up"), (0.5, "lid", "close")]),
    ("MagicBox_open", 0.3, [(0.3, "lid", "open")]),
]


def contribute(extras):
    for name, seconds, sends in LID_EFFECTS:
        extras.recorded(name, seconds, sends)
