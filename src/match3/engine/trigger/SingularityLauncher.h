#pragma once
// Builds the schedules of singularities that no chip builds itself (the super-colour tint).

namespace match3 {

class Field;
class SingularityConfig;
class SingularityTrigger;

class SingularityLauncher {
public:
    explicit SingularityLauncher(Field& field) : field_(field) {}
    SingularityLauncher(const SingularityLauncher&) = delete;
    SingularityLauncher& operator=(const SingularityLauncher&) = delete;
    Field& field() const { return field_; }

    // Captures the chips the config asks for and schedules their actions on the trigger,
    // whose activationColor must be set; writes the config's unlock_time.
    void constructTrigger(SingularityTrigger* trigger, SingularityConfig& config);

private:
    Field& field_;
};

}  // namespace match3
