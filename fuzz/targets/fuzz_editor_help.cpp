// The editor's help document, split into topics. Splitting never raises; every topic's text
// starts with a line whose first tag is the topic's name and no line of it has white space
// (a carriage return included) at either end; and the topics joined again split into the same
// topics (a fixed point), since each begins with its tag line.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
        // Every line trimmed: no white space (a carriage return included) at either end.
        for (size_t start = 0; start <= body.size();) {
            size_t end = body.find('\n', start);
            if (end == std::string::npos)
                end = body.size();
            const std::string_view line = std::string_view(body).substr(start, end - start);
            if (!line.empty() && (std::isspace(static_cast<unsigned char>(line.front())) ||
                                  std::isspace(static_cast<unsigned char>(line.back()))))
                fuzz::fault("a topic line that is not trimmed", name);
            start = end + 1;
        }
        joined += (joined.empty() ? "" : "\n") + body;
    }
    HelpTextSplitter::Topics again;
    fuzz::mustSucceed("splitting joined topics", [&] { again = HelpTextSplitter::Split(joined); });
    if (again != topics)
        fuzz::fault("joined topics split differently", joined);
    return 0;
}
