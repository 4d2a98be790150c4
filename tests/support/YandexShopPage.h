#pragma once
// Test helper: a Yandex Games page for the demo store's shop, as the browser's fake portal
// page (tests/browser/yandex-portal-page.html) answers: the network "yandex", the player's
// profile, a catalogue of two products priced in roubles, the player's open purchases (each
// payment adds one, "yandex-token-<n>", a consumption removes it). Every answer goes through
// the page's promise protocol and is settled at the next settleDue(), as the portal answers a
// moment after the call.

#include <string>
#include <utility>
#include <vector>

#include "data/Value.h"
#include "support/FakePage.h"

namespace match3::testsupport {

class YandexShopPage {
public:
    YandexShopPage() {
        page.answer("portal_network", "\"yandex\"");
        page.answer("set_locale", "null");
        // The loading screen's notices.
        for (const char* notice :
             {"preload_ready", "swf_ready", "on_preload_progress", "on_preload_finished"})
            page.answer(notice, "null");
        later("ya_get_player", [](const std::string&) {
            return std::string(R"({"unique_id":"ya-777001","name":"Yana","signature":"s"})");
        });
        later("ya_get_products", [](const std::string&) {
            return std::string(
                R"([{"productID":"gems_1","price":"99 ₽","priceCurrencyCode":"RUB"},)"
                R"({"productID":"gems_2","price":"199 ₽","priceCurrencyCode":"RUB"}])");
        });
        later("ya_get_purchases", [this](const std::string&) { return openJson(); });
        later("ya_purchase", [this](const std::string& args) {
            // The arguments: the product id's JSON text in an array.
            const std::string product = args.substr(2, args.size() - 4);
            const std::string token = "yandex-token-" + std::to_string(++payments_);
            open_.emplace_back(token, product);
            return R"({"purchaseToken":")" + token + R"(","productID":")" + product + "\"}";
        });
        later("ya_consume_purchase", [this](const std::string& args) {
            const std::string token = args.substr(2, args.size() - 4);
            std::erase_if(open_, [&](const auto& p) { return p.first == token; });
            return std::string("true");
        });
    }

    // The page parameters of the game on this page, with the start parameter "demo".
    static kestrel::Record Parameters(const std::string& demo) {
        return kestrel::Record{{"embed", "yandex"},
                               {"yandex_app", kestrel::Record{{"app-id", "ya-gemvale"}}},
                               {"demo", demo}};
    }

    // Settles the answers asked for so far.
    void settleDue() {
        auto due = std::move(due_);
        due_.clear();
        for (const auto& [id, json] : due)
            page.settle(id, true, json);
    }

    // The purchases paid and not consumed, as "token product".
    std::vector<std::string> open() const {
        std::vector<std::string> out;
        for (const auto& [token, product] : open_)
            out.push_back(token + " " + product);
        return out;
    }

    testing_support::FakePage page;

private:
    template <class Answer>
    void later(const std::string& name, Answer answer) {
        page.script(name, [this, answer](testing_support::FakePage& p, const std::string& args) {
            due_.emplace_back(p.allocate(), answer(args));
            return std::string("\"promise\"");
        });
    }

    std::string openJson() const {
        std::string out = "[";
        for (const auto& [token, product] : open_)
            out += std::string(out.size() > 1 ? "," : "") + R"({"purchaseToken":")" + token +
                   R"(","productID":")" + product + "\"}";
        return out + "]";
    }

    std::vector<std::pair<int, std::string>> due_;
    std::vector<std::pair<std::string, std::string>> open_;
    int payments_ = 0;
};

}  // namespace match3::testsupport
