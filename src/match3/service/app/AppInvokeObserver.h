#pragma once
// Receives the arguments with which the application is started or brought back (a level file
// to open, Lua files to run, a link of a local notification) and hands them to the game
// application once it is ready. Only the first argument decides:
//   - ending with ".match3": an open-file event with that path;
//   - "--runscript": a Lua-file event with all further arguments in order (possibly none);
//     only developer builds make it, release builds log and ignore it;
//   - otherwise an address: with the host "bynotif", one notification event per query
//     parameter "type" (a parameter without "=" gives the empty type), in order; any other
//     address is ignored.
// Events that arrive while no receiver is set are held, one of each kind, the newest
// replacing the older one, and delivered by setReceiver in the order notification, file, Lua
// files. An error while handling the arguments logs "Unable to parse: $(args)" and drops them.
// Log lines have the sender "invoke".
//
// The host runtime's invocation event is not wired to the observer yet: whoever owns the
// event (the start's command line, each re-activation) calls onInvoke.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match3/service/app/IInvokeReceiver.h"

namespace match3 {

class AppInvokeObserver {
public:
    AppInvokeObserver() = default;
    AppInvokeObserver(const AppInvokeObserver&) = delete;
    AppInvokeObserver& operator=(const AppInvokeObserver&) = delete;

    // Creates the observer once; later calls do nothing.
    static void Initialize();
    // Null until Initialize.
    static AppInvokeObserver* Instance();
    // Tests: drops the observer, so that the next Initialize makes a new one.
    static void ResetForTesting();

    // One invocation's arguments.
    void onInvoke(const std::vector<std::string>& args);
    // Sets the receiver (which must outlive its setting) and, when it is not null, delivers
    // the held events, emptying each slot before its delivery.
    void setReceiver(IInvokeReceiver* receiver);
    // Drops the receiver; events are held again until the next setReceiver.
    void reset() { receiver_ = nullptr; }

    IInvokeReceiver* receiver() const { return receiver_; }

private:
    void notification(const std::string& type);
    void openFile(const std::string& path);
    void luaFiles(std::vector<std::string> paths);

    IInvokeReceiver* receiver_ = nullptr;
    std::optional<std::string> heldNotification_;
    std::optional<std::string> heldFile_;
#if defined(GEMVALE_DEVELOPER)
    std::optional<std::vector<std::string>> heldLuaFiles_;
#endif
};

}  // namespace match3
