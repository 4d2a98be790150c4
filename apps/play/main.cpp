// gemvale_play: plays a level headless with the engine's best moves and prints each move, the
// score and the result. See Usage below.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "match3/editor/test/TestResultFile.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/game/bot/QAMoveFinder.h"
#include "match3/level/Level.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayTest.h"
#include "match3/play/PlayWarnings.h"
#include "match3/play/ReplayPlayer.h"
#include "match3/play/ReplayRecorder.h"
#include "match3/play/TranscriptHash.h"
#include "match3/replay/GameReplay.h"

namespace {

namespace fs = std::filesystem;
using match3::PlayResult;

// Exit statuses shared by every path out of the program. Usage describes the same numbers in
// prose, so a change here needs the same change there. --help also ends with ExitPlayed, and a
// lost game counts as played just as a won one does.
constexpr int ExitPlayed = 0;
constexpr int ExitEngineFault = 1;
constexpr int ExitUsage = 2;
constexpr int ExitRefused = 3;
constexpr int ExitStopped = 4;
// 130 follows the shell convention of 128 plus the signal number, and SIGINT is 2.
constexpr int ExitInterrupted = 130;

// Printed whole by --help alone; usageError only points to it. The defaults it names are plain
// text, not derived from Args, so the two have to be kept in step by hand.
constexpr const char* Usage =
    "usage: gemvale_play [LEVEL] [options]\n"
    "Plays LEVEL (a .match3 file, source or compressed; default: the demo level\n"
    "data/levels/demo.match3) headless, each turn the best move of the engine's move\n"
    "finder, and prints every move, the score and the result. The game is won when the\n"
    "level's goal tasks are complete and lost when the moves run out.\n"
    "\n"
    "The score counts the units of the goal tasks done (one point for each unit a task\n"
    "counts, such as a red chip cleared) and stops at the tasks' total: 30 on the demo.\n"
    "\n"
    "  --seed N         the level seed (default 1); the same seed replays the same game\n"
    "  --score-goal N   reaching score N (from 1) also wins (default: none)\n"
    "  --no-finish      completing the level's tasks does not win (allowFinish off)\n"
    "  --no-splash      no end-of-level bonus splash\n"
    "  --preset ID      ambermoor or orbhavennew (default: ambermoor)\n"
    "  --constants F    the engine configuration (default: data/engine_constants.json)\n"
    "  --transcript F   write every engine report to F, one line each, and print its hash\n"
    "                   (F is checked before the game starts; missing folders are made)\n"
    "  --hash           print the hash of the engine reports (FNV-1a 64)\n"
    "  --quiet          print only the result\n"
    "  --finder F       the bot: best (the engine's best-move finder, the default for one\n"
    "                   game) or qa (the heuristic QA finder, the default for --runs and\n"
    "                   --as-play-test)\n"
    "  --as-play-test   plays the game as --runs plays it: its bot, its goal and splash\n"
    "                   (for a level of tasks: the tasks win, no splash; else: no win,\n"
    "                   the splash), up to two packs of moves bought (3, then 5) when the\n"
    "                   moves run out; prints the game's line of the result table\n"
    "\n"
    "Play test (a level's difficulty from many bot games):\n"
    "  --runs N         plays games 1 to N (the seeds) and prints a summary: wins without\n"
    "                   bought moves and after each pack, moves left, shortfall, bought\n"
    "                   moves, reshuffles, and the commands that replay the hardest games;\n"
    "                   a progress bar on a terminal, else a line every tenth of the run.\n"
    "                   Ctrl-C stops it and writes the games finished so far\n"
    "  --jobs J         plays the games in J processes (default 1); the table is the same\n"
    "                   for every J\n"
    "  --table PATH     writes the result table to PATH (checked before the first game;\n"
    "                   missing folders are made); without it, a level inside the tree's\n"
    "                   data/levels gets a new file under the storage folder's \"QA\"\n"
    "  --save-replay F  write the game's replay to F (its Base64 text, carrying the level)\n"
    "  --replay F       plays the replay in F (Base64 text or the compressed record): the\n"
    "                   seed, preset, goal and moves are the replay's; LEVEL is needed only\n"
    "                   when the replay does not carry its level (and must be the version\n"
    "                   the replay names by its hash). A replay whose move\n"
    "                   ticks are negative or decreasing, or whose move the engine refuses,\n"
    "                   is refused, naming the command (counted from 0)\n"
    "  --help           this text\n"
    "\n"
    "Warnings of the level reader and the engine go to standard error. The last line\n"
    "(\"replay:\") is the command that plays the same game again.\n"
    "\n"
    "Exit status (the same for gemvale and gemvale_field): 0 the game was played to its\n"
    "end (won or lost); 1 the engine failed; 2 bad usage, or the transcript F, the replay F\n"
    "or the table PATH cannot be written; 3 the level or the replay cannot be read (no such\n"
    "file, a damaged level, a kind it does not know) or played (the message names the kind\n"
    "or the replay's command); 4 a game was stopped by a safety cap (a turn that never\n"
    "ends, too many turns): with --runs, after the summary and the table, whose lines of\n"
    "such games end in \"engine error\" (never wins); 130 a play test stopped by Ctrl-C.\n";

// What the command line asked for, filled by parseArgs and only read afterwards. An empty string
// or a zero count means the option was not given, which is what the checks on combinations and
// replayCommand rely on.
struct Args {
    // The program as it was started, so that the commands printed run as typed.
    std::string program = "gemvale_play";
    // Stays empty while demo is true; main then puts the path of the tree's demo level in its
    // place.
    std::string level;
    bool demo = true;
    int32_t seed = 1;
    // -1 stands for no score goal. The option accepts only values from 1, so the two cannot be
    // confused.
    int32_t scoreGoal = -1;
    bool scoreGoalSet = false;
    bool allowFinish = true;
    bool allowSplash = true;
    std::string preset;
    std::string constants;
    std::string transcript;
    bool hash = false;
    bool quiet = false;
    // Empty means no choice was made, and each mode then takes its own default: the engine's best
    // moves for a single game, the QA finder for play tests.
    std::string finder;
    int32_t runs = 0;
    // 0 means not given and is turned into one process by playTest. It is kept apart from 1 so
    // that --jobs without --runs can be refused.
    int32_t jobs = 0;
    std::string table;
    bool asPlayTest = false;
    std::string replay;
    std::string saveReplay;
    // Options that change the game, which a replay sets itself.
    std::string gameOption;
};

// Reads the whole text as a decimal 32-bit number and leaves out untouched when it fails. The
// range check does the real work: 2147483648 has only ten characters, so it passes the length
// test, but it is above INT32_MAX and is refused.
bool parseInt(std::string_view text, int32_t& out) {
    // Eleven characters are the length of the longest value, -2147483648. The limit also keeps
    // strtoll far from overflowing a long long.
    if (text.empty() || text.size() > 11)
        return false;
    char* end = nullptr;
    // strtoll needs a terminating zero, which a string_view does not promise. end points into this
    // copy, so the copy has to outlive the check below.
    const std::string copy(text);
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    // A character left over means the text was not all number: for "12x" end stops at the x, and
    // for "abc" it stays on the a.
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Ends the program with status 2. Since it never returns, callers need no value or branch after
// it, as in the value lambda of parseArgs. std::exit does not unwind the stack, so destructors of
// the callers' locals do not run.
[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "gemvale_play: %s\n(gemvale_play --help lists the options)\n",
                 message.c_str());
    std::exit(ExitUsage);
}

// Reads the arguments in one pass and checks combinations only after the loop, so the order of the
// options does not matter. A repeated option with a value keeps the last one. Every error exits
// from here, so a caller gets only a set of options that passed all the checks.
Args parseArgs(int argc, char** argv) {
    Args args;
    // A program may be started with no name or an empty one; the default name then stays for the
    // printed commands.
    if (argc > 0 && argv[0] && *argv[0])
        args.program = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again. Call it once per option. The value is taken as it stands, even with a leading
        // dash: "--table --quiet" names a table file "--quiet".
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usageError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        // Acts as soon as it is reached: a bad option before it is still reported, while anything
        // after it is not looked at.
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            std::exit(ExitPlayed);
        } else if (arg == "--seed") {
            // Remembers only the last option of this kind, for the message that refuses it beside
            // --replay. With "--seed 5 --no-finish --replay F" the message names --no-finish.
            args.gameOption = "--seed";
            if (!parseInt(value(), args.seed))
                usageError("--seed needs a 32-bit integer");
        } else if (arg == "--score-goal") {
            args.gameOption = "--score-goal";
            if (!parseInt(value(), args.scoreGoal) || args.scoreGoal < 1)
                usageError("--score-goal needs a score from 1");
            args.scoreGoalSet = true;
        } else if (arg == "--no-finish") {
            args.gameOption = "--no-finish";
            args.allowFinish = false;
        } else if (arg == "--no-splash") {
            args.gameOption = "--no-splash";
            args.allowSplash = false;
        } else if (arg == "--preset") {
            args.gameOption = "--preset";
            // The ID is not checked here; main looks it up in the registry and ends with a usage
            // error when it is unknown.
            args.preset = value();
        } else if (arg == "--constants") {
            args.constants = value();
        } else if (arg == "--transcript") {
            args.transcript = value();
            if (args.transcript.empty())
                usageError("--transcript needs a file name");
        } else if (arg == "--hash") {
            args.hash = true;
        } else if (arg == "--quiet") {
            args.quiet = true;
        } else if (arg == "--finder") {
            args.gameOption = "--finder";
            args.finder = value();
            if (args.finder != "best" && args.finder != "qa")
                usageError("--finder needs best or qa");
        } else if (arg == "--runs") {
            if (!parseInt(value(), args.runs) || args.runs < 1)
                usageError("--runs needs a number of games from 1");
        } else if (arg == "--jobs") {
            if (!parseInt(value(), args.jobs) || args.jobs < 1 || args.jobs > 256)
                usageError("--jobs needs a number of processes from 1 to 256");
        } else if (arg == "--table") {
            args.table = value();
            if (args.table.empty())
                usageError("--table needs a file name");
        } else if (arg == "--as-play-test") {
            args.asPlayTest = true;
        } else if (arg == "--replay") {
            args.replay = value();
            if (args.replay.empty())
                usageError("--replay needs a file name");
        } else if (arg == "--save-replay") {
            args.saveReplay = value();
            if (args.saveReplay.empty())
                usageError("--save-replay needs a file name");
        } else if (arg.size() > 1 && arg[0] == '-') {
            // An option needs more than the dash itself, so a lone "-" does not come here and is
            // taken as LEVEL.
            usageError("unknown option " + std::string(arg));
        } else if (!args.demo) {
            usageError("only one level may be given");
        } else {
            // Clearing demo also records that a level was given, which is how a second one is
            // noticed.
            args.level = arg;
            args.demo = false;
        }
    }
    // --runs refuses values below 1, so 0 can only mean that it was not given. When both options
    // are present, the message names --jobs.
    if (args.runs == 0 && (args.jobs > 0 || !args.table.empty()))
        usageError(std::string(args.jobs > 0 ? "--jobs" : "--table") + " needs --runs");
    if (!args.replay.empty() && (args.runs > 0 || args.asPlayTest))
        usageError(std::string(args.runs > 0 ? "--runs" : "--as-play-test") +
                   " plays bot games; --replay plays the one game of the replay");
    // --constants does not set gameOption, so it may be combined with --replay, and playReplay
    // reads the configuration from it.
    if (!args.replay.empty() && !args.gameOption.empty())
        usageError("--replay plays the game as it was recorded: it takes no " + args.gameOption);
    if (!args.saveReplay.empty() && (args.runs > 0 || args.asPlayTest))
        usageError("--save-replay writes the replay of one game; it takes no " +
                   std::string(args.runs > 0 ? "--runs" : "--as-play-test"));
    if (args.runs > 0 && args.asPlayTest)
        usageError("--as-play-test plays one game of a play test; --runs plays them all");
    // These options are refused rather than ignored, since a play test would run without them and
    // its result would look as if they had applied. replayCommand relies on this too: a play-test
    // command never carries a score goal, --no-finish or --no-splash.
    if ((args.runs > 0 || args.asPlayTest) &&
        (args.hash || !args.transcript.empty() || args.scoreGoalSet || !args.allowFinish ||
         !args.allowSplash))
        usageError(std::string(args.runs > 0 ? "--runs" : "--as-play-test") +
                   " sets each game's goal and records itself: it takes no --hash, "
                   "--transcript, --score-goal, --no-finish or --no-splash");
    return args;
}

