#include "support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "error/Error.h"
#include "match3/engine/error/EngineError.h"

// libFuzzer looks for leaks while it runs, when idle pooled objects are still on their free
// lists, poisoned, and holding the buffers of their containers. By default LeakSanitizer does
// not follow pointers kept in poisoned memory and would report those buffers as leaked.
extern "C" const char* __lsan_default_options() {
    return "use_poisoned=1";
}

namespace kestrel::fuzz {
namespace {

std::string printable(std::string_view text, size_t limit) {
    std::string out;
    for (char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        }
    }
    if (text.size() > limit)
        out += "...";
    return out;
}

}  // namespace

void fault(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n== fuzz fault: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty())
        std::fprintf(stderr, "   %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

bool readsCleanly(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const match3::EngineInternalError& e) {
        fault("broken invariant while reading", e.what());
    } catch (const Error&) {
        return false;
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::exception& e) {
        fault("unexpected exception type while reading", e.what());
    } catch (...) {
        fault("unexpected non-standard exception while reading");
    }
}

void mustSucceed(std::string_view what, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        fault(what, e.what());
    } catch (...) {
        fault(what, "non-standard exception");
    }
}

void expectSame(std::string_view what, std::string_view first, std::string_view second) {
    if (first == second)
        return;
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const size_t from = at > 16 ? at - 16 : 0;
    fault(what, "lengths " + std::to_string(first.size()) + " and " +
                    std::to_string(second.size()) + ", first difference at byte " +
                    std::to_string(at) + "\n   first:  " + printable(first.substr(from), 64) +
                    "\n   second: " + printable(second.substr(from), 64));
}

}  // namespace kestrel::fuzz
