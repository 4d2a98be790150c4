#pragma once
// The units of one mobile ad network, made by name from its settings ("ads.rewarded",
// "ads.interstitial": records with "block-id" and, for rewarded units, "fallback") and kept
// for the provider's life, with the index by block id that its status events use (when two
// units share a block id the one made last is found). A name missing from the settings is
// warned about and gives no unit; fallbacks that form a loop are logged as an error naming
// the chain, and the unit that would close it has no fallback.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/ads/AdUnit.h"

namespace match3 {

class AdUnitCatalog {
public:
    // The native calls of the kind ("rewarded" or "interstitial").
    using CallsOf = std::function<AdUnit::Calls(const std::string& kind)>;

    // sender: the provider's log sender; flavor: what its units show and log.
    AdUnitCatalog(const kestrel::Value& config, std::string sender, AdUnit::Flavor flavor,
                  CallsOf calls);

    // The unit of the name, made at the first ask; null when the settings have none.
    std::shared_ptr<AdUnit> rewarded(const std::string& unitName);
    std::shared_ptr<AdUnit> interstitial(const std::string& unitName);
    // The unit last made with the block id, or null.
    std::shared_ptr<AdUnit> byBlockID(const std::string& blockID) const;

private:
    std::shared_ptr<AdUnit> makeRewarded(const std::string& unitName,
                                         std::vector<std::string>& chain);
    std::shared_ptr<AdUnit> makeUnit(const std::string& kind, const std::string& unitName,
                                     const std::string& blockID, std::shared_ptr<AdUnit> fallback);
    // The settings record of the unit, or null (warned).
    const kestrel::Record* unitSettings(const char* kind, const std::string& unitName) const;

    const kestrel::Value config_;
    const std::string sender_;
    const AdUnit::Flavor flavor_;
    const CallsOf calls_;
    std::map<std::string, std::shared_ptr<AdUnit>> rewardedUnits_;
    std::map<std::string, std::shared_ptr<AdUnit>> interstitialUnits_;
    std::map<std::string, std::weak_ptr<AdUnit>> unitByBlockID_;
};

}  // namespace match3
