/*
 * Resets, edits and persists the hint settings, with the reset values as the common baseline.
 * Saving leaves out whatever equals that baseline, and reading fills in from it, so the two must
 * agree on every key and default. The priority table is addressed by slot number throughout:
 * script keys resolve to a slot, the group setters overwrite a run of slots, and a snapshot lists
 * the values in slot order.
 */
#include "match3/engine/hint/HintConfig.h"

#include "match3/engine/hint/HintType.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

// Indexed by slot, not sorted by rank: slot 0 (Triple) holds 1, the lowest, slot 5 holds 12, the
// highest, and slot 11 (Combo) holds 10.
const std::array<int32_t, HintConfig::PrioritiesCount> HintConfig::DefaultPriorities = {
    1, 3, 6, 7, 11, 12, 2, 4, 5, 8, 9, 10};

// The position of a key is its slot number, so the order must match the Priority constants;
// "Priority.UseMine" at index 6 is PriorityUseMine.
const std::array<std::string_view, HintConfig::PrioritiesCount> HintConfig::PriorityKeys = {
    "Priority.Triple",   "Priority.MakeMine", "Priority.MakeLine", "Priority.MakeBomb",
    "Priority.MakeOmni", "Priority.MakeTint", "Priority.UseMine",  "Priority.UseLine",
    "Priority.UseBomb",  "Priority.UseOmni",  "Priority.UseTint",  "Priority.Combo",
};

std::optional<int32_t> HintConfig::PrioritySlotOf(std::string_view key) {
    for (int32_t i = 0; i < PrioritiesCount; ++i) {
        if (PriorityKeys[static_cast<size_t>(i)] == key)
            return i;
    }
    return std::nullopt;
}

// The constructor relies on this too. The suggestion member needs no reset, since it only refers
// back to this configuration and sees new priorities at once.
void HintConfig::reset() {
    rotationAllowed = true;
    moveHintAllowed = true;
    extendedDelay = false;
    preferGoals = false;
    handEnabled = false;
    handDelay = 1;
    allowedTutorials.reset();
    hintRequest = nullptr;
    hintRequestArea.clear();
    highlightActive = false;
    highlight.clear();
    priority = DefaultPriorities;
}

// Half-open: end itself is not written. The flag replaces the graded values by 1 or 0, so passing
// true does not bring the defaults back; a slot that held 12 then holds 1 and ties with a default
// Triple.
void HintConfig::setPriorityRange(int32_t begin, int32_t end, bool flag) {
    for (int32_t i = begin; i < end; ++i)
        priority[static_cast<size_t>(i)] = flag ? 1 : 0;
}

void HintConfig::setPriorityAll(bool flag) {
    setPriorityRange(0, PrioritiesCount, flag);
}

// Writes slots 1 to 5; Triple and the use slots keep their values.
void HintConfig::setPriorityMakeBonus(bool flag) {
    setPriorityRange(PriorityMakeBonusBegin, PriorityMakeBonusEnd, flag);
}

// Writes slots 6 to 10, stopping short of Combo at 11.
void HintConfig::setPriorityUseBonus(bool flag) {
    setPriorityRange(PriorityUseBonusBegin, PriorityUseBonusEnd, flag);
}

bool HintConfig::isTutorialAllowed(std::string_view id) const {
    // No set at all allows every tutorial, while a set that is present but empty allows none.
    return !allowedTutorials || allowedTutorials->count(std::string(id)) != 0;
}

void HintConfig::onTurnSubmited(IMatch3EngineListener& listener) {
    hintRequest = nullptr;
    hintRequestArea.clear();
    highlightActive = false;
    // The listener receives the region with its cells still listed; clearing it beforehand would
    // hand over an empty one.
    listener.onHighlight(false, &highlight);
}

void HintConfig::store(kestrel::IStore& store) const {
    if (!rotationAllowed)
        store.storeBoolean("rotationAllowed", false);
    if (!moveHintAllowed)
        store.storeBoolean("moveHintAllowed", false);
    if (extendedDelay)
        store.storeBoolean("extendedDelay", true);
    if (preferGoals)
        store.storeBoolean("preferGoals", true);
    if (handEnabled)
        store.storeBoolean("handEnabled", true);
    if (handDelay != 1)
        store.storeNumber("handDelay", handDelay);
    if (hintRequest)
        store.storeStringID("request", hintRequest->id());
    if (!hintRequestArea.isEmpty()) {
        store.storeObjectBegin("area");
        hintRequestArea.save(store);
        store.storeObjectEnd();
    }
    // One changed slot writes all twelve values, because an element is tied to its slot only by
    // its position in the list.
    if (priority != DefaultPriorities) {
        store.storeListBegin("priority");
        for (int32_t value : priority) {
            store.storeListElementBegin();
            store.storeInt("value", value);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    // Cells left recorded by a highlight that was switched off are not saved.
    if (highlightActive) {
        store.storeListBegin("highlight");
        for (int32_t coord : highlight.coords) {
            store.storeListElementBegin();
            store.storeInt("coord", coord);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    // An empty set is still written, as an empty list, to keep it distinct from no set.
    if (allowedTutorials) {
        store.storeListBegin("allowed_tutorials");
        for (const std::string& id : *allowedTutorials) {
            store.storeListElementBegin();
            store.storeText("id", id);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
}

// Expects a configuration in its reset state: the request, area, priorities, highlight and
// tutorials are touched only when their key is present, and highlight cells are appended to those
// already there.
void HintConfig::read(kestrel::IRead& read) {
    rotationAllowed = read.readBoolean("rotationAllowed", true);
    moveHintAllowed = read.readBoolean("moveHintAllowed", true);
    extendedDelay = read.readBoolean("extendedDelay", false);
    preferGoals = read.readBoolean("preferGoals", false);
    handEnabled = read.readBoolean("handEnabled", false);
    handDelay = read.readNumber("handDelay", 1);
    if (const std::optional<std::string> request = read.readString("request", std::nullopt)) {
        if (const HintType* type = HintType::Find(*request))
            hintRequest = type;
    }
    if (read.beginReadObject("area")) {
        hintRequestArea.read(read);
        read.endReadObject();
    }
    if (read.beginReadList("priority")) {
        // A shorter list leaves the remaining slots as they were: five elements set slots 0 to 4
        // only. The size test comes first, so no element beyond the twelfth is opened.
        for (size_t i = 0; i < priority.size() && read.beginReadListElement(); ++i) {
            priority[i] = read.readInt("value", 0);
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadList("highlight")) {
        // The presence of the list is what marks the highlight as active, even with no cells in
        // it.
        highlightActive = true;
        while (read.beginReadListElement()) {
            highlight.coords.push_back(read.readInt("coord", 0));
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadList("allowed_tutorials")) {
        // Created before any element is read, so that an empty list yields an empty set, which
        // blocks every tutorial.
        allowedTutorials.emplace();
        while (read.beginReadListElement()) {
            const std::optional<std::string> id = read.readString("id", std::nullopt);
            if (id && !id->empty())
                allowedTutorials->insert(*id);
            read.endReadListElement();
        }
        read.endReadList();
    }
}

}  // namespace match3
