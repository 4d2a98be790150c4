// The field views on a level file: a level that reads is played in the player's field widget
// under the match screen's overlay (the overlay rig over the board store, on the recording GPU
// context), and three frames of 1/60 s are stepped and drawn, so every chip the level holds
// gets its chip object and view and is drawn. One widget plays every input, so its engine is
// started again on each new level, as on a screen that plays on. A level with a script, or an
// input with a shoutout part, then plays on: steps of 1/8 s with a touch on the board before
// every other one (so that modal bubbles are skipped and the next ones show), a step past the
// longest a modal shoutout may hold the field, the field's tear-down (which clears the speech
// and the shoutouts while they show) and a last step, each drawn. So the level script's speech
// (light, modal and sticky bubbles, anchored or placed, "#" keys and markup) and the shoutouts
// reach the screen.
//
// The shoutout part follows the level after a line "#shoutouts": a JSON object whose
// "templates" (a table of shoutout templates, as the configuration module holds them) are
// added to the store's for this input, whose "start" ids are started once the game is loaded
// and whose "later" ids are started half-way through the steps. A level the engine refuses and
// templates the reader refuses fail cleanly; a crash, a sanitizer report or a broken invariant
// of the engine or the presenter is a fault.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/screen/OverlayRig.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelScript.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

namespace {

using match3::testsupport::OverlayRig;

// Boards of up to 256 cells only, as the engine's own target plays: one input must stay well
// inside the fuzzer's time limit.
constexpr size_t MaxPlayedCells = 256;
constexpr int Frames = 3;
constexpr int LongSteps = 16;
constexpr double LongStep = 0.125;
constexpr std::string_view ShoutoutMark = "\n#shoutouts\n";

// Never destroyed at exit: its chip data would go back to pools that static destruction has
// already taken down.
OverlayRig& Rig() {
    static OverlayRig* rig = new OverlayRig();
    return *rig;
}

// The store's own shoutout templates, as read when the rig was made.
const std::map<std::string, match3::ShoutoutTemplate>& StoreTemplates() {
    static const std::map<std::string, match3::ShoutoutTemplate> templates =
        Rig().harness.resources().shoutouts.shoutouts;
    return templates;
}

// What the shoutout part asks for.
struct ShoutoutPart {
    bool given = false;
    std::map<std::string, match3::ShoutoutTemplate> templates;
    kestrel::Value start;
    kestrel::Value later;
};

// Reads the part; false when it is not a JSON object or holds templates the reader refuses.
bool ReadPart(std::string_view text, ShoutoutPart& part) {
    part.given = true;
    return kestrel::fuzz::readsCleanly([&] {
        const kestrel::Value root = kestrel::JsonParser::parse(text);
        if (!root.isRecord())
            return;
        const kestrel::Record& record = *root.asRecord();
        if (const kestrel::Value* templates = record.find("templates"))
            part.templates = match3::ShoutoutResources::ReadTemplates(*templates);
        if (const kestrel::Value* start = record.find("start"))
            part.start = *start;
        if (const kestrel::Value* later = record.find("later"))
            part.later = *later;
    });
}

void StartAll(match3::GameField& field, const kestrel::Value& ids) {
    if (!ids.isArray())
        return;
    for (const kestrel::Value& id : *ids.asArray())
        if (id.isString())
            field.shoutouts().startShoutout(id.asString());
}

void StepAndDraw(OverlayRig& rig, double dt) {
    rig.step(dt);
    rig.commands();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = kestrel::fuzz::textOf(data, size);
    const size_t mark = input.find(ShoutoutMark);
    ShoutoutPart part;
    if (mark != std::string_view::npos && !ReadPart(input.substr(mark + ShoutoutMark.size()), part))
        return 0;
    const std::string_view levelText = input.substr(0, mark);

    match3::LevelInstance instance;
    instance.level = std::make_unique<match3::Level>();
    instance.seed = 7;
    const kestrel::ByteArray file = kestrel::fuzz::bytesOf(
        reinterpret_cast<const uint8_t*>(levelText.data()), levelText.size());
    if (!kestrel::fuzz::readsCleanly(
            [&] { match3::LevelGenericParser().parseData(*instance.level, file); }))
        return 0;
    if (instance.level->field.cells.count() > MaxPlayedCells)
        return 0;
    const bool playsOn = part.given || !instance.level->script.chunks().empty();

    OverlayRig& rig = Rig();
    std::map<std::string, match3::ShoutoutTemplate>& templates =
        rig.harness.resources().shoutouts.shoutouts;
    templates = StoreTemplates();
    for (auto& [id, made] : part.templates)
        templates[id] = std::move(made);
    const match3::Match3Environment environment;
    kestrel::fuzz::readsCleanly([&] {
        // The player's field, as the screen's controller makes it: only that one speaks.
        rig.widget->presenter().setInteractive(true);
        rig.widget->playLevel(instance, false, match3::EnginePresetRegistry::Default(), environment,
                              match3::Match3PlayConfig::Default);
        rig.widget->setPlaying(true);
        rig.frame(0);
        match3::GameField& field = rig.widget->presenter();
        StartAll(field, part.start);
        for (int i = 0; i < Frames; ++i)
            StepAndDraw(rig, 1.0 / 60);
        if (!playsOn)
            return;
        for (int i = 0; i < LongSteps; ++i) {
            if (i % 2 == 0)
                field.onTouched();
            if (i == LongSteps / 2)
                StartAll(field, part.later);
            StepAndDraw(rig, LongStep);
        }
        StepAndDraw(rig, match3::ShoutoutController::MaxModalSeconds + 1);
        field.tearDown();
        StepAndDraw(rig, LongStep);
    });
    templates = StoreTemplates();
    return 0;
}
