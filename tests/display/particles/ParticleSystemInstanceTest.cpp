/*
 * Drives ParticleSystemInstance through updates, kills, draws and returns to the pool, and checks
 * the flat array of particle numbers it leaves behind. One test compares a run with recorded
 * golden numbers; the larger ones recompute the outputs with the splines' own queries, several of
 * them bit for bit; the shorter ones use small systems and round numbers whose results can be
 * worked out by hand. A definition is filled in first and then makes an instance, whose first
 * update creates the particles, so reading starts after that. A SequenceRandom kept in scope fixes
 * the drawn numbers, which lets two runs started from the same sequence be compared.
 */
#include "display/particles/ParticleSystemInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "display/particles/ParticleGolden.h"
#include "display/particles/emitter/PointEmitter.h"
#include "display/particles/emitter/RectangleEmitter.h"
#include "display/support/DrawRig.h"
#include "error/Error.h"
#include "support/SequenceRandom.h"

namespace kestrel {
namespace {

using testing::SequenceRandom;
using P = ParticleSystemInstance;

// Inside the golden test this constant hides the one of particle_golden: a using directive makes
// those names visible as if at global scope, so lookup stops here first and is not ambiguous.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every spline output with the offset it is written to.
constexpr ParticleSystem::Spline outputs[] = {
    ParticleSystem::Angle,  ParticleSystem::XPos,   ParticleSystem::YPos,
    ParticleSystem::XScale, ParticleSystem::YScale, ParticleSystem::Red,
    ParticleSystem::Green,  ParticleSystem::Blue,   ParticleSystem::Alpha};
// Entry s belongs to outputs[s]. The loops below run to the size of outputs and index both arrays,
// so a spline added or moved there needs its offset at the same place here.
constexpr size_t offsets[] = {P::ROTATION_OFFSET,  P::TEMP_X_OFFSET,    P::TEMP_Y_OFFSET,
                              P::WIDTH_OFFSET,     P::HEIGHT_OFFSET,    P::COLOR_OFFSET,
                              P::COLOR_OFFSET + 1, P::COLOR_OFFSET + 2, P::COLOR_OFFSET + 3};

// One particle's outputs after a step (now), bit for bit what each spline's query writes over
// the numbers before it, at the particle's age and for its key.
void ExpectOutputsFollowSplines(const ParticleSystem& d, int32_t key, const double* before,
                                const double* now) {
    // The age counts lives, not seconds: 0 is birth and 1 the end of the life. It is read after
    // the step, because the outputs belong to the age the step arrived at.
    const double t = now[P::TIMESTAMP_OFFSET];
    for (size_t s = 0; s < std::size(outputs); ++s) {
        // Starting from the old number matters: a query outside the spline's nodes leaves its
        // argument alone, so the expected result there is whatever the particle held before the
        // step.
        double want = before[offsets[s]];
        d.spline(outputs[s]).query(t, key, want);
        const double got = now[offsets[s]];
        // Comparing bytes tells -0.0 from 0.0, which == does not, and accepts a NaN that matches
        // bit for bit, which == never does. A fatal failure returns from this helper only, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "spline " << s;
    }
}

// Particle numbers read, bit for bit against the ones wanted.
void ExpectSameBits(const std::vector<double>& got, const std::vector<double>& want) {
    // Fatal, because the loop indexes both vectors by the size of the first.
    ASSERT_EQ(got.size(), want.size());
    for (size_t at = 0; at < got.size(); ++at)
        EXPECT_EQ(std::memcmp(&got[at], &want[at], sizeof(double)), 0)
            << "number " << at << ": " << got[at] << " against " << want[at];
}

// Releases the instance on every path; a test that disposes it itself releases it first.
struct Running {
    // Null means there is nothing left to dispose. The guard must not be copied: both copies would
    // dispose the same instance, and a second dispose throws.
    P* p;
    explicit Running(P* instance) : p(instance) {}
    ~Running() {
        if (p)
            p->dispose();
    }
    P* operator->() const { return p; }
};

// The age of particle i in lives: negative while it waits for its birth, 0 at birth, 1 at the end.
// With a life of 1 s, as in the tests that use this, it equals seconds.
double age(const P& p, size_t i) {
    return p.particles()[i * P::PARTICLE_DATA_SIZE + P::TIMESTAMP_OFFSET];
}

// A system of constant splines (size 1, opaque white) with a point emitter.
std::shared_ptr<ParticleSystem> plain(int32_t count, double lifeTime) {
    auto d = std::make_shared<ParticleSystem>();
    d->maxParticles = count;
    d->lifeTime = lifeTime;
    // A spline's numbers are its nodes, then eight per segment: four coefficients of the lower
    // polynomial, constant term first, and four of the upper. Here the nodes are 0 and 1 and both
    // polynomials are the constant 1, so the particle's random integer makes no difference. Angle
    // and the two positions keep the definition's defaults.
    for (size_t s : {ParticleSystem::XScale, ParticleSystem::YScale, ParticleSystem::Red,
                     ParticleSystem::Green, ParticleSystem::Blue, ParticleSystem::Alpha})
        d->splines[s] = FastSpline(2, 0, true, {0, 1, 1, 0, 0, 0, 1, 0, 0, 0});
    return d;
}

// The system of tests/tools/particle_golden.py, run with the same uniform numbers.
TEST(ParticleSystemInstance, TenUpdatesMatchTheGoldenSystem) {
    using namespace particle_golden;
    // Has to exist before the first update, which already takes numbers from it. Being declared
    // before the instance, it is also destroyed after it.
    SequenceRandom random(SequenceRandom::Golden(4096));
    auto d = std::make_shared<ParticleSystem>();
    d->lifeTime = 0.5;
    d->lifeTimeVariation = 0.2;
    d->creationPeriod = 0.3;
    d->creationTime = 0.05;
    d->maxParticles = 6;
    d->velocityBased = true;
    d->orientParticles = true;
    d->emitter = std::make_unique<RectangleEmitter>(1.0, 0.8, 0.5, false, 20.0, 10.0);
    // List i fills splines[i]. Each node takes seven numbers: its time, three for one curve and
    // three for the other, the first of each three being the curve's value and NaN marking what is
    // not given. In the first list the node at 0 has the values 0 and 0.2, and the node at 1 has
    // 0.5 and -0.3.
    const std::vector<std::vector<double>> points{
        {0, 0, kNaN, kNaN, 0.2, kNaN, kNaN, 1, 0.5, kNaN, kNaN, -0.3, kNaN, kNaN},
        {0,  10, kNaN, 5, 20, kNaN, kNaN, 0.4, 30,   kNaN, kNaN,
         25, 1,  -1,   1, 0,  kNaN, kNaN, 5,   kNaN, kNaN},
        {0, 0, kNaN, kNaN, 1, kNaN, kNaN, 1, 3, kNaN, kNaN, 2, kNaN, kNaN},
        {0, 4, kNaN, kNaN, 8, kNaN, kNaN, 1, 16, kNaN, kNaN, 12, kNaN, kNaN},
        {0, 2, kNaN, kNaN, 2, kNaN, kNaN, 1, 6, kNaN, kNaN, 10, kNaN, kNaN},
        {0,   1,    kNaN, kNaN, 0.5, kNaN, kNaN, 0.5, 0.2,  kNaN, kNaN,
         0.9, kNaN, kNaN, 1,    0,   kNaN, kNaN, 0.1, kNaN, kNaN},
        {0, 0.3, kNaN, kNaN, 0.6, kNaN, kNaN, 1, 1, kNaN, kNaN, 0.8, kNaN, kNaN},
        {0, 0, kNaN, kNaN, 0.25, kNaN, kNaN, 1, 0.75, kNaN, kNaN, 1, kNaN, kNaN},
        {0, 0,    kNaN, kNaN, 0, kNaN, kNaN, 0.2, 1,    kNaN, kNaN,
         1, kNaN, kNaN, 1,    0, kNaN, kNaN, 0,   kNaN, kNaN}};
    // Runs parallel to points: entry i is the similarity flag Compute gets for list i.
    const bool similar[] = {false, true, false, true, false, false, true, false, false};
    for (size_t i = 0; i < ParticleSystem::kSplineCount; ++i)
        d->splines[i] = FastSpline::Compute(points[i], similar[i]);

    Running system(d->createInstance());
    // Set before the first update, since particles pass through this matrix when they are born.
    // The third and sixth arguments are the translation, here (100, 50).
    system->emmiterMatrix = Matrix2D(2.0, 0.5, 100.0, -0.25, 1.5, 50.0);
    // The step of 0 creates the particles without ageing them. The step of 1.3 s is longer than
    // two lives of the nominal 0.5 s, so rebirth within a single long step is part of the
    // comparison.
    for (double dt : {0.0, 0.07, 0.07, 0.07, 0.07, 1.3, 0.07, 0.07, 0.07, 0.07})
        system->update(dt);

    const std::vector<double>& p = system->particles();
    ASSERT_EQ(p.size(), kSystem.size() * P::PARTICLE_DATA_SIZE);
    // Maps the ten golden columns to their places within a particle: x, y, rotation, width, height
    // and age are numbers 0 to 5, the colour is 10 to 13. Numbers 6 to 9 are not in the golden
    // table and go unchecked.
    const size_t fields[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13};
    for (size_t i = 0; i < kSystem.size(); ++i)
        for (size_t f = 0; f < 10; ++f) {
            const double want = kSystem[i][f];
            // The allowance is about absolute near zero and relative for large numbers: roughly
            // 1e-12 for an age of 0.05, and 1.2e-10 for an x of 118.
            EXPECT_NEAR(p[i * P::PARTICLE_DATA_SIZE + fields[f]], want,
                        1e-12 * (1 + std::abs(want)))
                << "particle " << i << ", field " << fields[f];
        }
    // Catches a uniform number drawn too often or too seldom, even if the last such draw has not
    // yet changed a particle.
    EXPECT_EQ(random.draws(), static_cast<size_t>(kSystemDraws));
    EXPECT_TRUE(system->alive());
}

// Oriented particles turn along their path: the direction of the position splines' slopes,
// or for velocity-based ones the direction of travel; unoriented ones keep the angle spline's.
TEST(ParticleSystemInstance, OrientationFollowsThePathOrTheAngleSpline) {
    // With 0.5 as the drawn number, the emitter's range term (0.5 - 0.5) * range drops out and the
    // direction can be written down exactly.
    SequenceRandom random({0.5});
    // The polynomial 10t: at age 0.5 its value is 5 and its slope 10. Used for both x and y, it
    // gives the path direction atan2(10, 10), a quarter of pi.
    const FastSpline rising(2, 0, true, {0, 1, 0, 10, 0, 0, 0, 10, 0, 0});
    const FastSpline half(2, 0, true, {0, 1, 0.5, 0, 0, 0, 0.5, 0, 0, 0});
    const struct {
        bool velocityBased;
        bool orient;
        double rotation;
    } cases[] = {
        {false, true, std::atan2(10.0, 10.0)},
        {false, false, 0.5},
        // Direction: the x spline's 5 plus the spin value, (0.5 - 0.5) * range + angle - pi/2.
        {true, true, 5 + 2 - std::acos(-1.0) / 2},
        {true, false, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.velocityBased) + std::to_string(c.orient));
        auto d = plain(1, 1);
        d->velocityBased = c.velocityBased;
        d->orientParticles = c.orient;
        // Angle 2 and range 1 come first. They matter only to the velocity-based cases, where the
        // oriented one expects 5 + 2 - pi/2, about 5.43.
        d->emitter = std::make_unique<RectangleEmitter>(2, 1, 0, false, 0, 0);
        d->splines[ParticleSystem::XPos] = rising;
        d->splines[ParticleSystem::YPos] = rising;
        d->splines[ParticleSystem::Angle] = half;
        Running system(d->createInstance());
        // Gives birth to the particle at age 0, so that the next step of half a second in a life
        // of 1 s lands on age 0.5.
        system->update(0);
        system->update(0.5);
        EXPECT_DOUBLE_EQ(system->particles()[P::ROTATION_OFFSET], c.rotation);
    }
}

// After every step each spline output holds what a query of the particle's age and random
// integer gives where the age is inside the spline's nodes, and what it held before where it
// is not, through rebirths with new random integers: constant sizes and colours (also over
// nodes that start late, and over different nodes from one another) as well as changing ones.
TEST(ParticleSystemInstance, OutputsFollowTheSplineQueriesThroughRebirths) {
    SequenceRandom random(SequenceRandom::Golden(509));
    // Before age 0.3 this spline writes nothing, so a reborn particle keeps the number of its
    // previous life until then. The early spline is the reverse case: it stops writing after 0.6.
    const FastSpline late(2, 311, true, {0.3, 1, 4, 0, 0, 0, 9, 0, 0, 0});
    const FastSpline early(2, 733, true, {0, 0.6, 0.25, 0, 0, 0, 0.75, 0, 0, 0});
    const FastSpline fade(2, 97, true, {0, 1, 1, -1, 0, 0, 0.5, -0.5, 0, 0});
    const FastSpline path(2, 17, false, {0, 1, 0, 80, 0, 0, 0, -80, 0, 0});
    // Three nodes make two segments and so 3 + 16 numbers: up to age 0.5 the value is blended from
    // 2 and 3, after it from 5 and 7. A step across 0.5 must switch segments.
    const FastSpline steps(3, 41, true,
                           {0, 0.5, 1, 2, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0});
    const FastSpline blend(2, 59, false, {0, 1, 0.7, 0, 0, 0, -2.5, 0, 0, 0});
    struct Output {
        ParticleSystem::Spline spline;
        size_t offset;
    };
    // Each case lists the angle and position outputs to compare. With orientation on, Angle is
    // absent because the rotation then comes from a direction and not from the angle spline's
    // query.
    const struct {
        const char* name;
        bool velocityBased;
        bool orient;
        bool twoNodes;
        std::vector<Output> checked;
    } cases[] = {
        {"plain",
         false,
         false,
         false,
         {{ParticleSystem::Angle, P::ROTATION_OFFSET},
          {ParticleSystem::XPos, P::TEMP_X_OFFSET},
          {ParticleSystem::YPos, P::TEMP_Y_OFFSET}}},
        {"two nodes each",
         false,
         false,
         true,
         {{ParticleSystem::Angle, P::ROTATION_OFFSET},
          {ParticleSystem::XPos, P::TEMP_X_OFFSET},
          {ParticleSystem::YPos, P::TEMP_Y_OFFSET}}},
        {"oriented by the path", false, true, false, {}},
        {"velocity based",
         true,
         false,
         false,
         {{ParticleSystem::Angle, P::ROTATION_OFFSET}, {ParticleSystem::XPos, P::TEMP_X_OFFSET}}},
        {"oriented by the motion", true, true, false, {{ParticleSystem::XPos, P::TEMP_X_OFFSET}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = plain(7, 0.35);
        d->lifeTimeVariation = 0.2;
        d->creationPeriod = 0.4;
        d->velocityBased = c.velocityBased;
        d->orientParticles = c.orient;
        d->splines[ParticleSystem::Angle] = early;
        d->splines[ParticleSystem::XPos] = c.velocityBased ? late : path;
        d->splines[ParticleSystem::YPos] = c.twoNodes ? blend : steps;
        d->splines[ParticleSystem::XScale] = late;
        d->splines[ParticleSystem::YScale] = early;
        d->splines[ParticleSystem::Red] = late;
        d->splines[ParticleSystem::Green] = c.twoNodes ? blend : steps;
        d->splines[ParticleSystem::Alpha] = fade;
        std::vector<Output> checked = c.checked;
        // Sizes and colours are checked in all cases, since neither the velocity nor the
        // orientation flag changes where they come from. Blue keeps the constant 1 that plain()
        // gave it.
        checked.insert(checked.end(), {{ParticleSystem::XScale, P::WIDTH_OFFSET},
                                       {ParticleSystem::YScale, P::HEIGHT_OFFSET},
                                       {ParticleSystem::Red, P::COLOR_OFFSET},
                                       {ParticleSystem::Green, P::COLOR_OFFSET + 1},
                                       {ParticleSystem::Blue, P::COLOR_OFFSET + 2},
                                       {ParticleSystem::Alpha, P::COLOR_OFFSET + 3}});
        Running system(d->createInstance());
        system->update(0);
        // A copy, because particles() refers to the instance's own array, which the next update
        // changes.
        std::vector<double> before = system->particles();
        std::vector<int32_t> keys = system->randomSource();
        int32_t rebirths = 0;
        for (int step = 0; step < 40; ++step) {
            // About a seventh of the nominal 0.35 s life, so the 40 steps cover 2 s, or between
            // five and six nominal lives for each particle.
            system->update(0.05);
            const std::vector<double>& now = system->particles();
            for (size_t i = 0; i < keys.size(); ++i) {
                const int32_t key = system->randomSource()[i];
                // A rebirth draws a new random integer, so a changed key is how one is noticed
                // from outside.
                rebirths += key != keys[i] ? 1 : 0;
                keys[i] = key;
                const size_t at = i * P::PARTICLE_DATA_SIZE;
                const double t = now[at + P::TIMESTAMP_OFFSET];
                for (const Output& o : checked) {
                    // Seeded with the old number for the same reason as in
                    // ExpectOutputsFollowSplines: outside the nodes the query leaves it as it is.
                    double expected = before[at + o.offset];
                    d->spline(o.spline).query(t, key, expected);
                    EXPECT_EQ(now[at + o.offset], expected)
                        << "step " << step << ", particle " << i << ", spline " << o.spline;
                }
            }
            before = now;
        }
        // More than one rebirth per particle on average; with fewer, the loop above would hardly
        // have tested what its name promises.
        EXPECT_GT(rebirths, 7);
    }
}

// Two-node splines over nodes shared by all or not, with zero terms signed both ways: every
// output keeps the bits of the spline's own query, at ages on the nodes too.
TEST(ParticleSystemInstance, SegmentsWithZeroTermsKeepTheBitsOfTheQueries) {
    SequenceRandom random(SequenceRandom::Golden(733));
    // Leaving out a zero term can change the result's sign bit: -0.0 + 0.0 is 0.0, while -0.0
    // alone stays -0.0. The two compare equal with ==, which is why this test compares bytes.
    const double nz = -0.0;
    // Lower polynomial i blends with upper one i + 5.
    const std::vector<double> polynomials[] = {
        {0, 80, 0, 0}, {nz, nz, 0, 0},  {-0.5, nz, 0, 0}, {1.5, 0, nz, 0},
        {0, 0, 0, nz}, {nz, 0, 0, 0},   {nz, nz, nz, nz}, {2, -1, 0.5, 0},
        {0, 0, 0, 0},  {0.25, 3, 0, 0}, {nz, 2, 0, 0},    {0, nz, 0, 0},
    };
    // Builds nodes, lower and upper polynomial in the order FastSpline takes them, wrapping round
    // the table: i = 16 takes polynomial 4 as the lower one and 9 as the upper. Over the shifts 0,
    // 4 and 8, i runs from 0 to 16, so each of the twelve serves as a lower polynomial.
    auto spline = [&](size_t i, double first, double last, bool similar) {
        std::vector<double> v{first, last};
        v.insert(v.end(), polynomials[i % std::size(polynomials)].begin(),
                 polynomials[i % std::size(polynomials)].end());
        const std::vector<double>& upper = polynomials[(i + 5) % std::size(polynomials)];
        v.insert(v.end(), upper.begin(), upper.end());
        return FastSpline(2, static_cast<int32_t>(31 + 7 * i), similar, v);
    };
    // Ages anywhere, and ages landing on the nodes (a life of 0.25 s in steps of a quarter).
    const struct {
        const char* name;
        bool exact;
        double dt;
    } timings[] = {{"any ages", false, 0.04}, {"ages on the nodes", true, 0.0625}};
    for (const auto& timing : timings) {
        for (const bool shared : {true, false}) {
            for (size_t shift = 0; shift < std::size(polynomials); shift += 4) {
                SCOPED_TRACE(::testing::Message()
                             << timing.name << (shared ? ", shared nodes" : ", own nodes")
                             << ", polynomials from " << shift);
                auto d = plain(9, timing.exact ? 0.25 : 0.3);
                // Landing exactly on nodes needs equal lives and equal births, so variation and
                // creation period are 0. A step of 0.0625 s in a life of 0.25 s then adds 0.25 to
                // the age, a sum binary fractions hold without rounding.
                d->lifeTimeVariation = timing.exact ? 0 : 0.1;
                d->uniformCreation = timing.exact;
                d->creationPeriod = timing.exact ? 0 : 0.2;
                for (size_t s = 0; s < std::size(outputs); ++s) {
                    // Own nodes start at 0, 0.25 or 0.5, which the exact ages hit; all splines end
                    // at 1.
                    const double first = shared ? 0 : 0.25 * static_cast<double>(s % 3);
                    d->splines[outputs[s]] = spline(s + shift, first, 1, s % 2 == 0);
                }
                Running system(d->createInstance());
                system->update(timing.dt);
                std::vector<double> before = system->particles();
                for (int step = 0; step < 25; ++step) {
                    // One step of 0 in the middle: the ages stand still, and the outputs must
                    // still agree with the queries.
                    system->update(step == 3 ? 0 : timing.dt);
                    const std::vector<double>& now = system->particles();
                    for (size_t i = 0; i < system->randomSource().size(); ++i) {
                        const size_t at = i * P::PARTICLE_DATA_SIZE;
                        const double t = now[at + P::TIMESTAMP_OFFSET];
                        for (size_t s = 0; s < std::size(outputs); ++s) {
                            double expected = before[at + offsets[s]];
                            d->spline(outputs[s]).query(t, system->randomSource()[i], expected);
                            const double got = now[at + offsets[s]];
                            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                                << "step " << step << ", particle " << i << ", spline " << s << ": "
                                << got << " against " << expected;
                        }
                    }
                    before = now;
                }
            }
        }
    }
}

// Particles read only now and then hold the bits of particles read after every step (which
// are checked against the splines' own queries): through ages that leave the segments' nodes
// and come back unread, rebirths unread (some still outside the nodes at the next read, so
// keeping what the old random integer gave), draws between reads (the steps after a draw
// write the outputs at once), and ages that are not a number. The second run takes the first
// one's instance back from the pool, left with steps never read.
class ParticleReadsTest : public testsupport::DrawRig {};

// Runs the same definition twice from the same random sequence. The first run reads every step and
// records the numbers, keys and drawn vertices; the second reads and draws only at chosen steps
// and has to match the record.
TEST_F(ParticleReadsTest, ReadingNowAndThenGivesTheBitsOfReadingEveryStep) {
    const struct {
        const char* name;
        bool sharedNodes;
        double lifeTime;
    } cases[] = {
        {"shared nodes", true, 0.3}, {"own nodes", false, 0.3}, {"ages not a number", false, kNaN}};
    // The gaps differ on purpose of coverage: 4 to 5 and 12 to 13 leave no step unread, while 40
    // to 59 leaves 18, longer than three nominal lives of 0.3 s.
    const std::set<int> reads{4, 5, 12, 13, 26, 40, 59};
    // Step 12 is also a read, and the draw comes first there, so it meets steps that nothing has
    // read since the draw at 8. The draws at 19 and 33 fall inside longer gaps.
    const std::set<int> draws{8, 12, 19, 33};
    constexpr int kSteps = 60;
    constexpr double kStep = 0.05;
    // Own nodes take entry s % 3 of these two arrays, giving the ranges 0.2 to 0.7, 0.1 to 0.8 and
    // 0.35 to 0.6. Shared nodes use the first range for all splines. The ranges stop short of a
    // whole life, so particles enter and leave them.
    const double firsts[] = {0.2, 0.1, 0.35};
    const double lasts[] = {0.7, 0.8, 0.6};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = plain(8, c.lifeTime);
        d->lifeTimeVariation = 0.1;
        d->creationPeriod = 0.25;
        d->texture = texture();
        for (size_t s = 0; s < std::size(outputs); ++s) {
            const size_t nodes = c.sharedNodes ? 0 : s % 3;
            const double k = static_cast<double>(s);
            // Green and blue are constant for a particle's life: both written once a life over
            // shared nodes; over their own nodes only green is, blue being a segment.
            const bool flat =
                outputs[s] == ParticleSystem::Blue || outputs[s] == ParticleSystem::Green;
            // The changing splines blend 0.5 + 0.1k + 2t - t² + 0.5t³ with -0.25k + t + 3t³. The
            // terms in k and the seeds differ by output, so numbers written to the wrong output
            // would show.
            d->splines[outputs[s]] =
                flat ? FastSpline(2, static_cast<int32_t>(31 + 7 * s), true,
                                  {firsts[nodes], lasts[nodes], 0.3, 0, 0, 0, 0.9, 0, 0, 0})
                     : FastSpline(2, static_cast<int32_t>(31 + 7 * s), s % 2 == 0,
                                  {firsts[nodes], lasts[nodes], 0.5 + 0.1 * k, 2, -1, 0.5,
                                   -0.25 * k, 1, 0, 3});
        }
        std::vector<std::vector<double>> expected;
        std::vector<std::vector<int32_t>> keys;
        std::vector<testsupport::Drawn> drawn(kSteps);
        {
            // Lives only as long as this block. The second run makes its own from the same start
            // and therefore draws the same numbers.
            SequenceRandom random(SequenceRandom::Golden(1024));
            Running every(d->createInstance());
            every->update(0);
            std::vector<double> before = every->particles();
            for (int step = 0; step < kSteps; ++step) {
                every->update(kStep);
                const std::vector<double>& now = every->particles();
                for (size_t i = 0; i < every->randomSource().size(); ++i) {
                    const size_t at = i * P::PARTICLE_DATA_SIZE;
                    SCOPED_TRACE(::testing::Message() << "step " << step << ", particle " << i);
                    // Checks the reference run itself against the queries before its numbers are
                    // kept as the expected ones.
                    ASSERT_NO_FATAL_FAILURE(ExpectOutputsFollowSplines(*d, every->randomSource()[i],
                                                                       &before[at], &now[at]));
                }
                expected.push_back(now);
                keys.push_back(every->randomSource());
                if (draws.count(step) != 0)
                    drawn[static_cast<size_t>(step)] = frame([&] { every->render(render); });
                before = now;
            }
            // Steps beyond the recorded ones that nothing reads, so the instance returns to the
            // pool at the end of this block with work left over. None of it may show up in the
            // second run.
            every->update(kStep);
            every->update(kStep);
        }
        SequenceRandom random(SequenceRandom::Golden(1024));
        Running sometimes(d->createInstance());
        sometimes->update(0);
        for (int step = 0; step < kSteps; ++step) {
            sometimes->update(kStep);
            if (draws.count(step) != 0) {
                // Drawing must come before the read below: a read first would bring the particles
                // up to date and the draw would no longer be tested on unread steps.
                EXPECT_EQ(frame([&] { sometimes->render(render); }).vertices,
                          drawn[static_cast<size_t>(step)].vertices)
                    << "step " << step;
            }
            if (reads.count(step) == 0)
                continue;
            SCOPED_TRACE(::testing::Message() << "step " << step);
            ExpectSameBits(sometimes->particles(), expected[static_cast<size_t>(step)]);
        }
        // True only for NaN. Ages that are not a number are never inside the nodes, so the counts
        // below would mean nothing for that case.
        if (c.lifeTime != c.lifeTime)
            continue;
        // What the unread steps went through, on the first segment's nodes.
        int reborn = 0, rebornOutside = 0, leftAndBack = 0;
        auto inside = [&](size_t step, size_t i) {
            const double t = expected[step][i * P::PARTICLE_DATA_SIZE + P::TIMESTAMP_OFFSET];
            return t >= firsts[0] && t <= lasts[0];
        };
        // Takes each pair of neighbouring reads and looks at what the recorded run did between
        // them.
        for (auto r = reads.begin(); std::next(r) != reads.end(); ++r) {
            const auto from = static_cast<size_t>(*r), to = static_cast<size_t>(*std::next(r));
            for (size_t i = 0; i < keys[from].size(); ++i) {
                if (keys[to][i] != keys[from][i]) {
                    ++reborn;
                    rebornOutside += inside(to, i) ? 0 : 1;
                }
                int changes = 0;
                // Counts crossings of the node range over the steps after the first read. For ages
                // 0.65, 0.82, 0.98, 0.15, 0.32 the range 0.2 to 0.7 is left once and entered once,
                // which makes two.
                for (size_t step = from + 1; step < to; ++step)
                    changes += inside(step, i) != inside(step + 1, i) ? 1 : 0;
                leftAndBack += changes >= 2 ? 1 : 0;
            }
        }
        // These minimums show that the gaps really contained the hard cases; a change of steps or
        // nodes that avoids them fails here instead of weakening the test unnoticed.
        EXPECT_GT(reborn, 10);
        EXPECT_GT(rebornOutside, 3);
        EXPECT_GT(leftAndBack, 10);
    }
}

// A killed system read only now and then holds the bits of one read after every step, where
// each ended particle's age grows by the step times its multiplier and its outputs follow the
// splines' own queries (nodes past the end of a life still write): through draws, a step of 0,
// a negative step that brings ended particles back, and the end of the system. The second run
// takes the first one's instance back from the pool with steps owed.
TEST_F(ParticleReadsTest, AKilledSystemReadNowAndThenGivesTheBitsOfReadingEveryStep) {
    const struct {
        const char* name;
        bool sharedNodes;
        double last;
    } cases[] = {{"shared nodes", true, 0.8},
                 {"own nodes", false, 0.8},
                 {"nodes past the end of a life", false, 1.3}};
    const std::set<int> reads{7, 9, 11, 12, 13, 19, 39};
    const std::set<int> draws{8, 12, 14, 20};
    constexpr int kSteps = 40;
    constexpr int kKill = 6;
    // Step 10 stands still and step 12 goes back 0.3 s, about one nominal life, taking an age of
    // 1.5 to about 0.5. The reads at 11, 12 and 13 surround that jump.
    auto stepAt = [](int step) { return step == 10 ? 0 : step == 12 ? -0.3 : 0.05; };
    const double firsts[] = {0.2, 0.1, 0.35};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = plain(8, 0.3);
        d->lifeTimeVariation = 0.1;
        d->creationPeriod = 0.25;
        d->texture = texture();
        for (size_t s = 0; s < std::size(outputs); ++s) {
            const size_t nodes = c.sharedNodes ? 0 : s % 3;
            const double k = static_cast<double>(s);
            // With a last node of 1.3 the three ranges end at 1.3, 1.2 and 1.1, so a particle past
            // its end at age 1 is still written to for a while.
            const double last = c.last - 0.1 * static_cast<double>(nodes);
            d->splines[outputs[s]] =
                outputs[s] == ParticleSystem::Green
                    ? FastSpline(2, static_cast<int32_t>(31 + 7 * s), true,
                                 {firsts[nodes], last, 0.3, 0, 0, 0, 0.9, 0, 0, 0})
                    : FastSpline(
                          2, static_cast<int32_t>(31 + 7 * s), s % 2 == 0,
                          {firsts[nodes], last, 0.5 + 0.1 * k, 2, -1, 0.5, -0.25 * k, 1, 0, 3});
        }
        std::vector<std::vector<double>> read(kSteps);
        std::vector<testsupport::Drawn> drawnSometimes(kSteps);
        std::vector<size_t> liveSometimes;
        std::vector<bool> aliveSometimes;
        {
            SequenceRandom random(SequenceRandom::Golden(1024));
            Running sometimes(d->createInstance());
            sometimes->update(0);
            for (int step = 0; step < kSteps; ++step) {
                // The kill comes before the update of the same step in both runs; otherwise one of
                // them could still give a rebirth in step 6.
                if (step == kKill)
                    sometimes->kill();
                sometimes->update(stepAt(step));
                liveSometimes.push_back(sometimes->liveParticleCount());
                aliveSometimes.push_back(sometimes->alive());
                if (draws.count(step) != 0)
                    drawnSometimes[static_cast<size_t>(step)] =
                        frame([&] { sometimes->render(render); });
                if (reads.count(step) != 0)
                    read[static_cast<size_t>(step)] = sometimes->particles();
            }
            // One more unread step, so that the reading run below gets an instance from the pool
            // with steps owed.
            sometimes->update(0.05);
        }
        SequenceRandom random(SequenceRandom::Golden(1024));
        Running every(d->createInstance());
        every->update(0);
        std::vector<double> before = every->particles();
        int endedSteps = 0, broughtBack = 0;
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step);
            if (step == kKill)
                every->kill();
            // Must be taken before the update: the step in which the system dies still moves its
            // particles, and only the steps after it leave the ages alone.
            const bool moves = every->alive();
            every->update(stepAt(step));
            const std::vector<double>& now = every->particles();
            size_t live = 0;
            for (size_t i = 0; i < every->randomSource().size(); ++i) {
                const size_t at = i * P::PARTICLE_DATA_SIZE;
                const double t = now[at + P::TIMESTAMP_OFFSET];
                // Both ends count as live, so a particle exactly at age 0 or 1 is included.
                live += t >= 0 && t <= 1 ? 1 : 0;
                // Only from the kill on does an ended particle stay ended; before it, passing 1
                // leads to a rebirth and the age would not simply grow.
                if (step >= kKill && before[at + P::TIMESTAMP_OFFSET] > 1) {
                    // At a multiplier of 1/0.3 a step of 0.05 s takes an age of 1.1 to about 1.27.
                    // Once the system is dead the age has to stay as it was, to the bit.
                    const double grown =
                        moves ? before[at + P::TIMESTAMP_OFFSET] +
                                    stepAt(step) * now[at + P::TIME_MULTIPLIER_OFFSET]
                              : before[at + P::TIMESTAMP_OFFSET];
                    ASSERT_EQ(std::memcmp(&t, &grown, sizeof t), 0) << "particle " << i;
                    ++endedSteps;
                    broughtBack += t <= 1 ? 1 : 0;
                }
                SCOPED_TRACE(::testing::Message() << "particle " << i);
                ASSERT_NO_FATAL_FAILURE(ExpectOutputsFollowSplines(*d, every->randomSource()[i],
                                                                   &before[at], &now[at]));
            }
            EXPECT_EQ(every->liveParticleCount(), live);
            EXPECT_EQ(liveSometimes[static_cast<size_t>(step)], live);
            EXPECT_EQ(aliveSometimes[static_cast<size_t>(step)], every->alive());
            if (draws.count(step) != 0) {
                EXPECT_EQ(frame([&] { every->render(render); }).vertices,
                          drawnSometimes[static_cast<size_t>(step)].vertices);
            }
            if (reads.count(step) != 0)
                ExpectSameBits(read[static_cast<size_t>(step)], now);
            before = now;
        }
        // All particles must be past their end by the last step, so the steps after the system's
        // death are covered too.
        EXPECT_FALSE(every->alive());
        EXPECT_GT(endedSteps, 40);
        EXPECT_GT(broughtBack, 0);
    }
}

