/*
 * Checks the binary form of a particle definition: RawParticleRecord supplies the bytes,
 * loadFromBinary reads them, and saveToBinary must give the same bytes back. Good records come
 * from SampleParticleRecords, while the bad ones are default records with one thing changed.
 * readError turns a failed load into its message, so error texts can be compared as strings.
 * Loading starts at the byte array's current position, so a test that has just written to an array
 * sets it back to 0 first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/particles/ParticleSystem.h"
#include "display/particles/emitter/EllipseEmitter.h"
#include "display/particles/emitter/RectangleEmitter.h"
#include "error/Error.h"
#include "support/ParticleRecordWriter.h"

namespace kestrel {
namespace {

using testing::RawParticleRecord;
using testing::RawSpline;

// Returns the text of the Error thrown by loading into a new ParticleSystem. The "no error" result
// makes a bad record that was accepted show up as a mismatch.
std::string readError(const RawParticleRecord& raw) {
    ByteArray bytes = raw.bytes();
    ParticleSystem system;
    try {
        system.loadFromBinary(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(ParticleSystemRecord, SamplesReadAndWriteTheSameBytes) {
    for (const RawParticleRecord& raw : testing::SampleParticleRecords()) {
        SCOPED_TRACE(raw.name);
        ByteArray bytes = raw.bytes();
        const size_t length = bytes.length();
        // The bundle item goes on after the record: the read stops right before it.
        bytes.setPosition(length);
        bytes.writeUTFBytes("NEXT");
        bytes.setPosition(0);
        ParticleSystem system;
        system.loadFromBinary(bytes);
        EXPECT_EQ(bytes.position(), length);
        ByteArray written;
        system.saveToBinary(written);
        // raw.bytes() is asked for again because `bytes` now also holds the four bytes of NEXT.
        EXPECT_EQ(written.view(), raw.bytes().view());
    }
}

TEST(ParticleSystemRecord, FieldsLandWhereTheLayoutPutsThem) {
    const RawParticleRecord raw = testing::SampleParticleRecords()[1];
    ByteArray bytes = raw.bytes();
    ParticleSystem s;
    s.u0 = 0.125;
    s.v1 = 0.5;
    s.loadFromBinary(bytes);
    EXPECT_EQ(s.name, "smoke");
    EXPECT_EQ(s.maxParticles, 16383);
    EXPECT_EQ(s.bindType, ParticleSystem::BIND_EMITTER);
    EXPECT_TRUE(s.velocityBased);
    EXPECT_TRUE(s.orientParticles);
    EXPECT_FALSE(s.freeze);
    // 0.3 has no exact binary form, so the field equals the 32-bit 0.3f widened to double, not the
    // literal 0.3. Values such as 10.5 and 0.25 are exact in 32 bits and can be compared directly.
    EXPECT_EQ(s.lifeTimeVariation, static_cast<double>(0.3f));
    EXPECT_EQ(s.creationPeriod, 2);
    EXPECT_EQ(s.spline(ParticleSystem::XPos).n(), 3);
    EXPECT_EQ(s.spline(ParticleSystem::XPos).uniqueSeed(), 4321);
    EXPECT_FALSE(s.spline(ParticleSystem::XPos).similarity());
    EXPECT_EQ(s.spline(ParticleSystem::XPos).values(), raw.splines[0].values);
    EXPECT_EQ(s.spline(ParticleSystem::Green).n(), 4);
    const auto* rect = dynamic_cast<const RectangleEmitter*>(s.emitter.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->width, 40);
    EXPECT_EQ(rect->height, 10.5);
    EXPECT_EQ(rect->orientation, 0.25);
    EXPECT_EQ(rect->angle, -1.5);
    EXPECT_TRUE(rect->evenDistribution);
    // The atlas piece is the template's, not the record's.
    EXPECT_EQ(s.u0, 0.125);
    EXPECT_EQ(s.v1, 0.5);

    const RawParticleRecord ring = testing::SampleParticleRecords()[2];
    ByteArray ringBytes = ring.bytes();
    // The second record goes into the same object, so what the first one set, its rectangle
    // emitter included, must be replaced.
    s.loadFromBinary(ringBytes);
    EXPECT_EQ(s.name, ring.name);
    EXPECT_TRUE(s.additive && s.freeze && s.uniformCreation && s.needStartDeadCounter);
    EXPECT_EQ(s.anchorX, 0);
    EXPECT_EQ(s.destroyTime, 3);
    const auto* ellipse = dynamic_cast<const EllipseEmitter*>(s.emitter.get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->thickness, 4);
}

TEST(ParticleSystemRecord, NumbersAreNarrowedTo32BitsAndBooleansWrittenAsOne) {
    ParticleSystem s;
    s.lifeTime = 0.1;
    // 1e-50 is below the smallest 32-bit float, about 1.4e-45, so it is stored as 0.
    s.anchorY = 1e-50;
    ByteArray bytes;
    s.saveToBinary(bytes);
    bytes.setPosition(0);
    ParticleSystem back;
    back.loadFromBinary(bytes);
    EXPECT_EQ(back.lifeTime, static_cast<double>(0.1f));
    EXPECT_EQ(back.anchorY, 0);

    RawParticleRecord raw;
    // A byte other than 0 and 1 still reads as true but is saved as 1, so a load and save does not
    // reproduce this record's bytes.
    raw.freeze = 7;
    ByteArray seven = raw.bytes();
    back.loadFromBinary(seven);
    EXPECT_TRUE(back.freeze);
    ByteArray written;
    back.saveToBinary(written);
    EXPECT_EQ(written.byteAt(36), 1);
}

TEST(ParticleSystemRecord, BadRecordsNameTheFieldAndOffset) {
    const RawParticleRecord base;
    // Offsets in the expected spline messages count from here: n at +0, count at +9, the values at
    // +13.
    const size_t splines = base.splinesOffset();
    struct Case {
        const char* what;
        RawParticleRecord raw;
        std::string error;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change, std::string error) {
        RawParticleRecord raw = base;
        change(raw);
        cases.push_back({what, raw, std::move(error)});
    };
    add(
        "version", [](RawParticleRecord& r) { r.version = 8191; }, "version mismatch");
    add(
        "emitter", [](RawParticleRecord& r) { r.emitterType = "star"; }, "invalid emitter type");
    add(
        "negative size", [](RawParticleRecord& r) { r.maxParticles = -1; },
        "particle record: maxParticles at offset 37 is -1, outside 0 to 16383");
    add(
        "size past the vertex limit", [](RawParticleRecord& r) { r.maxParticles = 16384; },
        "particle record: maxParticles at offset 37 is 16384, outside 0 to 16383");
    add(
        "one node",
        [](RawParticleRecord& r) {
            // The count suits this n, 9 * 1 - 8 = 1, so it is the lower bound on n that must
            // refuse the record.
            r.splines[0] = RawSpline{1, 0, true, 1, {0}};
        },
        "particle record: xPosSpline.n at offset " + std::to_string(splines) + " is 1, below 2");
    add(
        "count", [](RawParticleRecord& r) { r.splines[0].count = 11; },
        "particle record: xPosSpline.count at offset " + std::to_string(splines + 9) +
            " is 11, not 9n - 8 = 10");
    // 9n - 8 does not fit 32 bits: no count can match it.
    add(
        "huge n",
        [](RawParticleRecord& r) {
            // 9 * 300000000 - 8 = 2699999992 is above the signed 32-bit maximum of 2147483647, yet
            // the message must show it unwrapped.
            r.splines[0] = RawSpline{300000000, 0, true, 5, {0}};
        },
        "particle record: xPosSpline.count at offset " + std::to_string(splines + 9) +
            " is 5, not 9n - 8 = 2699999992");
    add(
        "count past the end",
        [](RawParticleRecord& r) {
            // Here n and count agree, 9 * 200000000 - 8 = 1799999992, so the load must fail on the
            // missing values: the spline carries a single number.
            r.splines[0] = RawSpline{200000000, 0, true, 1799999992, {0}};
        },
        "particle record: xPosSpline.values at offset " + std::to_string(splines + 13) +
            " holds 1799999992 numbers, ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares as many characters as the expected text has, so an expectation may stop early,
        // as the last case does after "numbers, ".
        EXPECT_EQ(readError(c.raw).substr(0, c.error.size()), c.error);
    }
}

TEST(ParticleSystemRecord, EveryCutRecordFailsAndLeavesTheDefinitionAsItWas) {
    const RawParticleRecord raw = testing::SampleParticleRecords()[2];
    const ByteArray full = raw.bytes();
    // Lengths run from 0 to one byte short of the full record, so the cuts fall inside fields as
    // well as between them.
    for (size_t cut = 0; cut < full.length(); ++cut) {
        ByteArray part(std::vector<uint8_t>(full.data(), full.data() + cut));
        ParticleSystem s;
        s.name = "kept";
        s.maxParticles = 7;
        EXPECT_THROW(s.loadFromBinary(part), RangeError) << "cut at " << cut;
        // With a cut near the end, most of the record has been read before the error, so these
        // checks fail if loading assigns fields as it goes.
        EXPECT_EQ(s.name, "kept");
        EXPECT_EQ(s.maxParticles, 7);
    }
}

TEST(ParticleSystemRecord, ATextTooLongForItsCountIsRefusedOnWriting) {
    ParticleSystem s;
    // 65536 is one more than 16 bits can count.
    s.name = std::string(65536, 'x');
    ByteArray out;
    EXPECT_THROW(s.saveToBinary(out), RangeError);
}

}  // namespace
}  // namespace kestrel
