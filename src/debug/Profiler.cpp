#include "debug/Profiler.h"

namespace kestrel {

void Profiler::BeginFrame() {}
void Profiler::Begin(std::string_view) {}
void Profiler::End() {}
int64_t Profiler::GetFrameTime() { return 0; }
int64_t Profiler::GetTotalTime() { return 0; }
std::optional<std::string> Profiler::Encode() { return std::nullopt; }
void Profiler::Reset() {}

}  // namespace kestrel
