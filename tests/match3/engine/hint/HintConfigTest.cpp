/*
 * Checks what HintConfig stores, reads back and changes, through pretty JSON, through the binary
 * archive and through its own setters. json() turns a config into text, readJson() lays parsed
 * text over an existing config, and readBack() carries one config through a buffer into a second.
 * A config at its defaults stores as an empty object, so comparing the text with "{\n}" covers the
 * stored fields in one check. Each test builds its own configs, but several reuse one across
 * steps, and there the later expectations depend on the earlier calls.
 */
#include "match3/engine/hint/HintConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/hint/HintType.h"
#include "match3/engine/observer/RecordingListener.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"
#include "utils/ObjectUtil.h"

using namespace match3;

namespace {

std::string json(const HintConfig& config) {
    kestrel::ByteArray out;
    kestrel::StorePrettyJSON store;
    store.begin(out);
    config.store(store);
    store.finalize();
    // The explicit length means the copy does not depend on a terminating zero in the buffer.
    return std::string(reinterpret_cast<const char*>(out.data()), out.length());
}

// Reads over the config as it stands, without a reset, so a test can set a field first and see
// whether a key changes it or leaves it alone.
void readJson(HintConfig& config, const std::string& text) {
    kestrel::ReadObject read;
    read.setSource(kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text)));
    config.read(read);
    read.finalize();
}

void readBack(const HintConfig& from, HintConfig& into) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    from.store(store);
    store.finalize();
    // One buffer serves both archives, so reading has to be moved back to the first stored byte.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    into.read(read);
    read.finalize();
}

// Joins the slots in index order, so one comparison covers the whole array and a failure prints
// all the values.
std::string priorities(const HintConfig& config) {
    std::string out;
    for (int32_t value : config.priority)
        out += (out.empty() ? "" : " ") + std::to_string(value);
    return out;
}

}  // namespace

TEST(HintConfigTest, ResetGivesTheDefaultsAndWritesNoKey) {
    HintConfig config;
    // These fields are moved off their defaults first; otherwise the checks could pass on what the
    // constructor set, even if reset() did nothing.
    config.preferGoals = true;
    config.priority[3] = 99;
    config.hintRequest = &HintType::Goal;
    config.reset();
    EXPECT_TRUE(config.rotationAllowed);
    EXPECT_TRUE(config.moveHintAllowed);
    EXPECT_FALSE(config.extendedDelay);
    EXPECT_FALSE(config.preferGoals);
    EXPECT_FALSE(config.handEnabled);
    EXPECT_EQ(config.handDelay, 1);
    EXPECT_FALSE(config.allowedTutorials.has_value());
    EXPECT_EQ(config.hintRequest, nullptr);
    EXPECT_TRUE(config.hintRequestArea.isEmpty());
    EXPECT_FALSE(config.highlightActive);
    // The position is the slot and the number its value: slot 0 holds 1, slot 3 holds 7 in place
    // of the 99, and slot 11 holds 10.
    EXPECT_EQ(priorities(config), "1 3 6 7 11 12 2 4 5 8 9 10");
    EXPECT_EQ(json(config), "{\n}");
}

