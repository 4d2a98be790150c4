#pragma once
// The page's save slots on a fake page: "load_local_save" and "store_local_save" keep the
// record texts per isolation prefix and slot number. Each call is made asynchronous through
// the page's promise protocol and answered at once, failed, or never answered, by slot.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/JsonText.h"
#include "data/Value.h"
#include "serialize/JsonParser.h"
#include "support/FakePage.h"

namespace match3::save_testing {

class FakeSaveSlots {
public:
    enum class Answer { Now, Fail, Never };
    using Key = std::pair<std::string, int>;  // prefix, slot

    explicit FakeSaveSlots(testing_support::FakePage& page) { install(page); }
    FakeSaveSlots(const FakeSaveSlots&) = delete;
    FakeSaveSlots& operator=(const FakeSaveSlots&) = delete;

    // Scripts the two calls on the page (again, after a test replaced them).
    void install(testing_support::FakePage& page) {
        page.script("load_local_save",
                    [this](testing_support::FakePage& p, const std::string& args) {
                        const Key key = keyOf(args);
                        ++loads;
                        return respond(p, loadAnswer[key.second], [&] {
                            kestrel::ValueArray list;
                            if (auto it = texts.find(key); it != texts.end())
                                for (const auto& text : it->second)
                                    list.emplace_back(text);
                            return kestrel::JsonText::compact(kestrel::Value(list));
                        });
                    });
        page.script("store_local_save",
                    [this](testing_support::FakePage& p, const std::string& args) {
                        const Key key = keyOf(args);
                        const kestrel::Value parsed = kestrel::JsonParser::parse(args);
                        const std::string text = (*parsed.asArray())[2].asString();
                        return respond(p, storeAnswer[key.second], [&] {
                            // The page keeps only the newest text of a slot.
                            texts[key] = {text};
                            return std::string("true");
                        });
                    });
    }

    // The texts kept for each slot.
    std::map<Key, std::vector<std::string>> texts;
    std::map<int, Answer> loadAnswer;
    std::map<int, Answer> storeAnswer;
    std::string failure = "\"storage blocked\"";
    int loads = 0;

private:
    static Key keyOf(const std::string& args) {
        const kestrel::Value parsed = kestrel::JsonParser::parse(args);
        const auto& list = *parsed.asArray();
        return {list[0].asString(), static_cast<int>(list[1].asNumber())};
    }

    template <class Answering>
    std::string respond(testing_support::FakePage& page, Answer answer, Answering answering) {
        const int id = page.allocate();
        if (answer == Answer::Now)
            page.settle(id, true, answering());
        else if (answer == Answer::Fail)
            page.settle(id, false, failure);
        return "\"promise\"";
    }
};

}  // namespace match3::save_testing
