/*
 * Each listener appends to a Transcript it shares with the test, so the order of different
 * callbacks can be checked as one string. FileOpsTest puts its own disk in place of the
 * process-wide one for as long as the test lives, and tests move the work forward with frames().
 */
#pragma once
// Test rig for the local file operations: the promise test host with an in-memory disk
// installed and a fresh file system resource, and listeners that write what they are told
// as one line per call.

#include <memory>
#include <string>
#include <vector>

#include "log/DebugFormat.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "vfs/file/FileListeners.h"
#include "vfs/file/FileSystemResource.h"

namespace file_testing {

// Held by shared_ptr on both sides, so the lines stay readable after an operation has dropped its
// listener.
struct Transcript {
    std::vector<std::string> lines;
    std::string joined() const {
        std::string out;
        // The separator goes in front of each line once there is text: "a" and "b" give "a | b",
        // and no lines give an empty string.
        for (const auto& l : lines)
            out += (out.empty() ? "" : " | ") + l;
        return out;
    }
};

// Null is written out as a word, so "error canceled null" shows that the error came without
// details.
inline std::string DetailOf(const kestrel::Value& v) {
    return v.isNull() ? "null" : kestrel::DebugFormat::Format(v);
}

class RecordingLoad : public kestrel::ILoadFileListener {
public:
    explicit RecordingLoad(std::shared_ptr<Transcript> t) : t_(std::move(t)) {}
    void onCompleted(const std::string& s) override { t_->lines.push_back("completed " + s); }
    void onError(const std::string& c, const kestrel::Value& e) override {
        t_->lines.push_back("error " + c + " " + DetailOf(e));
    }
    // The quotes make an empty read visible as data ''.
    void onDataReady(const kestrel::ByteArray& b) override {
        t_->lines.push_back("data '" + b.toString() + "'");
    }

private:
    std::shared_ptr<Transcript> t_;
};

class RecordingSave : public kestrel::ISaveFileListener {
public:
    explicit RecordingSave(std::shared_ptr<Transcript> t) : t_(std::move(t)) {}
    void onCompleted(const std::string& s) override { t_->lines.push_back("completed " + s); }
    void onError(const std::string& c, const kestrel::Value& e) override {
        t_->lines.push_back("error " + c + " " + DetailOf(e));
    }
    // Success has its own line ahead of the completed one, so a save that works leaves two lines.
    void onSuccess() override { t_->lines.push_back("success"); }

private:
    std::shared_ptr<Transcript> t_;
};

class RecordingList : public kestrel::IReadDirectoryListener {
public:
    explicit RecordingList(std::shared_ptr<Transcript> t) : t_(std::move(t)) {}
    void onCompleted(const std::string& s) override { t_->lines.push_back("completed " + s); }
    void onError(const std::string& c, const kestrel::Value& e) override {
        t_->lines.push_back("error " + c + " " + DetailOf(e));
    }
    void onDirectoryItem(const std::string& entry) override {
        t_->lines.push_back("item " + entry);
    }

private:
    std::shared_ptr<Transcript> t_;
};

class FileOpsTest : public promise_testing::PromiseTest {
protected:
    // The resource is reset first, so slots taken in an earlier test do not count against this
    // one. install() returns the disk it replaced, which is kept for the destructor.
    FileOpsTest() {
        kestrel::FileSystemResource::ResetForTesting();
        previous_ = kestrel::platform::LocalFiles::install(&disk);
    }
    // The destructor body runs before the members are destroyed, so the earlier disk is back in
    // place before this one goes. Otherwise the process-wide pointer would be left dangling.
    ~FileOpsTest() override {
        kestrel::platform::LocalFiles::install(previous_);
        kestrel::FileSystemResource::ResetForTesting();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    kestrel::platform::MemoryLocalFiles disk;

private:
    // Not owned, only remembered in order to be put back.
    kestrel::platform::ILocalFiles* previous_ = nullptr;
};

}  // namespace file_testing