TEST(HintConfigTest, EveryKeyIsWrittenInOrderUnderItsConditionAndReadBack) {
    HintConfig config;
    config.rotationAllowed = false;
    config.moveHintAllowed = false;
    config.extendedDelay = true;
    config.preferGoals = true;
    config.handEnabled = true;
    config.handDelay = 2.5;
    config.hintRequest = &HintType::ForcedMove;
    config.hintRequestArea.setFrom(1, 2, 3, 4);
    // Sets all twelve slots to 1, hence the twelve equal elements below. Slot 0 is already 1 by
    // default and is still written, because the elements carry no index and are matched to slots
    // by position.
    config.setPriorityAll(true);
    config.highlightActive = true;
    config.highlight.add(0, 0);
    config.highlight.add(1, 0);
    // The ids go in as swap, bomb and are written as bomb, swap, so the stored order does not
    // follow insertion.
    config.allowedTutorials.emplace();
    config.allowedTutorials->insert("swap");
    config.allowedTutorials->insert("bomb");
    // The second coordinate is taken from the config itself, which keeps this text independent of
    // how a row and column are packed into one number.
    EXPECT_EQ(json(config),
              "{\n\t\"rotationAllowed\":false,\n\t\"moveHintAllowed\":false,\n"
              "\t\"extendedDelay\":true,\n\t\"preferGoals\":true,\n\t\"handEnabled\":true,\n"
              "\t\"handDelay\":2.5,\n\t\"request\":\"forced-move\",\n"
              "\t\"area\":{\n\t\t\"r0\":1,\n\t\t\"c0\":2,\n\t\t\"r1\":3,\n\t\t\"c1\":4\n\t},\n"
              "\t\"priority\":[\n"
              "\t\t{\n\t\t\t\"value\":1\n\t\t},\n\t\t{\n\t\t\t\"value\":1\n\t\t},\n"
              "\t\t{\n\t\t\t\"value\":1\n\t\t},\n\t\t{\n\t\t\t\"value\":1\n\t\t},\n"
              "\t\t{\n\t\t\t\"value\":1\n\t\t},\n\t\t{\n\t\t\t\"value\":1\n\t\t},\n"
              "\t\t{\n\t\t\t\"value\":1\n\t\t},\n\t\t{\n\t\t\t\"value\":1\n\t\t},\n"
              "\t\t{\n\t\t\t\"value\":1\n\t\t},\n\t\t{\n\t\t\t\"value\":1\n\t\t},\n"
              "\t\t{\n\t\t\t\"value\":1\n\t\t},\n\t\t{\n\t\t\t\"value\":1\n\t\t}\n\t],\n"
              "\t\"highlight\":[\n\t\t{\n\t\t\t\"coord\":0\n\t\t},\n"
              "\t\t{\n\t\t\t\"coord\":" +
                  std::to_string(config.highlight.coords[1]) +
                  "\n\t\t}\n\t],\n"
                  "\t\"allowed_tutorials\":[\n\t\t{\n\t\t\t\"id\":\"bomb\"\n\t\t},\n"
                  "\t\t{\n\t\t\t\"id\":\"swap\"\n\t\t}\n\t]\n}");

    HintConfig back;
    readBack(config, back);
    EXPECT_EQ(json(back), json(config));
    // Comparing addresses shows that the stored id was resolved to the shared HintType object.
    EXPECT_EQ(back.hintRequest, &HintType::ForcedMove);
    EXPECT_TRUE(back.highlight.has(1, 0));
    EXPECT_TRUE(back.isTutorialAllowed("bomb"));
    EXPECT_FALSE(back.isTutorialAllowed("omni"));
}

