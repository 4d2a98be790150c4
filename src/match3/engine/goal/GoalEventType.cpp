/*
 * Defines the goal event kinds as constants and lists them in one table. Each index has to be
 * unique, below Count and equal to the kind's place in All, because the goal watcher uses it
 * directly as an array position. The constructor is constexpr and its arguments are constants, so
 * the kinds are ready before any dynamic initialisation runs. A new kind needs a declaration, a
 * definition here, an entry in All and a higher Count.
 */
#include "match3/engine/goal/GoalEventType.h"

namespace match3 {

const GoalEventType GoalEventType::ChipDestroy{0, "chip_destroy"};
const GoalEventType GoalEventType::PlateDestroy{1, "plate_destroy"};
const GoalEventType GoalEventType::CharacterWalks{2, "character_walks"};
const GoalEventType GoalEventType::CoverLayerDestroyed{3, "cover_layer_destroyed"};
const GoalEventType GoalEventType::TileLayerDestroyed{4, "tile_layer_destroyed"};
const GoalEventType GoalEventType::TileDestroyed{5, "tile_destroyed"};
const GoalEventType GoalEventType::JamFlows{6, "jam_flows"};
const GoalEventType GoalEventType::MakeBonus{7, "make_bonus"};
const GoalEventType GoalEventType::Combo{8, "combo"};
const GoalEventType GoalEventType::FossilInstanceCollected{9, "fossil_instance_collected"};
const GoalEventType GoalEventType::FossilPieceCollected{10, "fossil_piece_collected"};
const GoalEventType GoalEventType::CoverDestroyed{11, "cover_destroyed"};
const GoalEventType GoalEventType::EnergycubeFlows{12, "energycube_flows"};
// The id text ends in destroy while the member ends in Destroyed, so anything that compares ids
// must use the text as written.
const GoalEventType GoalEventType::ChipLayerDestroyed{13, "chip_layer_destroy"};
const GoalEventType GoalEventType::SnakeActivated{14, "snake_activated"};
const GoalEventType GoalEventType::DogEatsSausage{15, "dog_eats_sausage"};
const GoalEventType GoalEventType::BoomberryActivated{16, "boomberry_activated"};
const GoalEventType GoalEventType::DrillActivated{17, "drill_activated"};
const GoalEventType GoalEventType::MagnetMoves{18, "magnet_moves"};
const GoalEventType GoalEventType::IceCreamBallCollected{19, "icecream_ball_collected"};

const std::array<const GoalEventType*, GoalEventType::Count>& GoalEventType::All() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The order is the index order: all[18] is MagnetMoves, whose index is 18. With an
    // entry left out the table would still compile and end in a null; one too many would not
    // compile.
    static const std::array<const GoalEventType*, Count> all{&ChipDestroy,
                                                             &PlateDestroy,
                                                             &CharacterWalks,
                                                             &CoverLayerDestroyed,
                                                             &TileLayerDestroyed,
                                                             &TileDestroyed,
                                                             &JamFlows,
                                                             &MakeBonus,
                                                             &Combo,
                                                             &FossilInstanceCollected,
                                                             &FossilPieceCollected,
                                                             &CoverDestroyed,
                                                             &EnergycubeFlows,
                                                             &ChipLayerDestroyed,
                                                             &SnakeActivated,
                                                             &DogEatsSausage,
                                                             &BoomberryActivated,
                                                             &DrillActivated,
                                                             &MagnetMoves,
                                                             &IceCreamBallCollected};
    return all;
}

}  // namespace match3
