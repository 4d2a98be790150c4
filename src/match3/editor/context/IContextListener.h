#pragma once
// What the editor context tells its listeners (the Lua module's bridge, the canvases), and
// the one view that shows its prompts.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace match3 {

class Cell;
class CellColorWeight;
class CellTag;
class ChipData;
class ChipDataContainer;
class Generator;
class GeneratorWeights;
class Level;
class LevelColors;
class LevelInfo;
class LevelMode;
class Padlock;
class SpecialGenerator;
class Wave;
class Zone;

// One argument of a change event; none (monostate) for an absent text or object.
using ChangeArg = std::variant<std::monostate, bool, int32_t, std::string, LevelInfo*, LevelColors*,
                               const LevelMode*, SpecialGenerator*, Wave*, Zone*, CellTag*,
                               Padlock*, GeneratorWeights*, Generator*, ChipData*, Cell*>;
using ChangeArgs = std::vector<ChangeArg>;

class IContextListener {
public:
    virtual ~IContextListener() = default;
    virtual void onLevelReload(Level& level, bool fromPreviousState) = 0;
    virtual void onChanged(const std::string& type, const ChangeArgs& args) = 0;
    virtual void onContextError(const std::string& operation, const std::string& what,
                                const std::string& why) = 0;
    virtual void onStartEditGenerator(Generator& generator) = 0;
    // wave is the position of the wave whose cell it is, -1 for the level's own field.
    virtual void onStartEditColorWeight(CellColorWeight* weights, int32_t row, int32_t column,
                                        Cell& cell, int32_t wave) = 0;
    virtual void onStartEditSnailData(ChipDataContainer& data, int32_t row, int32_t column,
                                      Cell& cell, int32_t wave) = 0;
};

class IContextView {
public:
    using Answer = std::function<void(const std::string& answer)>;

    virtual ~IContextView() = default;
    virtual void promptOk(const std::string& title, const std::string& message) = 0;
    // answer("yes") for the first button; any other text counts as the second.
    virtual void promptYesNo(const std::string& title, const std::string& message,
                             const std::string& yesLabel, const std::string& noLabel,
                             Answer answer) = 0;
};

}  // namespace match3