TEST(HintConfigTest, PrioritySlotsTravelAsTheirValues) {
    HintConfig config;
    // Twelve different values make a dropped, doubled or swapped slot visible after the round
    // trip.
    for (int32_t i = 0; i < HintConfig::PrioritiesCount; ++i)
        config.priority[static_cast<size_t>(i)] = i + 1;
    HintConfig back;
    readBack(config, back);
    EXPECT_EQ(priorities(back), "1 2 3 4 5 6 7 8 9 10 11 12");

    config.reset();
    // The setters build on each other from here without a reset. This one zeroes slots 1 to 5, the
    // next writes 1 to slots 6 to 10, and slot 11 keeps its 10 until setPriorityAll(false).
    config.setPriorityMakeBonus(false);
    EXPECT_EQ(priorities(config), "1 0 0 0 0 0 2 4 5 8 9 10");
    config.setPriorityUseBonus(true);
    EXPECT_EQ(priorities(config), "1 0 0 0 0 0 1 1 1 1 1 10");
    config.setPriorityAll(false);
    EXPECT_EQ(priorities(config), "0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST(HintConfigTest, ShortAndLongPriorityListsAndMissingValues) {
    HintConfig config;
    // Elements are matched to slots by position, so the empty object still uses up slot 2. Slots 5
    // to 11 have no element and keep their defaults, 12 2 4 5 8 9 10.
    readJson(config, R"({"priority":[{"value":20},{"value":21},{},{"value":23},{"value":24}]})");
    EXPECT_EQ(priorities(config), "20 21 0 23 24 12 2 4 5 8 9 10")
        << "five elements change slots 0 to 4; a missing value reads 0";

    config.reset();
    std::string thirteen = R"({"priority":[)";
    // Values run from 50 to 62; slot 11 takes 61, and 62 has no slot to go to.
    for (int32_t i = 0; i < 13; ++i)
        thirteen += (i ? "," : "") + std::string(R"({"value":)") + std::to_string(50 + i) + "}";
    readJson(config, thirteen + "]}");
    EXPECT_EQ(priorities(config), "50 51 52 53 54 55 56 57 58 59 60 61") << "the 13th is ignored";
}

TEST(HintConfigTest, RequestsTutorialsAndHighlightsAsRead) {
    struct Case {
        const char* json;
        const HintType* request;
    };
    // Ids are matched exactly, so "Move" with a capital finds nothing, and a number is not taken
    // as an id. The null rows start from a fresh config whose request is already null.
    const Case requests[] = {
        {R"({"request":"forced-move"})", &HintType::ForcedMove},
        {R"({"request":"gravity"})", &HintType::Gravity},
        {R"({"request":"Move"})", nullptr},
        {R"({"request":""})", nullptr},
        {R"({"request":7})", nullptr},
    };
    for (const Case& c : requests) {
        HintConfig config;
        readJson(config, c.json);
        EXPECT_EQ(config.hintRequest, c.request) << c.json;
    }
    // Starting with a request set tells "ignored" apart from "cleared", which the null rows above
    // cannot do.
    HintConfig kept;
    kept.hintRequest = &HintType::Goal;
    readJson(kept, R"({"request":"nonsense"})");
    EXPECT_EQ(kept.hintRequest, &HintType::Goal) << "an unknown id leaves the request";

    HintConfig config;
    // An empty list differs from an absent one: the optional then holds a set with nothing in it,
    // and no id passes.
    readJson(config, R"({"allowed_tutorials":[]})");
    EXPECT_FALSE(config.isTutorialAllowed("swap")) << "an empty list forbids every tutorial";
    readJson(config, R"({"allowed_tutorials":[{"id":""},{},{"id":"swap"}]})");
    EXPECT_EQ(config.allowedTutorials->size(), 1u) << "empty and missing ids are skipped";
    EXPECT_TRUE(HintConfig().isTutorialAllowed("swap")) << "no list allows every tutorial";

    // The presence of the key switches the highlight on, even though the list names no cell.
    readJson(config, R"({"highlight":[]})");
    EXPECT_TRUE(config.highlightActive);
    EXPECT_TRUE(config.highlight.empty()) << "every cell in the dark";
}

TEST(HintConfigTest, MembersOfAnotherKindReadAsTheirDefaults) {
    HintConfig config;
    // Each member has the wrong JSON kind: strings for a boolean and a number, a number for a
    // boolean, an object for the array. The 1 is not converted to true, and the lone object is not
    // read as a one-element list.
    readJson(config, R"({"rotationAllowed":"no","handDelay":"slow","preferGoals":1,)"
                     R"("priority":{"value":3}})");
    EXPECT_TRUE(config.rotationAllowed);
    EXPECT_EQ(config.handDelay, 1);
    EXPECT_FALSE(config.preferGoals);
    EXPECT_EQ(priorities(config), "1 3 6 7 11 12 2 4 5 8 9 10");
    EXPECT_EQ(json(config), "{\n}");
}

TEST(HintConfigTest, ASubmittedTurnDropsTheRequestAndSwitchesTheHighlightOff) {
    RecordingListener listener;
    HintConfig config;
    // Called on a fresh config first, to show that the listener is told even when there is nothing
    // to switch off. This accounts for the first of the two lines expected below.
    config.onTurnSubmited(listener);
    config.hintRequest = &HintType::Move;
    config.hintRequestArea.setFrom(0, 0, 2, 2);
    config.highlightActive = true;
    config.highlight.add(1, 1);
    config.onTurnSubmited(listener);
    EXPECT_EQ(config.hintRequest, nullptr);
    EXPECT_TRUE(config.hintRequestArea.isEmpty());
    EXPECT_FALSE(config.highlightActive);
    EXPECT_TRUE(config.highlight.has(1, 1)) << "the cells stay recorded";
    EXPECT_EQ(listener.lines(), (std::vector<std::string>{
                                    "85 onHighlight(false, FieldRegion#1)",
                                    "85 onHighlight(false, FieldRegion#1)",
                                }))
        << "reported even when no highlight was active";
}

// The script names and the slot constants do not match word for word: MakeMine maps to
// PrioritySquare and MakeTint to PrioritySix. The lookup needs the "Priority." prefix and exact
// case, and gives an empty optional otherwise.
TEST(HintConfigTest, ScriptKeysNameTheSlots) {
    EXPECT_EQ(HintConfig::PrioritySlotOf("Priority.Triple"), HintConfig::PriorityTriple);
    EXPECT_EQ(HintConfig::PrioritySlotOf("Priority.MakeMine"), HintConfig::PrioritySquare);
    EXPECT_EQ(HintConfig::PrioritySlotOf("Priority.MakeTint"), HintConfig::PrioritySix);
    EXPECT_EQ(HintConfig::PrioritySlotOf("Priority.UseMine"), HintConfig::PriorityUseMine);
    EXPECT_EQ(HintConfig::PrioritySlotOf("Priority.Combo"), HintConfig::PriorityCombo);
    EXPECT_EQ(HintConfig::PrioritySlotOf("Priority.combo"), std::nullopt);
    EXPECT_EQ(HintConfig::PrioritySlotOf("Triple"), std::nullopt);
    EXPECT_EQ(HintType::Find("goal"), &HintType::Goal);
    // The id is spelled with a hyphen, "forced-move", so the underscore form finds nothing.
    EXPECT_EQ(HintType::Find("forced_move"), nullptr);
}