// The instance counts as alive until an update finds that it has no particles; even a step of 0 is
// enough for that.
TEST(ParticleSystemInstance, NoParticlesDiesInTheFirstUpdate) {
    SequenceRandom random({0.5});
    auto d = plain(0, 1);
    Running system(d->createInstance());
    EXPECT_TRUE(system->alive());
    system->update(0);
    EXPECT_FALSE(system->alive());
    EXPECT_EQ(system->liveParticleCount(), 0u);
}

// With needStartDeadCounter the particles are not reborn: two steps of 0.6 s take all three to age
// 1.2, past the end, and the system dies without a kill.
TEST(ParticleSystemInstance, ABurstLivesOnceAndDiesAfterItsLastLife) {
    SequenceRandom random({0.5});
    auto d = plain(3, 1);
    d->needStartDeadCounter = true;
    Running system(d->createInstance());
    system->update(0);
    EXPECT_EQ(system->liveParticleCount(), 3u);
    system->update(0.6);
    EXPECT_TRUE(system->alive());
    system->update(0.6);
    EXPECT_FALSE(system->alive());
    EXPECT_EQ(system->liveParticleCount(), 0u);
    // A dead instance no longer moves.
    system->update(0.5);
    // The dead system ignored the 0.5 s, or the age would be 1.7. Exact equality holds because 0.6
    // + 0.6 only doubles the number.
    EXPECT_EQ(age(*system.p, 0), 1.2);
}

