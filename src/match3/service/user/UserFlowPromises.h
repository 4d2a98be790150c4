#pragma once
// Promise helpers shared by the account flows' source files.

#include <exception>
#include <string>

#include "data/Value.h"
#include "error/Error.h"
#include "promise/Promise.h"

namespace match3::userflow {

// A promise already failed with the message.
inline kestrel::PromisePtr Refuse(const std::string& message) {
    return kestrel::Promise::Reject(kestrel::Value::error(kestrel::Error(message)));
}

// The promise of a call that may raise before it returns one: what it raises fails it.
template <class Call>
kestrel::PromisePtr Guard(Call call) {
    try {
        return call();
    } catch (...) {
        return kestrel::Promise::Reject(kestrel::Value(std::current_exception()));
    }
}

}  // namespace match3::userflow
