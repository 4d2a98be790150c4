/*
 * Builds a match request, fills in its level and releases what it holds. Each level setter writes
 * the reference, the level with its seed and the loaded flag together, so the last setter called
 * decides all of them. The counted pointers go through one helper, which dispose uses with null to
 * release them. Dispose leaves the slots it releases empty, so the destructor can run it again
 * after an explicit call.
 */
#include "match3/model/match/MatchRequest.h"

#include <utility>

#include "crypto/SHA1.h"
#include "match3/data/LevelReference.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/model/match/MatchProfileSource.h"
#include "match3/model/match/MatchSource.h"
#include "match3/model/match/opponent/MatchOpponentController.h"
#include "match3/replay/GameReplay.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

// References the new value before the old one goes: the two may be the same.
template <class T>
void Replace(T*& slot, T* value) {
    if (value)
        value->addRef();
    // The slot already holds the new value when the old one is released, so code run by that
    // release does not find the outgoing pointer here.
    if (T* old = std::exchange(slot, value))
        old->removeRef();
}

}  // namespace

std::shared_ptr<MatchRequest> MatchRequest::Make() {
    auto request = std::make_shared<MatchRequest>();
    request->initialize();
    return request;
}

MatchRequest::~MatchRequest() {
    dispose();
}

void MatchRequest::initialize() {
    const std::vector<uint8_t> bytes = kestrel::platform::Platform::random().secureBytes(16);
    id_ = kestrel::SHA1::hexDigest(bytes);
    starGoal_ = 0;
}

void MatchRequest::setLevelFromID(const std::string& id, int32_t seed) {
    setLevelFromReference(std::make_shared<const LevelReference>(id, std::nullopt), seed);
}

void MatchRequest::setLevelFromReference(std::shared_ptr<const LevelReference> reference,
                                         int32_t seed) {
    levelReference_ = std::move(reference);
    level_.level.reset();
    level_.seed = seed;
    levelLoaded_ = false;
}

void MatchRequest::setLevelFromLevel(const LevelInstance& instance) {
    LevelInstance copy;
    copy.copyFrom(instance);
    // Copied aside first: an instance that is this request's own level() is read in full before
    // level_ is overwritten.
    level_ = std::move(copy);
    levelReference_.reset();
    levelLoaded_ = true;
}

void MatchRequest::setLevelFromReplay(const GameReplay& replay) {
    std::unique_ptr<Level> level;
    if (replay.levelData.length() > 0) {
        level = std::make_unique<Level>();
        LevelGenericParser::Instance().parseData(*level, replay.levelData);
    }
    levelReference_ = replay.levelReference;
    // Read before the move below empties the pointer. A replay with empty levelData gives false,
    // and level_ then holds only the seed.
    levelLoaded_ = level != nullptr;
    level_.level = std::move(level);
    level_.seed = replay.seed;
}

void MatchRequest::setSource(MatchSource* source) {
    Replace(source_, source);
}

void MatchRequest::setProfileOpponent(MatchProfileSource* profile) {
    Replace(profileOpponent_, profile);
}

void MatchRequest::setProfilePlayer(MatchProfileSource* profile) {
    Replace(profilePlayer_, profile);
}

void MatchRequest::dispose() {
    setSource(nullptr);
    setProfileOpponent(nullptr);
    setProfilePlayer(nullptr);
    // Moving out empties the member before the call, so a second dispose finds null, while the
    // local reference keeps the controller alive until its dispose returns.
    if (const std::shared_ptr<MatchOpponentController> controller = std::move(opponentController))
        controller->dispose();
    if (const std::shared_ptr<MatchPlayer> side = std::move(player))
        side->dispose();
    level_.level.reset();
    levelReference_.reset();
    levelLoaded_ = false;
}

}  // namespace match3
