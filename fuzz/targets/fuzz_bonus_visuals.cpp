// The visual configuration records of the nuke, omni and tint effects read from a JSON text
// standing for a module's plain data: {"nuke": ..., "omni": ..., "tint": ...}, each part
// optional. A record it takes draws bounded, finite shapes: every ring piece has an even
// number of segments from 2 to 256 and every beam writes its 2 (segments + 1) vertices; a
// record it refuses fails cleanly with the framework's error.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"
#include "utils/ObjectUtil.h"

namespace {

struct Cells final : match3::IConfigContext {
    double getLengthScale() const override { return 114; }
};

void check(bool holds) {
    if (!holds)
        std::abort();
}

void checkNuke(const match3::NukeConfig& nuke) {
    check(nuke.Exp > 0);
    check(nuke.AutoscrollChangeEnd >= nuke.AutoscrollChangeStart);
    for (const match3::NukeRingConfig& ring : nuke.rings) {
        check(ring.SplitPoints >= 1 && ring.SplitPoints <= 64);
        for (const double t : {0.0, 0.25, 1.0, 10.0}) {
            const match3::NukeRing::Shape shape =
                match3::NukeRing::ShapeAt(ring, nuke.segmentLength(), t);
            check(shape.segments >= 2 && shape.segments <= match3::NukeRing::MaxSegments);
            check(shape.segments % 2 == 0);
            check(shape.segments * shape.pieces >= 16 || shape.pieces > 8);
            size_t vertices = 0;
            match3::NukeRing::PieceVertices(ring, shape, 0, shape.pieces - 1,
                                            [&](const match3::NukeRing::Vertex&) { ++vertices; });
            check(vertices == 2 * static_cast<size_t>(shape.segments + 1));
        }
    }
    // The palette phase never jumps where the scroll speed starts or stops changing.
    if (std::isfinite(nuke.Autoscroll1) && std::isfinite(nuke.Autoscroll2) &&
        std::abs(nuke.Autoscroll1) < 1e6 && std::abs(nuke.Autoscroll2) < 1e6 &&
        std::abs(nuke.AutoscrollChangeEnd) < 1e6 && std::abs(nuke.AutoscrollChangeStart) < 1e6) {
        for (const double edge : {nuke.AutoscrollChangeStart, nuke.AutoscrollChangeEnd}) {
            const double before = match3::NukeEffect::PalettePhase(nuke, 0, edge - 1e-7);
            const double after = match3::NukeEffect::PalettePhase(nuke, 0, edge + 1e-7);
            // Over 2e-7 s the phase moves by at most that time at the faster speed.
            const double speed = std::max(std::abs(nuke.Autoscroll1), std::abs(nuke.Autoscroll2));
            check(std::abs(after - before) <= 3e-7 * speed + 1e-6 * (1 + std::abs(before)));
        }
    }
}

void checkOmni(const match3::OmniConfig& omni) {
    check(omni.Time > 0);
    check(omni.Segments >= 1 && omni.Segments <= match3::OmniConfig::MaxSegments);
    std::vector<match3::OmniLink::Vertex> vertices(2 * (omni.Segments + 1));
    for (const double time : {0.0, 0.5, 0.999})
        check(match3::OmniLink::BeamVertices(omni, time, 0, 0, 300, 200, vertices.data()) ==
              2 * (omni.Segments + 1));
    check(match3::OmniLink::BeamVertices(omni, 0.5, 5, 5, 5, 5, vertices.data()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(kestrel::fuzz::textOf(data, size));
    kestrel::Value value;
    if (!kestrel::fuzz::readsCleanly(
            [&] { value = kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text)); }) ||
        !value.isRecord())
        return 0;
    const kestrel::Record& parts = *value.asRecord();
    const Cells cells;
    const auto part = [&](std::string_view key) {
        const kestrel::Value* found = parts.find(key);
        return found ? *found : kestrel::Value();
    };
    const kestrel::Value nuke = part("nuke");
    if (nuke.isRecord()) {
        match3::NukeConfig config;
        if (kestrel::fuzz::readsCleanly([&] { config.parseData(cells, *nuke.asRecord()); }))
            checkNuke(config);
    }
    for (const int32_t type : {1, 2}) {
        const kestrel::Value omni = part("omni");
        if (!omni.isRecord())
            break;
        match3::OmniConfig config(type);
        if (kestrel::fuzz::readsCleanly([&] { config.parseData(cells, *omni.asRecord()); }))
            checkOmni(config);
    }
    const kestrel::Value tint = part("tint");
    if (tint.isRecord()) {
        match3::TintConfig config;
        if (kestrel::fuzz::readsCleanly([&] { config.parseData(cells, *tint.asRecord()); }))
            check(config.FlyTime > 0);
    }
    return 0;
}
