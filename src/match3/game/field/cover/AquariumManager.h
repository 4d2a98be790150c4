#pragma once
// The field's register of aquarium objects and whether the level still has an unfinished
// aquarium goal: when that answer changes, every registered aquarium hears it. Unregistering
// moves the last entry into the freed place (the order is not kept).

#include <vector>

namespace match3 {

class GameField;

class AquariumManager {
public:
    // What an aquarium object hears of the manager.
    class Aquarium {
    public:
        virtual ~Aquarium() = default;
        virtual void setHasTask(bool hasTask) = 0;
    };

    static constexpr const char* TaskType = "aquarium";

    explicit AquariumManager(GameField& field) : field_(field) {}

    void registerAquarium(Aquarium& aquarium);
    // Nothing for an aquarium not registered.
    void unregisterAquarium(Aquarium& aquarium);
    // As last computed.
    bool hasTask() const { return hasTask_; }
    // Whether the engine's task manager holds an incomplete aquarium task; false without one.
    bool computeHasTask() const;
    // Recomputes; on a change, stores it and tells every registered aquarium.
    void onTaskChanged();
    void reloadFromEngine() { onTaskChanged(); }
    const std::vector<Aquarium*>& aquariums() const { return aquariums_; }

private:
    GameField& field_;
    std::vector<Aquarium*> aquariums_;
    bool hasTask_ = false;
};

}  // namespace match3
