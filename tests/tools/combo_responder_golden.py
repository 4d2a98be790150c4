#!/usr/bin/env python3
"""Golden cases of carrying out a combo, written from the rules alone. For every combo the
engine can carry out and every direction its chips can meet in, the moved chip stands in cell
0,0 (colour slot 0) and the other chip in 0,1 (colour slot 1) and the combo starts at tick
100. A case gives the responder's own reports (the bracket, the goal event, the donor's
destruction and the swap or fuse report), which chip ends in which cell, the donor's decay
tick, the primary's in-place move end, both chips' matching-lock end and the primary's meld.
Times come from the game's engine constants, or with Distinct from the distinct combo times
of combo_golden.py (only the combo keys change).

Run: python3 tests/tools/combo_responder_golden.py > tests/match3/engine/combo/ComboResponderGolden.h"""

import json
import os

from combo_golden import TABLE, VALUE, SWAP, BETWEEN, MOVING

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = json.load(open(os.path.join(HERE, "..", "..", "data", "engine_constants.json")))["params"]
START = 100
BUILT = {"regular", "mine", "line", "bomb", "omni", "tint", "altmine", "altline", "altbomb",
         "altomni"}
COLOURED = {"regular", "mine", "line", "bomb", "tint"}

# The meld each combo makes its primary: (class, type, what it records).
MELD = {
    "MineMine": ("mine", None, "super second hard"),
    "LineMine": ("line", 1, "second hard"),
    "LineLine": ("line", 2, "second hard"),
    "BombMine": ("bomb", 1, "second hard"),
    "BombLine": ("line", 3, "second hard"),
    "BombBomb": ("bomb", 2, "second hard"),
    "OmniRegular": ("omni", 0, "mask"),
    "OmniMine": ("omni", 1, "second mask"),
    "OmniLine": ("omni", 2, "mask"),
    "OmniBomb": ("omni", 3, "mask"),
    "OmniOmni": ("omni", 4, ""),
    "TintRegular": ("tint", 0, "mask activator"),
    "TintMine": ("tint", 1, "second mask"),
    "TintLine": ("tint", 2, "mask"),
    "TintBomb": ("tint", 3, "mask"),
    "TintOmni": ("omni", 5, "mask"),
    "TintTint": ("tint", 5, ""),
    "AltMineMine": ("altmine", 1, "hard"),
    # The alternate line of these cases is horizontal.
    "AltLineMine": ("altmine", 2, "hard"),
    "AltBombMine": ("altmine", 4, "hard"),
    "AltBombBomb": ("altbomb", 1, "unfused hard"),
    "AltLineLine": ("altline", 2, "unfused hard"),
    "AltBombLine": ("altline", 3, "unfused hard"),
    "AltOmniMine": ("altomni", 1, "mask"),
    "AltOmniLine": ("altomni", 2, "mask"),
    "AltOmniBomb": ("altomni", 3, "mask"),
    "AltOmniOmni": ("altomni", 4, "mask"),
}


def times(k, name, k1, k2, ctype, need_swap):
    """(from-cell lock, to-cell lock, combo time, donor decay)"""
    if ctype == SWAP:
        return k("ComboSwapDonorLockTime"), k("ComboSwapRecipientLockTime"), 0, 0
    if ctype == BETWEEN:
        t = k("ComboFuseBetweenPrimaryTime" if need_swap else "ComboFuseBetweenSecondaryTime")
        if k1 == k2 == "altomni":
            t = k("ComboAltOmniOmniTime")
        return 0, 0, t, k("ComboFuseBetweenDonorDecayTime")
    t = k("ComboFuseTargetPrimaryTime" if need_swap else "ComboFuseTargetSecondaryTime")
    kinds = (k1, k2)
    if "altomni" in kinds:
        t = k("ComboAltOmniAnyTime")
    elif k1 == k2 == "altmine":
        t = k("ComboAltMineMineTime")
    elif "altmine" in kinds:
        t = k("ComboAltMineAnyTime")
    elif k1 == k2 == "altline":
        t = k("ComboAltLineLineTime")
    elif k1 == k2 == "altbomb":
        t = k("ComboAltBombBombTime")
    elif k1 == "altbomb" and k2 == "altline":
        t = k("ComboAltBombLineTime")
    return (k("ComboFuseTargetDonorLockTime"), k("ComboFuseTargetRecipientLockTime"), t,
            k("ComboFuseTargetDonorDecayTime"))


