/*
 * Plays the native side in the push tests: each fake keeps the callbacks and arguments it is given
 * and does nothing further with them. A test then acts as the device by calling a stored callback,
 * or reads back what was handed over.
 */
#pragma once
// Test helpers: the native extension's Firebase and notification contexts, recording.

#include <string>
#include <vector>

#include "ane/IFirebase.h"
#include "ane/INotifications.h"

namespace match3::testing {

class FakeFirebase : public kestrel::IFirebase {
public:
    void initialize(Logger log, std::function<void()>, const std::string& id) override {
        logger = std::move(log);
        appId = id;
    }
    void onNewToken(std::function<void(const std::string&)> callback) override {
        announce = std::move(callback);
    }
    void queryToken(TokenCallback callback) override { queries.push_back(std::move(callback)); }

    Logger logger;
    std::string appId;
    // Empty until onNewToken() has been called; calling it before that throws
    // std::bad_function_call.
    std::function<void(const std::string&)> announce;
    // Queries stay unanswered until a test calls the stored callback, so the test decides their
    // order and outcome.
    std::vector<TokenCallback> queries;
};

class FakeNotifications : public kestrel::INotifications {
public:
    struct Update {
        std::string name;
        bool disableNight;
        std::vector<kestrel::NotificationRecord> records;
    };
    void initialize(Logger log, Hasher hash) override {
        logger = std::move(log);
        hasher = std::move(hash);
    }
    void createChannel(const std::string& id) override { channels.push_back(id); }
    void setActive(bool active) override { actives.push_back(active); }
    void update(const std::string& name, bool disableNight,
                const std::vector<kestrel::NotificationRecord>& records) override {
        updates.push_back({name, disableNight, records});
    }

    Logger logger;
    Hasher hasher;
    std::vector<std::string> channels;
    std::vector<bool> actives;
    std::vector<Update> updates;
};

}  // namespace match3::testing
