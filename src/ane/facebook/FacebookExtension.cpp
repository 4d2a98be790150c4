/*
 * Connects the Facebook interface to its native context. Login and profile results come back as
 * statuses, which onStatus turns into event objects for the single listener, while getAccessToken
 * and getMyProfile read the JSON answer of the call itself. Graph requests keep their callback in
 * graphCallbacks under the native request id until a "graph" status with that id arrives.
 * Lifecycle phases are passed on only once the "init" status has come.
 */
#include "ane/facebook/FacebookExtension.h"

#include <exception>

#include "ane/facebook/event/FacebookEvents.h"
#include "data/JsonText.h"
#include "data/NumberText.h"
#include "platform/Platform.h"
#include "serialize/JsonParser.h"

namespace kestrel {

namespace {

// Entries that are not strings are skipped, and a missing list or a value that is no array gives
// an empty result, so the login event can still be built.
std::vector<std::string> FacebookNameList(const Value* list) {
    std::vector<std::string> names;
    if (list && list->isArray())
        for (const Value& name : *list->asArray())
            if (name.isString())
                names.push_back(name.asString());
    return names;
}

// The native request id as text: a text itself, a number in its shortest form.
std::string FacebookRequestId(const platform::NativeValue& answer) {
    // The text must equal the id that starts a "graph" status, because onGraph looks the callback
    // up by it: the number 12 becomes "12".
    if (answer.kind == platform::NativeValue::Kind::Number)
        return NumberText::format(answer.number);
    return answer.text;
}

}  // namespace

FacebookExtension::FacebookExtension()
    : context_(ContextType, [this](const std::string& code,
                                   const std::string& level) { return onStatus(code, level); }),
      lifecycle_([this](const char* phase) {
          if (initialized_)
              context_.call("lifecycle", {phase});
      }) {}

void FacebookExtension::initialize(const std::string& appId, Logger logger,
                                   std::function<void()> onReady) {
    context_.setLogger(std::move(logger));
    initCallback_ = std::move(onReady);
    context_.call("initialize", {appId});
}

void FacebookExtension::setEventListener(EventListener listener) {
    listener_ = std::move(listener);
}

void FacebookExtension::login(const std::vector<std::string>& permissions) {
    std::string joined;
    // The comma depends on whether joined is still empty: "a" and "b" give "a,b", and no names
    // give an empty text.
    for (const std::string& name : permissions)
        joined += (joined.empty() ? "" : ",") + name;
    context_.call("login", {joined});
}

void FacebookExtension::logout() {
    context_.call("logout");
}

void FacebookExtension::requestMyProfile() {
    context_.call("requestMyProfile");
}

// Calls the method and takes the member key from the JSON record it answers. An answer that is no
// text, no readable JSON or no record, or that lacks the key, gives null, so the two getters need
// not tell these cases apart; only unreadable JSON is logged.
Value FacebookExtension::answerObject(const char* method, const char* key) {
    const platform::NativeValue answer = context_.call(method);
    if (answer.kind != platform::NativeValue::Kind::Text)
        return Value(nullptr);
    try {
        const Value parsed = JsonParser::parse(answer.text);
        const Value* object = parsed.isRecord() ? parsed.asRecord()->find(key) : nullptr;
        return object ? *object : Value(nullptr);
    } catch (const std::exception& e) {
        context_.log(std::string(method) + ": unreadable answer: " + e.what());
        return Value(nullptr);
    }
}

std::optional<IFacebook::AccessToken> FacebookExtension::getAccessToken() {
    return AccessToken::FromObject(answerObject("getAccessToken", "token"));
}

std::optional<IFacebook::Profile> FacebookExtension::getMyProfile() {
    return Profile::FromObject(answerObject("getMyProfile", "profile"));
}

void FacebookExtension::graph(const std::string& path, const std::string& method,
                              const Record& params, GraphCallback callback) {
    // The native function takes the method last.
    const platform::NativeValue answer =
        context_.call("graph", {path, JsonText::compact(Value(params)), method});
    // A null answer carries no request id, so no later status could be matched to the callback.
    // The failure goes through a zero timeout so that the callback does not run inside this call.
    if (answer.kind == platform::NativeValue::Kind::Null) {
        platform::Platform::timers().setTimeout(
            0, [callback = std::move(callback)] { callback(false, Value("bad request")); });
        return;
    }
    graphCallbacks[FacebookRequestId(answer)] = std::move(callback);
}

void FacebookExtension::send_event(const std::string& name, const Record& params) {
    context_.call("send_event", {name, JsonText::compact(Value(params))});
}

void FacebookExtension::dispatch(const char* type, Value event) {
    // Without a listener the event is dropped, not kept for a later one.
    if (listener_)
        listener_(type, event);
}

bool FacebookExtension::onStatus(const std::string& code, const std::string& level) {
    if (code == "init") {
        // Set before the callback runs, so lifecycle phases are already passed on from that point.
        initialized_ = true;
        context_.log("initialized");
        if (initCallback_)
            initCallback_();
    } else if (code == "login_success") {
        Value answer;
        try {
            answer = JsonParser::parse(level);
        } catch (const std::exception& e) {
            context_.log("login_success: unreadable '" + level + "': " + e.what());
            dispatch(FacebookLoginErrorEvent::ERROR,
                     Value(std::make_shared<FacebookLoginErrorEvent>(
                         std::string("unreadable login answer: ") + e.what())));
            return true;
        }
        // r points into the record that answer holds, so answer must outlive it.
        const Record* r = answer.isRecord() ? answer.asRecord().get() : nullptr;
        const Value* token = r ? r->find("token") : nullptr;
        dispatch(FacebookLoginSuccessEvent::SUCCESS,
                 Value(std::make_shared<FacebookLoginSuccessEvent>(
                     AccessToken::FromObject(token ? *token : Value(nullptr)),
                     FacebookNameList(r ? r->find("granted") : nullptr),
                     FacebookNameList(r ? r->find("denied") : nullptr))));
    } else if (code == "login_cancel") {
        dispatch(FacebookLoginEvent::CANCELED,
                 Value(std::make_shared<FacebookLoginEvent>(FacebookLoginEvent::CANCELED)));
    } else if (code == "login_exception") {
        dispatch(FacebookLoginErrorEvent::ERROR,
                 Value(std::make_shared<FacebookLoginErrorEvent>(level)));
    } else if (code == "profile_changed") {
        std::optional<Profile> profile;
        try {
            const Value answer = JsonParser::parse(level);
            const Value* object = answer.isRecord() ? answer.asRecord()->find("profile") : nullptr;
            profile = Profile::FromObject(object ? *object : Value(nullptr));
        } catch (const std::exception& e) {
            context_.log("profile_changed: unreadable '" + level + "': " + e.what());
        }
        // Sent after an unreadable level too, then with an empty profile.
        dispatch(FacebookProfileChangedEvent::CHANGED,
                 Value(std::make_shared<FacebookProfileChangedEvent>(std::move(profile))));
    } else if (code == "graph") {
        onGraph(level);
    } else {
        return false;
    }
    return true;
}

// Reads a level of the form id:flag:json. Only the first two colons count, so the JSON may hold
// more. For 12:1:{"a":5}, first is 2 and second is 4, which gives id "12", flag "1" and the JSON
// from position 5.
void FacebookExtension::onGraph(const std::string& level) {
    const size_t first = level.find(':');
    const size_t second = first == std::string::npos ? first : level.find(':', first + 1);
    if (second == std::string::npos) {
        context_.log("graph: unreadable '" + level + "'");
        return;
    }
    const auto found = graphCallbacks.find(level.substr(0, first));
    // An id with no waiting callback is passed over, and onStatus still reports the status as
    // handled.
    if (found == graphCallbacks.end())
        return;
    // Taken out of the map before it runs: the callback may call graph itself, which changes the
    // map, and a repeated status for this id then finds nothing.
    const GraphCallback callback = std::move(found->second);
    graphCallbacks.erase(found);
    // Exactly "1" means success and any other flag a failure; the data is parsed and delivered in
    // both cases.
    const bool success = level.compare(first + 1, second - first - 1, "1") == 0;
    Value data;
    try {
        data = JsonParser::parse(std::string_view(level).substr(second + 1));
    } catch (const std::exception& e) {
        callback(false, Value(std::string("unreadable graph answer: ") + e.what()));
        return;
    }
    callback(success, data);
}

}  // namespace kestrel