// A creation period of 1 s spread evenly over two particles puts the births half a second apart,
// so the second starts at age -0.5. Killed while it still waits, it goes on to 0.25, 0.75 and
// 1.25.
TEST(ParticleSystemInstance, KilledParticlesFinishTheirLifeAndWaitingOnesLiveOnce) {
    SequenceRandom random({0.5});
    auto d = plain(2, 1);
    d->uniformCreation = true;
    d->creationPeriod = 1;
    Running system(d->createInstance());
    system->update(0);
    EXPECT_EQ(age(*system.p, 0), 0);
    EXPECT_EQ(age(*system.p, 1), -0.5);
    system->kill();
    system->update(0.75);
    EXPECT_EQ(age(*system.p, 1), 0.25);
    system->update(0.5);
    // Without the kill this particle would have been reborn and stand at 0.25.
    EXPECT_EQ(age(*system.p, 0), 1.25);
    EXPECT_TRUE(system->alive());
    system->update(0.5);
    EXPECT_FALSE(system->alive());
}

// Freezing stops the age at 1 however long the step is, and a particle at exactly 1 still counts
// as live. After the kill even 0.01 s carries the ages past 1 and ends the system.
TEST(ParticleSystemInstance, FrozenParticlesHoldTheirEndUntilKilled) {
    SequenceRandom random({0.5});
    auto d = plain(2, 1);
    d->freeze = true;
    Running system(d->createInstance());
    system->update(0);
    system->update(5);
    EXPECT_EQ(age(*system.p, 0), 1);
    EXPECT_EQ(system->liveParticleCount(), 2u);
    system->update(0);
    EXPECT_TRUE(system->alive());
    system->kill();
    system->update(0.01);
    EXPECT_FALSE(system->alive());
}

