// The methods of the match request types of "core.game.model" and of MatchMakingData. Nothing
// hands such objects to the scripts yet; their methods are reachable only through one.

#include <memory>
#include <string>

#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/data/LevelReference.h"
#include "match3/engine/event/PoolRef.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/model/match/LeagueDuelSession.h"
#include "match3/model/match/MatchMakingData.h"
#include "match3/model/match/MatchProfileSource.h"
#include "match3/model/match/MatchRequest.h"
#include "match3/model/match/MatchSource.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::luamodule::ToInt32;
using modelargs::Fn;

// The scripts' handle on a pooled record: one reference on it for the handle's life, and the
// record's pool generation, so a record gone back to its pool (by a release too many
// elsewhere) is refused rather than acted on.
template <class Base>
class LuaPooledRecord final : public kestrel::Object {
public:
    // The record must not be null, since its count is raised through the pointer here. PushSource
    // and PushSession test for that before they make a handle. The className text is kept as a
    // pointer and not copied, so it must outlive the handle, as the ClassName constants do.
    LuaPooledRecord(Base* record, typename BasePoolRef<Base>::GenerationFn generationOf,
                    const char* className)
        : record_(record, generationOf), className_(className) {
        // Paired with the removeRef of the destructor. Without it the record could go back to its
        // pool while a script still holds this handle.
        record->addRef();
    }
    // The reference is dropped only while the record is still the one that was taken. Once its
    // generation has moved on, get() gives null, and lowering the count then would take a
    // reference from whoever uses the pooled record next.
    ~LuaPooledRecord() override {
        if (Base* record = record_.get())
            record->removeRef();
    }
    // Null once the record has gone back to its pool, so each use asks again and tests the answer
    // instead of keeping the pointer.
    Base* get() const { return record_.get(); }
    std::string className() const override { return className_; }

private:
    BasePoolRef<Base> record_;
    const char* className_;
};

using LuaSource = LuaPooledRecord<MatchSource>;
using LuaSession = LuaPooledRecord<LeagueDuelSession>;

// Both kinds travel in the same LuaSource handle. The cast finds the concrete kind, which decides
// the generation function and the class name given to it. A null source fails both casts and
// becomes nil, as does a source of another kind. Each call makes a new handle with its own
// reference.
void PushSource(LuaState& lua, MatchSource* source) {
    if (auto* league = dynamic_cast<MatchSourceLeague*>(source))
        lua.pushObject(std::make_shared<LuaSource>(
            league, &BasePoolRef<MatchSource>::GenerationOf<MatchSourceLeague>,
            MatchSourceLeague::ClassName));
    else if (auto* tutorial = dynamic_cast<MatchSourceTutorial*>(source))
        lua.pushObject(std::make_shared<LuaSource>(
            tutorial, &BasePoolRef<MatchSource>::GenerationOf<MatchSourceTutorial>,
            MatchSourceTutorial::ClassName));
    else
        lua.pushNil();
}

void PushSession(LuaState& lua, LeagueDuelSession* session) {
    // Tested before the handle is made, because the handle's constructor calls addRef on the
    // record at once.
    if (!session) {
        lua.pushNil();
        return;
    }
    lua.pushObject(std::make_shared<LuaSession>(
        session, &BasePoolRef<LeagueDuelSession>::GenerationOf<LeagueDuelSession>,
        LeagueDuelSession::ClassName));
}

// The record of a method's self: the invalid-self error for another value, the released
// error for a handle whose record went back to its pool.
template <class Handle>
auto* SelfRecord(LuaState& lua, const char* typeName) {
    // Only the userdata at index 1 keeps the handle alive after this function returns, so the raw
    // record returned is for use within the current call. Both error calls must leave the
    // function, as the lines after them dereference what was tested.
    auto handle = std::dynamic_pointer_cast<Handle>(lua.toUserdataObject(1));
    if (!handle)
        lua.errorInvalidSelf(typeName);
    auto* record = handle->get();
    if (!record)
        lua.error(std::string("attempt to use a released ") + typeName);
    return record;
}

// Checks self in two steps. A league source handed to a tutorial method passes the first, being a
// LuaSource, and fails the cast to the kind, which raises the same invalid-self error as a foreign
// value. A released source is reported as released before its kind is looked at.
template <class Kind>
Kind& SelfSource(LuaState& lua, const char* typeName) {
    auto* kind = dynamic_cast<Kind*>(SelfRecord<LuaSource>(lua, typeName));
    if (!kind)
        lua.errorInvalidSelf(typeName);
    return *kind;
}

// Requests are shared objects and not pooled records, so there is no generation to check and no
// released error here.
std::shared_ptr<MatchRequest> SelfRequest(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<MatchRequest>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf("MatchRequest");
    return self;
}

// Nil stands for two cases: there is no reference at all, or the reference carries no id.
void PushLevelID(LuaState& lua, const std::shared_ptr<const LevelReference>& reference) {
    if (reference && reference->id())
        lua.pushString(*reference->id());
    else
        lua.pushNil();
}

}  // namespace

