#pragma once
// What one match screen shares between its boards: the field resources, made and initialised
// with the application context on the first request. When the initialisation fails the record
// is disposed and dropped before the error goes on, so the next request builds a new one.

#include <memory>

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class GameFieldResources;

class GameScreenContext {
public:
    explicit GameScreenContext(kestrel::ApplicationContext& context);
    ~GameScreenContext();
    GameScreenContext(const GameScreenContext&) = delete;
    GameScreenContext& operator=(const GameScreenContext&) = delete;

    // The same record until dispose.
    GameFieldResources& fieldResources();
    bool hasFieldResources() const { return resources_ != nullptr; }
    // Disposes the record and drops it; nothing when there is none.
    void dispose();

private:
    kestrel::ApplicationContext& context_;
    std::unique_ptr<GameFieldResources> resources_;
};

}  // namespace match3
