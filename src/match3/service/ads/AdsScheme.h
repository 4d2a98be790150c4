#pragma once
// The ad policy of the running host, for the scripts: the family of ad placements the host
// expects (AdsModel), whether it shows a pre-roll ad before the game, how interstitials are
// offered (AdsInterMode), and the cooldown the scripts keep between ads. It depends only on
// the host session's target and embedder, which do not change while the program runs, so the
// scripts' module builds it once and keeps it. The models and modes are fixed objects,
// compared by identity.

#include <string>

namespace match3 {

class HostSession;
struct HostEmbed;
struct HostTarget;

struct AdsModel {
    static const AdsModel Standard;
    static const AdsModel GD;
    static const AdsModel Yandex;
    static const AdsModel VK;
    static const AdsModel OK;
    static const AdsModel Poki;
    static const AdsModel Android;

    std::string id;
};

struct AdsInterMode {
    static const AdsInterMode None;
    static const AdsInterMode Auto;
    static const AdsInterMode Button;

    std::string id;
};

// A flag and a length in seconds.
struct AdsCooldown {
    bool enabled = false;
    double seconds = 0;
};

class AdsScheme {
public:
    const AdsModel* model = &AdsModel::Standard;
    bool hasPreroll = false;
    const AdsInterMode* inter_mode = &AdsInterMode::Button;

    // The first row of the policy table that matches the host (the desktop, iOS and web pages
    // without a row of their own: "standard", no pre-roll, "button").
    static AdsScheme For(const HostTarget* target, const HostEmbed* embedder);
    static AdsScheme For(const HostSession& host);
    // The portals that ask for a pause between ads; every other host has none.
    static AdsCooldown Cooldown(const HostEmbed* embedder);

    // In the Android app always (its waterfall loads on demand); elsewhere the current
    // provider has an interstitial and the host offers them.
    bool hasInterstitialAds(const HostSession& host) const;
    // A current provider and a host with a pre-roll.
    bool hasPrerollAds(const HostSession& host) const;
    // Only the Android app keeps ads loaded ahead of a show.
    static bool ShouldPreload(const HostSession& host);
};

}  // namespace match3
