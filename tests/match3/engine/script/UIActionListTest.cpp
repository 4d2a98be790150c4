/*
 * Checks the list of actions that level scripts attach to interface events, from the Lua calls
 * that fill and empty it to its saved form. Scripts run in the engine's main Lua state and the
 * resulting list is then inspected from C++, with a recording listener showing which changes are
 * announced. Removing by script is announced action by action, while reading a save is silent.
 * Saving and reading share one buffer, which must be finalized and rewound in between. Bad events
 * and bad names are refused at the point where they enter.
 */
#include "match3/engine/script/UIActionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/UIAction.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;

namespace {

// The visit passes over actions of other events and keeps list order, so the joined text shows
// both the choice and the order in one comparison.
std::string names(const UIActionList& list, const UIActionEvent& event) {
    std::string text;
    list.visitUIActions(event, [&](UIAction& action) { text += action.specialAction() + ";"; });
    return text;
}

// Runs the source in the engine's script context; the global "e" afterwards, as text.
std::string runForError(Match3Engine& engine, const char* source) {
    // The context must be initialized before the source can use UIAction. It is left running so
    // that a test can go on using the same Lua state, and the tests that call this reset it at
    // their end.
    engine.script().initialize();
    kestrel::LuaState& lua = engine.script().getMainLua();
    lua.loadString(source);
    lua.call(0, 0);
    lua.getGlobal("e");
    std::string error = lua.toString(-1).value_or("");
    lua.pop(1);
    return error;
}

TEST(UIActionListTest, ScriptsAddActionsAndRemoveAllTellsTheListenerLastFirst) {
    Match3Engine engine;
    RecordingListener listener;
    engine.setListener(&listener);
    // Events can be given as a constant or as its text, so 'nap' and 'doze' land under the same
    // event. pcall receives the function and its arguments separately, and the refused fourth call
    // adds nothing, which leaves three actions.
    EXPECT_EQ(runForError(engine,
                          "UIAction.Add('nap', UIAction.PlayerSleeping)\n"
                          "UIAction.Add('oops', UIAction.UnsuccessfulSwap)\n"
                          "UIAction.Add('doze', 'playerSleeping', 2.5)\n"
                          "ok, e = pcall(UIAction.Add, 'x', 'wave')"),
              "invalid uiaction event type (second parameter)");
    kestrel::LuaState& lua = engine.script().getMainLua();

    UIActionList& list = engine.uiActions();
    ASSERT_EQ(list.getActions().size(), 3u);
    EXPECT_EQ(names(list, UIActionEvent::PlayerSleeping), "nap;doze;");
    EXPECT_EQ(names(list, UIActionEvent::UnsuccessfulSwap), "oops;");
    const auto* nap = dynamic_cast<const UIActionPlayerSleeping*>(list.getActions()[0]);
    ASSERT_NE(nap, nullptr);
    EXPECT_EQ(nap->time(), 0.0) << "no time given";
    // Kept for its address alone: the object is given back by RemoveAll below, and the pointer is
    // then compared, not followed.
    UIAction* first = list.getActions()[0];

    // Adding actions may have left lines of its own, so the comparison starts from this mark and
    // covers just what RemoveAll caused.
    const size_t before = listener.lines().size();
    lua.loadString("UIAction.RemoveAll()");
    lua.call(0, 0);
    std::vector<std::string> removed(listener.lines().begin() + static_cast<long>(before),
                                     listener.lines().end());
    EXPECT_EQ(removed, (std::vector<std::string>{"82 onUIActionRemoved(UIAction#3)",
                                                 "82 onUIActionRemoved(UIAction#2)",
                                                 "82 onUIActionRemoved(UIAction#1)"}));
    EXPECT_FALSE(list.hasAny());
    EXPECT_FALSE(list.hasActionFor(UIActionEvent::PlayerSleeping));
    EXPECT_FALSE(list.hasActionFor(UIActionEvent::UnsuccessfulSwap));
    // Make hands out the object that was given back most recently. Getting the first action's
    // address again therefore proves that it was the last of the three to be released.
    UIAction* again = UIActionPlayerSleeping::Make(UIActionEvent::PlayerSleeping, "again", 1);
    EXPECT_EQ(again, first) << "the first action added is removed last";
    again->dispose();
    engine.script().reset();
}

TEST(UIActionListTest, AnActionNameThatIsNotUtf8IsRefusedWhereTheScriptHandsItIn) {
    Match3Engine engine;
    RecordingListener listener;
    engine.setListener(&listener);
    // The doubled backslashes leave the escapes to Lua. Byte 255 cannot occur in UTF-8, while 195
    // 169 is the two-byte form of an accented e, so the second name is accepted. Refusing the
    // first one at once keeps it out of the list that is saved below.
    EXPECT_EQ(runForError(engine,
                          "ok, e = pcall(UIAction.Add, '\\255', 'playerSleeping', 1)\n"
                          "UIAction.Add('caf\\195\\169', 'unsuccessfulSwap')"),
              "invalid uiaction name (first parameter): not UTF-8");
    ASSERT_EQ(engine.uiActions().getActions().size(), 1u);
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    engine.uiActions().store(store);
    store.finalize();
    EXPECT_GT(buffer.bytes().size(), 0u) << "the list saves";
    engine.script().reset();
}

TEST(UIActionListTest, SavedActionsReadBackInOrderAndABadEventFailsTheRead) {
    Match3Engine engine;
    RecordingListener listener;
    engine.setListener(&listener);
    UIActionList& list = engine.uiActions();
    list.add(UIAction::Make(UIActionEvent::UnsuccessfulSwap, "oops"));
    list.add(UIActionPlayerSleeping::Make(UIActionEvent::PlayerSleeping, "nap", 4.5));
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    list.store(store);
    // A second list follows the real one in the same archive. Its element has a valid id but an
    // unknown event, so the failure can come from nothing but the event.
    store.storeListBegin("bad");
    store.storeListElementBegin();
    store.storeStringID("id", "normal");
    store.storeStringID("event", "wave");
    store.storeListElementEnd();
    store.storeListEnd();
    store.finalize();
    // Emptying the list makes sure that what is found later was read from the buffer. The
    // listener's lines are counted after this reset, so whatever it announces is not taken for an
    // announcement by the read.
    list.reset();
    const size_t heard = listener.lines().size();

    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    list.read(reader);
    EXPECT_EQ(listener.lines().size(), heard) << "restored actions are not announced";
    ASSERT_EQ(list.getActions().size(), 2u);
    EXPECT_EQ(names(list, UIActionEvent::UnsuccessfulSwap), "oops;");
    // The saved id restores the action's own class, not just the base, and with it the time. 4.5
    // has an exact binary form, so comparing for equality is sound.
    const auto* nap = dynamic_cast<const UIActionPlayerSleeping*>(list.getActions()[1]);
    ASSERT_NE(nap, nullptr);
    EXPECT_EQ(nap->specialAction(), "nap");
    EXPECT_EQ(nap->time(), 4.5);

    // Opening the list by hand works because list.read() stopped exactly at the end of its own.
    // Read expects to stand inside an element that is already open, so the element is begun here
    // too.
    ASSERT_TRUE(reader.beginReadList("bad"));
    ASSERT_TRUE(reader.beginReadListElement());
    try {
        UIActionRegistry::Read(reader);
        ADD_FAILURE() << "no error";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_uiaction_event");
        EXPECT_STREQ(e.what(), "Can't read uiaction event");
    }
    list.reset();
}

}  // namespace
