/*
 * Carries calls both ways between the game and the hosting page, with arguments and answers as
 * JSON text. invoke opens a slot and calls the page; if the page allocates a callback during that
 * call, the slot receives a promise, which pending_ also keeps under the page's id. The page then
 * answers "promise", and a later invoke_callback with that id settles it. Allocation therefore
 * works only inside a page call, and one call can get at most one promise.
 */
#include "match3/service/jsapi/JSApi.h"

#include <cmath>

#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "lifecycle/Application.h"
#include "log/LogLevel.h"
#include "log/Logger.h"
#include "serialize/JsonParser.h"

namespace match3 {

using kestrel::Log;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

std::unique_ptr<JSApi>& Installed() {
    static std::unique_ptr<JSApi> api;
    return api;
}

// The page's callback id: an integral number, else none.
std::optional<int64_t> CallbackId(const ValueArray& args) {
    if (args.empty() || !args[0].isNumber())
        return std::nullopt;
    const double id = args[0].asNumber();
    // Beyond 2^53 - 1 neighbouring integers can share one double, so two ids could become one; the
    // bound also keeps the cast in range. 7 passes, 7.5 and 9007199254740992 do not.
    if (!std::isfinite(id) || std::trunc(id) != id || std::fabs(id) > 9007199254740991.0)
        return std::nullopt;
    return static_cast<int64_t>(id);
}

Value Arg(const ValueArray& args, size_t i) {
    return i < args.size() ? args[i] : Value(nullptr);
}

std::string Text(const Value& v) {
    return v.isString() ? v.asString() : kestrel::JsonText::compact(v);
}

}  // namespace

JSApi::JSApi(kestrel::platform::PageBridge& page) : page_(page) {
    // These functions capture this; the alive check in expose keeps them from running once the
    // bridge is destroyed.
    expose("allocate_callback", [this](const ValueArray& args) {
        allocateCallback(args);
        return Value(nullptr);
    });
    expose("invoke_callback", [this](const ValueArray& args) {
        invokeCallback(args);
        return Value(nullptr);
    });
    expose("on_unload", [this](const ValueArray&) {
        onUnload();
        return Value(nullptr);
    });
    expose("log", [this](const ValueArray& args) {
        pageLog(args);
        return Value(nullptr);
    });
    if (kestrel::DeveloperData::DeveloperBuild)
        expose("cmd", [this](const ValueArray& args) {
            runCommand(args);
            return Value(nullptr);
        });
}

// The page may keep the exposed functions longer than the bridge lives; they share this flag and
// see the change.
JSApi::~JSApi() {
    *alive_ = false;
}

JSApi* JSApi::Instance() {
    return Installed().get();
}

void JSApi::SetInstance(std::unique_ptr<JSApi> api) {
    Installed() = std::move(api);
}

Value JSApi::invoke(const std::string& name, const ValueArray& args) {
    // A stack, because the page may call the game during this call and the game may call the page
    // again; the last slot belongs to the innermost call.
    slots_.emplace_back();
    std::string answer;
    try {
        answer = page_.call(name, kestrel::JsonText::compact(Value(args)));
    } catch (...) {
        // Without this the outer call would find this call's slot on top instead of its own.
        slots_.pop_back();
        throw;
    }
    // Taken off before parsing, so an unreadable answer throws with the stack already in balance.
    std::optional<PromisePtr> allocated = std::move(slots_.back());
    slots_.pop_back();
    const Value result = kestrel::JsonParser::parse(answer);
    // Without an allocation the answer is plain data, even the text "promise".
    if (!allocated)
        return result;
    if (!result.isString() || result.asString() != "promise") {
        // No caller holds the promise: its later rejection is nobody's uncaught error.
        (*allocated)->suppress();
        throw kestrel::Error("js-flash promise protocol inconsistency!");
    }
    return Value(*allocated);
}

// Exceptions of invoke pass through; only an answer that is no promise becomes a rejection, with
// that answer as its reason.
PromisePtr JSApi::invokeAsync(const std::string& name, const ValueArray& args) {
    const Value result = invoke(name, args);
    if (auto promise = result.objectAs<kestrel::Promise>())
        return promise;
    // The answer itself may be a credential (a stored account record, a network's key), so
    // the line names only its type.
    Log.warning("jsapi", "Call to $(func) returns unexpected non-promise $(value)",
                Record{{"func", name}, {"value", result.typeName()}});
    return kestrel::Promise::Reject(result);
}

