#pragma once
// How a bonus chip was activated or supercharged (onChipActivated, onChipSupercharged).
// Values compare by identity; the id shows only in the text form.

#include <string>
#include <string_view>

namespace match3 {

class ActivationEvent {
public:
    static const ActivationEvent BombAfterExplosion;
    static const ActivationEvent OmniRegular;
    static const ActivationEvent OmniCombo;
    static const ActivationEvent TintCombo;
    static const ActivationEvent UltimateDelay;
    static const ActivationEvent AltOmniRegular;
    static const ActivationEvent AltOmniCombo;

    // "(activationevent:" followed by the id and ")".
    std::string toString() const;

    ActivationEvent(const ActivationEvent&) = delete;
    ActivationEvent& operator=(const ActivationEvent&) = delete;
    constexpr explicit ActivationEvent(std::string_view id) : id_(id) {}

private:
    std::string_view id_;
};

inline constexpr ActivationEvent ActivationEvent::BombAfterExplosion{"BombAfterExplosion"};
inline constexpr ActivationEvent ActivationEvent::OmniRegular{"OmniRegular"};
inline constexpr ActivationEvent ActivationEvent::OmniCombo{"OmniCombo"};
inline constexpr ActivationEvent ActivationEvent::TintCombo{"TintCombo"};
inline constexpr ActivationEvent ActivationEvent::UltimateDelay{"UltimateDelay"};
inline constexpr ActivationEvent ActivationEvent::AltOmniRegular{"AltOmniRegular"};
inline constexpr ActivationEvent ActivationEvent::AltOmniCombo{"AltOmniCombo"};

}  // namespace match3
