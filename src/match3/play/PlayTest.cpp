/*
 * Plays seeds 1 to N of a level and gathers one record for each finished game, in this process or
 * in forked workers. Each worker plays its own share of the seeds and writes its records as text
 * lines into a pipe. The parent polls the pipes, parses whole lines, reaps the workers and then
 * plays the shares for which no worker could be started. A reported failure is thrown in place of
 * the results; otherwise the records are sorted by seed. The remaining functions turn counts and
 * records into progress lines and the closing summary.
 */
#include "match3/play/PlayTest.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <vector>

#include "match3/editor/test/TestListener.h"
#include "match3/level/Level.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayResult.h"

namespace match3 {

namespace {

// A pipe may take only part of the text, so the loop goes on from the bytes already written. An
// interrupted write is tried again; on any other error the rest stays unwritten.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// The pipe protocol ends a message at the first newline, so a text of several lines would
// otherwise be split into several messages.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// What a worker reports besides its records.
struct WorkerFailure {
    // Orders the failures: Play raises the one with the lowest seed.
    int32_t seed = 0;
    // 'E' a failed game, 'R' a refused level, 'F' an unreadable level file.
    char kind = 'E';
    std::string message;
};

// Plays seeds first, first + step, ... up to runs, handing each record to `emit`.
void playShare(const EngineConstants& constants, const Match3EnginePreset& preset,
               const PlayTestOptions& options, int32_t first, int32_t step,
               const std::function<void(const TestRunResult&)>& emit) {
    TestRunner runner(constants, preset);
    runner.bot = options.bot;
    runner.setLevel(PlayFiles::ReadLevel(options.levelPath));
    // The shares are disjoint and together cover every seed: with 10 runs and a step of 3, first =
    // 1 plays 1, 4, 7, 10, first = 2 plays 2, 5, 8 and first = 3 plays 3, 6, 9.
    for (int32_t seed = first; seed <= options.runs; seed += step) {
        if (options.stopRequested && options.stopRequested())
            return;
        emit(runner.playGame(seed, options.runs));
    }
}

// The body of a forked child. It leaves through _exit on every path, so it does not return into
// the parent's code, run exit handlers or flush inherited stdio buffers. Messages are "R " with a
// record, "R! " for a refused level, "E! " for a failed game and "F " for an unreadable file, the
// last three followed by a seed and a text.
[[noreturn]] void runWorker(int fd, const EngineConstants& constants,
                            const Match3EnginePreset& preset, const PlayTestOptions& options,
                            int32_t first, int32_t step) {
    int32_t seed = first;
    try {
        playShare(constants, preset, options, first, step, [&](const TestRunResult& record) {
            writeAll(fd, "R " + PlayTest::RecordLine(record) + "\n");
            // Moves on to the seed played next, so that a later exception is reported under the
            // game that raised it. Before the first record it is the first seed of the share.
            seed = record.seed + step;
        });
    } catch (const PlayFileError& e) {
        writeAll(fd, "F " + std::to_string(seed) + " " + oneLine(e.what()) + "\n");
        _exit(1);
    } catch (const TestRunError& e) {
        writeAll(fd, std::string(e.refusedLevel ? "R" : "E") + "! " + std::to_string(seed) + " " +
                         oneLine(e.what()) + "\n");
        _exit(1);
    } catch (const std::exception& e) {
        writeAll(fd, "E! " + std::to_string(seed) + " " + oneLine(e.what()) + "\n");
        _exit(1);
    }
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    // Bytes read from the pipe that do not yet make up a whole line.
    std::string pending;
};

}  // namespace

// Writes 19 numbers parted by spaces, flags as 1 or 0, then the failure text if there is one. The
// order must match ParseRecordLine field by field. The failure comes last because it may hold
// spaces itself.
std::string PlayTest::RecordLine(const TestRunResult& r) {
    const int32_t fields[] = {r.seed,
                              r.runsDone,
                              r.runsTotal,
                              r.win ? 1 : 0,
                              r.movesLeft,
                              r.movesBought,
                              r.lostToReshuffle ? 1 : 0,
                              r.score,
                              r.scoreSplash,
                              r.deltaGoal,
                              r.deltaBuy3,
                              r.deltaBuy8,
                              r.reshuffle0,
                              r.reshuffle5,
                              r.reshuffle10,
                              r.chocolateGrown,
                              r.hotlavaGrown,
                              r.grassGrown,
                              r.gumGrown};
    std::string line;
    for (const int32_t field : fields)
        line += (line.empty() ? "" : " ") + std::to_string(field);
    if (!r.failure.empty())
        line += " " + oneLine(r.failure);
    return line;
}

// Returns false when one of the 19 numbers is missing or unreadable; `r` may then be partly
// filled.
bool PlayTest::ParseRecordLine(const std::string& line, TestRunResult& r) {
    std::istringstream in(line);
    int32_t win = 0;
    int32_t lost = 0;
    if (!(in >> r.seed >> r.runsDone >> r.runsTotal >> win >> r.movesLeft >> r.movesBought >>
          lost >> r.score >> r.scoreSplash >> r.deltaGoal >> r.deltaBuy3 >> r.deltaBuy8 >>
          r.reshuffle0 >> r.reshuffle5 >> r.reshuffle10 >> r.chocolateGrown >> r.hotlavaGrown >>
          r.grassGrown >> r.gumGrown))
        return false;
    r.win = win != 0;
    r.lostToReshuffle = lost != 0;
    std::string rest;
    std::getline(in, rest);
    // The remainder still begins with the space that parts it from the last number: " boom"
    // becomes "boom".
    r.failure = rest.empty() ? std::string() : rest.substr(1);
    return true;
}

TestResults PlayTest::Play(const EngineConstants& constants, const Match3EnginePreset& preset,
                           const PlayTestOptions& options, const Progress& progress) {
    TestResults results;
    const int32_t total = std::max(0, options.runs);
    // At least one job, and no more than there are games, so that each share has a seed to play: 8
    // jobs for 3 runs become 3.
    const int32_t jobs = std::max(1, std::min(options.jobs, std::max(1, total)));
    int32_t done = 0;
    // Every record passes through here, whether from a pipe or from a game of this process, so
    // progress counts both alike.
    const auto collect = [&](const TestRunResult& record) {
        results.results.push_back(record);
        ++done;
        if (progress)
            progress(done, total);
    };
    if (jobs == 1) {
        playShare(constants, preset, options, 1, 1, collect);
        return results;
    }

    // Text still buffered at the fork would be copied into each child, so the buffers are emptied
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> workers;
    std::vector<int32_t> inProcess;
    for (int32_t k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            // Without a pipe the share is kept for this process and played after the workers are
            // done.
            inProcess.push_back(k);
            continue;
        }
        // The parent closes its copy of the write end right after the fork, before the next one. A
        // copy left open there or in a later child would keep read from reporting the end of the
        // pipe when this worker exits.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // A child inherits the read ends of the workers started before it; those belong to the
            // parent alone.
            for (const Worker& w : workers)
                ::close(w.fd);
            runWorker(fds[1], constants, preset, options, k + 1, jobs);
        }
        ::close(fds[1]);
        if (pid < 0) {
            // No processes here (a web build): this share is played in this process.
            ::close(fds[0]);
            inProcess.push_back(k);
            continue;
        }
        workers.push_back({pid, fds[0], {}});
    }

    std::vector<WorkerFailure> failures;
    // Sorts one whole line into a record or a failure. The character after the kind decides: "R 7
    // ..." is a record of seed 7, while "R! 7 text" gives a failure of kind 'R', seed 7 and
    // message "text".
    const auto takeLine = [&](const std::string& line) {
        TestRunResult record;
        if (line.size() > 2 && line[0] == 'R' && line[1] == ' ' &&
            ParseRecordLine(line.substr(2), record)) {
            collect(record);
            return;
        }
        WorkerFailure failure;
        const size_t space = line.find(' ');
        // Searching from npos finds nothing, so a line without a space has no second one either
        // and is kept whole as the message.
        const size_t second = line.find(' ', space == std::string::npos ? space : space + 1);
        failure.kind = line.empty() ? 'E' : line[0];
        if (space != std::string::npos)
            failure.seed = std::atoi(line.c_str() + space + 1);
        failure.message = second == std::string::npos ? line : line.substr(second + 1);
        failures.push_back(failure);
    };
    const auto stopping = [&] { return options.stopRequested && options.stopRequested(); };
    bool stopped = false;
    // Counts the pipes not yet at their end; the loop runs until each worker has closed its side.
    size_t open = workers.size();
    while (open > 0) {
        // The signal is sent once. The workers are reaped only after this loop, so a pid here
        // still belongs to its worker even if that has already exited.
        if (!stopped && stopping()) {
            // The records already in the pipes are read to their end; a game in progress is
            // lost with its worker.
            stopped = true;
            for (const Worker& w : workers)
                ::kill(w.pid, SIGTERM);
        }
        // Built anew each round because finished workers drop out; `owners` leads from a poll
        // entry back to its worker.
        std::vector<pollfd> polls;
        std::vector<size_t> owners;
        for (size_t i = 0; i < workers.size(); ++i) {
            if (workers[i].fd >= 0) {
                polls.push_back({workers[i].fd, POLLIN, 0});
                owners.push_back(i);
            }
        }
        // A stop that comes just before the wait is seen at the next tick.
        if (::poll(polls.data(), polls.size(), 200) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (size_t p = 0; p < polls.size(); ++p) {
            if ((polls[p].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            Worker& w = workers[owners[p]];
            char buffer[4096];
            // A hang-up can be reported while data is still waiting, so the pipe counts as
            // finished only when read returns no bytes.
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            // One read may end in the middle of a line or bring several. Whole lines are handled
            // at once and the tail waits for the next read; a tail whose newline never comes, as
            // from a worker stopped while writing, is dropped.
            w.pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = w.pending.find('\n')) != std::string::npos) {
                takeLine(w.pending.substr(0, end));
                w.pending.erase(0, end + 1);
            }
        }
    }
    for (const Worker& w : workers) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A worker that crashed could not send a line, so its exit status is the only sign. After
        // a requested stop an abnormal end is expected, and once a failure is known this general
        // one would add nothing.
        if (failures.empty() && !stopped && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            failures.push_back({0, 'E', "a play-test worker stopped without a report"});
    }
    // Uses the same first seed and step the worker would have had, so no seed is played twice.
    // playShare asks for a stop between games by itself.
    for (const int32_t k : inProcess) {
        try {
            playShare(constants, preset, options, k + 1, jobs, collect);
        } catch (const TestRunError& e) {
            failures.push_back({0, e.refusedLevel ? 'R' : 'E', e.what()});
        }
    }
    // One failure discards the records already gathered: the caller gets either results or an
    // exception. Failures arrive in an order that depends on timing, hence the choice by seed.
    if (!failures.empty()) {
        const WorkerFailure& first = *std::min_element(
            failures.begin(), failures.end(),
            [](const WorkerFailure& a, const WorkerFailure& b) { return a.seed < b.seed; });
        if (first.kind == 'F')
            throw PlayFileError(first.message);
        throw TestRunError(first.message, first.kind == 'R');
    }
    // The runner's own list is in seed order; the sort that follows depends on it.
    std::sort(results.results.begin(), results.results.end(),
              [](const TestRunResult& a, const TestRunResult& b) { return a.seed < b.seed; });
    return results;
}

