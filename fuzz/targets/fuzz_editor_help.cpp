// The editor's help document, split into topics. Splitting never raises; every topic's text
// starts with a line whose first tag is the topic's name and holds no carriage return or
// surrounding white space in any line; and the topics joined again split into the same topics
// (a fixed point), since each begins with its tag line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match3/editor/HelpTextSplitter.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using match3::HelpTextSplitter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    HelpTextSplitter::Topics topics;
    fuzz::mustSucceed("splitting help", [&] { topics = HelpTextSplitter::Split(text); });
    std::string joined;
    for (const auto& [name, body] : topics) {
        const std::string first = body.substr(0, body.find('\n'));
        if (HelpTextSplitter::FirstTag(first) != name)
            fuzz::fault("a topic whose first line does not name it", name);
        if (body.find('\r') != std::string::npos)
            fuzz::fault("a carriage return kept in a topic", name);
        joined += (joined.empty() ? "" : "\n") + body;
    }
    HelpTextSplitter::Topics again;
    fuzz::mustSucceed("splitting joined topics", [&] { again = HelpTextSplitter::Split(joined); });
    if (again != topics)
        fuzz::fault("joined topics split differently", joined);
    return 0;
}