// When both flags are set the burst wins: the particles pass 1 instead of stopping there, and the
// system dies.
TEST(ParticleSystemInstance, FreezeHoldsNothingForABurst) {
    SequenceRandom random({0.5});
    auto d = plain(2, 1);
    d->freeze = true;
    d->needStartDeadCounter = true;
    Running system(d->createInstance());
    system->update(0);
    system->update(1.5);
    EXPECT_FALSE(system->alive());
}

TEST(ParticleSystemInstance, LongAndNonFiniteStepsEndPromptly) {
    SequenceRandom random({0.5});
    auto d = plain(1, 1);
    Running system(d->createInstance());
    system->update(0);
    // Several lives in one step: the age keeps what is left of the last one.
    system->update(2.75);
    EXPECT_EQ(age(*system.p, 0), 0.75);
    // 0.75 + 3.25 is exactly 4 lives. A whole number leaves the particle at the end of its last
    // life, age 1, not at the start of a new one.
    system->update(3.25);
    EXPECT_EQ(age(*system.p, 0), 1);
    // Far beyond what subtracting lives one by one could ever finish.
    system->update(1e300);
    EXPECT_GT(age(*system.p, 0), 0);
    EXPECT_LE(age(*system.p, 0), 1);
    // The largest double is a whole number, and adding an age of at most 1 does not change it, so
    // the result is 1 as for the 4 lives above.
    system->update(std::numeric_limits<double>::max());
    EXPECT_EQ(age(*system.p, 0), 1);
    const double before = age(*system.p, 0);
    // A step that is not finite leaves the age as it was, so one bad time value does not spoil the
    // particles for good.
    system->update(kNaN);
    system->update(std::numeric_limits<double>::infinity());
    EXPECT_EQ(age(*system.p, 0), before);
}

