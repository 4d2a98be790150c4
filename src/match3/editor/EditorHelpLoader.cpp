/*
 * Downloads one help document and answers topic queries from the topics split out of it. Each
 * query chains onto the promise kept in State, which stays there after a success and is cleared by
 * a failure. The promise callbacks hold State and not the loader, so they may still run after the
 * loader is destroyed.
 */
#include "match3/editor/EditorHelpLoader.h"

#include "app/EnvironmentConfig.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/editor/HelpTextSplitter.h"
#include "net/http/HttpLoadData.h"
#include "net/http/SecureAddress.h"

namespace match3 {

namespace {

std::string textOf(const kestrel::Value& reason) {
    if (const auto* k = reason.errorAs<kestrel::KestrelError>())
        return k->toString();
    if (const auto* e = reason.errorAs<kestrel::Error>())
        return e->message();
    if (reason.isString())
        return reason.asString();
    return reason.typeName();
}

kestrel::PromisePtr refuse(const std::string& why) {
    return kestrel::Promise::Reject(
        kestrel::Value::error(kestrel::KestrelError("editor_help", why)));
}

}  // namespace

struct EditorHelpLoader::State {
    kestrel::PromisePtr download;
    std::shared_ptr<kestrel::HttpLoadData> load;
    HelpTextSplitter::Topics topics;
    // The loader went: its cancelled download is no failure to report.
    bool gone = false;
};

EditorHelpLoader::Settings EditorHelpLoader::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    Settings out;
    const kestrel::Value base = environment.get("EDITOR_HELP_BASE");
    const kestrel::Value key = environment.get("EDITOR_HELP_KEY");
    if (base.isString())
        out.base = base.asString();
    if (key.isString())
        out.key = key.asString();
    return out;
}

EditorHelpLoader::EditorHelpLoader(Settings settings)
    : settings_(std::move(settings)), state_(std::make_shared<State>()) {
    // No caller waits on this first promise, hence suppress(); queries made meanwhile chain onto
    // the same download and get its failure themselves.
    if (settings_.configured())
        download()->suppress();
}

EditorHelpLoader::~EditorHelpLoader() {
    // Set before the cancel, because cancelling may run the rejection handler at once and that
    // handler reads the flag to skip the warning.
    state_->gone = true;
    if (const std::shared_ptr<kestrel::HttpLoadData> load = std::move(state_->load))
        load->cancel();
}

kestrel::PromisePtr EditorHelpLoader::download() {
    if (state_->download)
        return state_->download;
    if (!settings_.configured())
        return refuse("no help address configured");
    const std::string address = settings_.exportAddress();
    // The address holds the document's key: it is never logged.
    if (!kestrel::IsSecureOrLoopback(address))
        return refuse("the help address is neither https nor loopback");
    auto listener = std::make_shared<kestrel::HttpLoadDataPromiseListener>();
    const std::shared_ptr<State> state = state_;
    state->download = listener->getPromise()->then(
        [state](const kestrel::Value& text) {
            state->load = nullptr;
            state->topics = HelpTextSplitter::Split(text.isString() ? text.asString() : "");
            return kestrel::Value(true);
        },
        [state](const kestrel::Value& reason) {
            state->load = nullptr;
            state->download = nullptr;
            if (state->gone)
                return kestrel::Value(kestrel::Promise::Reject(reason));
            kestrel::Record fields;
            fields.set("err", textOf(reason));
            kestrel::Log.warning("editor-help", "Failed to load editor help: $(err)",
                                 kestrel::Value(std::move(fields)));
            // The rejection is passed on; a plain value here would count as success, and waiting
            // queries would answer null as if the topic did not exist.
            return kestrel::Value(kestrel::Promise::Reject(reason));
        });
    // Copied before the load starts: a failure that settles at once clears state->download, and
    // the caller would get a null promise.
    const kestrel::PromisePtr pending = state->download;
    std::shared_ptr<kestrel::HttpLoadData> load = kestrel::HttpLoadData::Make(
        kestrel::HttpRequest::URL(address), listener, kestrel::HttpLoadData::Format::Text);
    // Stored before load() so that a handler running at once clears it for good and no finished
    // load stays behind.
    state->load = load;
    load->load();
    return pending;
}

kestrel::PromisePtr EditorHelpLoader::query(const std::string& name) {
    const std::shared_ptr<State> state = state_;
    return download()->then([state, name](const kestrel::Value&) {
        const auto it = state->topics.find(name);
        return it == state->topics.end() ? kestrel::Value(nullptr) : kestrel::Value(it->second);
    });
}

}  // namespace match3
