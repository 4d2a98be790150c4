/*
 * Provides the chip event codes as unique constant objects, told apart by address and printed
 * through their text id. The class body declares them and the inline constexpr definitions after
 * it give each its id, so including the header in many source files still yields one object per
 * event. Copying is disabled to keep that one-address rule, and observers accordingly receive an
 * event as a pointer to its constant. The text id plays no part in telling events apart; toString
 * is the one public way to read it.
 */
#pragma once
// Which timed behaviour of a chip onChipTriggersEventBegin brackets. Values compare by
// identity; the id shows only in the text form.

#include <string>
#include <string_view>

namespace match3 {

class ChipEvent {
public:
    // These are declarations only, because the class is incomplete until its closing brace and
    // cannot yet hold a constexpr object of its own type. A constant added here without a
    // definition below compiles until something uses it, then fails to link.
    static const ChipEvent BombExplosion;
    static const ChipEvent MineExplosion;
    static const ChipEvent LineExplosion;
    static const ChipEvent LineDecay;
    static const ChipEvent LineMineExplosion;
    static const ChipEvent ChipActivation;
    static const ChipEvent OmniOmniExplosion;
    static const ChipEvent OmniOmniWindup;
    static const ChipEvent OmniOmniSelfDestroy;
    static const ChipEvent TintOmniExplosion;
    static const ChipEvent TintOmniWindup;
    static const ChipEvent TintOmniSelfDestroy;
    static const ChipEvent TintOmniSecondWave;
    static const ChipEvent OmniExplosion;
    static const ChipEvent TintExplosion;
    static const ChipEvent PreBombExplosion;
    static const ChipEvent PreMineExplosion;
    static const ChipEvent PreLineExplosion;
    static const ChipEvent PreOmniExplosion;
    static const ChipEvent PreTintExplosion;
    static const ChipEvent PreOmniOmniExplosion;
    static const ChipEvent PreTintOmniExplosion;
    static const ChipEvent DiamondCollected;
    static const ChipEvent TintEffectEnd;
    static const ChipEvent OmniEffectEnd;
    static const ChipEvent Feed;
    static const ChipEvent SingularityDecays;
    static const ChipEvent SuperChipOmniExplosion;
    static const ChipEvent SnailConverts;
    static const ChipEvent EggConverts;
    static const ChipEvent AltBombExplosion;
    static const ChipEvent AltMineExplosion;
    static const ChipEvent AltLineExplosion;
    static const ChipEvent AltLineDecay;
    static const ChipEvent AltLineMineExplosion;
    static const ChipEvent PreAltBombExplosion;
    static const ChipEvent PreAltMineExplosion;
    static const ChipEvent PreAltLineExplosion;
    static const ChipEvent PreAltOmniExplosion;
    static const ChipEvent PreAltOmniOmniExplosion;
    static const ChipEvent AltOmniExplosion;
    static const ChipEvent AltOmniOmniExplosion;
    static const ChipEvent AltOmniOmniWindup;
    static const ChipEvent AltOmniOmniSelfDestroy;
    static const ChipEvent AltOmniEffectEnd;

    // "(chipevent:" followed by the id and ")".
    std::string toString() const;

