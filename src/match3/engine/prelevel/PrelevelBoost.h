#pragma once
// The five pre-level boosts a player may bring into a level, compared by identity.

#include <array>
#include <string>
#include <string_view>

namespace match3 {

class PrelevelBoost {
public:
    static const PrelevelBoost DoubleFly, AddBomb, AddLine, AddOmni, AddTint;
    static const std::array<const PrelevelBoost*, 5>& All();

    // The boost with this id, or nullptr.
    static const PrelevelBoost* Find(std::string_view id);
    const std::string& id() const { return id_; }

    PrelevelBoost(const PrelevelBoost&) = delete;
    PrelevelBoost& operator=(const PrelevelBoost&) = delete;

private:
    explicit PrelevelBoost(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

}  // namespace match3
