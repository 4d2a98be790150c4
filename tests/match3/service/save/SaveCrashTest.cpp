// A writer killed at any moment leaves the newest save it completed readable: each slot write
// is one transaction, and the two slots alternate.
#ifndef __EMSCRIPTEN__

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "crypto/SHA1.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "platform/sqlite/SqliteLocalRecords.h"
#include "promise/Promise.h"
#include "support/TempFolder.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;
using kestrel::platform::SqliteLocalRecords;

// The save read back from the folder, and the counter it holds (0 for none).
std::pair<int64_t, std::shared_ptr<PlayerStateSnapshot>> readBack() {
    SharedObjectPlayerStorage storage(std::nullopt);
    kestrel::PromisePtr loading = storage.loadState();
    Promise::ProcessAll();
    if (loading->status() != Promise::StatusFulfilled)
        throw std::runtime_error("the load did not succeed");
    auto snapshot = PlayerStateSnapshot::From(loading->result());
    const Value object = SaveSerializer::ParseData(snapshot->data ? &*snapshot->data : nullptr);
    const int64_t n =
        object.isRecord() ? static_cast<int64_t>(object.asRecord()->find("n")->asNumber()) : 0;
    return {n, snapshot};
}

// The writer: continues from the save it finds, saving n + 1, n + 2, ... and reporting each
// completed save on the pipe, until it is killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int ackFd) {
    SqliteLocalRecords records(folder);
    LocalRecords::install(&records);
    Promise::ResetForTesting();
    SharedObjectPlayerStorage storage(std::nullopt);
    int64_t n = readBack().first;
    const std::string pad(2048, 'x');
    for (;;) {
        ++n;
        PlayerStateSnapshot snapshot;
        snapshot.uid = "u1";
        snapshot.data = SaveSerializer::SerializeObject(
            Value(Record{{"n", Value(n)}, {"pad", Value(pad + std::to_string(n))}}));
        kestrel::PromisePtr saving = storage.saveState(snapshot);
        Promise::ProcessAll();
        if (saving->status() != Promise::StatusFulfilled)
            _exit(3);
        if (write(ackFd, &n, sizeof n) != sizeof n)
            _exit(4);
    }
}

TEST(SaveCrashTest, AKilledWriterLeavesTheNewestCompleteSaveReadable) {
    const std::filesystem::path folder = kestrel::testsupport::MakeTempFolder("save-crash");
    std::mt19937 random(74);
    int64_t acknowledged = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(folder, fds[1]);
        }
        close(fds[1]);
        // Killed at a random moment once the writer is saving.
        int64_t n = 0;
        if (read(fds[0], &n, sizeof n) == sizeof n)
            acknowledged = std::max(acknowledged, n);
        usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        while (read(fds[0], &n, sizeof n) == sizeof n)
            acknowledged = std::max(acknowledged, n);
        close(fds[0]);

        SqliteLocalRecords records(folder);
        LocalRecords* previous = LocalRecords::install(&records);
        Promise::ResetForTesting();
        const auto [found, snapshot] = readBack();
        LocalRecords::install(previous);
        // Every completed save is there; at most the one in flight landed beyond it.
        EXPECT_GE(found, acknowledged);
        EXPECT_LE(found, acknowledged + 1);
        acknowledged = std::max(acknowledged, found);
        if (snapshot->data) {
            EXPECT_EQ(*snapshot->hash, kestrel::SHA1::hexDigest(snapshot->data->view()));
        }
    }
    EXPECT_GE(acknowledged, 20) << "every run saved at least once";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace match3

#endif