// `seconds` is measured on one running clock, as it is compared with the value kept from the last
// line. A true result records the line as written, so call this once for each possible line.
bool PlayTestLogPace::due(int32_t done, int32_t total, double seconds) {
    constexpr double Interval = 10;
    // Whole tenths, rounded down: 199 of 1000 games give 1 and 200 give 2. The product is taken in
    // 64 bits so that large counts do not overflow.
    const int64_t tenths = total > 0 ? int64_t{done} * 10 / total : 0;
    if (tenths <= tenths_ && seconds - last_ < Interval)
        return false;
    tenths_ = tenths;
    last_ = seconds;
    return true;
}

// With 350 of 1000 games done, 350 * 20 / 1000 fills 7 of the 20 places. A total of 0 leaves the
// bar empty, and no elapsed time gives a rate of 0.
std::string PlayTest::ProgressLine(int32_t done, int32_t total, double seconds) {
    constexpr int32_t Width = 20;
    const int32_t filled = total > 0 ? static_cast<int32_t>(int64_t{done} * Width / total) : 0;
    const double rate = seconds > 0 ? done / seconds : 0;
    // The remaining games at the average rate so far, rounded to the nearest second: 650 games at
    // 812.4 a second take 0.8 s, shown as 0:01. Without a rate it is 0.
    const int64_t left =
        rate > 0 ? static_cast<int64_t>(static_cast<double>(total - done) / rate + 0.5) : 0;
    // Minutes and seconds, with the hours in front past an hour.
    char clock[48];
    if (left >= 3600)
        std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld",
                      static_cast<long long>(left / 3600), static_cast<long long>(left / 60 % 60),
                      static_cast<long long>(left % 60));
    else
        std::snprintf(clock, sizeof clock, "%lld:%02lld", static_cast<long long>(left / 60),
                      static_cast<long long>(left % 60));
    char text[160];
    std::snprintf(text, sizeof text, "[%s%s] %5d/%d games  %.1f games/s  %s left",
                  std::string(static_cast<size_t>(filled), '#').c_str(),
                  std::string(static_cast<size_t>(Width - filled), '.').c_str(), done, total, rate,
                  clock);
    return text;
}