std::string treeFile(const std::string& relative, const char* argv0) {
    return match3::PlayFiles::TreeFile(relative, argv0);
}

// Whether the file can be written, asked before the game so that a path that cannot be
// written fails at once; the folders on the way are made, as for the result table, and the
// file is left as it was (a file it had to create is removed).
bool writable(const std::string& path) {
    // Passing an error code selects the overloads that do not throw. Its value is not read,
    // because whether the file opens answers the question, including when the folders could not be
    // made.
    std::error_code error;
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent path, and there is no folder to make for it.
    if (!parent.empty())
        fs::create_directories(parent, error);
    // Has to be asked before the file is opened, since opening creates it and the probe could no
    // longer tell its own file from the user's.
    const bool existed = fs::exists(path, error);
    // Append mode leaves the contents of an existing file alone, where a plain output stream would
    // empty it. The stream is a temporary, so it is closed before the file may be removed below.
    const bool opened = std::ofstream(path, std::ios::binary | std::ios::app).is_open();
    if (opened && !existed)
        fs::remove(path, error);
    return opened;
}

// A shell word for the text: itself when it holds nothing the shell reads, else single-quoted.
std::string shellWord(const std::string& text) {
    // An empty text is not plain: it has to become '' or the shell would drop the argument and
    // shift the ones after it.
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_-+=./,:@%") == std::string::npos;
    if (plain)
        return text;
    std::string word = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped
    // quote and opens the word again: it's becomes 'it'\''s'.
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The command that plays the same game: the level, the seed and every option that changes
// the game (not the ones that only change what is printed). A game of a play test is played
// again as the play test plays it.
std::string replayCommand(const Args& args, int32_t seed, bool asPlayTest) {
    // The seed and the mode come as parameters because playTest asks for commands of single games
    // out of its results, where args.seed is not the seed that was played. A demo game with seed 7
    // out of a play test gives "gemvale_play --seed 7 --as-play-test".
    std::string command = shellWord(args.program);
    if (!args.demo)
        command += " " + shellWord(args.level);
    // Written even when it is the default, so that the command names its game in full.
    command += " --seed " + std::to_string(seed);
    if (asPlayTest)
        command += " --as-play-test";
    if (args.scoreGoalSet)
        command += " --score-goal " + std::to_string(args.scoreGoal);
    if (!args.allowFinish)
        command += " --no-finish";
    if (!args.allowSplash)
        command += " --no-splash";
    if (!args.preset.empty())
        command += " --preset " + shellWord(args.preset);
    if (!args.constants.empty())
        command += " --constants " + shellWord(args.constants);
    // The play test's bot is the QA finder unless told otherwise; a single game's the best.
    if (asPlayTest ? args.finder == "best" : args.finder == "qa")
        command += " --finder " + args.finder;
    return command;
}

// Set by Ctrl-C during a play test; a second Ctrl-C ends the program at once.
volatile std::sig_atomic_t interrupted = 0;

// Only sets the flag: a write to a volatile sig_atomic_t is among the few things a signal handler
// may do. The play test asks for the flag through stopRequested.
extern "C" void onInterrupt(int) {
    interrupted = 1;
}

// Ctrl-C stops a play test between games while this lives; the handler is the default again
// afterwards. The workers inherit it and stop as well.
class InterruptGuard {
public:
    InterruptGuard() {
        // Cleared before the handler is installed, so an earlier interrupt cannot stop the new
        // test and a Ctrl-C right after the installation is not wiped out.
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND puts the default action back as the handler is entered, which is why the
        // second Ctrl-C ends the program. SA_RESTART is not set, so a blocking call that a signal
        // can interrupt fails with EINTR instead of resuming.
        action.sa_flags = SA_RESETHAND;
        ::sigaction(SIGINT, &action, &previous_);
    }
    // Puts back the action the constructor saved, also when an exception leaves the guarded block.
    // The interrupted flag keeps its value.
    ~InterruptGuard() { ::sigaction(SIGINT, &previous_, nullptr); }
    // A copy would restore the old action a second time, possibly while the first guard is still
    // meant to be active.
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction previous_ {};
};

// The number counts from 1, so the caller adds one to its index. Fixed column widths keep the
// moves of a game aligned below each other.
void printMove(size_t number, const match3::PlayedMove& move) {
    std::printf("move %3zu  turn %3d  %-16s score %7d  moves left %3d  ticks %d\n", number,
                move.turn, move.move.c_str(), move.scoreAfter, move.movesLeftAfter, move.ticks);
}

// The play test: every game through the runner, the summary, and the table to --table or to
// the runner's own file when the level lies inside the tree's data/levels.
int playTest(const Args& args, const std::string& levelPath,
             const match3::EngineConstants& constants, const match3::Match3EnginePreset& preset,
             const char* argv0) {
    match3::PlayTestOptions options;
    options.levelPath = levelPath;
    options.runs = args.runs;
    // Args keeps 0 for an option not given, while the runner is to get a real count.
    options.jobs = args.jobs > 0 ? args.jobs : 1;
    // Anything but an explicit "best" selects the QA finder, the reverse of a single game.
    // replayCommand writes --finder by the same rule, so the two have to change together.
    options.bot =
        args.finder == "best" ? match3::TestRunner::Bot::Best : match3::TestRunner::Bot::QA;
    options.stopRequested = [] { return interrupted != 0; };
    // Standard error is tested, not standard output, because the progress goes there: the bar
    // still works while the summary is sent to a file.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    // The steady clock does not jump when the system time is set, so elapsed time and redraw pace
    // stay right.
    const auto began = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    if (!args.quiet) {
        std::printf("play test of %s: %d games, %d %s, %s finder\n", levelPath.c_str(),
                    options.runs, options.jobs, options.jobs == 1 ? "process" : "processes",
                    options.bot == match3::TestRunner::Bot::QA ? "qa" : "best");
        // Redirected output is usually held in a buffer, and without the flush this header could
        // come out long after the progress it introduces.
        std::fflush(stdout);
    }
    match3::TestResults results;
    // Starting below zero lets the first report through: now is at least 0, so now - shown is at
    // least 1, well over the 0.1 second limit. Later, a bar drawn at 0.50 is not redrawn at 0.55
    // unless that report is the last game's.
    double shown = -1;
    match3::PlayTestLogPace pace;
    try {
        // Lives only as long as the try block. Once the games are over, SIGINT has its former
        // action again, and Ctrl-C during the summary or the table write is no longer just noted
        // in the flag.
        const InterruptGuard guard;
        results =
            match3::PlayTest::Play(constants, preset, options, [&](int32_t done, int32_t total) {
                const double now = seconds();
                const std::string line = match3::PlayTest::ProgressLine(done, total, now);
                // Without a terminal, carriage returns would only clutter a log, so pace picks the
                // reports that become full lines.
                if (!terminal) {
                    if (pace.due(done, total, now))
                        std::fprintf(stderr, "gemvale_play: %s\n", line.c_str());
                    return;
                }
                // A terminal redrawn ten times a second at most, and at the end.
                if (now - shown < 0.1 && done < total)
                    return;
                shown = now;
                // The carriage return goes back to the start of the line and overwrites the last
                // bar. No newline is written, so whatever prints next has to end the line first,
                // as the error messages and the end of the run do.
                std::fprintf(stderr, "\r%s", line.c_str());
            });
    } catch (const match3::PlayFileError& e) {
        std::fprintf(stderr, "%sgemvale_play: %s\n", terminal ? "\n" : "", e.what());
        return ExitRefused;
    } catch (const match3::TestRunError& e) {
        std::fprintf(stderr, "%sgemvale_play: the play test of %s failed: %s\n",
                     terminal ? "\n" : "", levelPath.c_str(), e.what());
        // A level that cannot be played is the input's problem and gives 3; any other failure of
        // the run gives 1.
        return e.refusedLevel ? ExitRefused : ExitEngineFault;
    }
    const double elapsed = seconds();
    // The progress line is ended, so the prompt that follows starts a line of its own.
    if (terminal)
        std::fputs("\n", stderr);
    const auto played = static_cast<int32_t>(results.results.size());
    // Judged by the number of results, not by the interrupted flag: a Ctrl-C that comes when all
    // the games are done leaves a complete test, which is not marked as stopped.
    const bool stopped = played < options.runs;
    if (stopped)
        std::fprintf(stderr, "gemvale_play: stopped by Ctrl-C: %d of %d games played\n", played,
                     options.runs);

    // Has to come before the table is written and before the first three results are taken as the
    // hardest, since both use the order it leaves.
    results.sort();
    // A table of a test stopped early says so in a last line, so that it is never taken for
    // the whole test.
    const std::string note = stopped ? "stopped early: " + std::to_string(played) + " of " +
                                           std::to_string(options.runs) + " games played"
                                     : std::string();
    std::string written;
    if (!args.table.empty()) {
        try {
            std::string text = results.toCSV();
            // The newline parts the note from the last table line; with no text before it, the
            // note stands alone without an empty first line.
            if (stopped)
                text += (text.empty() ? "" : "\n") + note;
            match3::TestResultFile::WriteAtomically(args.table, text);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gemvale_play: %s\n", e.what());
            // The path was checked in main before the games, but the write can still fail now, for
            // instance on a full disk.
            return ExitUsage;
        }
        written = args.table;
    } else {
        // The tree's level folder is the project's.
        std::error_code error;
        const fs::path levels = fs::absolute(treeFile("data/levels", argv0), error);
        match3::TestResultFile file;
        // Two steps up from the level folder: /x/data/levels gives /x/data and then /x.
        file.projectFolder = levels.parent_path().parent_path().string();
        // Empty for a complete test; only a stopped one carries the note.
        file.note = note;
        if (options.bot == match3::TestRunner::Bot::Best)
            file.finder = "best";
        const fs::path absolute = fs::absolute(levelPath, error);
        // No path back means that no file was written; written then stays empty and the last line
        // of the output says so.
        if (const auto path = file.write(absolute.string(), results))
            written = path->string();
    }
    // Printed with --quiet too, which drops only the header before the games.
    std::fputs(match3::PlayTest::Summary(results, options.runs, elapsed).c_str(), stdout);
    // The hardest games first, each as the command that plays it again move for move.
    const size_t hardest = std::min<size_t>(3, results.results.size());
    if (hardest > 0)
        std::printf("hardest games, each played again by:\n");
    for (size_t i = 0; i < hardest; ++i)
        std::printf("  %s\n", replayCommand(args, results.results[i].seed, true).c_str());
    std::printf("table: %s\n",
                written.empty()
                    ? "not written (the level lies outside data/levels; give --table PATH)"
                    : written.c_str());
    // A game stopped by a cap stays among the results with its failure text, so it counts as
    // played above and shows up only here.
    const bool capped =
        std::any_of(results.results.begin(), results.results.end(),
                    [](const match3::TestRunResult& r) { return !r.failure.empty(); });
    // Ctrl-C outranks the caps: a test that was interrupted and also had a capped game ends with
    // 130, not 4.
    return stopped ? ExitInterrupted : capped ? ExitStopped : ExitPlayed;
}

// One game of a play test, as the runner plays it, with its line of the result table.
int playAsPlayTest(const Args& args, const std::string& levelPath, const std::string& encoding,
                   std::unique_ptr<match3::Level> level, const match3::EngineConstants& constants,
                   const match3::Match3EnginePreset& preset) {
    match3::TestRunner runner(constants, preset);
    runner.bot =
        args.finder == "best" ? match3::TestRunner::Bot::Best : match3::TestRunner::Bot::QA;
    // The level's kind and move limit are read now because setLevel takes the level over, and the
    // pointer is null after the move.
    const bool versus = match3::TestRunner::IsVersus(*level);
    const int32_t limit = level->info.limit;
    runner.setLevel(std::move(level));
    if (!args.quiet) {
        std::printf("level %s (%s), seed %d, preset %s, %d moves, as a play test plays it\n",
                    levelPath.c_str(), encoding.c_str(), args.seed, preset.id().c_str(), limit);
        std::printf("goal: %s\n",
                    versus ? "none (a versus level: no purchases, the splash at the end)"
                           : "level tasks complete (allowFinish), up to two packs of moves "
                             "bought (3, then 5), no splash");
    }
    // Declared outside the callback and captured by reference, so the numbering goes on from one
    // move to the next.
    size_t count = 0;
    if (!args.quiet) {
        // Each move is printed as it is played, so the moves before a failure are still seen. A
        // single ordinary game differs: report prints its moves after the end.
        runner.onMove = [&](const match3::EngineMove& move, int32_t turn) {
            std::printf("move %3zu  turn %3d  %s\n", ++count, turn,
                        match3::HeadlessPlayer::Describe(move).c_str());
        };
    }
    match3::TestRunResult record;
    try {
        record = runner.playGame(args.seed, 1);
    } catch (const match3::TestRunError& e) {
        if (e.refusedLevel) {
            std::fprintf(stderr, "gemvale_play: cannot play %s: %s\n", levelPath.c_str(), e.what());
            return ExitRefused;
        }
        std::fprintf(stderr, "gemvale_play: the engine failed on %s (seed %d): %s\n",
                     levelPath.c_str(), args.seed, e.what());
        return ExitEngineFault;
    }
    // The failure is tested first, so a capped game is never shown as won or lost. Only then do
    // the win and the two reasons for losing count.
    const std::string outcome =
        !record.failure.empty() ? std::string("stopped by a safety cap")
        : record.win            ? std::string("won")
                                : "lost (" +
                           std::string(record.lostToReshuffle ? PlayResult::NoMoreReshuffles
                                                              : PlayResult::OutOfMoves) +
                           ")";
    // movesBought is a number of packs, not of single moves, hence the wording.
    std::printf("result: %s, score %d, %d after the splash, %d %s bought\n", outcome.c_str(),
                record.score, record.scoreSplash, record.movesBought,
                record.movesBought == 1 ? "pack" : "packs");
    match3::TestResults one;
    // Wrapped in a result set of one so that toCSV writes the line in the same form as the table
    // of a whole play test.
    one.results.push_back(record);
    std::printf("record: %s\n", one.toCSV().c_str());
    if (!args.quiet)
        std::printf("replay: %s\n", replayCommand(args, args.seed, true).c_str());
    return record.failure.empty() ? ExitPlayed : ExitStopped;
}

// What a played game prints and writes: the moves, the result, the transcript with its hash
// and the replay. Answers 0, or the exit status of a file that could not be written.
int report(const Args& args, const PlayResult& result, const match3::RecordingListener& recording,
           match3::ReplayRecorder* recorder, match3::Match3Engine& engine,
           const match3::Match3Environment& environment) {
    // Quiet drops the moves only; the result, the hash and the written files do not depend on it.
    if (!args.quiet) {
        for (size_t i = 0; i < result.moves.size(); ++i)
            printMove(i + 1, result.moves[i]);
    }
    std::printf("result: %s, score %d, %zu moves played, %d moves left, %d turns\n",
                result.summary().c_str(), result.score, result.moves.size(), result.movesLeft,
                result.turns);
    // The callers attach the recording listener under this same condition. If the two drift apart,
    // an empty transcript would be written and hashed.
    if (args.hash || !args.transcript.empty()) {
        if (!args.transcript.empty()) {
            // Opened without append, so an earlier transcript is replaced; the probe in writable
            // had left it as it was.
            std::ofstream out(args.transcript, std::ios::binary);
            const std::string text = recording.text();
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            if (!out) {
                std::fprintf(stderr, "gemvale_play: cannot write %s\n", args.transcript.c_str());
                return ExitUsage;
            }
        }
        std::printf(
            "transcript: %zu lines, hash %s\n", recording.lines().size(),
            match3::TranscriptHash::Hex(match3::TranscriptHash::Of(recording.lines())).c_str());
    }
    if (recorder) {
        try {
            // Taken after the game has ended, from the engine that played it, so the player that
            // owns the engine must still be alive here.
            match3::ReplayPlayer::WriteFile(*recorder->take(engine, environment), args.saveReplay);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gemvale_play: %s\n", e.what());
            return ExitUsage;
        }
    }
    // Callers treat 0 as the sign to go on and work out the exit status from the game, so each
    // failure above has to answer a status other than 0.
    return 0;
}

// One game of a replay, played as it was recorded.
int playReplay(const Args& args, const std::string& constantsPath) {
    std::unique_ptr<match3::GameReplay> replay;
    std::unique_ptr<match3::EngineConstants> constants;
    std::unique_ptr<match3::Level> level;
    // Words in place of a path, for the header line of a replay that brings its own level. Both
    // this and encoding are replaced when a level file is read.
    std::string levelPath = "the level the replay carries";
    std::string encoding = "compressed";
    try {
        replay = match3::ReplayPlayer::ReadFile(args.replay);
        // The replay is checked before its level is read and before an engine is built on it.
        match3::ReplayPlayer::Check(*replay);
        constants = match3::PlayFiles::ReadConstants(constantsPath);
        // Null when the replay holds no level, and the one from the command line is then needed.
        level = match3::ReplayPlayer::ReadLevel(*replay);
    } catch (const match3::PlayReplayError& e) {
        std::fprintf(stderr, "gemvale_play: %s: a bad replay: %s\n", args.replay.c_str(), e.what());
        return ExitRefused;
    } catch (const match3::PlayFileError& e) {
        std::fprintf(stderr, "gemvale_play: %s\n", e.what());
        return ExitRefused;
    }
    // Refused rather than ignored, since the user would otherwise believe that the given file was
    // played.
    if (level && !args.demo)
        usageError("the replay " + args.replay + " carries its level: give no LEVEL");
    if (!level) {
        // The level the replay names (its id and hash), which the player must be given.
        const auto& reference = replay->levelReference;
        // The reference may be absent, and so may the ID and the hash within it; each gap becomes
        // an empty string. Without a hash the comparison below is skipped and the given file is
        // taken.
        const std::string id = reference && reference->id() ? *reference->id() : "";
        const std::string hash = reference && reference->hash() ? *reference->hash() : "";
        const std::string named = "the level " + (id.empty() ? "(no id)" : "'" + id + "'") +
                                  (hash.empty() ? "" : " (hash " + hash + ")");
        // Only the replay itself shows that a level is needed, so this is found after reading it
        // and ends as a refused replay, not as bad usage.
        if (args.demo) {
            std::fprintf(stderr,
                         "gemvale_play: %s: the replay does not carry its level: it plays %s; "
                         "give the level file after the replay: %s --replay %s LEVEL.match3\n",
                         args.replay.c_str(), named.c_str(), args.program.c_str(),
                         shellWord(args.replay).c_str());
            return ExitRefused;
        }
        levelPath = args.level;
        try {
            level = match3::PlayFiles::ReadLevel(levelPath, &encoding);
            // Another version of the level would play other games than the one recorded.
            if (!hash.empty() && match3::PlayFiles::FileHash(levelPath) != hash) {
                std::fprintf(stderr,
                             "gemvale_play: %s: the replay plays %s; %s is another version "
                             "(hash %s)\n",
                             args.replay.c_str(), named.c_str(), levelPath.c_str(),
                             match3::PlayFiles::FileHash(levelPath).c_str());
                return ExitRefused;
            }
        } catch (const match3::PlayFileError& e) {
            std::fprintf(stderr, "gemvale_play: %s\n", e.what());
            return ExitRefused;
        }
    }
    // A pointer, since the default is replaced when the replay names a preset of its own.
    const match3::Match3EnginePreset* preset = &match3::EnginePresetRegistry::Default();
    if (replay->presetID) {
        preset = match3::EnginePresetRegistry::Find(*replay->presetID);
        if (!preset) {
            std::fprintf(stderr, "gemvale_play: %s: a bad replay: the preset '%s' is unknown\n",
                         args.replay.c_str(), replay->presetID->c_str());
            return ExitRefused;
        }
    }
    // Another engine version only gives a warning. The game is still tried, and a recorded move
    // that the engine refuses ends it with an error.
    if (replay->engineVersion && *replay->engineVersion != match3::Match3Engine::ActualVersion)
        std::fprintf(stderr,
                     "gemvale_play: warning: %s was recorded by engine %s; this is engine %s\n",
                     args.replay.c_str(), replay->engineVersion->c_str(),
                     match3::Match3Engine::ActualVersion);

    // constants is declared earlier in the function and so is destroyed after the player that was
    // built on it.
    match3::ReplayPlayer player(*constants);
    player.setLevel(std::move(level));
    if (!args.quiet)
        std::printf("replay %s: level %s (%s), seed %d, preset %s, %zu commands\n",
                    args.replay.c_str(), levelPath.c_str(), encoding.c_str(), replay->seed,
                    preset->id().c_str(), replay->commands.size());
    const bool record = args.hash || !args.transcript.empty();
    match3::RecordingListener recording;
    match3::IMatch3EngineListener* listener = record ? &recording : nullptr;
    std::unique_ptr<match3::ReplayRecorder> recorder;
    if (!args.saveReplay.empty()) {
        // play takes a single listener, so the recorder steps into that place and is handed the
        // transcript's listener, or null when no transcript is wanted.
        recorder = std::make_unique<match3::ReplayRecorder>(player.engine(), listener);
        listener = recorder.get();
    }
    // Left at its defaults: the seed, goal and preset of this game come from the replay, not from
    // the command line.
    match3::PlayOptions caps;
    PlayResult result;
    try {
        result = player.play(*replay, *preset, caps, listener);
    } catch (const match3::PlayReplayError& e) {
        std::fprintf(stderr, "gemvale_play: %s: a bad replay: %s\n", args.replay.c_str(), e.what());
        return ExitRefused;
    } catch (const match3::EngineExternalError& e) {
        std::fprintf(stderr, "gemvale_play: cannot play %s: %s: %s\n", args.replay.c_str(),
                     e.code().c_str(), e.what());
        return ExitRefused;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_play: the engine failed on %s: %s\n", args.replay.c_str(),
                     e.what());
        // The general handler has to stay last, or it would catch the refusals above and turn
        // their status 3 into 1.
        return ExitEngineFault;
    }
    if (const int failed =
            report(args, result, recording, recorder.get(), player.engine(), replay->env))
        return failed;
    if (!args.quiet) {
        // No seed or game option is written, since the replay sets them; only the level and the
        // constants can come from outside it.
        std::string command = shellWord(args.program) + " --replay " + shellWord(args.replay);
        if (!args.demo)
            command += " " + shellWord(args.level);
        if (!args.constants.empty())
            command += " --constants " + shellWord(args.constants);
        std::printf("replay: %s\n", command.c_str());
    }
    return result.outcome == PlayResult::Outcome::Stopped ? ExitStopped : ExitPlayed;
}

}  // namespace

