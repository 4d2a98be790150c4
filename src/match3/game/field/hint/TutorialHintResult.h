#pragma once
// The game scripts' answer to a possible tutorial hint.
// Issue 71 builds the rest.

#include <optional>
#include <string_view>

namespace match3 {

enum class TutorialHintResult { Suppress, Soft, SoftFast, Hard };

// "suppress", "soft", "soft_fast" or "hard"; any other text gives none.
inline std::optional<TutorialHintResult> FindTutorialHintResult(std::string_view text) {
    if (text == "suppress")
        return TutorialHintResult::Suppress;
    if (text == "soft")
        return TutorialHintResult::Soft;
    if (text == "soft_fast")
        return TutorialHintResult::SoftFast;
    if (text == "hard")
        return TutorialHintResult::Hard;
    return std::nullopt;
}

}  // namespace match3
