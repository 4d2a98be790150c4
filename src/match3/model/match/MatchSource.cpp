/*
 * Takes match sources from one free list per class and gives them back on dispose. An object from
 * a list may have served before, so Make writes each field again. Dispose first drops what the
 * object held, so that a pooled source keeps no session or tutorial id.
 */
#include "match3/model/match/MatchSource.h"

#include <utility>

#include "error/Error.h"
#include "match3/model/match/LeagueDuelSession.h"
#include "utils/FreeList.h"

namespace match3 {

std::string MatchSource::getType() const {
    throw kestrel::Error("not implemented");
}

MatchSourceLeague* MatchSourceLeague::Make(LeagueDuelSession* session, int32_t order, int32_t bet) {
    MatchSourceLeague* source = kestrel::FreeList<MatchSourceLeague>::Shared().Take();
    if (session)
        session->addRef();
    // Plain assignment is enough: dispose left session_ null, so no older reference is lost.
    source->session_ = session;
    source->order_ = order;
    source->bet_ = bet;
    return source;
}

void MatchSourceLeague::dispose() {
    if (LeagueDuelSession* session = std::exchange(session_, nullptr))
        session->removeRef();
    // Comes last: once given back, the object may be handed out by another Make.
    kestrel::FreeList<MatchSourceLeague>::Shared().Give(this);
}

MatchSourceTutorial* MatchSourceTutorial::Make(std::string tutorialID, int32_t retry) {
    MatchSourceTutorial* source = kestrel::FreeList<MatchSourceTutorial>::Shared().Take();
    source->tutorialID_ = std::move(tutorialID);
    source->retry = retry;
    return source;
}

void MatchSourceTutorial::dispose() {
    tutorialID_.clear();
    kestrel::FreeList<MatchSourceTutorial>::Shared().Give(this);
}

}  // namespace match3