void JSApi::expose(const std::string& name, Function fn) {
    page_.expose(
        name,
        [name, fn = std::move(fn), alive = alive_](const std::string& argsJson) -> std::string {
            // A call to an ended bridge is refused to the page; a failure of the game's function
            // is logged here and answered with null.
            if (!*alive)
                throw kestrel::Error("flashapi_" + name + " called after the page bridge ended");
            try {
                const Value args = kestrel::JsonParser::parse(argsJson);
                // A single value stands for a list of one: 5 becomes [5].
                const ValueArray list = args.isArray() ? *args.asArray() : ValueArray{args};
                return kestrel::JsonText::compact(fn(list));
            } catch (const std::exception& e) {
                Log.error("jsapi", "Page callback $(name) failed: $(err)",
                          Record{{"name", name}, {"err", std::string(e.what())}});
                return "null";
            }
        });
}

void JSApi::setScriptMachine(std::shared_ptr<kestrel::IScriptMachine> machine) {
    machine_ = std::move(machine);
}

void JSApi::setUnloadHook(std::function<void()> hook) {
    unloadHook_ = std::move(hook);
}

void JSApi::onScriptResult(const Value& result) {
    Log.debug("jsapi", "Lua response: $(result)", Record{{"result", result}});
}

void JSApi::onScriptError(const Value& error) {
    Log.error("jsapi", "Lua ERROR: $(err)", Record{{"err", error}});
}

void JSApi::allocateCallback(const ValueArray& args) {
    const auto id = CallbackId(args);
    if (!id) {
        Log.warning("jsapi", "Callback allocation with an invalid id $(id) refused",
                    Record{{"id", Arg(args, 0)}});
        return;
    }
    if (slots_.empty()) {
        Log.warning("jsapi", "Callback allocation $(id) outside any page call refused",
                    Record{{"id", *id}});
        return;
    }
    if (slots_.back()) {
        Log.warning("jsapi", "Second callback allocation $(id) in one page call refused",
                    Record{{"id", *id}});
        return;
    }
    // Overwriting the entry would leave the earlier promise with nobody to settle it.
    if (pending_.count(*id)) {
        Log.warning("jsapi", "Callback allocation $(id) refused: the id is still pending",
                    Record{{"id", *id}});
        return;
    }
    PromisePtr promise = kestrel::Promise::Create();
    pending_[*id] = promise;
    slots_.back() = promise;
}

void JSApi::invokeCallback(const ValueArray& args) {
    const auto id = CallbackId(args);
    if (!id)
        return;
    auto it = pending_.find(*id);
    if (it == pending_.end())
        return;
    const PromisePtr promise = it->second;
    // Erased before settling, so a repeated id finds nothing and code run by the settling meets a
    // consistent map.
    pending_.erase(it);
    const Value flag = Arg(args, 1);
    // Only a boolean true counts as true; 1, "true" or a missing flag is passed as false.
    promise->chain(flag.isBool() && flag.asBool(), Arg(args, 2));
}

void JSApi::onUnload() {
    auto& app = kestrel::Application::Instance();
    app.setState(kestrel::ApplicationState::Inactive);
    app.onPreExit();
    // Last, so the hook runs after the application was set inactive and its pre-exit step was
    // called.
    if (unloadHook_)
        unloadHook_();
}

void JSApi::pageLog(const ValueArray& args) {
    const Value level = Arg(args, 0);
    const Value tag = Arg(args, 1);
    const Value message = Arg(args, 2);
    // A missing tag or message is logged as the text null.
    Log.log(kestrel::LogLevel::FromString(level.isString() ? level.asString() : ""),
            tag.isString() ? tag.asString() : Text(tag),
            message.isString() ? message.asString() : Text(message), Arg(args, 3));
}

void JSApi::runCommand(const ValueArray& args) {
    // Checked at each call, besides the build check that decides whether cmd is exposed at all.
    if (!kestrel::DeveloperData::IsDeveloper())
        return;
    const Value cmd = Arg(args, 0);
    if (!cmd.isString()) {
        Log.warning("jsapi", "Lua command $(cmd) is no text; dropped", Record{{"cmd", cmd}});
        return;
    }
    if (!machine_) {
        Log.warning("jsapi", "No script machine for the Lua command $(cmd); dropped",
                    Record{{"cmd", cmd}});
        return;
    }
    Log.debug("jsapi", "Executing lua command: $(cmd)", Record{{"cmd", cmd}});
    // The bridge is handed over as the receiver of the outcome, which onScriptResult and
    // onScriptError only log.
    if (machine_->eval(cmd.asString(), *this))
        Log.debug("jsapi", "Lua command has gone async...");
}

}  // namespace match3
