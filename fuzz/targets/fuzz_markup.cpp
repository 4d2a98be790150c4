// The text engine's markup reader on arbitrary bytes. Markup is content, so every input must
// read; what it reads must write as markup that reads back to the same code points and writes
// itself again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/StyledText.h"
#include "platform/text/TextMarkup.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using platform::StyledText;
using platform::TextMarkup;

namespace {

std::string_view BytesOf(const std::u32string& chars) {
    return {reinterpret_cast<const char*>(chars.data()), chars.size() * sizeof(char32_t)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string markup(fuzz::textOf(data, size));
    platform::TextFormat base;
    base.font = "Sans";
    base.size = 12;
    base.color = 0x333333;

    StyledText read;
    fuzz::mustSucceed("reading markup", [&] { read = TextMarkup::Parse(markup, base); });
    std::string written;
    fuzz::mustSucceed("writing what was read", [&] { written = TextMarkup::Write(read); });
    StyledText again;
    fuzz::mustSucceed("reading written markup", [&] { again = TextMarkup::Parse(written, base); });
    fuzz::expectSame("the code points of written markup read again",
                     BytesOf(read.chars), BytesOf(again.chars));
    std::string rewritten;
    fuzz::mustSucceed("writing written markup read again",
                      [&] { rewritten = TextMarkup::Write(again); });
    fuzz::expectSame("written markup read and written again", written, rewritten);
    return 0;
}
