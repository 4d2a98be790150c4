/*
 * Holds two fixed presets and a replaceable pointer to the default one. Find scans the table from
 * All, and GetEditorPreset falls back from an absent or unknown id to whatever Default gives at
 * that moment.
 */
#include "match3/engine/EnginePresetRegistry.h"

namespace match3 {
namespace {
// Returns a reference to the pointer itself, so that SetDefault can assign through it; until then
// it holds Ambermoor's address.
const Match3EnginePreset*& defaultPreset() {
    static const Match3EnginePreset* preset = &EnginePresetRegistry::Ambermoor;
    return preset;
}
}  // namespace

const Match3EnginePreset EnginePresetRegistry::Ambermoor{
    {"ambermoor", BonusMode::Default, true, true, ModeAmbermoor, false, false, true}};
const Match3EnginePreset EnginePresetRegistry::OrbhavenNew{
    {"orbhavennew", BonusMode::Alternate, false, false, ModeAlt, true, true, false}};

const std::array<const Match3EnginePreset*, 2>& EnginePresetRegistry::All() {
    static const std::array<const Match3EnginePreset*, 2> all{&Ambermoor, &OrbhavenNew};
    return all;
}

const Match3EnginePreset* EnginePresetRegistry::Find(std::string_view id) {
    for (const Match3EnginePreset* p : All())
        if (p->id() == id)
            return p;
    return nullptr;
}

const Match3EnginePreset& EnginePresetRegistry::Default() {
    return *defaultPreset();
}

// Keeps the address, not a copy: the preset must outlive its time as the default.
void EnginePresetRegistry::SetDefault(const Match3EnginePreset& preset) {
    defaultPreset() = &preset;
}

const Match3EnginePreset& EnginePresetRegistry::GetEditorPreset(
    const std::optional<std::string>& editorPresetId) {
    if (editorPresetId)
        if (const Match3EnginePreset* p = Find(*editorPresetId))
            return *p;
    return Default();
}

}  // namespace match3
