#pragma once
// The message of the error a call raises, or "" when it raises none.

#include <string>

#include "error/Error.h"

namespace kestrel::testing_props {

template <class F>
std::string ErrorText(F&& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace kestrel::testing_props