def cases(k):
    out = []
    for name, k1, k2, ctype, consume in TABLE:
        if k1 not in BUILT or k2 not in BUILT:
            continue
        directions = [(k1, k2, False)] + ([(k2, k1, True)] if k1 != k2 else [])
        for moved, other, inverse in directions:
            need_swap = inverse if consume == MOVING else not inverse
            # Chip#1 is the moved chip (cell 0,0), Chip#2 the other one (cell 0,1).
            primary, donor = ("Chip#1", "Chip#2") if need_swap else ("Chip#2", "Chip#1")
            pkind, dkind = (moved, other) if need_swap else (other, moved)
            _, _, time, decay = times(k, name, k1, k2, ctype, need_swap)
            flag = "true" if need_swap else "false"
            lines = ["6 onChipsCombineBegin(EngineCell#1, EngineCell#2, Chip#1, Chip#2, Combo#1, %s)"
                     % ("true" if inverse else "false"),
                     "goal combo %s %s %s" % (name, pkind, dkind)]
            if ctype == SWAP:
                lines.append("49 onChipsCombineSwap(%s, %s, EngineCell#1, EngineCell#2, %s)"
                             % (primary, donor, flag))
                # The chips change places: the primary always moves.
                at_from, at_to = ("Chip#2", "Chip#1")
                move_end = START + k("SwapTime")
                decay_at = "none"
            else:
                lines.append("44 onChipDestroyed(%s, combo_fuse)" % donor)
                report = "48 onChipsCombineFuseBetween" if ctype == BETWEEN else \
                    "47 onChipsCombineFuseTarget"
                lines.append("%s(%s, %s, EngineCell#1, EngineCell#2, %s)"
                             % (report, primary, donor, flag))
                at_from, at_to = donor, primary
                move_end = START + time
                decay_at = str(START + decay)
            lines.append("7 onChipsCombineEnd()")
            # The donor stands in the from-cell after a fuse, in the primary's old cell after
            # a swap: the cell the primary came from.
            if ctype == SWAP:
                fused = "0,0" if need_swap else "0,1"
            else:
                fused = "0,0"
            cls, mtype, records = MELD[name]
            donor_slot = 0 if donor == "Chip#1" else 1
            meld = cls
            if mtype is not None:
                meld += " type %d" % mtype
            if "unfused" not in records:
                meld += " fused " + fused
            if "super" in records:
                meld += " super"
            if "second" in records:
                meld += " second %d" % donor_slot
            if "mask" in records:
                meld += " mask %d" % (1 << donor_slot if dkind in COLOURED else 0)
            if "hard" in records:
                meld += " hard"
            if "activator" in records:
                meld += " activator"
            out.append((name, moved, other, primary, lines, at_from, at_to, decay_at, move_end,
                        START + time, meld))
    return out


def main():
    game = lambda key: GAME[key]
    distinct = lambda key: VALUE.get(key, GAME[key])
    print("#pragma once")
    print("// Generated by tests/tools/combo_responder_golden.py.")
    print("// clang-format off")
    print()
    print("#include <cstdint>")
    print()
    print("namespace match3::golden {")
    print()
    print("struct ComboRun {")
    print("    const char* combo;")
    print("    const char* moved;")
    print("    const char* other;")
    print("    const char* primary;")
    print("    const char* transcript;")
    print("    const char* atFrom;")
    print("    const char* atTo;")
    print("    const char* donorDecay;")
    print("    int32_t moveEnd;")
    print("    int32_t matchLockEnd;")
    print("    const char* meld;")
    print("};")
    print()
    print("constexpr int32_t ComboRunStart = %d;" % START)
    for label, k in (("ComboRunsGame", game), ("ComboRunsDistinct", distinct)):
        print()
        print("constexpr ComboRun %s[] = {" % label)
        for (name, moved, other, primary, lines, at_from, at_to, decay_at, move_end, lock_end,
             meld) in cases(k):
            text = "".join(l + "\\n" for l in lines)
            print('    {"%s", "%s", "%s", "%s", "%s", "%s", "%s", "%s", %d, %d, "%s"},'
                  % (name, moved, other, primary, text, at_from, at_to, decay_at, move_end, lock_end,
                     meld))
        print("};")
    print()
    print("}  // namespace match3::golden")


if __name__ == "__main__":
    main()
