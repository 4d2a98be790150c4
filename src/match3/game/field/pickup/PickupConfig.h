#pragma once
// A score pickup configuration, read from a configuration module; a template id it lacks is
// looked up in its fallback configuration.
//
// First cut: initialize and dispose record that they ran with the debug lines "Initialized
// PickupConfig from $(module)" and "Disposed PickupConfig of $(module)" (sender
// "field-resources"); reading the module and the templates' Lua callbacks come with the score
// pickups.
// Issue 63 builds the rest.

#include <string>

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class GameConstants;
class GameFieldResources;

class PickupConfig {
public:
    explicit PickupConfig(const PickupConfig* fallback = nullptr) : fallback_(fallback) {}

    void initialize(kestrel::ApplicationContext& context, GameFieldResources& resources,
                    const GameConstants& constants, const std::string& module);
    // Releases the templates' Lua references.
    void dispose();

    const PickupConfig* fallback() const { return fallback_; }
    // The configuration module; empty before initialize.
    const std::string& module() const { return module_; }

private:
    const PickupConfig* fallback_;
    std::string module_;
};

}  // namespace match3
