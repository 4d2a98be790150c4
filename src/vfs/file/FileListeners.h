#pragma once
// Listeners of the local file operations. Each operation reports one outcome and then
// onCompleted with "ok", "error" or its cancellation word ("canceled" for reads and listings,
// "cancelled" for writes), never from inside the call that started it.

#include <string>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace kestrel {

class ILoadFileListener {
public:
    virtual ~ILoadFileListener() = default;
    virtual void onCompleted(const std::string& status) = 0;
    virtual void onError(const std::string& code, const Value& error) = 0;
    // The buffer is emptied right after onCompleted: a listener copies what it keeps.
    virtual void onDataReady(const ByteArray& bytes) = 0;
};

class ISaveFileListener {
public:
    virtual ~ISaveFileListener() = default;
    virtual void onCompleted(const std::string& status) = 0;
    virtual void onError(const std::string& code, const Value& error) = 0;
    virtual void onSuccess() = 0;
};

class IReadDirectoryListener {
public:
    virtual ~IReadDirectoryListener() = default;
    virtual void onCompleted(const std::string& status) = 0;
    virtual void onError(const std::string& code, const Value& error) = 0;
    // One entry of the folder, as a native path.
    virtual void onDirectoryItem(const std::string& entry) = 0;
};

}  // namespace kestrel
