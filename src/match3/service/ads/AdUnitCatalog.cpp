/*
 * Turns unit names from the settings into AdUnits, each made once and then served from a map per
 * kind. Making a rewarded unit first makes its fallback, recursively, with the chain of names in
 * progress guarding against loops. Each new unit is also indexed by block id through a weak
 * pointer, while the maps hold the owning ones.
 */
#include "match3/service/ads/AdUnitCatalog.h"

#include <algorithm>

#include "log/Logger.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;

namespace {

// Gives null for anything that is not a record, so a lookup can step through settings of the wrong
// shape without failing.
const Value* CatalogField(const Value& record, const char* key) {
    return record.isRecord() ? record.asRecord()->find(key) : nullptr;
}

}  // namespace

AdUnitCatalog::AdUnitCatalog(const Value& config, std::string sender, AdUnit::Flavor flavor,
                             CallsOf calls)
    : config_(config),
      sender_(std::move(sender)),
      flavor_(std::move(flavor)),
      calls_(std::move(calls)) {}

// Walks ads, kind, unit name and block-id, stopping at the first gap. A non-null result guarantees
// a non-empty text block-id, which lets callers read it unchecked. The pointer borrows from
// config_ and must not outlive the catalog.
const Record* AdUnitCatalog::unitSettings(const char* kind, const std::string& unitName) const {
    const Value* ads = CatalogField(config_, "ads");
    const Value* units = ads ? CatalogField(*ads, kind) : nullptr;
    const Value* unit = units ? CatalogField(*units, unitName.c_str()) : nullptr;
    const Value* block = unit ? CatalogField(*unit, "block-id") : nullptr;
    if (!block || !block->isString() || block->asString().empty()) {
        kestrel::Log.warning(sender_, "No $(kind) unit $(name) with a block-id in the settings",
                             Record{{"kind", kind}, {"name", unitName}});
        return nullptr;
    }
    return unit->asRecord().get();
}

std::shared_ptr<AdUnit> AdUnitCatalog::makeUnit(const std::string& kind,
                                                const std::string& unitName,
                                                const std::string& blockID,
                                                std::shared_ptr<AdUnit> fallback) {
    kestrel::Log.trace(
        flavor_.sender,
        fallback ? "Block $(block) has fallback" : "Block $(block) doesn't have fallback",
        Record{{"block", blockID}});
    auto unit = std::make_shared<AdUnit>(kind + "-" + unitName, blockID, std::move(fallback),
                                         calls_(kind), flavor_);
    // Replaces an earlier entry for the same id. A fallback is made before the unit that uses it,
    // so if both share a block id, the outer unit is found.
    unitByBlockID_[blockID] = unit;
    return unit;
}

std::shared_ptr<AdUnit> AdUnitCatalog::rewarded(const std::string& unitName) {
    std::vector<std::string> chain;
    return makeRewarded(unitName, chain);
}

std::shared_ptr<AdUnit> AdUnitCatalog::makeRewarded(const std::string& unitName,
                                                    std::vector<std::string>& chain) {
    // A unit enters this map only after its fallback is made, so the map cannot stop a loop; chain
    // does that.
    if (const auto found = rewardedUnits_.find(unitName); found != rewardedUnits_.end())
        return found->second;
    const Record* settings = unitSettings("rewarded", unitName);
    // The miss is not remembered, so asking again looks again and warns again.
    if (!settings)
        return nullptr;
    std::shared_ptr<AdUnit> fallback;
    const Value* fallbackName = settings->find("fallback");
    if (fallbackName && fallbackName->isString()) {
        const std::string& next = fallbackName->asString();
        // Added before the search, so a unit naming itself as fallback is caught too. With main ->
        // b and b -> main, the chain is main, b when main comes up again: b is made without a
        // fallback, and main then gets b. The later ask for b returns that same unit.
        chain.push_back(unitName);
        if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
            std::string names;
            for (const std::string& name : chain)
                names += name + " -> ";
            kestrel::Log.error(sender_,
                               "The rewarded units' fallbacks form a loop: $(chain); $(name) has "
                               "no fallback",
                               Record{{"chain", names + next}, {"name", unitName}});
        } else {
            // Null when the fallback's name has no usable settings; this unit is then made without
            // one.
            fallback = makeRewarded(next, chain);
        }
        chain.pop_back();
    }
    std::shared_ptr<AdUnit> unit =
        makeUnit("rewarded", unitName, settings->find("block-id")->asString(), fallback);
    rewardedUnits_[unitName] = unit;
    return unit;
}

std::shared_ptr<AdUnit> AdUnitCatalog::interstitial(const std::string& unitName) {
    if (const auto found = interstitialUnits_.find(unitName); found != interstitialUnits_.end())
        return found->second;
    const Record* settings = unitSettings("interstitial", unitName);
    if (!settings)
        return nullptr;
    std::shared_ptr<AdUnit> unit =
        makeUnit("interstitial", unitName, settings->find("block-id")->asString(), nullptr);
    interstitialUnits_[unitName] = unit;
    return unit;
}

std::shared_ptr<AdUnit> AdUnitCatalog::byBlockID(const std::string& blockID) const {
    const auto found = unitByBlockID_.find(blockID);
    // An expired weak pointer also gives null.
    return found == unitByBlockID_.end() ? nullptr : found->second.lock();
}

}  // namespace match3
