/*
 * Recycles duel sessions through a shared free list. Make overwrites what the previous duel left
 * behind, and dispose lets go of the opponent, the level and the texts before the session returns
 * to the list.
 */
#include "match3/model/match/LeagueDuelSession.h"

#include <utility>

#include "match3/data/LevelReference.h"
#include "match3/model/match/MatchProfileSource.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<LeagueDuelSession>& Pool() {
    return kestrel::FreeList<LeagueDuelSession>::Shared();
}

}  // namespace

LeagueDuelSession* LeagueDuelSession::Make(std::string league,
                                           std::shared_ptr<const LevelReference> level, int32_t bet,
                                           int32_t bonus) {
    LeagueDuelSession* session = Pool().Take();
    session->league_ = std::move(league);
    session->level_ = std::move(level);
    session->bet_ = bet;
    session->bonus_ = bonus;
    // Nothing is released here, because dispose has already dropped the previous duel's opponent.
    session->opponent_ = nullptr;
    session->scoreMe = 0;
    session->scoreOp = 0;
    session->playedSeeds.clear();
    return session;
}

void LeagueDuelSession::setOpponent(MatchProfileSource* opponent) {
    if (opponent)
        opponent->addRef();
    // The new reference is taken before the old one goes, so setting the same opponent again
    // cannot drop its last reference.
    if (MatchProfileSource* old = std::exchange(opponent_, opponent))
        old->removeRef();
}

void LeagueDuelSession::dispose() {
    setOpponent(nullptr);
    level_.reset();
    league_.clear();
    playedSeeds.clear();
    // This comes last, as Make may hand the session out again from here on.
    Pool().Give(this);
}

}  // namespace match3
