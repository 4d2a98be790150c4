// The URI parser on arbitrary text. The query parameters it decodes, built into a query again
// by the request address builder, must parse back to the same keys and values (those in
// ASCII without "/": the builder sends other characters in the game server's %XX / %uXXXX
// form, which is not UTF-8, and leaves "/" as itself, which this parser's query form does not
// take), and a parse into a URI that already holds parameters appends the same ones after them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/http/UrlBuilding.h"
#include "net/uri/URIParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::textOf(data, size));
    URI uri;
    if (!fuzz::readsCleanly([&] { uri = URIParser::Parse(text); }))
        return 0;

    const auto ascii = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return (c & 0x80) == 0 && c != '/'; });
    };
    UrlBuilding::Params params;
    for (const URIParam& p : uri.vars)
        if (p.value && ascii(p.key) && ascii(*p.value))
            params.emplace_back(p.key, *p.value);
    URI again;
    fuzz::mustSucceed("parsing the rebuilt query",
                      [&] { again = URIParser::Parse(UrlBuilding::Build("http://h/p", params)); });
    if (again.vars.size() != params.size())
        fuzz::fault("the rebuilt query has another number of parameters",
                    std::to_string(params.size()) + " and " + std::to_string(again.vars.size()));
    for (size_t i = 0; i < params.size(); ++i) {
        fuzz::expectSame("a rebuilt key", params[i].first, again.vars[i].key);
        fuzz::expectSame("a rebuilt value", params[i].second,
                         again.vars[i].value.value_or("<none>"));
    }

    URI appended;
    appended.vars.push_back({"first", std::nullopt});
    fuzz::mustSucceed("parsing into a filled URI", [&] { URIParser::Parse(text, appended); });
    if (appended.vars.size() != uri.vars.size() + 1 || appended.host != uri.host ||
        appended.path != uri.path || appended.fragment != uri.fragment)
        fuzz::fault("a parse into a filled URI differs");
    return 0;
}