    // A copied event would print the same text yet have another address, so a comparison with the
    // constant would fail; with copying deleted such code does not compile.
    ChipEvent(const ChipEvent&) = delete;
    ChipEvent& operator=(const ChipEvent&) = delete;
    // Explicit, so a plain string is not silently turned into a temporary event that equals none
    // of the constants. The constructor does not check the id for being empty or already in use.
    constexpr explicit ChipEvent(std::string_view id) : id_(id) {}

private:
    // Only a view: the characters must outlive the event. The constants below satisfy this because
    // string literals live as long as the program.
    std::string_view id_;
};

// Constant initialisation puts these in place before any run-time static initialiser, so their
// addresses and ids can be used from one. Nothing links a definition to its id but the text typed
// here, and two events given the same id would still be distinct but would read alike in the text
// form.
inline constexpr ChipEvent ChipEvent::BombExplosion{"bombExplosion"};
inline constexpr ChipEvent ChipEvent::MineExplosion{"mineExplosion"};
inline constexpr ChipEvent ChipEvent::LineExplosion{"lineExplosion"};
inline constexpr ChipEvent ChipEvent::LineDecay{"lineDecay"};
inline constexpr ChipEvent ChipEvent::LineMineExplosion{"lineMineExplosion"};
inline constexpr ChipEvent ChipEvent::ChipActivation{"chipActivation"};
inline constexpr ChipEvent ChipEvent::OmniOmniExplosion{"omniOmniExplosion"};
inline constexpr ChipEvent ChipEvent::OmniOmniWindup{"omniOmniWindup"};
inline constexpr ChipEvent ChipEvent::OmniOmniSelfDestroy{"omniOmniSelfDestroy"};
inline constexpr ChipEvent ChipEvent::TintOmniExplosion{"tintOmniExplosion"};
inline constexpr ChipEvent ChipEvent::TintOmniWindup{"tintOmniWindup"};
inline constexpr ChipEvent ChipEvent::TintOmniSelfDestroy{"tintOmniSelfDestroy"};
inline constexpr ChipEvent ChipEvent::TintOmniSecondWave{"tintOmniSecondWave"};
inline constexpr ChipEvent ChipEvent::OmniExplosion{"omniExplosion"};
// The id says "tintBombExplosion" although the constant is TintExplosion, so a search of printed
// output for the constant's name will not find it. PreTintExplosion follows the id, not the name:
// "pretintBombExplosion".
inline constexpr ChipEvent ChipEvent::TintExplosion{"tintBombExplosion"};
// Up to PreTintOmniExplosion, a Pre id is "pre" put straight before the id of the matching event,
// with no change of case: "bombExplosion" gives "prebombExplosion", and "omniOmniExplosion" gives
// "preomniOmniExplosion".
inline constexpr ChipEvent ChipEvent::PreBombExplosion{"prebombExplosion"};
inline constexpr ChipEvent ChipEvent::PreMineExplosion{"premineExplosion"};
inline constexpr ChipEvent ChipEvent::PreLineExplosion{"prelineExplosion"};
inline constexpr ChipEvent ChipEvent::PreOmniExplosion{"preomniExplosion"};
inline constexpr ChipEvent ChipEvent::PreTintExplosion{"pretintBombExplosion"};
inline constexpr ChipEvent ChipEvent::PreOmniOmniExplosion{"preomniOmniExplosion"};
inline constexpr ChipEvent ChipEvent::PreTintOmniExplosion{"pretintOmniExplosion"};
inline constexpr ChipEvent ChipEvent::DiamondCollected{"diamondCollected"};
inline constexpr ChipEvent ChipEvent::TintEffectEnd{"tintEffectEnd"};
inline constexpr ChipEvent ChipEvent::OmniEffectEnd{"omniEffectEnd"};
inline constexpr ChipEvent ChipEvent::Feed{"feed"};
// From here to EggConverts the ids are lower case with hyphens, unlike the camel-case ids around
// them; code that handles the text form must accept both styles.
inline constexpr ChipEvent ChipEvent::SingularityDecays{"singularity-decays"};
inline constexpr ChipEvent ChipEvent::SuperChipOmniExplosion{"super-chip-omni-explosion"};
inline constexpr ChipEvent ChipEvent::SnailConverts{"snail-converts"};
inline constexpr ChipEvent ChipEvent::EggConverts{"egg-converts"};
inline constexpr ChipEvent ChipEvent::AltBombExplosion{"altBombExplosion"};
inline constexpr ChipEvent ChipEvent::AltMineExplosion{"altMineExplosion"};
inline constexpr ChipEvent ChipEvent::AltLineExplosion{"altLineExplosion"};
inline constexpr ChipEvent ChipEvent::AltLineDecay{"altLineDecay"};
inline constexpr ChipEvent ChipEvent::AltLineMineExplosion{"altLineMineExplosion"};
// The plain prefix rule fails for the bomb, mine and line variants: AltBombExplosion is
// "altBombExplosion", but its Pre event is "prealtbombExplosion" with a small b. Do not compute
// one id from the other.
inline constexpr ChipEvent ChipEvent::PreAltBombExplosion{"prealtbombExplosion"};
inline constexpr ChipEvent ChipEvent::PreAltMineExplosion{"prealtmineExplosion"};
inline constexpr ChipEvent ChipEvent::PreAltLineExplosion{"prealtlineExplosion"};
// For the two AltOmni explosions the prefix rule holds again, because their own ids already have a
// small o: "altomniExplosion" gives "prealtomniExplosion".
inline constexpr ChipEvent ChipEvent::PreAltOmniExplosion{"prealtomniExplosion"};
inline constexpr ChipEvent ChipEvent::PreAltOmniOmniExplosion{"prealtomniOmniExplosion"};
// The AltOmni ids write "altomni" with a small o, whereas the AltBomb, AltMine and AltLine ids
// above keep the capital, as in "altLineDecay".
inline constexpr ChipEvent ChipEvent::AltOmniExplosion{"altomniExplosion"};
inline constexpr ChipEvent ChipEvent::AltOmniOmniExplosion{"altomniOmniExplosion"};
inline constexpr ChipEvent ChipEvent::AltOmniOmniWindup{"altomniOmniWindup"};
inline constexpr ChipEvent ChipEvent::AltOmniOmniSelfDestroy{"altomniOmniSelfDestroy"};
inline constexpr ChipEvent ChipEvent::AltOmniEffectEnd{"altomniEffectEnd"};

}  // namespace match3
