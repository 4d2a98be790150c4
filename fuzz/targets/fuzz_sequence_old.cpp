// The older form of generator sequences: input that starts with "{" is the sequence's element
// of an engine snapshot (JSON), anything else is its text. The sequence is put on the
// generator feeding the top left cell of the legacy-sequence fixture level, started on an
// engine, and stepped a bounded number of times, the target cell inside the active frame and
// outside it, during the end-of-level splash too, each step making one chip. The element it
// then saves reads back to a sequence that saves the same element and delivers the same steps.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/GeneratorSequenceOld.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/Side.h"
#include "support/FuzzCheck.h"
#include "support/GameConstants.h"
#include "support/KeyedForms.h"
#include "utils/Utf16.h"

using namespace kestrel;
using namespace match3;

namespace {

constexpr int Steps = 32;

const ByteArray& fixture() {
    static const ByteArray file = [] {
        std::ifstream in(std::string(GEMVALE_SOURCE_DIR) +
                         "/tests/data/levels/play-legacy-sequences.match3");
        std::stringstream text;
        text << in.rdbuf();
        return ByteArray::fromString(text.str());
    }();
    return file;
}

fuzz::KeyedForms write(const GeneratorSequenceOld& sequence) {
    return fuzz::KeyedForms::write([&](IStore& store) { sequence.save(store); });
}

// The engine on the fixture, with the generator at the top left cell and its edge.
struct Rig {
    Rig() {
        instance.level = std::make_unique<Level>();
        instance.seed = 7;
        fuzz::mustSucceed("reading the fixture level",
                          [&] { LevelGenericParser().parseData(*instance.level, fixture()); });
        engine.setListener(&listener);
        engine.setConstants(&fuzz::gameConstants());
        fuzz::mustSucceed("starting the fixture level", [&] {
            engine.initializeFromLevel(instance, EnginePresetRegistry::Default(), nullptr);
        });
        node = engine.field().generators().find(0, 0, Side::Top);
        cell = engine.field().getAnyCell(0, 0);
        if (!node || !cell || !cell->ingoingFirst)
            fuzz::fault("the fixture has no generator feeding its top left cell");
    }
    ~Rig() { engine.dispose(); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // The chips the sequence makes, as "id/slot", and the read position after each.
    std::vector<std::string> run() {
        Field& field = engine.field();
        std::vector<std::string> out;
        for (int i = 0; i < Steps; ++i) {
            field.setValeSplashPhase(i >= 3 * Steps / 4 ? 1 : 0);
            Chip* chip = i % 4 == 3 ? node->sequenceOld->doGenerate(field, *cell->ingoingFirst,
                                                                    *cell, false, node->rng)
                                    : node->generate(field, *cell->ingoingFirst, nullptr);
            if (!chip)
                fuzz::fault("a legacy sequence step made no chip");
            const EngineColor* color = chip->getColor();
            out.push_back(chip->getID() + "/" + (color ? std::to_string(color->index) : "-") +
                          " @" + std::to_string(node->sequenceOld->seqPointer) + " ^" +
                          std::to_string(node->sequenceOld->overrideLevel));
            chip->dispose();
            const int32_t at = node->sequenceOld->seqPointer;
            if (at < 0 || static_cast<size_t>(at) > node->sequenceOld->sequence.size())
                fuzz::fault("a legacy sequence read past its text");
        }
        field.setValeSplashPhase(0);
        return out;
    }

    LevelInstance instance;
    NullListener listener;
    Match3Engine engine;
    GeneratorNode* node = nullptr;
    EngineCell* cell = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool fromSnapshot = size > 0 && data[0] == '{';
    // The level readers and the snapshot readers refuse text that is not UTF-8, so no
    // generator ever holds such a sequence.
    if (!fromSnapshot && !Utf16::IsValidUtf8(fuzz::textOf(data, size)))
        return 0;
    Rig rig;
    GeneratorSequenceOld* sequence = nullptr;
    if (fromSnapshot) {
        if (!fuzz::readsCleanly([&] {
                fuzz::KeyedForms::read(data, size, [&](IRead& read) {
                    sequence = GeneratorSequenceOld::Read(*rig.node, read);
                });
            }))
            return 0;
    } else {
        sequence = GeneratorSequenceOld::Make(*rig.node, std::string(fuzz::textOf(data, size)));
    }
    rig.node->setSequenceOld(sequence);

    // The same state read back and stepped from the same draws delivers the same chips.
    const fuzz::KeyedForms element = write(*sequence);
    const JavaLCG draws = rig.node->rng;
    const std::vector<std::string> steps = rig.run();

    Rig other;
    element.expectFixedPoint("legacy sequence", [&](const ByteArray& form, bool json) {
        fuzz::KeyedForms::readForm(form, json, [&](IRead& read) {
            other.node->setSequenceOld(GeneratorSequenceOld::Read(*other.node, read));
        });
        return write(*other.node->sequenceOld);
    });
    other.node->rng = draws;
    if (other.run() != steps)
        fuzz::fault("the legacy sequence read back delivers other steps");
    return 0;
}