TEST(ParticleSystemInstance, ANoLifeParticleLivesAHundredthOfASecond) {
    SequenceRandom random({0.5});
    auto d = plain(1, 0);
    Running system(d->createInstance());
    system->update(0);
    // The multiplier is lives per second, so 100 stands for a life of 0.01 s in place of a
    // division by zero.
    EXPECT_EQ(system->particles()[P::TIME_MULTIPLIER_OFFSET], 100);
}

TEST(ParticleSystemInstance, BirthsPassThroughTheEmitterMatrix) {
    SequenceRandom random({0.5});
    auto d = plain(1, 1);
    Running system(d->createInstance());
    // A translation by (30, -4) and nothing else, so a particle born at the origin ends up at
    // exactly those numbers.
    system->emmiterMatrix = Matrix2D(1, 0, 30, 0, 1, -4);
    system->update(0);
    EXPECT_EQ(system->particles()[P::X_OFFSET], 30);
    EXPECT_EQ(system->particles()[P::Y_OFFSET], -4);
}

TEST(ParticleSystemInstance, ColorUnpacksAlphaRedGreenBlue) {
    auto d = plain(1, 1);
    Running system(d->createInstance());
    // Each byte is divided by 255: 0x80 gives alpha 128/255, 0xFF red 1, 0x40 green 64/255 and
    // 0x00 blue 0. Four different bytes reveal any two channels swapped.
    system->setColor(0x80FF4000u);
    EXPECT_EQ(system->alpha, 128.0 / 255);
    EXPECT_EQ(system->red, 1);
    EXPECT_EQ(system->green, 64.0 / 255);
    EXPECT_EQ(system->blue, 0);
}

