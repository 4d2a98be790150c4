#pragma once
// How a special generator's items reach the field: placed by the engine ("spawn") or made by
// the field's generators ("generate"). Compared by identity.

#include <array>
#include <string_view>

namespace match3 {

class SpecialGeneratorMode {
public:
    static const SpecialGeneratorMode Spawn;
    static const SpecialGeneratorMode Generate;

    static const std::array<const SpecialGeneratorMode*, 2> All;

    // The mode with that id; nullptr otherwise.
    static const SpecialGeneratorMode* Find(std::string_view id);

    std::string_view id;

    constexpr explicit SpecialGeneratorMode(std::string_view id) : id(id) {}
    SpecialGeneratorMode(const SpecialGeneratorMode&) = delete;
    SpecialGeneratorMode& operator=(const SpecialGeneratorMode&) = delete;
};

inline constexpr SpecialGeneratorMode SpecialGeneratorMode::Spawn{"spawn"};
inline constexpr SpecialGeneratorMode SpecialGeneratorMode::Generate{"generate"};
inline constexpr std::array<const SpecialGeneratorMode*, 2> SpecialGeneratorMode::All{
    &SpecialGeneratorMode::Spawn, &SpecialGeneratorMode::Generate};

}  // namespace match3
