#pragma once
// The "color" key of the chips that keep their own colour: the slot index, 7 for none.

#include <cstdint>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineColor;
class Match3Engine;

void SaveChipColor(kestrel::IStore& store, const EngineColor* color);
// Default 0; raises EngineExternalError "invalid_chip_color" for an index outside 0 to 7.
const EngineColor* ReadChipColor(Match3Engine& engine, kestrel::IRead& read);

}  // namespace match3
