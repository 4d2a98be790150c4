/*
 * Keeps the options of one play as plain values and moves them to and from keyed records. save
 * leaves a value out when it is at its default, and load fills the same default for an absent key,
 * so the two must change together with the initialisers in the class. encode runs save into a JSON
 * text.
 */
#include "match3/engine/Match3Environment.h"

#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

namespace match3 {

// Assigning a fresh object takes the defaults from the class's own initialisers and also empties
// the boost list.
void Match3Environment::reset() {
    *this = Match3Environment();
}

// Copies the boost pointers, not the boosts, so both environments then point to the same objects.
void Match3Environment::copyFrom(const Match3Environment& env) {
    *this = env;
}

std::unique_ptr<Match3Environment> Match3Environment::clone() const {
    auto env = std::make_unique<Match3Environment>();
    env->copyFrom(*this);
    return env;
}

void Match3Environment::save(kestrel::IStore& store) const {
    if (!allowValeSplash)
        store.storeBoolean("avs", false);
    if (allowBuyMoves)
        store.storeBoolean("abm", true);
    if (allowFinish)
        store.storeBoolean("af", true);
    if (scoreGoal > 0)
        store.storeInt("score-goal", scoreGoal);
    if (extraMoves > 0)
        store.storeInt("extra-moves", extraMoves);
    // The list is opened only when there is a boost to write; each boost is stored by its id
    // alone, which load looks up again.
    if (!prelevel_boosts.empty()) {
        store.storeListBegin("prelevel_boosts");
        for (const PrelevelBoost* boost : prelevel_boosts) {
            store.storeListElementBegin();
            store.storeText("id", boost->id());
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
}

void Match3Environment::load(kestrel::IRead& reader) {
    allowValeSplash = reader.readBoolean("avs", true);
    allowBuyMoves = reader.readBoolean("abm", false);
    allowFinish = reader.readBoolean("af", false);
    scoreGoal = reader.readInt("score-goal", -1);
    extraMoves = reader.readInt("extra-moves", 0);
    if (reader.beginReadList("prelevel_boosts")) {
        while (reader.beginReadListElement()) {
            std::optional<std::string> id = reader.readString("id", std::nullopt);
            // An element without an id, or with one PrelevelBoost::Find does not know, is skipped,
            // yet it is still closed below so that the next element can be opened.
            if (id)
                if (const PrelevelBoost* boost = PrelevelBoost::Find(*id))
                    prelevel_boosts.push_back(boost);
            reader.endReadListElement();
        }
        reader.endReadList();
    }
}

bool Match3Environment::isDefault() const {
    return allowValeSplash && scoreGoal < 0 && !allowBuyMoves && !allowFinish &&
           prelevel_boosts.empty() && extraMoves == 0;
}

std::optional<std::string> Match3Environment::encode() const {
    if (isDefault())
        return std::nullopt;
    kestrel::ByteArray out;
    kestrel::StorePrettyJSON json;
    json.begin(out);
    save(json);
    json.finalize();
    return out.toString();
}

}  // namespace match3
