#pragma once
// The visuals of the alternate bonus set's explosions, one per field: the named effects on the
// exploding chip and its cell, and the blast patterns of lines and bombs. Effects on objects
// that are missing (outside the loaded area) are skipped; the blasts still run.
//
// Stand-in: the alternate chips' own objects and views (charges, idle effects) come with the
// chip views; until then their explosions run on the plain chip objects.
// Issue 59 builds the rest.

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
