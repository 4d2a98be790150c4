#pragma once
// The visuals of the alternate bonus set's pre-explosions, one per field: the named effects on
// the exploding chip and its cell, and the shove of the neighbours of lines and bombs. The
// effects run only when the chip has an object (a chip outside the loaded area has none, and
// its cell's effect is skipped with it); the shove still runs. Keeps no state between calls.
//
//   kind       chip object first   cell object              chip object, as its dead effect
//   mine       deactivated         "AltMineExplodeCell"     "AltMineExplode"
//   line 0     (kept active)       "AltLineExplodeCell" +h  "AltLineExplode" +h
//   line 2                         "AltLineLineExplodeCell" "AltLineLineExplode" +h
//   line 3                         "AltLineBombExplodeCell" "AltLineBombExplode" +h
//   bomb 0     deactivated         "AltBombExplodeCell"     "AltBombExplode"
//   bomb 1     deactivated         "AltBombBombExplodeCell" "AltBombBombExplode"
//   omni       "AltOmniExplode" with view and container (not the dead effect), then elevated
// (+h: with the flag, true for a horizontal line). Shoves: line 3 BlastLineBomb, line 2
// BlastLineLine, else BlastLineHor or BlastLineVer by direction; bomb 0 BlastBomb, bomb 1
// BlastBombBomb; none for mines and the omni.

namespace match3 {

class Chip;
class GameField;

class AltBonusEffect {
public:
    explicit AltBonusEffect(GameField& field) : field_(field) {}

    void preAltMineExplosion(Chip& chip);
    void preAltLineExplosion(Chip& chip);
    void preAltBombExplosion(Chip& chip);
    void preAltOmniExplosion(Chip& chip);

private:
    GameField& field_;
};

}  // namespace match3
