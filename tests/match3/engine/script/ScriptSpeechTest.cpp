// Speech from level scripts: the record handed to the listener, its position, the sticky
// speech the engine keeps, and its saved form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneSet.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;

namespace {

// Each speech as "type message position", the position as "abs field speech" or
// "anchor align left top right bottom".
class SpeechListener : public NullListener {
public:
    // A null speech is a valid call and means that there is none of that type now. The texts are
    // cut to a fixed length to keep the expected strings short: -0.75 prints as "-0.750000" and
    // its first five characters are "-0.75". A position of neither kind, or none at all, adds
    // nothing after the message.
    void onSpeech(const SpeechType* type, SpeechInfo* speech) override {
        std::string text = type->id;
        if (!speech) {
            heard.push_back(text + " none");
            return;
        }
        text += " " + speech->message();
        if (const auto* abs = dynamic_cast<const SpeechAbsPosition*>(speech->position())) {
            text += " abs " + std::to_string(abs->fieldPoint).substr(0, 5) + " " +
                    std::to_string(abs->speechPoint).substr(0, 4);
        } else if (const auto* at = dynamic_cast<const SpeechAnchor*>(speech->position())) {
            text += " anchor " + std::to_string(at->align) + " " + std::to_string(at->left) + " " +
                    std::to_string(at->top) + " " + std::to_string(at->right) + " " +
                    std::to_string(at->bottom);
        }
        heard.push_back(text);
    }
    void onSpeechClear() override { heard.push_back("clear"); }
    void onCameraLock() override { heard.push_back("lock"); }
    void onCameraResize(int32_t width, int32_t height) override {
        heard.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    // Only the left and top of each zone are written, in path order, so an empty path leaves the
    // bare word "move".
    void onCameraMove(const std::vector<EngineZone*>& zones) override {
        std::string text = "move";
        for (const EngineZone* zone : zones)
            text += " " + std::to_string(zone->left) + "," + std::to_string(zone->top);
        heard.push_back(text);
    }

    // Holds the calls in the order they came, which lets one comparison check both content and
    // sequence. A test clears it to look at later calls alone.
    std::vector<std::string> heard;
};

// An engine with its script context running and one named zone, "Pen", for speeches and camera
// moves to refer to. The listener is declared before the engine and so is destroyed after it.
class SpeechRig {
public:
    SpeechRig() {
        engine.setListener(&listener);
        engine.script().initialize();
        // The numbers are left, top, right and bottom, and they come back in that order in the
        // text of an anchored speech.
        engine.zones().add("Pen", EngineZone::Make(2, 1, 5, 3));
    }
    ~SpeechRig() { engine.reset(); }

    // Runs the source as the action of a rest trigger, to its end.
    void rest(const std::string& source) {
        // Loading gives a chunk that returns the action as a function. The reference keeps that
        // function reachable once it is popped from the stack, so that the trigger can call it
        // later.
        kestrel::LuaState& lua = engine.script().getMainLua();
        lua.loadString("return function() " + source + " end");
        lua.call(0, 1);
        auto ref = lua.toReference(-1);
        lua.pop(1);
        engine.script().createTrigger(TriggerEvent::Rest, nullptr, nullptr,
                                      TriggerLuaAction::Make(ref));
        engine.script().onTriggerRest();
        // Speech and camera calls wait by yielding, which ends process() early. Calling it again
        // resumes the action after the wait, so the loop ends when the source has run through.
        while (engine.script().process() == EngineScript::ProcessYielded) {
        }
    }
    std::string global(const std::string& name) {
        kestrel::LuaState& lua = engine.script().getMainLua();
        lua.getGlobal(name);
        std::string text = lua.toString(-1).value_or("nil");
        lua.pop(1);
        return text;
    }

    SpeechListener listener;
    Match3Engine engine;
};

TEST(ScriptSpeechTest, SpeechesReachTheListenerWithTheirPositions) {
    SpeechRig rig;
    // Without a place the speech sits at 0, 'top' is -0.75 and 'bottom' is 0.75. A zone can be
    // given by name or as a value, and its bounds are copied into the anchor text after the align,
    // where 'under' shows as 2 and true as 0. The number 42 is accepted as a message and turned
    // into text.
    rig.rest(
        "Say('hi'); SayModal('wait', 'top'); Say(42, 'bottom'); "
        "Say('pen', 'Pen', 'under'); Say('zone', Zone.new(1, 1, 2, 2), true); after = 'on'");
    EXPECT_EQ(rig.listener.heard,
              (std::vector<std::string>{"light hi abs 0.000 0.00", "modal wait abs -0.75 0.00",
                                        "light 42 abs 0.750 0.00", "light pen anchor 2 2 1 5 3",
                                        "light zone anchor 0 1 1 2 2"}));
    EXPECT_EQ(rig.global("after"), "on") << "each wait resumed";
}

TEST(ScriptSpeechTest, BadArgumentsRaiseTheirErrorsAndTellNobody) {
    // 'nowhere' is neither a place word nor the name of a zone, and 7 is no zone value, so both
    // fail as regions. The align is checked only where there is a zone to align to.
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"Say()", "expected speech message"},
        {"SayModal(nil, 'top')", "expected speech message"},
        {"Say('x', 'nowhere')", "expected region to anchor"},
        {"Say('x', 7)", "expected region to anchor"},
        {"SaySticky('x', 'Pen', 5)", "invalid align, must be auto, under, over"},
        {"Say('x', 'Pen', 'sideways')", "invalid align, must be auto, under, over"},
    };
    for (const auto& c : cases) {
        // A new rig for each case starts with an empty record and no sticky speech, so anything
        // found afterwards was caused by that one call.
        SpeechRig rig;
        // pcall sits inside the action, so the error ends up in the global e and the action itself
        // still finishes normally.
        rig.rest(std::string("ok, e = pcall(function() ") + c.call + " end)");
        EXPECT_EQ(rig.global("e"), c.error) << c.call;
        EXPECT_TRUE(rig.listener.heard.empty()) << c.call;
        EXPECT_EQ(rig.engine.speech().stickySpeech(), nullptr);
    }
}

