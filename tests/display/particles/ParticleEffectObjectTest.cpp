#include "display/particles/ParticleEffectObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "display/particles/emitter/PointEmitter.h"
#include "display/support/DrawRig.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/Error.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

using testing::SequenceRandom;
using testsupport::Drawn;
using testsupport::Vertex;
using Positions = std::vector<std::array<double, 2>>;

FastSpline Constant(double value) {
    return FastSpline(2, 0, true, {0, 1, value, 0, 0, 0, value, 0, 0, 0});
}

// Two particles a second apart in a one-second life; quads 4 × 2 at x = 10 + 8·age, y = 20,
// coloured (0.5, 1, 1, 1), showing the piece (0.25, 0.5) to (0.75, 1).
std::shared_ptr<ParticleSystem> Pair(const TextureProviderPtr& texture) {
    auto d = std::make_shared<ParticleSystem>();
    d->maxParticles = 2;
    d->lifeTime = 1;
    d->uniformCreation = true;
    d->creationPeriod = 1;
    d->emitter = std::make_unique<PointEmitter>(0, 0, 0, false);
    d->splines[ParticleSystem::XPos] = FastSpline(2, 0, true, {0, 1, 10, 8, 0, 0, 10, 8, 0, 0});
    d->splines[ParticleSystem::YPos] = Constant(20);
    d->splines[ParticleSystem::XScale] = Constant(4);
    d->splines[ParticleSystem::YScale] = Constant(2);
    d->splines[ParticleSystem::Red] = Constant(0.5);
    for (size_t s : {ParticleSystem::Green, ParticleSystem::Blue, ParticleSystem::Alpha})
        d->splines[s] = Constant(1);
    d->texture = texture;
    d->u0 = 0.25;
    d->v0 = 0.5;
    d->u1 = 0.75;
    d->v1 = 1;
    return d;
}

DisplayRef<ParticleEffectObject> Effect(const std::vector<std::shared_ptr<ParticleSystem>>& defs) {
    auto effect = DisplayObject::Make<ParticleEffectObject>();
    for (const auto& d : defs)
        effect->addParticleSystem(d->createInstance());
    return effect;
}

// The four corners of a 4 × 2 quad centred on (x, y).
Positions Quad(double x, double y) {
    return {{x - 2, y - 1}, {x + 2, y - 1}, {x - 2, y + 1}, {x + 2, y + 1}};
}

