#pragma once
// The engines the snapshot target loads into and its seeds come from: every fixture level of
// SampleLevels, made once per process, started with seed 1 under the default preset and
// played to the rest before the first move.

#include <cstddef>
#include <memory>

namespace match3 {
class IMatch3EngineListener;
class Match3Engine;
}  // namespace match3

namespace kestrel::fuzz {

size_t snapshotLevelCount();
// The engine of level index (modulo the count) at its first rest; none when the level does
// not start or does not come to rest.
std::unique_ptr<match3::Match3Engine> restedEngine(size_t index,
                                                   match3::IMatch3EngineListener& listener);

}  // namespace kestrel::fuzz
