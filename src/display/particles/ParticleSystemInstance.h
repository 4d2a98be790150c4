#pragma once
// A running particle system: the fixed set of particles of one definition, simulated on the
// CPU. Particles are one flat list of 14 numbers each; one pass a step runs every spline of a
// particle in turn. A spline whose value only the particle's random integer fixes (a constant
// size or colour) is written once a life, when the particle's age first reaches its nodes.
// When no step reads what the splines write (every spline a segment of two nodes), a step
// that follows no drawing only notes each particle's age while inside the nodes; the outputs
// are worked out from it when something reads the particles (particles(), render), with the
// same numbers.
// Instances come from a process-wide free list (Make) and go back with dispose. Random numbers
// come from the platform's uniform generator (Platform::random), which tests replace with their
// own sequence.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/particles/ParticleSystem.h"
#include "display/particles/emitter/IEmitter.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace kestrel {

class Render2D;

class ParticleSystemInstance {
public:
    static constexpr size_t PARTICLE_DATA_SIZE = 14;
    static constexpr size_t X_OFFSET = 0;
    static constexpr size_t Y_OFFSET = 1;
    static constexpr size_t ROTATION_OFFSET = 2;
    static constexpr size_t WIDTH_OFFSET = 3;
    static constexpr size_t HEIGHT_OFFSET = 4;
    static constexpr size_t TIMESTAMP_OFFSET = 5;
    static constexpr size_t TIME_MULTIPLIER_OFFSET = 6;
    static constexpr size_t TEMP_X_OFFSET = 7;
    static constexpr size_t TEMP_Y_OFFSET = 8;
    static constexpr size_t SPIN_OFFSET = 9;
    static constexpr size_t COLOR_OFFSET = 10;

    // A pooled instance set up for the definition, which it keeps until disposed.
    static ParticleSystemInstance* Make(std::shared_ptr<const ParticleSystem> definition);

    // Advances by dt seconds; a step that is not finite counts as 0. The first update (also
    // with a step of 0) starts the particles.
    void update(double dt);
    // Draws the live particles as one polygon batch under the instance tint; nothing while
    // the definition's texture has no device id.
    void render(Render2D& render) const;
    // Stops the spawner: particles that end their life are not reborn.
    void kill() { dead_ = true; }
    // The tint from a packed 0xAARRGGBB colour.
    void setColor(uint32_t argb);
    // Back to the free list; a second dispose of the same instance raises.
    void dispose();

    bool alive() const { return alive_; }
    bool dead() const { return dead_; }
    bool everUpdated() const { return everUpdated_; }
    bool additive() const { return definition_->additive; }
    const std::string& name() const { return definition_->name; }
    int32_t bindType() const { return definition_->bindType; }
    const ParticleSystem& getEffectType() const { return *definition_; }
    const std::vector<double>& particles() const {
        evaluateSegments();
        return particles_;
    }
    const std::vector<int32_t>& randomSource() const { return random_; }
    // Particles whose age is from 0 to 1: the ones drawn.
    size_t liveParticleCount() const;

    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;
    // Birth positions pass through it (the effect's placement for systems bound to the
    // emitter).
    Matrix2D emmiterMatrix;

private:
    friend class FreeList<ParticleSystemInstance>;
    ParticleSystemInstance() = default;

    static FreeList<ParticleSystemInstance>& Pool();

