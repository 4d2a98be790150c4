/*
 * Launches programs with posix_spawnp in developer builds; elsewhere Run and Start only throw. Run
 * blocks in waitpid, while Start connects three pipes and hands the reading ends to a
 * PosixProcess. That object polls from one-shot platform timers: each poll drains both streams,
 * asks waitpid whether the child has ended, and either schedules the next poll or reports the
 * closes and the exit. Capture is Start with callbacks that gather the output in a shared record.
 * Events therefore arrive only while something drives the platform timers.
 */
#include "platform/ProcessLauncher.h"

#include <algorithm>

#include "error/Error.h"

#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Platform.h"

extern char** environ;
#endif

namespace kestrel::platform {

#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
namespace {

// The result points into the strings of argv, so argv must stay alive and unchanged until the
// spawn call returns. The closing null is the end marker that posix_spawnp expects.
std::vector<char*> Arguments(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        throw Error("no program to run");
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

// Follows the shell convention: exit(3) gives 3, and a program ended by signal 9 gives 128 + 9 =
// 137.
int StatusOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Closes what it holds on every path out of Start.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // Close-on-exec keeps the child from inheriting the pipe ends themselves; the copies that
        // dup2 places on 0, 1 and 2 do not carry the flag. Without it the child would hold the
        // writing end of its own input and never see it end.
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw Error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0)
                close(f);
    }
    // Passes ownership of one end to the caller; the -1 left behind makes the destructor skip it.
    int take(int end) {
        int f = fd[end];
        fd[end] = -1;
        return f;
    }
};

class PosixProcess final : public RunningProcess,
                           public std::enable_shared_from_this<PosixProcess> {
public:
    PosixProcess(pid_t pid, int out, int err, ProcessEvents events)
        : pid_(pid), out_(out), err_(err), events_(std::move(events)) {}
    ~PosixProcess() override {
        closeStream(out_);
        closeStream(err_);
    }

    bool exited() const override { return exited_; }

    void schedule() {
        // The timer callback holds a shared reference, which keeps the object alive between polls
        // even if the caller drops the result of Start. It needs an owning shared_ptr, so this
        // cannot be called from the constructor.
        std::shared_ptr<PosixProcess> self = shared_from_this();
        Platform::timers().setTimeout(ProcessLauncher::PollMs, [self] { self->poll(); });
    }

private:
    static void closeStream(int& fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    // Hands on what the stream has ready now.
    void drain(int fd, const std::function<void(const std::string&)>& deliver) {
        if (fd < 0)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                if (deliver)
                    deliver(std::string(buffer, static_cast<size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // Reached at end of stream (0), or on an error such as EAGAIN, which on these
            // non-blocking descriptors means nothing is ready yet.
            return;
        }
    }

    void poll() {
        drain(out_, events_.onOutput);
        drain(err_, events_.onError);
        int status = 0;
        // With WNOHANG, 0 means the child is still running, its own pid means it has ended and is
        // now reaped, and a negative result means the wait failed.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == 0) {
            schedule();
            return;
        }
        // What the program wrote before it ended is in the pipes already; a child of its own
        // that keeps them open is not waited for.
        drain(out_, events_.onOutput);
        drain(err_, events_.onError);
        closeStream(out_);
        closeStream(err_);
        // Set before the callbacks, so exited() already reads true inside them.
        exited_ = true;
        if (events_.onClose) {
            events_.onClose(false);
            events_.onClose(true);
        }
        // A failed wait leaves no status to decode, so 127 is reported in its place.
        if (events_.onExit)
            events_.onExit(done < 0 ? 127 : StatusOf(status));
    }

    pid_t pid_;
    int out_, err_;
    ProcessEvents events_;
    bool exited_ = false;
};

}  // namespace
#endif

int ProcessLauncher::Run(const std::vector<std::string>& argv) {
#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
    std::vector<char*> args = Arguments(argv);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why the message uses rc and not
    // errno.
    int rc = posix_spawnp(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0)
        throw Error("cannot start '" + argv[0] + "': " + std::strerror(rc));
    int status = 0;
    // A signal handled by this process can interrupt the wait; the child is still running then, so
    // the wait starts again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw Error("cannot wait for '" + argv[0] + "': " + std::strerror(errno));
    }
    return StatusOf(status);
#else
    throw Error("running '" + (argv.empty() ? std::string() : argv[0]) +
                "': process launching exists only in developer builds");
#endif
}

std::shared_ptr<RunningProcess> ProcessLauncher::Start(const std::vector<std::string>& argv,
                                                       ProcessEvents events) {
#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
    std::vector<char*> args = Arguments(argv);
    // The destructors close whatever take() has not removed: both ends of in and the writing ends
    // of out and err, or all six descriptors if the spawn fails. Closing the parent's writing ends
    // lets a read see the end of the stream once the child's copies are gone.
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw Error("cannot start '" + argv[0] + "': " + std::strerror(rc));
    // The program's input ends at once; its output is read without blocking the frame.
    const int outRead = out.take(0), errRead = err.take(0);
    fcntl(outRead, F_SETFL, fcntl(outRead, F_GETFL) | O_NONBLOCK);
    fcntl(errRead, F_SETFL, fcntl(errRead, F_GETFL) | O_NONBLOCK);
    auto process = std::make_shared<PosixProcess>(pid, outRead, errRead, std::move(events));
    process->schedule();
    return process;
#else
    (void)events;
    throw Error("running '" + (argv.empty() ? std::string() : argv[0]) +
                "': process launching exists only in developer builds");
#endif
}

std::shared_ptr<RunningProcess> ProcessLauncher::Capture(
    const std::vector<std::string>& argv, size_t maxOutput,
    std::function<void(const CapturedOutput&)> done) {
    auto captured = std::make_shared<CapturedOutput>();
    ProcessEvents events;
    events.onOutput = [captured, maxOutput](const std::string& chunk) {
        // Cannot wrap below zero, since no append exceeds the room left. With a bound of 10 and 8
        // bytes held, a chunk of 5 has room for 2: two bytes are kept and truncated is set.
        const size_t room = maxOutput - captured->output.size();
        if (chunk.size() > room)
            captured->truncated = true;
        captured->output.append(chunk, 0, std::min(room, chunk.size()));
    };
    events.onExit = [captured, done = std::move(done)](int status) {
        captured->status = status;
        if (done)
            done(*captured);
    };
    return Start(argv, std::move(events));
}

}  // namespace kestrel::platform
