/*
 * Looks up the goal task type of a level mode in a fixed table that is built on the first call and
 * then shared by later ones. The result has three forms that a caller must tell apart: a type id,
 * an empty id, and no value.
 */
#include "match3/engine/init/ModeGoal.h"

#include <array>
#include <utility>

#include "match3/level/LevelMode.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {

std::optional<std::string_view> ModeGoal::TaskTypeOf(const LevelMode& mode) {
    using T = TaskTypeID;
    // Rows are keyed by the address of the mode object, so a copy of a LevelMode would match none.
    // The ids cannot be derived from the mode names: Road gives Walk and Tiles gives Golden. The
    // size must cover the rows, as one row too many does not compile.
    static const std::array<std::pair<const LevelMode*, std::string_view>, 35> Goals{{
        {&LevelMode::Tasks, {}},
        {&LevelMode::Chocolate, T::Chocolate},
        {&LevelMode::Hotlava, T::HotLava},
        {&LevelMode::Stone, T::Stone},
        {&LevelMode::FizzPurple, T::FizzPurpleLayer},
        {&LevelMode::FizzBlue, T::FizzBlueLayer},
        {&LevelMode::Food, T::Food},
        {&LevelMode::HoneyBee, T::HoneyBee},
        {&LevelMode::Ice, T::Ice},
        {&LevelMode::Diamonds, T::Diamond},
        {&LevelMode::Fishes, T::Fish},
        {&LevelMode::Jam, T::Jam},
        {&LevelMode::Energycube, T::EnergyCube},
        {&LevelMode::Road, T::Walk},
        {&LevelMode::Tiles, T::Golden},
        {&LevelMode::Flower, T::Flower},
        {&LevelMode::Leaf, T::Leaf},
        {&LevelMode::Magnet, T::Magnet},
        {&LevelMode::Grass, T::Grass},
        {&LevelMode::Fossils, T::FossilPiece},
        {&LevelMode::Frog, T::Frog},
        {&LevelMode::Ducks, T::Duck},
        {&LevelMode::Gum, T::Gum},
        {&LevelMode::Statue, T::Statue},
        {&LevelMode::CatsBusket, T::Cats},
        {&LevelMode::Bird, T::Bird},
        {&LevelMode::Aquarium, T::Aquarium},
        {&LevelMode::JamReciever, T::JamReceiver},
        {&LevelMode::EnergyCubeReciever, T::EnergycubeReceiver},
        {&LevelMode::Bubble, T::Bubble},
        {&LevelMode::Pearl, T::Pearl},
        {&LevelMode::WaterFish, T::WaterFish},
        {&LevelMode::Sausage, T::Sausage},
        {&LevelMode::Blooplet, T::BloopletBox},
        {&LevelMode::Book, T::Book},
    }};
    for (const auto& [goalMode, task] : Goals) {
        if (goalMode == &mode)
            return task;
    }
    // Differs from the Tasks row, which returns a value holding an empty view.
    return std::nullopt;
}

}  // namespace match3
