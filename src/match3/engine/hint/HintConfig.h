#pragma once
// The per-game configuration of hints and tutorials that level scripts set while the level
// runs: which hints may be shown, a pending hint request and the area the hinted move should
// lie in, the highlighted cells, the tutorials allowed and the twelve move priorities. All
// fields are public; scripts write them directly. Saved in engine snapshots.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/hint/HintSuggestion.h"
#include "match3/level/FieldFrame.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class HintType;
class IMatch3EngineListener;

class HintConfig {
public:
    // Priority slots; a larger value ranks higher.
    static constexpr int32_t PriorityTriple = 0;
    static constexpr int32_t PrioritySquare = 1;
    static constexpr int32_t PriorityLine = 2;
    static constexpr int32_t PriorityCross = 3;
    static constexpr int32_t PriorityFive = 4;
    static constexpr int32_t PrioritySix = 5;
    static constexpr int32_t PriorityUseMine = 6;
    static constexpr int32_t PriorityUseLine = 7;
    static constexpr int32_t PriorityUseBomb = 8;
    static constexpr int32_t PriorityUseOmni = 9;
    static constexpr int32_t PriorityUseTint = 10;
    static constexpr int32_t PriorityCombo = 11;
    static constexpr int32_t PriorityMakeBonusBegin = 1;
    static constexpr int32_t PriorityMakeBonusEnd = 6;
    static constexpr int32_t PriorityUseBonusBegin = 6;
    static constexpr int32_t PriorityUseBonusEnd = 11;
    static constexpr int32_t PrioritiesCount = 12;

    static const std::array<int32_t, PrioritiesCount> DefaultPriorities;
    // The names under which level scripts set single slots ("Priority.Triple", ...).
    static const std::array<std::string_view, PrioritiesCount> PriorityKeys;
    // The slot of a script key, or none for a name that is not one of the twelve.
    static std::optional<int32_t> PrioritySlotOf(std::string_view key);

    HintConfig() { reset(); }
    HintConfig(const HintConfig&) = delete;
    HintConfig& operator=(const HintConfig&) = delete;

    void reset();
    void setPriorityAll(bool flag);
    void setPriorityMakeBonus(bool flag);
    void setPriorityUseBonus(bool flag);
    // True without a tutorial set, else whether the id is in it.
    bool isTutorialAllowed(std::string_view id) const;
    // An accepted swap or tap drops the request and its area and switches the highlight off;
    // the highlighted cells stay recorded.
    void onTurnSubmited(IMatch3EngineListener& listener);

    // Each key only when it differs from the reset state.
    void store(kestrel::IStore& store) const;
    // Missing keys and unknown request ids read as the reset values.
    void read(kestrel::IRead& read);

    bool rotationAllowed = true;
    bool moveHintAllowed = true;
    bool extendedDelay = false;
    bool preferGoals = false;
    bool handEnabled = false;
    double handDelay = 1;
    std::optional<std::set<std::string>> allowedTutorials;
    const HintType* hintRequest = nullptr;
    FieldFrame hintRequestArea;
    bool highlightActive = false;
    FieldRegion highlight;
    std::array<int32_t, PrioritiesCount> priority{};
    HintSuggestion suggestion{*this};

private:
    void setPriorityRange(int32_t begin, int32_t end, bool flag);
};

}  // namespace match3
