#pragma once
// What one match screen shares between its boards, overlay, pickup layer and goal icons: the
// field resources, made and initialised with the application context once, and the engine
// constants, taken from the constants source (the game model) on every prepare. When the
// initialisation fails the record is disposed and dropped before the error goes on, so the
// next request builds a new one.
//
// It also holds the preview engine of the goal icons: a bare engine that knows the colour set
// of a level and seed, with the level it last played. Both live as long as the screen (which
// is disposed at a reload of the scripts), and the level is held by shared reference, so the
// engine never reads a level or constants that a reload freed.

#include <cstdint>
#include <memory>

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class ColorSet;
class EngineConstants;
class GameFieldResources;
class IEngineConstantsSource;
class Level;
class LevelInstance;
class Match3Engine;
class NullListener;

class GameScreenContext {
public:
    // Without a constants source prepare and the previews raise "no_engine_constants".
    explicit GameScreenContext(kestrel::ApplicationContext& context,
                               IEngineConstantsSource* constants = nullptr);
    ~GameScreenContext();
    GameScreenContext(const GameScreenContext&) = delete;
    GameScreenContext& operator=(const GameScreenContext&) = delete;

    kestrel::ApplicationContext& context() const { return context_; }
    void setConstantsSource(IEngineConstantsSource* source) { source_ = source; }

    // The field resources once (later calls keep them), then the engine constants from the
    // source, on every call.
    void prepare();
    // The same record until dispose.
    GameFieldResources& fieldResources();
    GameFieldResources& getResources() { return fieldResources(); }
    bool hasFieldResources() const { return resources_ != nullptr; }
    // The constants of the last prepare; raises "no_engine_constants" before one.
    const std::shared_ptr<const EngineConstants>& getEngineConstants() const;

    // The colour set of the level and seed as the match will have it: the preview engine is
    // initialised again only when the level object or the seed differs from the last call's
    // (the first call also gives the engine the source's constants and a listener that
    // ignores everything). The engine plays a copy of the level; the given one is held so
    // that its identity stays meaningful.
    ColorSet& previewColors(const std::shared_ptr<Level>& level, int32_t seed);
    // How many times the preview engine was initialised.
    int32_t previewInitializations() const { return previewInitializations_; }

    // Disposes the resources and the preview engine and drops them; nothing when there are
    // none.
    void dispose();

private:
    kestrel::ApplicationContext& context_;
    IEngineConstantsSource* source_;
    std::unique_ptr<GameFieldResources> resources_;
    std::shared_ptr<const EngineConstants> constants_;

    std::unique_ptr<NullListener> previewListener_;
    std::unique_ptr<Match3Engine> previewEngine_;
    std::shared_ptr<const EngineConstants> previewConstants_;
    std::shared_ptr<Level> previewLevel_;
    int32_t previewSeed_ = 0;
    std::unique_ptr<LevelInstance> previewInstance_;
    int32_t previewInitializations_ = 0;
};

}  // namespace match3
