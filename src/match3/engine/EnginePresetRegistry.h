#pragma once
// The two engine presets and the default one.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "match3/engine/Match3EnginePreset.h"

namespace match3 {

class EnginePresetRegistry {
public:
    // Score builder modes of the missile target evaluator.
    static constexpr int32_t ModeAlt = 1;
    static constexpr int32_t ModeAmbermoor = 2;
    static constexpr int32_t ModeValeSplash = 3;

    static const Match3EnginePreset Ambermoor;
    static const Match3EnginePreset OrbhavenNew;
    static const std::array<const Match3EnginePreset*, 2>& All();

    // The first preset whose id equals the text, else nullptr.
    static const Match3EnginePreset* Find(std::string_view id);
    static const Match3EnginePreset& Default();
    static void SetDefault(const Match3EnginePreset& preset);
    // The preset named by the developer text "editor-preset" (passed by the caller, who
    // reads the developer data), else the default preset.
    static const Match3EnginePreset& GetEditorPreset(
        const std::optional<std::string>& editorPresetId);
};

}  // namespace match3