// Works in a fixed order: read the options, find the input files, check that the output files can
// be written, then hand over to one of four modes: a replay, a play test, one game as a play test
// plays it, or a plain game. Each failure on the way returns its own exit status.
int main(int argc, char** argv) {
    const Args args = parseArgs(argc, argv);
    const std::string levelPath =
        args.demo ? treeFile("data/levels/demo.match3", argv[0]) : args.level;
    const std::string constantsPath =
        args.constants.empty() ? treeFile("data/engine_constants.json", argv[0]) : args.constants;

    match3::PlayOptions options;
    options.seed = args.seed;
    options.allowFinish = args.allowFinish;
    options.allowValeSplash = args.allowSplash;
    options.scoreGoal = args.scoreGoalSet ? args.scoreGoal : -1;
    if (!args.preset.empty()) {
        // Stays null when no preset was named, and the registry's default is used further down.
        options.preset = match3::EnginePresetRegistry::Find(args.preset);
        if (!options.preset)
            usageError("unknown preset '" + args.preset + "'");
    }

    // This and the next two checks run before any mode is chosen, so a replay gets them as well as
    // a bot game.
    if (!args.transcript.empty() && !writable(args.transcript)) {
        std::fprintf(stderr, "gemvale_play: cannot write %s\n", args.transcript.c_str());
        return ExitUsage;
    }
    // The table's path is checked before the first game, so that no test is played only to
    // be lost at the end.
    if (!args.table.empty()) {
        try {
            match3::TestResultFile::CheckWritable(args.table);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gemvale_play: %s\n", e.what());
            return ExitUsage;
        }
    }

    if (!args.saveReplay.empty() && !writable(args.saveReplay)) {
        std::fprintf(stderr, "gemvale_play: cannot write %s\n", args.saveReplay.c_str());
        return ExitUsage;
    }

    // Created before the first file is read and kept to the end of main, so it is there for the
    // reading as well as for the game in every mode.
    match3::PlayWarnings warnings(std::cerr, "gemvale_play: ");
    // Branches off before the reading below because a replay may carry its own level; playReplay
    // reads the constants itself.
    if (!args.replay.empty())
        return playReplay(args, constantsPath);
    const match3::Match3EnginePreset& chosenPreset =
        options.preset ? *options.preset : match3::EnginePresetRegistry::Default();
    std::unique_ptr<match3::EngineConstants> constants;
    std::unique_ptr<match3::Level> level;
    std::string encoding;
    try {
        constants = match3::PlayFiles::ReadConstants(constantsPath);
        // Also read for --runs, although playTest is given only the path: a damaged level is thus
        // refused before the play test prints its header.
        level = match3::PlayFiles::ReadLevel(levelPath, &encoding);
    } catch (const match3::PlayFileError& e) {
        std::fprintf(stderr, "gemvale_play: %s\n", e.what());
        return ExitRefused;
    }

    if (args.runs > 0)
        return playTest(args, levelPath, *constants, chosenPreset, argv[0]);
    // The level is moved away here, so this branch has to return; the plain game below needs the
    // pointer itself.
    if (args.asPlayTest)
        return playAsPlayTest(args, levelPath, encoding, std::move(level), *constants,
                              chosenPreset);

    const bool record = args.hash || !args.transcript.empty();
    match3::RecordingListener recording;
    match3::HeadlessPlayer player(*constants);
    match3::QAMoveFinder qaFinder;
    // The player is given the address only, so the finder lives in main's scope and is there for
    // the whole game. Without it the player keeps its own best-move finder.
    if (args.finder == "qa")
        player.useFinder(&qaFinder);
    player.setLevel(std::move(level));
    const match3::Match3EnginePreset& preset =
        options.preset ? *options.preset : match3::EnginePresetRegistry::Default();
    // The move limit is read back through the player, since the level pointer was emptied by
    // setLevel.
    if (!args.quiet) {
        std::printf("level %s (%s), seed %d, preset %s, %d moves\n", levelPath.c_str(),
                    encoding.c_str(), options.seed, preset.id().c_str(),
                    player.level()->info.limit);
        std::printf("goal: %s\n", options.describeGoal().c_str());
    }

    match3::IMatch3EngineListener* listener = record ? &recording : nullptr;
    std::unique_ptr<match3::ReplayRecorder> recorder;
    if (!args.saveReplay.empty()) {
        // The recorder is built on the player's engine before the first move, and play then gets
        // it in place of the plain listener.
        recorder = std::make_unique<match3::ReplayRecorder>(player.engine(), listener);
        listener = recorder.get();
    }
    PlayResult result;
    try {
        result = player.play(options, listener);
    } catch (const match3::EngineExternalError& e) {
        std::fprintf(stderr, "gemvale_play: cannot play %s: %s: %s\n", levelPath.c_str(),
                     e.code().c_str(), e.what());
        return ExitRefused;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_play: the engine failed on %s (seed %d): %s\n",
                     levelPath.c_str(), options.seed, e.what());
        return ExitEngineFault;
    }

    // Runs before the exit status is worked out, so a file that could not be written gives 2 even
    // when the game was won.
    if (const int failed =
            report(args, result, recording, recorder.get(), player.engine(), player.environment()))
        return failed;
    if (!args.quiet)
        std::printf("replay: %s\n", replayCommand(args, args.seed, false).c_str());
    // Only a game stopped by a cap differs here; won and lost games both end with 0, and the
    // result line tells them apart.
    return result.outcome == PlayResult::Outcome::Stopped ? ExitStopped : ExitPlayed;
}
