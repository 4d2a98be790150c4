/*
 * Builds the shared state of a match screen on demand and tears it down in a fixed order. prepare
 * makes the field resources and then fetches the constants, while previewColors keeps one engine
 * alive across calls and feeds it a private copy of the level. The engine is given raw pointers to
 * its constants and listener, so the members owning them must outlive it. After dispose the object
 * can be prepared again.
 */
#include "match3/game/GameScreenContext.h"

#include "error/KestrelError.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/LevelInstance.h"

namespace match3 {

namespace {

// Reports a null source and a source that returns an empty pointer under the same error code, so
// callers can use the result without a test.
std::shared_ptr<const EngineConstants> ConstantsOf(IEngineConstantsSource* source) {
    if (source == nullptr)
        throw kestrel::KestrelError("no_engine_constants",
                                    "the match screen has no source of engine constants");
    std::shared_ptr<const EngineConstants> constants = source->engine_constants();
    if (!constants)
        throw kestrel::KestrelError("no_engine_constants",
                                    "the source of engine constants gave none");
    return constants;
}

}  // namespace

GameScreenContext::GameScreenContext(kestrel::ApplicationContext& context,
                                     IEngineConstantsSource* constants)
    : context_(context), source_(constants) {}

// Members are destroyed in reverse order of declaration, which would free previewInstance_ and
// previewConstants_ before previewEngine_.
GameScreenContext::~GameScreenContext() {
    // The engine goes before the level copy and the constants it reads.
    previewEngine_.reset();
}

void GameScreenContext::prepare() {
    fieldResources();
    constants_ = ConstantsOf(source_);
}

GameFieldResources& GameScreenContext::fieldResources() {
    if (!resources_) {
        auto made = std::make_unique<GameFieldResources>();
        try {
            made->initialize(context_);
        } catch (...) {
            made->dispose();
            throw;
        }
        // Stored only once initialize has returned, so hasFieldResources is not true for a
        // half-built record.
        resources_ = std::move(made);
    }
    return *resources_;
}

const std::shared_ptr<const EngineConstants>& GameScreenContext::getEngineConstants() const {
    if (!constants_)
        throw kestrel::KestrelError("no_engine_constants",
                                    "the match screen's engine constants are read before prepare");
    return constants_;
}

ColorSet& GameScreenContext::previewColors(const std::shared_ptr<Level>& level, int32_t seed) {
    if (!level)
        throw kestrel::KestrelError("no_level", "a goal preview without a level");
    // The level is compared by address, so a change made inside the same Level object does not
    // start the engine again. The constants are fetched only when the engine is created; a later
    // prepare does not reach an existing preview engine.
    if (!previewEngine_ || level != previewLevel_ || seed != previewSeed_) {
        if (!previewEngine_) {
            previewConstants_ = ConstantsOf(source_);
            previewListener_ = std::make_unique<NullListener>();
            previewEngine_ = std::make_unique<Match3Engine>();
            previewEngine_->setConstants(previewConstants_.get());
            previewEngine_->setListener(previewListener_.get());
        }
        // Forgotten first: a level that fails to initialise is tried again by the next call.
        previewLevel_.reset();
        auto instance = std::make_unique<LevelInstance>();
        instance->level = std::make_unique<Level>();
        instance->level->copyFrom(*level);
        instance->seed = seed;
        try {
            previewEngine_->initializeFromLevel(*instance, EnginePresetRegistry::Default(),
                                                nullptr);
        } catch (...) {
            // An engine half-initialised from a copy about to go is not kept.
            previewEngine_->dispose();
            previewEngine_.reset();
            previewInstance_.reset();
            throw;
        }
        // The engine now reads the new copy; the old one may go.
        previewInstance_ = std::move(instance);
        previewLevel_ = level;
        previewSeed_ = seed;
        ++previewInitializations_;
    }
    return previewEngine_->colors();
}

// The engine goes first because it reads what the following lines release. previewSeed_ and the
// initialisation count keep their values; a stale seed does no harm, since a missing engine alone
// forces a new initialisation.
void GameScreenContext::dispose() {
    if (previewEngine_) {
        previewEngine_->dispose();
        previewEngine_.reset();
    }
    previewInstance_.reset();
    previewLevel_.reset();
    previewListener_.reset();
    previewConstants_.reset();
    constants_.reset();
    if (!resources_)
        return;
    resources_->dispose();
    resources_.reset();
}

}  // namespace match3
