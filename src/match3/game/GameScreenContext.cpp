#include "match3/game/GameScreenContext.h"

#include "match3/game/field/resources/GameFieldResources.h"

namespace match3 {

GameScreenContext::GameScreenContext(kestrel::ApplicationContext& context) : context_(context) {}

GameScreenContext::~GameScreenContext() = default;

GameFieldResources& GameScreenContext::fieldResources() {
    if (!resources_) {
        auto made = std::make_unique<GameFieldResources>();
        try {
            made->initialize(context_);
        } catch (...) {
            made->dispose();
            throw;
        }
        resources_ = std::move(made);
    }
    return *resources_;
}

void GameScreenContext::dispose() {
    if (!resources_)
        return;
    resources_->dispose();
    resources_.reset();
}

}  // namespace match3
