/*
 * Plays a native extension from a script: open() makes a context of a type, and call() on it logs
 * the call, picks the next answer and returns it, leaving a pending result to come later through
 * the status listener. Everything works on one State, owned jointly by the extension and its
 * contexts, so a context may outlive the extension; its calls then throw. Timed events go through
 * later() to deliver(), which emit() calls directly.
 */
#include "platform/headless/ScriptedNativeExtension.h"

#include <algorithm>

#include "error/Error.h"
#include "platform/Platform.h"

namespace kestrel::platform {

class ScriptedContext;

// Contexts own the State, so the list of contexts must stay weak, or the two would keep each other
// alive.
struct ScriptedNativeExtension::State {
    Script script;
    std::vector<Call> calls;
    std::map<std::string, int> opens;
    // Answers taken so far, by context type and function.
    std::map<std::pair<std::string, std::string>, size_t> taken;
    std::vector<std::weak_ptr<ScriptedContext>> contexts;
    std::vector<TimerId> timers;
    bool closed = false;
};

namespace {

// Request ids are unique in the process, across extensions, like the device's.
uint64_t NextRequestNumber() {
    static uint64_t number = 0;
    return ++number;
}

}  // namespace

// Timers need a weak reference to the context, so it must be made by make_shared before later() is
// called.
class ScriptedContext : public INativeContext,
                        public std::enable_shared_from_this<ScriptedContext> {
public:
    ScriptedContext(std::shared_ptr<ScriptedNativeExtension::State> state, std::string type)
        : state_(std::move(state)), type_(std::move(type)) {}

    NativeValue call(const std::string& name, const std::vector<NativeValue>& args) override {
        if (state_->closed)
            throw Error("the scripted native extension is gone (context '" + type_ + "')");
        // The lookup cannot miss, because open() makes contexts only for types found in the
        // script.
        const ScriptedNativeExtension::Context& context = state_->script.contexts.at(type_);
        const auto found = context.answers.find(name);
        // A function listed with an empty set of answers counts as unscripted, which also keeps
        // the size() - 1 below from wrapping.
        const bool scripted = found != context.answers.end() && !found->second.empty();
        if (!scripted && !state_->script.unscripted)
            throw Error("the context '" + type_ + "' has no native function '" + name + "'");
        // Logged after the checks, so a call that throws is not in calls(), and before the
        // unscripted callback, which can already see it.
        state_->calls.push_back({type_, name, args});
        if (!scripted) {
            state_->script.unscripted(type_, name);
            return NativeValue();
        }
        // Counted by type and name, not by context, so a second context of the type goes on where
        // the first left off. With two answers the calls take index 0, 1, 1 and so on.
        size_t& taken = state_->taken[{type_, name}];
        const ScriptedNativeExtension::Answer& answer =
            found->second[std::min(taken, found->second.size() - 1)];
        ++taken;
        switch (answer.kind) {
            case ScriptedNativeExtension::Answer::Kind::Value:
                return answer.value;
            case ScriptedNativeExtension::Answer::Kind::Error:
                return NativeValue::Error(answer.error);
            case ScriptedNativeExtension::Answer::Kind::Pending:
                break;
        }
        const std::string id = std::to_string(NextRequestNumber());
        // For request 7 with status 1, format 0 and data "ok" the level is "7$1$0$ok". Going
        // through a timer lets the caller receive the id before its result.
        if (answer.answered)
            later(answer.afterMs, "$async_result",
                  id + "$" + std::to_string(answer.status) + "$" + std::to_string(answer.format) +
                      "$" + answer.data);
        return NativeValue::Pending(id);
    }

    void setStatusListener(StatusListener listener) override { listener_ = std::move(listener); }

    void deliver(const std::string& code, const std::string& level) {
        // A copy: the listener may replace itself.
        StatusListener listener = listener_;
        // Without a listener the event is lost, not kept for one set later.
        if (listener)
            listener(code, level);
    }

    void later(int64_t ms, const std::string& code, const std::string& level) {
        // Weak, so a waiting event does not keep a dropped context alive; it then does nothing.
        std::weak_ptr<ScriptedContext> self = weak_from_this();
        state_->timers.push_back(Platform::timers().setTimeout(ms, [self, code, level] {
            if (std::shared_ptr<ScriptedContext> context = self.lock())
                context->deliver(code, level);
        }));
    }

    const std::string& type() const { return type_; }

private:
    std::shared_ptr<ScriptedNativeExtension::State> state_;
    std::string type_;
    StatusListener listener_;
};

ScriptedNativeExtension::Answer ScriptedNativeExtension::Answer::Of(NativeValue value) {
    Answer a;
    a.value = std::move(value);
    return a;
}

ScriptedNativeExtension::Answer ScriptedNativeExtension::Answer::Fail(std::string message) {
    Answer a;
    a.kind = Kind::Error;
    a.error = std::move(message);
    return a;
}

ScriptedNativeExtension::Answer ScriptedNativeExtension::Answer::Later(int64_t afterMs, int status,
                                                                       int format,
                                                                       std::string data) {
    Answer a;
    a.kind = Kind::Pending;
    a.afterMs = afterMs;
    a.status = status;
    a.format = format;
    a.data = std::move(data);
    return a;
}

// The caller still gets a request id, but call() sets no timer for the result.
ScriptedNativeExtension::Answer ScriptedNativeExtension::Answer::Never() {
    Answer a;
    a.kind = Kind::Pending;
    a.answered = false;
    return a;
}

ScriptedNativeExtension::ScriptedNativeExtension(Script script)
    : state_(std::make_shared<State>()) {
    state_->script = std::move(script);
}

ScriptedNativeExtension::~ScriptedNativeExtension() {
    // Contexts still held elsewhere share this State and check the flag on their next call.
    state_->closed = true;
    for (TimerId id : state_->timers)
        Platform::timers().clearTimeout(id);
}

std::shared_ptr<INativeContext> ScriptedNativeExtension::open(const std::string& extensionId,
                                                              const std::string& contextType) {
    // Counted before any check, so an unknown type or extension id counts too.
    ++state_->opens[contextType];
    const auto found = state_->script.contexts.find(contextType);
    if (extensionId != state_->script.extensionId || found == state_->script.contexts.end())
        throw Error("the native extension '" + extensionId + "' has no context '" + contextType +
                    "'");
    if (!found->second.openError.empty())
        throw Error(found->second.openError);
    auto context = std::make_shared<ScriptedContext>(state_, contextType);
    // Told only once the open can no longer fail, and before the context is listed, so an emit()
    // from this callback does not reach it.
    if (state_->script.opened)
        state_->script.opened(contextType);
    // Contexts closed since are forgotten, so a long run opening many stays linear.
    std::erase_if(state_->contexts,
                  [](const std::weak_ptr<ScriptedContext>& weak) { return weak.expired(); });
    state_->contexts.push_back(context);
    // Each open starts its own round of events, timed from now; coming from timers, they can reach
    // a listener set after open() returns.
    for (const Status& status : found->second.statuses)
        context->later(status.atMs, status.code, status.level);
    return context;
}

void ScriptedNativeExtension::emit(const std::string& contextType, const std::string& code,
                                   const std::string& level) {
    // Copies: a listener may open or drop contexts.
    const std::vector<std::weak_ptr<ScriptedContext>> contexts = state_->contexts;
    // A context opened by a listener during the loop misses this event, and one dropped meanwhile
    // is skipped. The locked pointer keeps the context alive while its listener runs.
    for (const std::weak_ptr<ScriptedContext>& weak : contexts)
        if (std::shared_ptr<ScriptedContext> context = weak.lock();
            context && context->type() == contextType)
            context->deliver(code, level);
}

const std::vector<ScriptedNativeExtension::Call>& ScriptedNativeExtension::calls() const {
    // Refers to the live list, so later calls show up in it and may move its elements.
    return state_->calls;
}

std::vector<std::string> ScriptedNativeExtension::callNames(const std::string& contextType) const {
    std::vector<std::string> names;
    for (const Call& call : state_->calls)
        if (call.context == contextType)
            names.push_back(call.name);
    return names;
}

int ScriptedNativeExtension::opens(const std::string& contextType) const {
    // Uses find because operator[] would add an entry and is not allowed in a const method.
    const auto found = state_->opens.find(contextType);
    return found == state_->opens.end() ? 0 : found->second;
}

}  // namespace kestrel::platform
