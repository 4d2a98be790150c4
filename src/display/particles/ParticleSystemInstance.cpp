/*
 * Ages, emits and draws a fixed set of particles held in one flat list of numbers. Make prepares a
 * pooled instance and sorts the definition's splines by how they can be evaluated; the first
 * update fills the particles. An update runs the life pass (ages, births, rebirths) and then the
 * spline pass, which works at the new ages. Where the splines allow it, the life pass merely notes
 * ages, and evaluateSegments turns them into outputs when render or particles() needs them. Random
 * draws follow a fixed order, so moving one changes the numbers a given random sequence produces.
 */
#include "display/particles/ParticleSystemInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "platform/Platform.h"

namespace kestrel {
namespace {

// Random integers of first births and of rebirths are drawn from different ranges.
constexpr double kStartKeys = 12354;
constexpr double kRebirthKeys = 78345354;

int32_t randomKey(double range) {
    return static_cast<int32_t>(platform::Platform::random().uniform() * range);
}

// The age after a life ends inside a step: the loop "subtract 1 while above 1" in one step.
// Subtracting 1 from a double below 2^53 is exact, so the loop leaves the fractional part,
// or 1 for a whole number; a step too long to count keeps the particle at its end.
double wrapAge(double age) {
    // The caller has already subtracted 1: an age of 2.25 arrives as 1.25 and leaves 0.25, and an
    // age of 2 arrives as 1 and stays 1. fmod of an infinity would give not a number.
    if (!std::isfinite(age))
        return 1;
    const double rest = std::fmod(age, 1.0);
    return rest == 0 ? 1.0 : rest;
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

double Low16(uint32_t z) {
    return static_cast<double>(z & 0xFFFFu) / 65536.0;
}

double Horner(const double* c, double u) {
    return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
}

// Unlike ==, this tells 0.0 from -0.0 and finds a not-a-number equal to its own bit pattern, so
// only identical nodes are merged.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

FreeList<ParticleSystemInstance>& ParticleSystemInstance::Pool() {
    return FreeList<ParticleSystemInstance>::Shared();
}

// A pooled object keeps the state of its earlier use, so what a run leaves behind is reset here or
// recomputed by planSplines. A field added to the class needs the same treatment.
ParticleSystemInstance* ParticleSystemInstance::Make(
    std::shared_ptr<const ParticleSystem> definition) {
    if (!definition || !definition->emitter)
        throw Error("a particle system instance needs a definition with an emitter");
    ParticleSystemInstance* p = Pool().Take();
    // A clone of its own, because an emitter may carry running state such as memoizedSpin. This
    // and the next line read definition before it is moved into definition_.
    p->emitter_ = definition->emitter->clone();
    p->dead_ = definition->needStartDeadCounter;
    p->definition_ = std::move(definition);
    p->alive_ = true;
    p->everUpdated_ = false;
    p->red = p->green = p->blue = p->alpha = 1;
    p->particles_.clear();
    p->random_.clear();
    p->fixedWritten_.clear();
    p->segmentKeys_.clear();
    p->notedAges_.clear();
    p->noted_.clear();
    p->anyNoted_ = false;
    p->drawn_ = false;
    p->noting_ = false;
    p->planSplines();
    p->emmiterMatrix.makeIdentity();
    return p;
}

void ParticleSystemInstance::dispose() {
    if (!FreeList<ParticleSystemInstance>::isLive(this))
        throw Error("particle system instance disposed twice");
    particles_.clear();
    random_.clear();
    fixedWritten_.clear();
    segmentKeys_.clear();
    notedAges_.clear();
    noted_.clear();
    anyNoted_ = false;
    drawn_ = false;
    emitter_.reset();
    definition_.reset();
    Pool().Give(this);
}

void ParticleSystemInstance::setColor(uint32_t argb) {
    alpha = static_cast<double>((argb >> 24) & 0xFF) / 255;
    red = static_cast<double>((argb >> 16) & 0xFF) / 255;
    green = static_cast<double>((argb >> 8) & 0xFF) / 255;
    blue = static_cast<double>(argb & 0xFF) / 255;
}

// Reads only ages, which are current after a step, so owed segment outputs need not be evaluated
// first. The range must match the test in render, which sizes its batch from this count.
size_t ParticleSystemInstance::liveParticleCount() const {
    size_t live = 0;
    for (size_t at = TIMESTAMP_OFFSET; at < particles_.size(); at += PARTICLE_DATA_SIZE)
        if (particles_[at] >= 0 && particles_[at] <= 1)
            ++live;
    return live;
}

// Turns a life in seconds into age per second, with age 1 as the end of life. With lifeTime 2,
// variation 0.5 and a draw of 0.75 the life is 2.25 s, the result about 0.444. The floor also
// catches zero and negative lives.
double ParticleSystemInstance::lifeMultiplier() const {
    const ParticleSystem& d = *definition_;
    double life =
        d.lifeTime + d.lifeTimeVariation * (platform::Platform::random().uniform() - 0.5) * 2;
    if (life < 0.01)
        life = 0.01;
    return 1 / life;
}

void ParticleSystemInstance::birth(size_t index) {
    const size_t at = index * PARTICLE_DATA_SIZE;
    emitter_->emit(definition_->maxParticles, particles_, at, X_OFFSET, Y_OFFSET,
                   definition_->velocityBased ? static_cast<int>(SPIN_OFFSET) : -1);
    // Both coordinates are copied first, as each transformed one needs both. The matrix is applied
    // at birth, so moving it later does not carry along particles already born.
    const double x = particles_[at + X_OFFSET];
    const double y = particles_[at + Y_OFFSET];
    const Matrix2D& m = emmiterMatrix;
    particles_[at + X_OFFSET] = m.a * x + m.b * y + m.tx;
    particles_[at + Y_OFFSET] = m.c * x + m.d * y + m.ty;
}

// Checks the count before sizing a list by it. Draws run in a fixed order: the keys of the whole
// set, then per particle the delay (if creation is not uniform), the life and whatever the emitter
// draws.
void ParticleSystemInstance::start() {
    const ParticleSystem& d = *definition_;
    if (d.maxParticles < 0 || d.maxParticles > ParticleSystem::kMaxParticles)
        throw RangeError("particle system \"" + d.name + "\" has maxParticles " +
                         std::to_string(d.maxParticles) + ", outside 0 to " +
                         std::to_string(ParticleSystem::kMaxParticles));
    const auto n = static_cast<size_t>(d.maxParticles);
    double t0 = d.creationTime;
    random_.resize(n);
    for (int32_t& key : random_)
        key = randomKey(kStartKeys);
    fixedWritten_.assign(n, 0);
    if (segmentsOnly_) {
        segmentKeys_.resize(n * 2 * segmentCount_);
        for (size_t i = 0; i < n; ++i)
            keySegments(i);
        notedAges_.assign(n * segmentNodesCount_, 0.0);
        noted_.assign(n, 0);
    }
    particles_.assign(n * PARTICLE_DATA_SIZE, 0.0);
    for (size_t i = 0; i < n; ++i) {
        double delay = t0;
        if (!d.uniformCreation)
            delay += platform::Platform::random().uniform() * d.creationPeriod;
        const double m = lifeMultiplier();
        const size_t at = i * PARTICLE_DATA_SIZE;
        // A negative age is a wait: a delay of 2 s with a life of 4 s (m = 0.25) starts at -0.5
        // and reaches 0 after 2 s.
        particles_[at + TIMESTAMP_OFFSET] = -delay * m;
        particles_[at + TIME_MULTIPLIER_OFFSET] = m;
        // Gives a waiting particle a first position; lifePass emits it again in the step its age
        // crosses 0, with the matrix of that moment.
        birth(i);
        if (d.uniformCreation && n > 1)
            t0 += d.creationPeriod / static_cast<double>(n);
    }
    everUpdated_ = true;
}

// Inline, as every particle runs it every step.
inline void ParticleSystemInstance::noteSegments(size_t k, double t, double* ages,
                                                 uint16_t* noted) {
    if (fixedDue(k, t))
        writeFixed(k, t, random_[k], particles_.data() + k * PARTICLE_DATA_SIZE);
    const size_t count = segmentNodesCount_;
    const SegmentNodes* nodes = segmentNodes_.data();
    // An age that is not a number passes the range check, as in FastSpline::query.
    if (count == 1) {
        // The usual definition: every segment over the same nodes.
        if (!(t < nodes->first || t > nodes->last)) {
            ages[k] = t;
            noted[k] = 1;
        }
        // An age outside the nodes leaves an earlier note standing, so the output later becomes
        // what the last age inside would have written.
        return;
    }
    ages += k * count;
    unsigned marks = 0;
    for (size_t j = 0; j < count; ++j) {
        if (t < nodes[j].first || t > nodes[j].last)
            continue;
        ages[j] = t;
        marks |= 1u << j;
    }
    noted[k] = static_cast<uint16_t>(noted[k] | marks);
}

// The numbers FastSpline::query gives on a spline of two nodes, in the same operations: the
// segment at u past its first node, f the blend fraction u / span.
inline double ParticleSystemInstance::segmentValue(const SegmentOutput& o, const double* weights,
                                                   double u, double f) {
    const double lower = Horner(o.lower, u);
    const double upper = Horner(o.upper, u);
    // w is the share of the lower curve. With lower 2, upper 4, weights 0.25 and 0.75 and f = 0.5,
    // w is 0.5 and the result 3; a similarity spline keeps w = 0.25 and gives 3.5.
    double w = weights[0];
    if (!o.similarity)
        w = weights[1] * f + w * (1 - f);
    return lower * w + upper * (1 - w);
}

// The direct counterpart of noteSegments followed by evaluateSegments, with the same range checks
// and arithmetic. A change to one path has to be made in the other to keep the numbers equal.
void ParticleSystemInstance::applySegments() {
    const SegmentOutput* begin = segmentOutputs_.data();
    const SegmentOutput* end = begin + segmentCount_;
    const bool shared = segmentNodesCount_ == 1;
    const size_t n = random_.size();
    for (size_t k = 0; k < n; ++k) {
        double* p = particles_.data() + k * PARTICLE_DATA_SIZE;
        const double t = p[TIMESTAMP_OFFSET];
        if (fixedDue(k, t))
            writeFixed(k, t, random_[k], p);
        const double* weights = segmentKeys_.data() + k * 2 * segmentCount_;
        if (shared) {
            if (t < begin->first || t > begin->last)
                continue;
            const double u = t - begin->first;
            const double f = u / begin->span;
            for (const SegmentOutput* o = begin; o != end; ++o, weights += 2) {
                const double lower = Horner(o->lower, u);
                const double upper = Horner(o->upper, u);
                double w = weights[0];
                if (!o->similarity)
                    w = weights[1] * f + w * (1 - f);
                p[o->offset] = lower * w + upper * (1 - w);
            }
            continue;
        }
        for (const SegmentOutput* o = begin; o != end; ++o, weights += 2) {
            if (t < o->first || t > o->last)
                continue;
            const double u = t - o->first;
            p[o->offset] = segmentValue(*o, weights, u, u / o->span);
        }
    }
}

template <bool kNote>
size_t ParticleSystemInstance::lifePass(double dt) {
    const ParticleSystem& d = *definition_;
    // Neither grows in the pass.
    double* const ages = notedAges_.data();
    uint16_t* const noted = noted_.data();
    size_t ended = 0;
    if (kNote && dead_ && segmentNodesCount_ == 1) {
        // The usual killed system: no rebirth, every segment over the same nodes. The same
        // numbers as the walk below, with what it asks of each particle that cannot apply
        // left out.
        const double first = segmentNodes_[0].first;
        const double last = segmentNodes_[0].last;
        for (size_t i = random_.size(); i-- > 0;) {
            double* p = particles_.data() + i * PARTICLE_DATA_SIZE;
            const double a = p[TIMESTAMP_OFFSET];
            const double st = dt * p[TIME_MULTIPLIER_OFFSET];
            // True in the step that takes the age from below 0 to 0 or above: a = -0.1 with st =
            // 0.25 emits the particle and leaves it at 0.15. Killing a system therefore does not
            // cancel particles still waiting.
            if (a < 0 && a >= -st)
                birth(i);
            const double age = a + st;
            // A particle that has ended is counted again in later steps, so the sum is the total
            // ended so far, which is what update compares with the particle count.
            ended += age > 1 ? 1 : 0;
            p[TIMESTAMP_OFFSET] = age;
            if (fixedDue(i, age))
                writeFixed(i, age, random_[i], p);
            if (!(age < first || age > last)) {
                ages[i] = age;
                noted[i] = 1;
            }
        }
        anyNoted_ = true;
        return ended;
    }
    for (size_t i = random_.size(); i-- > 0;) {
        const size_t at = i * PARTICLE_DATA_SIZE;
        const double a = particles_[at + TIMESTAMP_OFFSET];
        const double st = dt * particles_[at + TIME_MULTIPLIER_OFFSET];
        if (a < 0 && a >= -st)
            birth(i);
        double age = a + st;
        if (age > 1) {
            // dead_ is tested before freeze, so a killed system runs out even when its definition
            // freezes. Until then a frozen particle stays at age 1, which still counts as live and
            // is drawn.
            if (dead_) {
                ++ended;
            } else if (d.freeze) {
                age = 1;
            } else {
                // The overshoot is still measured with the old multiplier; the new one applies
                // from the next step. With a = 0.9 and st = 0.3 the reborn particle starts at 0.2.
                age = wrapAge(age - 1);
                particles_[at + TIME_MULTIPLIER_OFFSET] = lifeMultiplier();
                rekey(i, randomKey(kRebirthKeys));
                // When a was below 0, the check above has already emitted the particle in this
                // step, and a second birth would run the emitter twice for one life.
                if (a >= 0)
                    birth(i);
            }
        }
        particles_[at + TIMESTAMP_OFFSET] = age;
        // The particle's age is final for the step, and the spline pass reads only its own
        // particle: the segments' share of it runs here, in the same walk.
        if (kNote)
            noteSegments(i, age, ages, noted);
    }
    if (kNote)
        anyNoted_ = true;
    return ended;
}

void ParticleSystemInstance::rekey(size_t index, int32_t key) {
    random_[index] = key;
    fixedWritten_[index] = 0;
    if (segmentsOnly_) {
        // Ages noted so far belong to the old key, so they are evaluated with the old weights
        // before keySegments overwrites those.
        evaluateSegments(index);
        keySegments(index);
    }
}

// Unsigned arithmetic wraps, and just the low 16 bits are used: key 7 with seed 10000 gives 70000,
// whose low bits are 4464, a weight of about 0.068. The second weight shifts the same product by
// kNodeKey.
void ParticleSystemInstance::keySegments(size_t index) {
    double* weights = segmentKeys_.data() + index * 2 * segmentCount_;
    const auto q = static_cast<uint32_t>(random_[index]);
    for (size_t i = 0; i < segmentCount_; ++i) {
        const uint32_t base = q * segmentOutputs_[i].seed;
        weights[2 * i] = Low16(base);
        weights[2 * i + 1] = Low16(base + FastSpline::kNodeKey);
    }
}

void ParticleSystemInstance::planSplines() {
    const ParticleSystem& d = *definition_;
    // Outputs that no other step writes keep what the spline wrote: the rotation unless the
    // particles turn with their motion, the path offsets unless the rotation reads their
    // gradients there first, the sizes and the colour.
    const bool byPath = d.orientParticles && !d.velocityBased;
    struct Candidate {
        ParticleSystem::Spline spline;
        size_t offset;
        bool keeps;
    };
    const Candidate candidates[] = {
        {ParticleSystem::Angle, ROTATION_OFFSET, !d.orientParticles},
        {ParticleSystem::XPos, TEMP_X_OFFSET, !byPath},
        {ParticleSystem::YPos, TEMP_Y_OFFSET, !byPath},
        {ParticleSystem::XScale, WIDTH_OFFSET, true},
        {ParticleSystem::YScale, HEIGHT_OFFSET, true},
        {ParticleSystem::Red, COLOR_OFFSET, true},
        {ParticleSystem::Green, COLOR_OFFSET + 1, true},
        {ParticleSystem::Blue, COLOR_OFFSET + 2, true},
        {ParticleSystem::Alpha, COLOR_OFFSET + 3, true},
    };
    fixed_.fill(false);
    fixedCount_ = 0;
    for (const Candidate& c : candidates) {
        const FastSpline& spline = d.spline(c.spline);
        if (!c.keeps || !spline.constantPerKey())
            continue;
        // One flag per particle and one node range serve the fixed splines together, so the first
        // one found sets the range, and a constant spline over other nodes is handled with the
        // remaining ones below.
        if (fixedCount_ == 0) {
            fixedFirst_ = spline.firstNode();
            fixedLast_ = spline.lastNode();
        } else if (spline.firstNode() != fixedFirst_ || spline.lastNode() != fixedLast_) {
            continue;
        }
        fixed_[c.spline] = true;
        fixedOutputs_[fixedCount_++] = {&spline, c.offset};
    }
    segmentCount_ = 0;
    segmentNodesCount_ = 0;
    segmentsOnly_ = !d.orientParticles && !d.velocityBased;
    for (const Candidate& c : candidates) {
        const FastSpline& spline = d.spline(c.spline);
        if (fixed_[c.spline])
            continue;
        // One spline without exactly two nodes sends the whole system to the general loop in
        // applySplines. The segment lists may be incomplete after the break, so segmentsOnly_ must
        // be checked before they are read.
        if (spline.n() != 2) {
            segmentsOnly_ = false;
            break;
        }
        const std::vector<double>& v = spline.values();
        size_t nodes = 0;
        while (nodes < segmentNodesCount_ && !(SameBits(segmentNodes_[nodes].first, v[0]) &&
                                               SameBits(segmentNodes_[nodes].last, v[1])))
            ++nodes;
        if (nodes == segmentNodesCount_)
            segmentNodes_[segmentNodesCount_++] = {v[0], v[1], v[1] - v[0]};
        segmentOutputs_[segmentCount_++] = {v[0],
                                            v[1],
                                            v[1] - v[0],
                                            {v[2], v[3], v[4], v[5]},
                                            {v[6], v[7], v[8], v[9]},
                                            static_cast<uint32_t>(spline.uniqueSeed()),
                                            spline.similarity(),
                                            c.offset,
                                            nodes};
    }
}

void ParticleSystemInstance::evaluateSegments() const {
    if (!anyNoted_)
        return;
    for (size_t k = 0; k < noted_.size(); ++k)
        evaluateSegments(k);
    anyNoted_ = false;
}

// Inline: a drawn frame runs it for every particle it draws whose outputs are owed.
inline void ParticleSystemInstance::evaluateSegments(size_t k) const {
    const uint16_t noted = noted_[k];
    if (noted == 0)
        return;
    noted_[k] = 0;
    const double* ages = notedAges_.data() + k * segmentNodesCount_;
    double* p = particles_.data() + k * PARTICLE_DATA_SIZE;
    const double* weights = segmentKeys_.data() + k * 2 * segmentCount_;
    const SegmentOutput* end = segmentOutputs_.data() + segmentCount_;
    if (segmentNodesCount_ == 1) {
        const double u = ages[0] - segmentNodes_[0].first;
        const double f = u / segmentNodes_[0].span;
        for (const SegmentOutput* o = segmentOutputs_.data(); o != end; ++o, weights += 2)
            p[o->offset] = segmentValue(*o, weights, u, f);
        return;
    }
    for (const SegmentOutput* o = segmentOutputs_.data(); o != end; ++o, weights += 2) {
        // Outputs whose nodes hold no noted age keep their values: noted = 0b101 evaluates the
        // outputs of entries 0 and 2 and passes over those of entry 1.
        if ((noted >> o->nodes & 1) == 0)
            continue;
        const double u = ages[o->nodes] - segmentNodes_[o->nodes].first;
        p[o->offset] = segmentValue(*o, weights, u, u / segmentNodes_[o->nodes].span);
    }
}

void ParticleSystemInstance::writeFixed(size_t k, double t, int32_t q, double* p) {
    const FixedOutput* fixedEnd = fixedOutputs_.data() + fixedCount_;
    if (t != t) {
        // An age that is not a number gives not a number at every query.
        for (const FixedOutput* f = fixedOutputs_.data(); f != fixedEnd; ++f)
            f->spline->query(t, q, p[f->offset]);
    } else {
        for (const FixedOutput* f = fixedOutputs_.data(); f != fixedEnd; ++f)
            p[f->offset] = f->spline->constantFor(q);
        fixedWritten_[k] = 1;
    }
}

// Every step of a particle reads and writes only that particle, so running them particle by
// particle gives the numbers of running each over all particles in turn.
void ParticleSystemInstance::applySplines(double dt) {
    using S = ParticleSystem::Spline;
    const ParticleSystem& d = *definition_;
    const bool byPath = d.orientParticles && !d.velocityBased;
    const bool byMotion = d.orientParticles && d.velocityBased;
    if (segmentsOnly_) {
        if (!noting_)
            applySegments();
        return;
    }
    const size_t n = random_.size();
    for (size_t k = 0; k < n; ++k) {
        double* p = particles_.data() + k * PARTICLE_DATA_SIZE;
        const double t = p[TIMESTAMP_OFFSET];
        const int32_t q = random_[k];
        auto query = [&](S s, size_t offset) {
            if (!fixed_[s])
                d.spline(s).query(t, q, p[offset]);
        };
        if (fixedDue(k, t))
            writeFixed(k, t, q, p);
        query(S::Angle, ROTATION_OFFSET);
        if (byPath) {
            // The gradients go into the slots that the path queries below then fill, so this order
            // matters. Gradients of 1 and 1 give a rotation of about 0.785 rad; one that is not a
            // number leaves the Angle result.
            const double gx = d.spline(S::XPos).gradientAt(t, q);
            const double gy = d.spline(S::YPos).gradientAt(t, q);
            p[TEMP_X_OFFSET] = gx;
            p[TEMP_Y_OFFSET] = gy;
            if (!std::isnan(gx) && !std::isnan(gy))
                p[ROTATION_OFFSET] = std::atan2(gy, gx);
        }
        query(S::XPos, TEMP_X_OFFSET);
        query(S::YPos, TEMP_Y_OFFSET);
        // Here the two path splines mean direction and speed instead of an offset: direction 0 at
        // speed 100 over 0.016 s moves x by 1.6. The position accumulates, so it depends on the
        // sequence of steps since birth.
        if (d.velocityBased) {
            const double direction = p[TEMP_X_OFFSET] + p[SPIN_OFFSET];
            const double speed = p[TEMP_Y_OFFSET];
            p[X_OFFSET] += std::cos(direction) * speed * dt;
            p[Y_OFFSET] += std::sin(direction) * speed * dt;
        }
        query(S::XScale, WIDTH_OFFSET);
        query(S::YScale, HEIGHT_OFFSET);
        if (byMotion)
            p[ROTATION_OFFSET] = p[TEMP_X_OFFSET] + p[SPIN_OFFSET];
        query(S::Red, COLOR_OFFSET);
        query(S::Green, COLOR_OFFSET + 1);
        query(S::Blue, COLOR_OFFSET + 2);
        query(S::Alpha, COLOR_OFFSET + 3);
    }
}

void ParticleSystemInstance::update(double dt) {
    if (!alive_)
        return;
    if (!std::isfinite(dt))
        dt = 0;
    if (!everUpdated_)
        start();
    // A system drawn after its last step is likely drawn after this one: its segment outputs
    // are written by the spline pass, as the drawing would read them all anyway (what earlier
    // steps left owed first); otherwise the life pass notes them.
    noting_ = segmentsOnly_ && !drawn_;
    if (segmentsOnly_ && drawn_)
        evaluateSegments();
    drawn_ = false;
    const size_t ended = noting_ ? lifePass<true>(dt) : lifePass<false>(dt);
    // Ended particles are counted only once the system is killed, so a system with particles stops
    // only after kill. With maxParticles 0 the test is 0 >= 0 and the first update already ends
    // it.
    if (ended >= random_.size())
        alive_ = false;
    applySplines(dt);
}

void ParticleSystemInstance::render(Render2D& render) const {
    const ParticleSystem& d = *definition_;
    if (!d.texture || d.texture->texture_id() == 0)
        return;
    const size_t live = liveParticleCount();
    if (live == 0)
        return;
    // Set after the early returns, so a system without a texture or live particles does not count
    // as drawn, and its next step can go on noting ages.
    drawn_ = true;
    // Steps not followed by a drawing leave outputs owed.
    evaluateSegments();
    render.pushColor(red, green, blue, alpha, 1);
    render.setTexture(0, d.texture->texture_id());
    // At most 16,383 particles, so the counts stay within one batch.
    int32_t b = render.beginPolygon(static_cast<int32_t>(4 * live), static_cast<int32_t>(2 * live));
    for (size_t i = random_.size(); i-- > 0;) {
        const double* p = particles_.data() + i * PARTICLE_DATA_SIZE;
        const double age = p[TIMESTAMP_OFFSET];
        // Written so that an age that is not a number is skipped too, as in liveParticleCount;
        // otherwise the quads would not match the counts given to beginPolygon.
        if (!(age >= 0 && age <= 1))
            continue;
        double x = p[X_OFFSET];
        double y = p[Y_OFFSET];
        if (!d.velocityBased) {
            x += p[TEMP_X_OFFSET];
            y += p[TEMP_Y_OFFSET];
        }
        const double cosine = std::cos(p[ROTATION_OFFSET]);
        const double sine = std::sin(p[ROTATION_OFFSET]);
        const double w = p[WIDTH_OFFSET];
        const double h = p[HEIGHT_OFFSET];
        // (ux, uy) is the rotated width edge and (vx, vy) the rotated height edge. The anchor is a
        // fraction of each: position (100, 100), size 10 by 20, no rotation and anchor (0.5, 0.5)
        // put the first corner at (95, 90).
        const double ux = w * cosine, uy = w * sine;
        const double vx = -h * sine, vy = h * cosine;
        const double ox = x - d.anchorX * ux - d.anchorY * vx;
        const double oy = y - d.anchorX * uy - d.anchorY * vy;
        render.updateCurrentColor(clamp01(p[COLOR_OFFSET]), clamp01(p[COLOR_OFFSET + 1]),
                                  clamp01(p[COLOR_OFFSET + 2]), clamp01(p[COLOR_OFFSET + 3]), 1);
        render.addVertex(ox, oy, d.u0, d.v0);
        render.addVertex(ox + ux, oy + uy, d.u1, d.v0);
        render.addVertex(ox + vx, oy + vy, d.u0, d.v1);
        render.addVertex(ox + ux + vx, oy + uy + vy, d.u1, d.v1);
        render.addTriangle(b, b + 1, b + 2);
        render.addTriangle(b + 1, b + 2, b + 3);
        b += 4;
    }
    render.popColor();
}

}  // namespace kestrel
