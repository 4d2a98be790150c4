#pragma once
// The properties a quest event carries about the engine piece it tells of. Each filler adds to
// the event and answers it, so that a chain goes on; on an inert event (the opponent's field)
// they read nothing of the piece. The piece's description is the engine's, which raises for a
// piece that has none: the event then stays unsent and the Lua stack untouched (QuestEvent).

namespace match3 {

class Chip;
class Cover;
class Plate;
class QuestEvent;
class Tile;

// "color": the name of the colour the player sees, when the chip has one; "fish": 1 for a
// plain chip carrying a fish; "type": the chip's description.
QuestEvent& fillChipQuestProperties(QuestEvent& event, const Chip& chip);
// "type": the tile's description.
QuestEvent& fillTileQuestProperties(QuestEvent& event, const Tile& tile);
// "type": the cover's description; "bee": 1 for a bound cover holding a bee.
QuestEvent& fillCoverQuestProperties(QuestEvent& event, const Cover& cover);
// "type": the plate's description.
QuestEvent& fillBorderQuestProperties(QuestEvent& event, const Plate& plate);

}  // namespace match3