// One pass over the records gathers all the counts, then the lines are written. Shares and means
// are taken over the games played, not over `runs`, and an empty result prints zeros instead of
// dividing by zero.
std::string PlayTest::Summary(const TestResults& results, int32_t runs, double seconds) {
    const std::vector<TestRunResult>& all = results.results;
    std::vector<int32_t> movesLeft;
    int64_t shortfall = 0;
    int32_t bought = 0;
    int32_t reshuffled = 0;
    // Wins with at most 0, 1 and 2 packs bought.
    int32_t winsWith[TestListener::MaxBuyMoves + 1] = {};
    std::string failedSeeds;
    int32_t failed = 0;
    for (const TestRunResult& r : all) {
        if (r.win) {
            movesLeft.push_back(r.movesLeft);
            // The counts are cumulative: a win with 1 pack adds to the entries 1 and 2, a win with
            // none to all of them.
            for (int32_t packs = std::max(0, r.movesBought); packs <= TestListener::MaxBuyMoves;
                 ++packs)
                ++winsWith[packs];
        }
        // Summed over won and lost games alike, in 64 bits.
        shortfall += r.deltaGoal;
        // Counts games in which moves were bought, not packs.
        bought += r.movesBought > 0 ? 1 : 0;
        reshuffled += r.lostToReshuffle ? 1 : 0;
        if (!r.failure.empty()) {
            ++failed;
            failedSeeds += (failedSeeds.empty() ? "" : ", ") + std::to_string(r.seed);
        }
    }
    std::sort(movesLeft.begin(), movesLeft.end());
    // Nearest rank: the smallest value with at least p percent of the won games at or below.
    const auto percentile = [&](int32_t p) {
        const size_t n = movesLeft.size();
        // Adding 99 rounds the division up: for 5 wins the median has rank (250 + 99) / 100 = 3,
        // the third smallest value. It needs at least one win, which the caller checks first.
        size_t rank = (static_cast<size_t>(p) * n + 99) / 100;
        rank = std::max<size_t>(rank, 1);
        return movesLeft[rank - 1];
    };
    const size_t n = all.size();
    const auto games = [](int64_t count) {
        return std::to_string(count) + (count == 1 ? " game" : " games");
    };
    char text[160];
    std::string out;
    const char* const stages[] = {"wins without bought moves", "wins after the first pack",
                                  "wins after the second pack"};
    for (size_t packs = 0; packs < std::size(stages); ++packs) {
        std::snprintf(text, sizeof text, "%s: %d of %zu (%.1f%%)\n", stages[packs], winsWith[packs],
                      n, n ? 100.0 * winsWith[packs] / static_cast<double>(n) : 0.0);
        out += text;
    }
    if (movesLeft.empty()) {
        out += "moves left in won games: no game won\n";
    } else {
        out += "moves left in won games: median " + std::to_string(percentile(50)) +
               ", 10th percentile " + std::to_string(percentile(10)) + ", 90th percentile " +
               std::to_string(percentile(90)) + "\n";
    }
    std::snprintf(text, sizeof text, "mean shortfall: %.2f goal units a game\n",
                  n ? static_cast<double>(shortfall) / static_cast<double>(n) : 0.0);
    out += text;
    out += "needed bought moves: " + games(bought) + "\n";
    out += "lost (" + std::string(PlayResult::NoMoreReshuffles) + "): " + games(reshuffled) + "\n";
    out += "engine errors: " + games(failed) +
           (failed ? " (seed" + std::string(failed == 1 ? " " : "s ") + failedSeeds + ")" : "") +
           "\n";
    std::snprintf(text, sizeof text, "games per second: %.1f\n",
                  seconds > 0 ? static_cast<double>(n) / seconds : 0.0);
    out += text;
    // Last, so that the end of a summary cut short says so.
    if (static_cast<int64_t>(n) < runs)
        out += "stopped early: " + std::to_string(n) + " of " + std::to_string(runs) +
               " games played\n";
    return out;
}

}  // namespace match3
