#pragma once
// The shoutout settings of a match screen: "game.config.shoutouts", the shoutout text
// formats and the field resources' Lua thread, which the shoutouts run their effects on.
//
// First cut: initialize records that it ran with the debug line "Initialized
// ShoutoutResources" (sender "field-resources"); reading the settings comes with the
// shoutouts.
// Issue 71 builds the rest.

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class GameFieldResources;

class ShoutoutResources {
public:
    void initialize(GameFieldResources& resources, kestrel::ApplicationContext& context);
};

}  // namespace match3