Positions Join(Positions a, const Positions& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ParticleEffectTest : public testsupport::DrawRig {
protected:
    SequenceRandom random{{0.5}};
};

// The quads of the live particles, last particle first, each with the piece's corners, the
// particle's colour and two triangles.
TEST_F(ParticleEffectTest, DrawsTheLiveParticlesLastFirstAsQuads) {
    TextureProviderPtr tex = texture();
    auto effect = Effect({Pair(tex)});
    Drawn first = frame([&] { render.render(effect.get()); });
    EXPECT_TRUE(effect->everUpdated());
    // Drawn before any update: started with a step of 0, and the undelayed particle shows.
    EXPECT_EQ(first.positions(), Quad(10, 20));
    EXPECT_EQ(first.texture, tex->texture_id());
    const double colour = 127u | 255u << 8 | 255u << 16 | 255u << 24;
    EXPECT_EQ(first.vertices[0], (Vertex{8, 19, 0.25, 0.5, colour}));
    EXPECT_EQ(first.vertices[1], (Vertex{12, 19, 0.75, 0.5, colour}));
    EXPECT_EQ(first.vertices[2], (Vertex{8, 21, 0.25, 1, colour}));
    EXPECT_EQ(first.vertices[3], (Vertex{12, 21, 0.75, 1, colour}));

    DisplayObjectUpdateList::Update(effect.get(), 0.75);
    Drawn both = frame([&] { render.render(effect.get()); });
    EXPECT_EQ(both.positions(), Join(Quad(12, 20), Quad(16, 20)));
    EXPECT_EQ(both.indices, (std::vector<int>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
}

// In a velocity-based system the position splines are direction and speed, not offsets: the
// particle is drawn where it has moved to, here still at its birth point.
TEST_F(ParticleEffectTest, VelocityBasedParticlesAreDrawnWithoutTheSplineOffsets) {
    auto d = Pair(texture());
    d->velocityBased = true;
    auto effect = Effect({d});
    EXPECT_EQ(frame([&] { render.render(effect.get()); }).positions(), Quad(0, 0));
}

TEST_F(ParticleEffectTest, TintAdditiveBlendAndRotation) {
    auto d = Pair(texture());
    d->additive = true;
    d->splines[ParticleSystem::Angle] = Constant(std::acos(-1.0) / 2);
    auto effect = Effect({d});
    effect->getSystems()[0]->setColor(0xFF000000u | 0x00FF00u);
    Drawn drawn = frame([&] { render.render(effect.get()); });
    // Turned a quarter: U = (0, 4), V = (−2, 0); the tint keeps green only, additive
    // blending packs alpha as 0.
    ASSERT_EQ(drawn.vertices.size(), 4u);
    const Positions want{{11, 18}, {11, 22}, {9, 18}, {9, 22}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(drawn.vertices[i][0], want[i][0], 1e-5);
        EXPECT_NEAR(drawn.vertices[i][1], want[i][1], 1e-5);
        EXPECT_EQ(drawn.vertices[i][4], 255u << 8);
    }
}

TEST_F(ParticleEffectTest, SystemsBoundToTheEmitterStayWhereTheyWereBorn) {
    TextureProviderPtr tex = texture();
    auto picture = Pair(tex);
    auto trail = Pair(tex);
    trail->bindType = ParticleSystem::BIND_EMITTER;
    auto scene = DisplayObject::Make();
    auto effect = Effect({picture, trail});
    scene->appendChild(effect.get());
    effect->transform().setPosition(100, 0);
    DisplayObjectUpdateList::Update(scene.get(), 0);
    effect->transform().setPosition(300, 0);
    DisplayObjectUpdateList::Update(scene.get(), 0.75);
    Drawn drawn = frame([&] { render.render(scene.get()); });
    // The picture moves with the effect; of the trail, the particle born before the move
    // stays at 100, the one born after it appears at 300.
    EXPECT_EQ(drawn.positions(),
              Join(Join(Quad(312, 20), Quad(316, 20)), Join(Quad(312, 20), Quad(116, 20))));
}

TEST_F(ParticleEffectTest, NothingIsDrawnWithoutATextureOrItsDeviceId) {
    auto unloaded = std::make_shared<TextureProvider>(
        device, std::make_shared<BitmapInmemTextureLoader>("idle", Bitmap{1, 1, {0, 0, 0, 0}}));
    for (const TextureProviderPtr& tex : {TextureProviderPtr(), unloaded}) {
        auto effect = Effect({Pair(tex)});
        Drawn drawn = frame([&] { render.render(effect.get()); });
        EXPECT_TRUE(drawn.vertices.empty());
        EXPECT_EQ(drawn.texture, 0);
        // The simulation runs all the same.
        EXPECT_EQ(effect->getSystems()[0]->liveParticleCount(), 1u);
    }
}

TEST_F(ParticleEffectTest, AHiddenEffectDoesNotAdvance) {
    auto effect = Effect({Pair(texture())});
    effect->setVisible(false);
    effect->doOwnUpdate(0.5);
    EXPECT_FALSE(effect->everUpdated());
    EXPECT_FALSE(effect->getSystems()[0]->everUpdated());
    effect->setVisible(true);
    effect->doOwnUpdate(0.5);
    EXPECT_EQ(effect->getSystems()[0]->particles()[ParticleSystemInstance::TIMESTAMP_OFFSET], 0.5);
}

// killSpawner lets every particle finish (the waiting one is born and lives once); with
// allowDeletion the effect disposes itself and leaves its parent in the update in which the
// last system dies.
TEST_F(ParticleEffectTest, AKilledEffectDiesAndRemovesItselfWhenAllowed) {
    auto scene = DisplayObject::Make();
    auto effect = Effect({Pair(texture()), Pair(texture())});
    effect->setAllowDeletion(true);
    scene->appendChild(effect.get());
    DisplayObjectUpdateList::Update(scene.get(), 0);
    effect->killSpawner();
    for (int step = 0; step < 3; ++step) {
        DisplayObjectUpdateList::Update(scene.get(), 0.5);
        EXPECT_FALSE(effect->isDead()) << step;
        EXPECT_EQ(effect->parent(), scene.get());
    }
    DisplayObjectUpdateList::Update(scene.get(), 0.5);
    EXPECT_TRUE(effect->disposed());
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(scene->firstChild(), nullptr);
    EXPECT_TRUE(effect->getSystems().empty());
    EXPECT_TRUE(effect->isDead());
}

TEST_F(ParticleEffectTest, ADeadEffectWithoutAllowDeletionStaysForItsOwner) {
    auto empty = Pair(nullptr);
    empty->maxParticles = 0;
    auto scene = DisplayObject::Make();
    auto effect = Effect({empty});
    scene->appendChild(effect.get());
    // Drawing first runs the zero step, which kills a system without particles; the draw
    // walk is still going through the scene, so only the next update may remove the effect.
    frame([&] { render.render(scene.get()); });
    EXPECT_TRUE(effect->isDead());
    EXPECT_FALSE(effect->disposed());
    DisplayObjectUpdateList::Update(scene.get(), 0.1);
    EXPECT_FALSE(effect->disposed());
    effect->setAllowDeletion(true);
    DisplayObjectUpdateList::Update(scene.get(), 0.1);
    EXPECT_TRUE(effect->disposed());
    EXPECT_TRUE(DisplayObject::Make<ParticleEffectObject>()->isDead());
}

TEST_F(ParticleEffectTest, DisposeGivesEveryInstanceBackOnce) {
    auto effect = Effect({Pair(nullptr), Pair(nullptr)});
    std::vector<ParticleSystemInstance*> systems = effect->getSystems();
    effect->dispose();
    for (ParticleSystemInstance* system : systems)
        EXPECT_FALSE(FreeList<ParticleSystemInstance>::isLive(system));
    EXPECT_THROW(effect->dispose(), Error);
    // An effect dropped without dispose gives its instances back as well.
    ParticleSystemInstance* held;
    {
        auto dropped = Effect({Pair(nullptr)});
        held = dropped->getSystems()[0];
    }
    EXPECT_FALSE(FreeList<ParticleSystemInstance>::isLive(held));
    ParticleSystemInstance* late = Pair(nullptr)->createInstance();
    EXPECT_THROW(effect->addParticleSystem(late), Error);
    late->dispose();
}

}  // namespace
}  // namespace kestrel
