#pragma once
// The daily challenge of one account: its record submits and challenge finishes, each a
// DailyQueue that retries along its ladder until the record is accepted, replaced, refused
// for good or the account goes; its leaderboard requests, each sent once after the update
// ladder's slot (shared by the requests that take it while it waits) and handed back with
// the server's answer or failure, the ladder climbing after each failure and back at its
// start after a success; and another player's replay. The three ladders wait 1, 1, 3, 10,
// 30, 60, 120, then 300 s and are released at once by a network change. Made and disposed
// with the account.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/daily/DailyQueue.h"
#include "promise/Promise.h"

namespace match3 {

class GameReplay;
class IGameModel;
class UserState;

class Daily {
public:
    static const std::vector<double>& Ladder();

    struct SubmitInfo {
        std::string challenge;
        int32_t score = 0;
        // The Base64 text of the compressed replay record, as the scripts give it.
        std::string replay;
        // JSON text.
        std::string profile;
        bool shouldNotify = false;
    };
    struct FinishInfo {
        std::string challenge;
        kestrel::ValueArray list;
        int32_t maxPlayers = 0;
        std::optional<kestrel::ValueArray> preferedFriends;
    };

    // Neither is owned; the account owns this object. The model's daily service is asked at
    // each call.
    Daily(IGameModel& model, UserState& user);
    ~Daily();
    Daily(const Daily&) = delete;
    Daily& operator=(const Daily&) = delete;

    // Resolves with true once the server accepted this record; rejects with "overriden" when
    // a newer one replaced it, "daily disposed" at dispose, or the server's error when it
    // refused the record for good.
    kestrel::PromisePtr startSubmit(std::string profile, std::string challenge, int32_t score,
                                    bool shouldNotify, std::string replay);
    // One leaderboard request (force: the waiting slot opens at once): the server's answer or
    // its failure; "disposed" after dispose.
    kestrel::PromisePtr requestUpdate(std::string challenge, kestrel::ValueArray list,
                                      int32_t maxPlayers, bool force,
                                      std::optional<kestrel::ValueArray> preferedFriends);
    // As startSubmit, resolving with the server's answer; a finish waiting for its slot goes
    // out at once, carrying this newer record.
    kestrel::PromisePtr finish(std::string challenge, kestrel::ValueArray list, int32_t maxPlayers,
                               std::optional<kestrel::ValueArray> preferedFriends);
    void forceUpdate();
    void forceFinish();
    // A GameReplayObject, or null when the player has no replay of the challenge; rejects with
    // the failure to decode or read the replay.
    kestrel::PromisePtr loadReplay(const std::string& uid, const std::string& challenge);
    // The replay of a "get_replay" answer: none for null or an answer without "replay";
    // raises when "replay" is no text, no Base64 or no replay record.
    static std::shared_ptr<GameReplay> ReplayFromAnswer(const kestrel::Value& answer);
    void dispose();

    DailyQueue<SubmitInfo>& submits() { return submits_; }
    DailyQueue<FinishInfo>& finishes() { return finishes_; }
    RetryStrategy& updateLadder() { return *updateLadder_; }

private:
    kestrel::PromisePtr tokens();
    kestrel::PromisePtr updateRun(const std::shared_ptr<const FinishInfo>& request, int runsLeft);

    IGameModel& model_;
    UserState& user_;
    DailyQueue<SubmitInfo> submits_;
    std::shared_ptr<RetryStrategy> updateLadder_;
    DailyQueue<FinishInfo> finishes_;
    // Lets callbacks that outlive the object know it is gone.
    std::shared_ptr<Daily*> self_ = std::make_shared<Daily*>(this);
};

}  // namespace match3