TEST(ParticleSystemInstance, ThePoolHandsBackAFreshInstanceAndRefusesASecondDispose) {
    SequenceRandom random({0.5});
    auto d = plain(2, 1);
    d->name = "glow";
    d->additive = true;
    // Held as a bare pointer because the test disposes it itself; a Running would dispose it once
    // more at the end.
    P* first = d->createInstance();
    // Changes the colour and matrix and marks the instance as killed and updated, so that each of
    // the checks on the next instance would notice state left over.
    first->setColor(0);
    first->emmiterMatrix.translate(5, 5);
    first->kill();
    first->update(0);
    first->dispose();
    EXPECT_THROW(first->dispose(), Error);
    Running again(d->createInstance());
    // The same address shows that the pool reused the instance, which gives the checks on its
    // fresh state their meaning.
    EXPECT_EQ(again.p, first);
    EXPECT_EQ(again->red, 1);
    EXPECT_EQ(again->alpha, 1);
    EXPECT_TRUE(again->emmiterMatrix.isElementwiseEqual(Matrix2D::Identity));
    EXPECT_FALSE(again->dead());
    EXPECT_FALSE(again->everUpdated());
    EXPECT_TRUE(again->particles().empty());
    EXPECT_EQ(again->name(), "glow");
    EXPECT_TRUE(again->additive());
}

TEST(ParticleSystemInstance, ADefinitionOutsideTheVertexLimitIsRefusedAtStart) {
    auto d = plain(20000, 1);
    Running system(d->createInstance());
    // Creating the instance succeeds; the particle count is refused only when the first update
    // starts the system. The guard still disposes the instance after the throw.
    EXPECT_THROW(system->update(0), RangeError);
}

}  // namespace
}  // namespace kestrel
