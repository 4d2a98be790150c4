// The desktop program's save path killed at random moments: a child process plays on the
// program's own parts (the game model with its local account record, the account's save
// coordinator, the two local slots in the SQLite store of its folder), saving a counter, and
// now and then ends its account in the frame of a change and logs in again from the record,
// until it is killed with SIGKILL. Every start after a kill must find the account and the
// last save the child completed, or the one in flight, never none or a broken one.
//
// GEMVALE_KILL_ROUNDS sets the number of kills (20 by default; 50 for the full run).
#ifndef __EMSCRIPTEN__

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "crypto/SHA1.h"
#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserState.h"
#include "platform/sqlite/SqliteLocalRecords.h"
#include "promise/Promise.h"
#include "support/TempFolder.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;
using kestrel::platform::SqliteLocalRecords;

// Every promise settled now, or the child gives up with the status.
Value settledNow(const PromisePtr& promise, int status) {
    Promise::ProcessAll();
    if (promise->status() != Promise::StatusFulfilled)
        _exit(status);
    return promise->result();
}

int64_t counterOf(const Value& object) {
    const Value* n = object.isRecord() ? object.asRecord()->find("n") : nullptr;
    return n && n->isNumber() ? static_cast<int64_t>(n->asNumber()) : 0;
}

// The start-up of the child: the stored account with its local save, or a new device account.
std::shared_ptr<UserState> startAccount(GameModel& model) {
    const Value record = settledNow(model.localAuth()->loadState(), 3);
    std::shared_ptr<UserState> user = UserState::FromSharedObject(model, record);
    PromisePtr loaded;
    if (user) {
        loaded = model.userFlow().loadLocalSave(user)->then([&model, user](const Value& local) {
            return Value(
                model.userFlow().continueWithLocalSave(user, PlayerStateSnapshot::From(local)));
        });
    } else {
        loaded = model.userFlow().createUserState();
    }
    user = UserFlow::AccountOf(settledNow(loaded, 4));
    model.setUser(user);
    Promise::ProcessAll();
    return user;
}

[[noreturn]] void playUntilKilled(const std::filesystem::path& folder, int ackFd) {
    SqliteLocalRecords records(folder);
    LocalRecords::install(&records);
    Promise::ResetForTesting();
    auto lua = std::make_shared<kestrel::LuaContext>("kill");
    // No server: the account and its saves stay on the device.
    AuthService auth{AuthService::Settings{}};
    GameModel model(lua, auth, SaveService::Settings{},
                    std::make_unique<SharedObjectLocalAuth>(std::nullopt));
    std::shared_ptr<UserState> user = startAccount(model);
    int64_t n = counterOf(user->save().readLocalPlayerState());
    const std::string pad(2048, 'x');
    for (;;) {
        ++n;
        user->save().writeLocalPlayerState(
            Value(Record{{"n", Value(n)}, {"pad", Value(pad + std::to_string(n))}}));
        if (n % 7 == 0) {
            // The account ends in the frame of the change, and comes back from the record.
            model.setUser(nullptr);
            user = startAccount(model);
            if (counterOf(user->save().readLocalPlayerState()) != n)
                _exit(5);
        } else {
            Promise::ProcessAll();
            if (user->save().localSaveDirty() || user->save().savingLocally())
                continue;
        }
        if (write(ackFd, &n, sizeof n) != sizeof n)
            _exit(6);
    }
}

struct Found {
    std::string account;
    std::string owner;
    int64_t n = 0;
    bool intact = true;
};

// What a start finds in the folder: the account record's uid, and the save with its owner.
Found readBack(const std::filesystem::path& folder) {
    SqliteLocalRecords records(folder);
    LocalRecords* previous = LocalRecords::install(&records);
    Promise::ResetForTesting();
    Found found;
    SharedObjectLocalAuth account(std::nullopt);
    PromisePtr record = account.loadState();
    SharedObjectPlayerStorage slots(std::nullopt);
    PromisePtr save = slots.loadState();
    Promise::ProcessAll();
    if (record->status() == Promise::StatusFulfilled && record->result().isRecord())
        if (const Value* uid = record->result().asRecord()->find("uid"); uid && uid->isString())
            found.account = uid->asString();
    if (save->status() == Promise::StatusFulfilled) {
        const auto snapshot = PlayerStateSnapshot::From(save->result());
        found.owner = snapshot->uid.value_or("");
        if (snapshot->data) {
            found.intact = snapshot->hash &&
                           *snapshot->hash == kestrel::SHA1::hexDigest(snapshot->data->view());
            found.n = counterOf(SaveSerializer::ParseData(*snapshot->data));
        }
    } else {
        found.intact = false;
    }
    LocalRecords::install(previous);
    return found;
}

int Rounds() {
    const char* text = std::getenv("GEMVALE_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 20;
}

TEST(ProgramSaveKillTest, EveryStartAfterAKillFindsTheAccountAndItsLastSave) {
    const std::filesystem::path folder = kestrel::testsupport::MakeTempFolder("program-kill");
    std::mt19937 random(96);
    int64_t acknowledged = 0;
    std::string account;
    const int rounds = Rounds();
    for (int run = 0; run < rounds; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playUntilKilled(folder, fds[1]);
        }
        close(fds[1]);
        // Killed at a random moment once the child is saving.
        int64_t n = 0;
        if (read(fds[0], &n, sizeof n) == sizeof n)
            acknowledged = std::max(acknowledged, n);
        usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child stopped by itself with status " << WEXITSTATUS(status);
        while (read(fds[0], &n, sizeof n) == sizeof n)
            acknowledged = std::max(acknowledged, n);
        close(fds[0]);

        const Found found = readBack(folder);
        ASSERT_FALSE(found.account.empty()) << "no account";
        if (account.empty())
            account = found.account;
        EXPECT_EQ(found.account, account) << "another account";
        EXPECT_EQ(found.owner, account);
        EXPECT_TRUE(found.intact);
        // Every completed save is there; at most the one in flight landed beyond it.
        EXPECT_GE(found.n, acknowledged);
        EXPECT_LE(found.n, acknowledged + 1);
        acknowledged = std::max(acknowledged, found.n);
    }
    EXPECT_GE(acknowledged, rounds) << "every run saved at least once";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace match3

#endif
