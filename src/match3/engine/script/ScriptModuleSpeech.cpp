/*
 * Reads a script's message, position and alignment from Lua stack places 1 to 3, builds a
 * SpeechInfo and passes it to the engine's listener. The position is tried as nil, then as a
 * position word, then as a cell tag, then as a zone; the last two become anchors with a bounding
 * box. Say and SayModal share one body that gives up its speech on return, while SaySticky hands
 * its speech to the speech manager.
 */
#include "match3/engine/script/ScriptModuleSpeech.h"

#include <algorithm>
#include <climits>
#include <string>

#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/Level.h"

namespace match3 {

namespace {

using kestrel::LuaState;

constexpr int TypeString = 4;  // Lua's type number of strings
constexpr int TypeNumber = 3;  // and of numbers

// The position words, compared before any tag or zone name.
SpeechPositionBase* wordPosition(const std::string& word) {
    // The first number is the vertical one: 0 is the middle, -0.75 lies towards the top and 0.75
    // towards the bottom. A tag named like one of these words cannot be reached by its name.
    if (word == "center")
        return SpeechAbsPosition::Make(0, 0);
    if (word == "top")
        return SpeechAbsPosition::Make(-0.75, 0);
    if (word == "bottom")
        return SpeechAbsPosition::Make(0.75, 0);
    return nullptr;
}

int32_t readAlign(LuaState& lua) {
    // An argument that is neither string nor number counts as "auto". A number is turned into
    // text, matches none of the words and raises the error, as does a misspelt word.
    const int type = lua.getType(3);
    if (type != TypeString && type != TypeNumber)
        return SpeechAnchor::AlignAuto;
    const std::string text = lua.toString(3).value_or("");
    if (text == "over")
        return SpeechAnchor::AlignOver;
    if (text == "under")
        return SpeechAnchor::AlignUnder;
    if (text != "auto")
        lua.error("invalid align, must be auto, under, over");
    return SpeechAnchor::AlignAuto;
}

// The anchor of a tag: the bounding box of the active cells that carry it.
SpeechAnchor* tagAnchor(LuaState& lua, Match3Engine& engine, const CellTag* tag) {
    // The box starts inverted so that the first match sets all four sides. Cells at column 2, row
    // 3 and column 5, row 1 give left 2, right 5, top 1, bottom 3.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const EngineCell* cell : engine.field().activeCells) {
        if (!cell->hasTag(tag))
            continue;
        left = std::min(left, cell->column);
        right = std::max(right, cell->column);
        top = std::min(top, cell->row);
        bottom = std::max(bottom, cell->row);
    }
    // The sides change together, so a box still inverted in its columns means that no active cell
    // carried the tag.
    if (left > right)
        lua.error("anchor tag is empty");
    // The alignment is read before Make because it can raise an error, which would leave an anchor
    // already made without an owner.
    const int32_t align = readAlign(lua);
    SpeechAnchor* anchor = SpeechAnchor::Make(align);
    anchor->left = left;
    anchor->top = top;
    anchor->right = right;
    anchor->bottom = bottom;
    return anchor;
}

// None for a missing message; errors are raised before anything is made.
SpeechInfo* construct(LuaState& lua, EngineScript& script) {
    if (lua.isNil(1))
        return nullptr;
    // Only nil means no speech; another value that is not a string gives a speech with empty text.
    const std::string message = lua.isString(1) ? lua.toString(1).value_or("") : "";
    SpeechPositionBase* position = nullptr;
    if (lua.isNil(2)) {
        position = SpeechAbsPosition::Make(0, 0);
    } else {
        const std::string text = lua.isString(2) ? lua.toString(2).value_or("") : "";
        position = lua.getType(2) == TypeString ? wordPosition(text) : nullptr;
        if (!position) {
            Match3Engine& engine = script.engine();
            // Without a level there are no tags to search, and the value goes on to the zone
            // lookup. A tag wins over a zone that the same value could name.
            const CellTag* tag =
                lua.isString(2) && engine.level() ? engine.level()->tags.findByName(text) : nullptr;
            if (tag) {
                position = tagAnchor(lua, engine, tag);
            } else {
                EngineZone* zone = script.luaToZone(lua, 2);
                if (!zone)
                    lua.error("expected region to anchor");
                const int32_t align = readAlign(lua);
                SpeechAnchor* anchor = SpeechAnchor::Make(align);
                anchor->left = zone->left;
                anchor->top = zone->top;
                anchor->right = zone->right;
                anchor->bottom = zone->bottom;
                position = anchor;
            }
        }
    }
    return SpeechInfo::Make(message, position);
}

}  // namespace

void RegisterSpeechModule(EngineScript& script) {
    EngineScript* s = &script;
    for (const SpeechType* type : {&SpeechType::Light, &SpeechType::Modal}) {
        script.registerFunction(type == &SpeechType::Light ? "Say" : "SayModal",
                                [s, type](LuaState& lua) {
                                    SpeechInfo* speech = construct(lua, *s);
                                    if (!speech)
                                        lua.error("expected speech message");
                                    // Disposes the speech on every way out, also when the listener
                                    // throws.
                                    struct Release {
                                        SpeechInfo* speech;
                                        ~Release() { speech->dispose(); }
                                    } release{speech};
                                    s->engine().listener().onSpeech(type, speech);
                                    return lua.yield(0);
                                });
    }
    script.registerFunction("SaySticky", [s](LuaState& lua) {
        // A nil message is allowed here: the manager and the listener then both receive none. The
        // speech is not disposed in this function, and the manager has it before the listener is
        // told.
        SpeechInfo* speech = construct(lua, *s);
        s->engine().speech().changeSticky(speech);
        s->engine().listener().onSpeech(&SpeechType::Sticky, speech);
        return lua.yield(0);
    });
    script.registerFunction("ClearSay", [s](LuaState&) {
        s->engine().listener().onSpeechClear();
        return 0;
    });
}

}  // namespace match3
