#pragma once
// The board tunables, read from the configuration module "game.config.gamerender" with the
// record itself as the configuration context: lengths are configured in cells and held in
// pixels (times CellSize). CellSize is fixed, not configured.
//
// First cut: the keys the field scene reads. The rest of the module's keys come with the
// board tunables of the game screen; until then they are ignored like every undeclared key.

#include "match3/utils/Config.h"

namespace match3 {

class GameConstants : public Config, public IConfigContext {
public:
    static constexpr double DefaultCellSize = 114;

    // Pixels between neighbouring cell centres.
    double CellSize = DefaultCellSize;
    // The wobble limits of a chip: an offset in pixels and a height.
    double MaxOffset = Length("MaxOffset", &GameConstants::MaxOffset);
    double MaxHeight = Num("MaxHeight", &GameConstants::MaxHeight);
    // The border the camera fits on each side of the field, in pixels.
    double BorderSize = Length("BorderSize", &GameConstants::BorderSize);
    // Pixels per second squared and per second.
    double CameraAccel = Length("CameraAccel", &GameConstants::CameraAccel);
    double CameraMaxSpeed = Length("CameraMaxSpeed", &GameConstants::CameraMaxSpeed);
    // The chance (0 to 1) that an awake bird lurks when nudged, and the seconds it lurks.
    double BirdLurkingChance = Num("BirdLurkingChance", &GameConstants::BirdLurkingChance);
    double BirdLurkingDelay = Num("BirdLurkingDelay", &GameConstants::BirdLurkingDelay);
    // Seconds between the presenter's idle nudges of one cell.
    double ObjectNudgeDelay = Num("ObjectNudgeDelay", &GameConstants::ObjectNudgeDelay);

    double getLengthScale() const override { return CellSize; }
};

}  // namespace match3