TEST(ScriptSpeechTest, TheStickySpeechIsReplacedClearedAndSaved) {
    SpeechRig rig;
    rig.rest("SaySticky('first'); SaySticky('second', 'Pen', 'over')");
    SpeechInfo* sticky = rig.engine.speech().stickySpeech();
    ASSERT_NE(sticky, nullptr);
    EXPECT_EQ(sticky->message(), "second");
    // A newly made record must be a different object from the sticky one. If the engine had given
    // the sticky record back while still holding it, Make could hand out the same object again.
    SpeechInfo* again = SpeechInfo::Make("probe", nullptr);
    EXPECT_NE(again, sticky);
    again->dispose();

    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    rig.engine.speech().store(store);
    store.finalize();
    // Resetting after the save empties the manager, so the speech found after the read must come
    // from the buffer. The buffer also has to be rewound, because storing left its position at the
    // end.
    rig.engine.speech().reset();
    EXPECT_FALSE(rig.engine.speech().shouldStore());
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    rig.engine.speech().read(reader);
    sticky = rig.engine.speech().stickySpeech();
    ASSERT_NE(sticky, nullptr);
    EXPECT_EQ(sticky->message(), "second");
    // The saved form keeps the kind of position, its align and its bounds: 5 is the right edge of
    // "Pen". One reference means that the speech is the sole holder of the anchor and reading left
    // no extra one behind.
    const auto* anchor = dynamic_cast<const SpeechAnchor*>(sticky->position());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->align, SpeechAnchor::AlignOver);
    EXPECT_EQ(anchor->right, 5);
    EXPECT_EQ(anchor->refs(), 1);

    rig.listener.heard.clear();
    // The call goes straight to the main Lua state instead of through rest(), so there is no
    // trigger action that could yield.
    kestrel::LuaState& lua = rig.engine.script().getMainLua();
    lua.loadString("ClearSay()");
    lua.call(0, 0);
    // Without a message SaySticky takes the sticky speech away, and the listener gets a null
    // record. Say and SayModal treat the same call as an error.
    rig.rest("SaySticky()");
    EXPECT_EQ(rig.listener.heard, (std::vector<std::string>{"clear", "sticky none"}))
        << "ClearSay runs outside a trigger and does not wait";
    EXPECT_FALSE(rig.engine.speech().shouldStore());

    // This archive is written by hand with the nesting that store() uses, but with a position id
    // that no kind of position has. The read must throw an error with a code instead of returning
    // a speech without its position.
    kestrel::ByteArray bad;
    kestrel::StoreBinaryArchive badStore;
    badStore.setData(bad);
    badStore.storeObjectBegin("sticky");
    badStore.storeText("message", "m");
    badStore.storeObjectBegin("position");
    badStore.storeStringID("id", "spiral");
    badStore.storeObjectEnd();
    badStore.storeObjectEnd();
    badStore.finalize();
    bad.setPosition(0);
    kestrel::ReadBinaryArchive badReader;
    badReader.setData(bad);
    try {
        rig.engine.speech().read(badReader);
        ADD_FAILURE() << "no error";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_speech_pos");
        EXPECT_STREQ(e.what(), "can't read speech position");
    }
}

TEST(ScriptSpeechTest, CameraCallsReachTheListenerAndWait) {
    SpeechRig rig;
    // Sizes lose their fraction, so 9.7 arrives as 9, and a negative size is passed on as it is.
    // Move takes any number of zones, by name or by value, and none is allowed too.
    rig.rest(
        "Camera.Lock(); Camera.Resize(9.7, -3); Camera.Move(); "
        "Camera.Move('Pen', Zone.new(7, 8, 9, 9)); "
        "ok, e = pcall(function() Camera.Move('Pen', 'nowhere') end); after = 'on'");
    EXPECT_EQ(rig.listener.heard,
              (std::vector<std::string>{"lock", "resize 9 -3", "move", "move 2,1 7,8"}))
        << "a path with a zone that is none tells nobody";
    // The arguments are numbered from 1. All of them are resolved before the listener is told, so
    // the valid 'Pen' in front of the bad name causes no partial move.
    EXPECT_EQ(rig.global("e"), "argument 2 is invalid Zone");
    EXPECT_EQ(rig.global("after"), "on");
}

}  // namespace
