/*
 * Picks the ad policy of a host by walking a fixed table of embedders and targets, and answers the
 * questions that follow from it. A lookup gives back a scheme by value, whose pointers refer to
 * the constants defined here. The interstitial and pre-roll answers combine that scheme with the
 * session's current provider, while the cooldown and the preload answer are worked out from the
 * embedder or the target alone, without the table.
 */
#include "match3/service/ads/AdsScheme.h"

#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/IAds.h"

namespace match3 {

// Schemes hold the addresses of these objects and the code compares those, so a copy with the same
// id would not count as the same model.
const AdsModel AdsModel::Standard{"standard"};
const AdsModel AdsModel::GD{"gd"};
const AdsModel AdsModel::Yandex{"yandex"};
const AdsModel AdsModel::VK{"vk"};
const AdsModel AdsModel::OK{"ok"};
const AdsModel AdsModel::Poki{"poki"};
const AdsModel AdsModel::Android{"android"};

const AdsInterMode AdsInterMode::None{"none"};
const AdsInterMode AdsInterMode::Auto{"auto"};
const AdsInterMode AdsInterMode::Button{"button"};

AdsScheme AdsScheme::For(const HostTarget* target, const HostEmbed* embedder) {
    struct Row {
        const HostEmbed* embed;
        const HostTarget* target;
        AdsScheme scheme;
    };
    // In order: the first row whose embedder (or, for the Android app, target) matches.
    static const Row rows[] = {
        {&HostEmbed::Yandex, nullptr, {&AdsModel::Yandex, true, &AdsInterMode::Button}},
        {&HostEmbed::GamePush, nullptr, {&AdsModel::Yandex, true, &AdsInterMode::Button}},
        {&HostEmbed::GameDistribution, nullptr, {&AdsModel::GD, false, &AdsInterMode::Button}},
        {&HostEmbed::CrazyGames, nullptr, {&AdsModel::GD, false, &AdsInterMode::Auto}},
        {&HostEmbed::Y8, nullptr, {&AdsModel::GD, false, &AdsInterMode::Button}},
        {&HostEmbed::VK, nullptr, {&AdsModel::VK, false, &AdsInterMode::Button}},
        {&HostEmbed::OK, nullptr, {&AdsModel::OK, false, &AdsInterMode::None}},
        {nullptr, &HostTarget::AndroidApp, {&AdsModel::Android, false, &AdsInterMode::Button}},
        {&HostEmbed::Poki, nullptr, {&AdsModel::Poki, true, &AdsInterMode::Button}},
    };
    // The null checks keep a host without an embedder from matching the Android row, whose own
    // embedder is null, and likewise for targets. With AndroidApp and no embedder, the first seven
    // rows are passed over and the eighth gives the Android model, no pre-roll and Button.
    for (const Row& row : rows)
        if ((row.embed && row.embed == embedder) || (row.target && row.target == target))
            return row.scheme;
    return AdsScheme{};
}

AdsScheme AdsScheme::For(const HostSession& host) {
    return For(host.target, host.embedder);
}

// The cooldown does not follow the ad model: CrazyGames and Y8 share the GD model with
// GameDistribution, yet only GameDistribution gets the 420 seconds.
AdsCooldown AdsScheme::Cooldown(const HostEmbed* embedder) {
    if (embedder == &HostEmbed::Yandex || embedder == &HostEmbed::GamePush)
        return {true, 180};
    if (embedder == &HostEmbed::GameDistribution)
        return {true, 420};
    return {};
}

bool AdsScheme::hasInterstitialAds(const HostSession& host) const {
    // Answered before the provider is looked at, so it holds in the Android app even when the
    // session has no provider or nothing is loaded.
    if (host.target == &HostTarget::AndroidApp)
        return true;
    return host.ads && host.ads->hasVideoAd() && inter_mode != &AdsInterMode::None;
}

bool AdsScheme::hasPrerollAds(const HostSession& host) const {
    return host.ads && hasPreroll;
}

bool AdsScheme::ShouldPreload(const HostSession& host) {
    return host.target == &HostTarget::AndroidApp;
}

}  // namespace match3
