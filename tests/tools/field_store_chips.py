#!/usr/bin/env python3
"""What the chip objects add to the board's content store (called by field_store.py): the
recording effects the presenter runs by name on the special chips' objects (their level
losses and destructions, the food's eaten variants, the bonus spawn and the alternate omni's
charge). Their pictures and idle effects, and the alternate bonuses' explosions, come with the
chip views' area (field_store_views.py); a name added twice counts once.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

GRASS_BALL_TYPES = ["", "Double", "Pink"]

CHIP_EFFECTS = (["FoodDestroyEaten", "FoodDestroy", "FoodLevelDestroyEaten", "FoodLevelDestroy",
                 "FrogLevelDestroy", "WaferLevelDestroy", "ClamOpen", "ClamClose",
                 "MineBecomesRegular", "BonusSpawn", "AltOmniCharge"] +
                ["GrassBall%sLevelDestroy" % kind for kind in GRASS_BALL_TYPES] +
                ["GrassBall%sDestroy" % kind for kind in GRASS_BALL_TYPES])


def contribute(extras):
    for name in CHIP_EFFECTS:
        extras.recorded(name)