    void start();
    void birth(size_t index);
    double lifeMultiplier() const;
    // Ages the particles from the last to the first; the number counted as ended. With kNote,
    // also the segments' share of the spline pass (noteSegments).
    template <bool kNote>
    size_t lifePass(double dt);
    void applySplines(double dt);
    // The spline pass of particle k at age t, part of lifePass, when every spline not fixed
    // for a life is one segment (segmentsOnly_): the fixed splines when due, and the age
    // noted for the segments whose nodes hold it. The caller passes the data of notedAges_
    // and noted_, kept in registers over the pass.
    void noteSegments(size_t k, double t, double* ages, uint16_t* noted);
    // The spline pass over all particles writing the segment outputs at once, for a system
    // that is being drawn.
    void applySegments();
    // Writes the segment outputs of every particle with a noted age, or of particle k, for
    // the ages noted and the random integer the particle had then.
    void evaluateSegments() const;
    void evaluateSegments(size_t k) const;
    // Whether particle k's splines fixed for its life are due at age t: once in its life, and
    // at every age that is not a number. Inline, as every particle asks it every frame.
    bool fixedDue(size_t k, double t) const {
        return t != t || (fixedWritten_[k] == 0 && t >= fixedFirst_ && t <= fixedLast_);
    }
    // Writes particle k's splines fixed for its life, due (age t, key q, data p).
    void writeFixed(size_t k, double t, int32_t q, double* p);
    // Works out particle index's segment weights for its random integer.
    void keySegments(size_t index);
    // Sorts the definition's splines into the ones written once a life and the others.
    void planSplines();
    // A new random integer for particle index: its splines fixed for a life are due again.
    void rekey(size_t index, int32_t key);

    std::shared_ptr<const ParticleSystem> definition_;
    std::unique_ptr<IEmitter> emitter_;
    // Mutable: reading the particles first writes the segment outputs still owed.
    mutable std::vector<double> particles_;
    std::vector<int32_t> random_;
    // Per particle: the splines fixed for its life are written for its random integer.
    std::vector<uint8_t> fixedWritten_;
    // The splines written once a life (all over the same nodes) with their output offsets;
    // fixed_[s] says spline s is one of them.
    struct FixedOutput {
        const FastSpline* spline;
        size_t offset;
    };
    std::array<FixedOutput, ParticleSystem::kSplineCount> fixedOutputs_{};
    size_t fixedCount_ = 0;
    std::array<bool, ParticleSystem::kSplineCount> fixed_{};
    double fixedFirst_ = 0;
    double fixedLast_ = 0;
    // The other splines when all have two nodes and no step between them reads an output
    // (no orientation, no velocity): each a segment evaluated straight from its copied numbers.
    struct SegmentOutput {
        double first;
        double last;
        double span;
        double lower[4];
        double upper[4];
        uint32_t seed;
        bool similarity;
        size_t offset;
        // Its nodes' entry in segmentNodes_.
        size_t nodes;
    };
    std::array<SegmentOutput, ParticleSystem::kSplineCount> segmentOutputs_{};
    size_t segmentCount_ = 0;
    // Segment o at u past its first node, for the weights of a particle's random integer.
    static double segmentValue(const SegmentOutput& o, const double* weights, double u, double f);
    // The distinct nodes of the segments (the bits of first and last): one range check and
    // one blend fraction each, whatever the number of segments over them.
    struct SegmentNodes {
        double first;
        double last;
        double span;
    };
    std::array<SegmentNodes, ParticleSystem::kSplineCount> segmentNodes_{};
    size_t segmentNodesCount_ = 0;
    bool segmentsOnly_ = false;
    // Per particle and segment output, what its random integer fixes of the blend: the weight
    // of a similarity spline, else the weights at the two nodes.
    std::vector<double> segmentKeys_;
    // Per particle and entry of segmentNodes_, the last age inside those nodes not yet
    // evaluated; bit j of noted_[k] says particle k's entry j holds one. A new random integer
    // first evaluates what the old one owes.
    std::vector<double> notedAges_;
    mutable std::vector<uint16_t> noted_;
    mutable bool anyNoted_ = false;
    // Drawn since the last step.
    mutable bool drawn_ = false;
    // This step's life pass notes the segments' ages (segmentsOnly_ and not drawn).
    bool noting_ = false;
    bool dead_ = false;
    bool alive_ = true;
    bool everUpdated_ = false;
};

}  // namespace kestrel