// Every method finds its self anew at index 1, so script arguments begin at index 2. The integer
// each one returns is the number of results it left on the stack: 1 for the getters, where nil
// counts as a result too, and 0 for setStarGoal.
kestrel::Record LuaGameModelModule::MatchRequestMethods() {
    return kestrel::Record{
        {"getID", Fn([](LuaState& l) {
             l.pushString(SelfRequest(l)->id());
             return 1;
         })},
        {"getStat", Fn([](LuaState& l) {
             l.pushString(SelfRequest(l)->stat);
             return 1;
         })},
        {"getLevelID", Fn([](LuaState& l) {
             PushLevelID(l, SelfRequest(l)->levelReference());
             return 1;
         })},
        {"getMode", Fn([](LuaState& l) {
             // Held in a local because the level below is a raw pointer reached through the
             // request. This reference keeps the request alive until the mode's id has been
             // pushed.
             const std::shared_ptr<MatchRequest> self = SelfRequest(l);
             const Level* level = self->level().level.get();
             // A request whose level is not there, or whose level has no mode, answers nil and
             // raises no error.
             if (level && level->info.mode)
                 l.pushString(std::string(level->info.mode->id));
             else
                 l.pushNil();
             return 1;
         })},
        {"getSource", Fn([](LuaState& l) {
             PushSource(l, SelfRequest(l)->source());
             return 1;
         })},
        {"getOpponentProfile", Fn([](LuaState& l) {
             MatchProfileSource* source = SelfRequest(l)->profileOpponent();
             // Nil comes out both when the request has no opponent source and when the source has
             // no profile to give.
             std::shared_ptr<UserProfile> profile = source ? source->getUserProfile() : nullptr;
             if (profile)
                 l.pushObject(profile);
             else
                 l.pushNil();
             return 1;
         })},
        {"setStarGoal", Fn([](LuaState& l) {
             SelfRequest(l)->setStarGoal(ToInt32(l.toNumber(2)));
             return 0;
         })},
    };
}

kestrel::Record LuaGameModelModule::MatchSourceMethods() {
    return kestrel::Record{{"getType", Fn([](LuaState& l) {
                                // Called through the base record, so it serves league and tutorial
                                // sources alike and needs no SelfSource check of the kind.
                                l.pushString(SelfRecord<LuaSource>(l, "MatchSource")->getType());
                                return 1;
                            })}};
}

kestrel::Record LuaGameModelModule::MatchSourceTutorialMethods() {
    return kestrel::Record{
        {"getTutorialID", Fn([](LuaState& l) {
             l.pushString(SelfSource<MatchSourceTutorial>(l, "MatchSourceTutorial").tutorialID());
             return 1;
         })},
        {"getRetry", Fn([](LuaState& l) {
             l.pushNumber(SelfSource<MatchSourceTutorial>(l, "MatchSourceTutorial").retry);
             return 1;
         })},
    };
}

kestrel::Record LuaGameModelModule::MatchSourceLeagueMethods() {
    return kestrel::Record{
        {"getSession", Fn([](LuaState& l) {
             // The session gets a handle with a reference of its own, so a script may keep it
             // after letting go of the source. A source without a session gives nil.
             PushSession(l, SelfSource<MatchSourceLeague>(l, "MatchSourceLeague").session());
             return 1;
         })},
        {"getBet", Fn([](LuaState& l) {
             l.pushNumber(SelfSource<MatchSourceLeague>(l, "MatchSourceLeague").bet());
             return 1;
         })},
        {"getOrder", Fn([](LuaState& l) {
             l.pushNumber(SelfSource<MatchSourceLeague>(l, "MatchSourceLeague").order());
             return 1;
         })},
    };
}

kestrel::Record LuaGameModelModule::LeagueDuelSessionMethods() {
    // Captures nothing, so each method below holds its own copy, and self is checked again at
    // every call. The reference it returns is for that call only.
    const auto session = [](LuaState& l) -> LeagueDuelSession& {
        return *SelfRecord<LuaSession>(l, "LeagueDuelSession");
    };
    return kestrel::Record{
        {"getBet", Fn([session](LuaState& l) {
             l.pushNumber(session(l).bet());
             return 1;
         })},
        {"getBonus", Fn([session](LuaState& l) {
             l.pushNumber(session(l).bonus());
             return 1;
         })},
        {"getLeague", Fn([session](LuaState& l) {
             l.pushString(session(l).league());
             return 1;
         })},
        {"getLevelID", Fn([session](LuaState& l) {
             PushLevelID(l, session(l).level());
             return 1;
         })},
        {"getPlayerScore", Fn([session](LuaState& l) {
             l.pushNumber(session(l).scoreMe);
             return 1;
         })},
        {"getOpponentScore", Fn([session](LuaState& l) {
             l.pushNumber(session(l).scoreOp);
             return 1;
         })},
        {"increasePlayerWins", Fn([session](LuaState& l) {
             // Changes the pooled record itself and not a copy in the handle: with scoreMe at 2,
             // the next getPlayerScore gives 3 through any handle on the same session.
             ++session(l).scoreMe;
             return 0;
         })},
        {"increaseOpponentWins", Fn([session](LuaState& l) {
             ++session(l).scoreOp;
             return 0;
         })},
    };
}

// The expected rating as the real it is, not truncated.
kestrel::Record LuaGameModelModule::MatchMakingDataMethods() {
    return kestrel::Record{{"getExpectedRating", Fn([](LuaState& l) {
                                // The data is a shared object like the requests, so a wrong self
                                // is the one error raised here and there is no released case.
                                auto self = std::dynamic_pointer_cast<MatchMakingData>(
                                    l.toUserdataObject(1));
                                if (!self)
                                    l.errorInvalidSelf("MatchMakingData");
                                l.pushNumber(self->getExpectedRating(ToInt32(l.toNumber(2))));
                                return 1;
                            })}};
}

}  // namespace match3
