#pragma once
// The reports of special chips and the board's own mechanics: chips losing a level, clams,
// birds, conversions, containers' spawns, belts, gum and tile growth, the dig marker and fizz
// explosions. A looked-up object that is missing skips the steps that need it; the cell
// updates, causes and the belt's hold still follow. Each raises for a report without its
// piece. Owns the shown dig marker.

#include <cstdint>

namespace match3 {

class Chip;
class Cover;
class CoverBound;
class DigMarker;
class DigMarkerObject;
class EngineCell;
class EngineChipBird;
class EngineChipClam;
class EventExplosion;
class GameField;
class PortalNodeLink;
class Tile;

class MechanicsReports {
public:
    // The field's mapping of pieces to objects, its entity operations, causes and clock.
    explicit MechanicsReports(GameField& field) : f_(field) {}
    MechanicsReports(const MechanicsReports&) = delete;
    MechanicsReports& operator=(const MechanicsReports&) = delete;

    // Frogs, wafers, eggs, cookies and grass balls; other kinds show nothing.
    void chipLevelDestroyed(Chip* chip);
    void chipClamToggle(EngineChipClam* clam, bool opening);
    void chipBirdLevel(EngineChipBird* bird, bool restored);
    // The chip's object plays the effect as its death.
    void chipConvertBegins(Chip* chip, const char* effect);
    void containerSpawnsChip(EngineCell* cell, Chip* chip);
    void containerSpawnsCover(EngineCell* cell, Cover* oldCover, Cover* cover);
    void containerSpawnsTile(EngineCell* cell, Tile* oldTile, Tile* tile);
    void beltMovesChip(EngineCell* from, EngineCell* to, Chip* chip, PortalNodeLink* link);
    void beltMoveEnd();
    // Each Begin opens GUM_GROW and gumGrowEnd closes it, with or without an object.
    void gumCoverGrowBegin(EngineCell* cell, Cover* cover);
    void gumTileGrowBegin(EngineCell* cell, Tile* tile);
    void gumGrowEnd(EngineCell* cell);
    void tileGrowBegin(EngineCell* cell, Tile* oldTile, Tile* tile);
    void digMarkerUpdated(DigMarker* marker);
    void digMarkerAdvanced(DigMarker* marker);
    // Slides a shown marker away, then shows the engine's marker if it is active (sliding it
    // in when appear is set).
    void resetDigMarker(const DigMarker& marker, bool appear);
    void preExplode(const EventExplosion* event);
    void fizzExplodes(CoverBound* cover, const char* effect);

    // The shown dig marker, or null; one being removed is forgotten at once, and the field's
    // reset forgets it with every other object.
    DigMarkerObject* digMarkerObject = nullptr;

private:
    GameField& f_;
};

}  // namespace match3
