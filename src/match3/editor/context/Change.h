/*
 * Gives the event names one spelling shared by the sender and the receivers. Context sends them
 * either through onEdited, which can also mark the level as edited, or straight through send,
 * which does not. The constants are C strings, so one side of a comparison has to be a
 * std::string, as in Context::onEdited; == between two plain pointers compares addresses.
 */
#pragma once
// The names of the editor context's change events, as the listeners and the scripts receive
// them. Besides these, the canvas reports "generator.add" and "generator.remove" by name.

namespace match3 {

struct Change {
    static constexpr const char* Dirty = "dirty";
    static constexpr const char* Name = "name";
    // Sent just before the limit, prelevel delay and excluded seeds events; the other info events
    // come alone.
    static constexpr const char* Info = "info";
    static constexpr const char* InfoMode = "info.mode";
    static constexpr const char* InfoLimit = "info.limit";
    static constexpr const char* InfoPrelevelDelay = "info.prelevel_delay";
    static constexpr const char* InfoExcludedSeeds = "info.excludedseeds";
    static constexpr const char* InfoColors = "info.colors";
    static constexpr const char* InfoAutoValves = "info.auto_valves";
    static constexpr const char* InfoBubblesOverride = "info.bubbles_override";
    // Covers creation, edits, mode toggles and removal alike, each time with the generator as
    // argument.
    static constexpr const char* SpecialGen = "special_gen";
    static constexpr const char* WaveAdd = "wave.add";
    static constexpr const char* WaveRemove = "wave.remove";
    static constexpr const char* WaveMove = "wave.move";
    static constexpr const char* WaveEdit = "wave.edit";
    // Reports a selection, not a change of the level, so it leaves the document unmarked;
    // PadlockActive does the same.
    static constexpr const char* WaveActive = "wave.active";
    static constexpr const char* ChipDataEdit = "chip.data_edit";
    static constexpr const char* GeneratorEdit = "generator.edit";
    static constexpr const char* ScriptMain = "script.main";
    static constexpr const char* ScriptPreprocess = "script.preprocess";
    static constexpr const char* ZoneAdd = "zone.add";
    static constexpr const char* ZoneRemove = "zone.remove";
    static constexpr const char* ZoneEdit = "zone.edit";
    static constexpr const char* ZoneGoTo = "zone.goto";
    static constexpr const char* TagAdd = "tag.add";
    static constexpr const char* TagRemove = "tag.remove";
    static constexpr const char* TagEdit = "tag.edit";
    static constexpr const char* InfoHintGravity = "info.hintgravity";
    // Carries no arguments: a listener has to read the task list again.
    static constexpr const char* TaskEdit = "task.edit";
    static constexpr const char* InfoBoosters = "info.boosters";
    static constexpr const char* PadlockAdd = "padlock.add";
    static constexpr const char* PadlockRemove = "padlock.remove";
    static constexpr const char* PadlockMove = "padlock.move";
    static constexpr const char* PadlockEdit = "padlock.edit";
    static constexpr const char* PadlockTaskEdit = "padlock.task.edit";
    static constexpr const char* PadlockActive = "padlock.active";
};

}  // namespace match3
