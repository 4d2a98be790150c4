#pragma once
// The editor's help texts: one document at an online document service, downloaded as plain
// text once per loader (the loader starts the download when it is made), split into topics
// (HelpTextSplitter) and queried by topic name. Queries made while the download runs share
// it; a failed download is logged (sender "editor-help") and dropped, so the next query
// downloads again.
//
// The service's base address and the document's key are settings ("editor_help_base",
// "editor_help_key"). Without both every query is rejected with "no help address
// configured" and nothing is sent; an address that is neither https nor loopback is refused
// the same way.

#include <memory>
#include <string>

#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}  // namespace kestrel

namespace match3 {

class EditorHelpLoader {
public:
    struct Settings {
        std::string base;
        std::string key;

        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
        bool configured() const { return !base.empty() && !key.empty(); }
        // The plain text export and the edit page of the document.
        std::string exportAddress() const {
            return base + "/document/d/" + key + "/export?format=txt";
        }
        std::string editAddress() const { return base + "/document/d/" + key + "/edit#"; }
    };

    explicit EditorHelpLoader(Settings settings);
    // A download under way is cancelled: nothing would wait for it.
    ~EditorHelpLoader();
    EditorHelpLoader(const EditorHelpLoader&) = delete;
    EditorHelpLoader& operator=(const EditorHelpLoader&) = delete;

    // A promise of the topic's text, or null when the document has no such topic; rejected
    // with the download's failure.
    kestrel::PromisePtr query(const std::string& name);

    const Settings& settings() const { return settings_; }

private:
    struct State;

    kestrel::PromisePtr download();

    Settings settings_;
    std::shared_ptr<State> state_;
};

}  // namespace match3
