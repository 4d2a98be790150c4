// The program of the fake portal pages' purchases (web build): the page names its portal
// ("yandex", "gamepush" or "gamedistribution") and the query the fake game server's port.
// The portal's purchase provider runs end to end over the page bridge: the page's products
// are listed, one is bought, bought again (the portal's open purchase is resumed, no second
// payment), consumed, and the listing shows it no more. On GameDistribution the purchases
// are the fake game server's: its open purchase is the answer of the purchase, it is consumed
// there, and a purchase after that finds none to resolve; each service operation asked the
// page for the auth material once. Prints a line per failed check and one verdict line,
// "portal-purchases: PASS ..." or "portal-purchases: FAIL ...".

#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "error/Error.h"
#include "match3/service/inapp/InappGD.h"
#include "match3/service/inapp/InappGamePush.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/InappYandex.h"
#include "match3/service/jsapi/JSApi.h"
#include "platform/PageBridge.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"

namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using namespace match3;

// Frames of 16 ms the run may take.
constexpr int MAX_FRAMES = 400;

// clang-format off
EM_JS(int, gemvalePurchasesPagePort, (), {
    return Number(new URLSearchParams(location.search).get("port")) | 0;
});
// clang-format on

// One step of the run: starts its call, then checks the settled outcome (a rejection is
// wrong unless the step expects one).
struct Step {
    std::string name;
    std::function<PromisePtr()> start;
    std::function<std::string(bool fulfilled, const Value&)> check;  // "" when right
};

struct Run {
    kestrel::platform::HeadlessHost host;
    std::string portal;
    InappService service{InappService::Settings{}};
    std::shared_ptr<Inapp> inapp;
    std::vector<Step> steps;
    size_t next = 0;
    PromisePtr current;
    int frames = 0;
    std::vector<std::string> failures;
};

Run* run = nullptr;

std::string compact(const Value& v) {
    return kestrel::JsonText::compact(v);
}

// The page's count of the calls of one function ("portal_calls" with its name).
int pageCalls(const std::string& name) {
    const Value count = JSApi::Instance()->invoke("portal_calls", {Value(name)});
    return count.isNumber() ? static_cast<int>(count.asNumber()) : -1;
}

// The list's purchases as "id product [consumed] [pending]", blank-separated.
std::string purchasesText(const Value& v) {
    if (!v.isArray())
        return "no list: " + compact(v);
    std::string out;
    for (const Value& item : *v.asArray()) {
        const auto p = item.objectAs<InappPurchase>();
        if (!p)
            return "no purchase: " + compact(item);
        out += (out.empty() ? "" : "; ") + p->id + " " + p->productId +
               (p->consumed ? " consumed" : "") + (p->pending ? " pending" : "");
    }
    return out;
}

std::string purchaseText(const Value& v) {
    const auto p = v.objectAs<InappPurchase>();
    return p ? purchasesText(Value(kestrel::ValueArray{v})) : "no purchase: " + compact(v);
}

std::function<std::string(bool, const Value&)> expectPurchase(std::string wanted,
                                                              std::string payments, int paid) {
    return [wanted, payments, paid](bool fulfilled, const Value& v) -> std::string {
        if (!fulfilled)
            return "rejected: " + compact(v);
        if (purchaseText(v) != wanted)
            return "the purchase " + purchaseText(v) + ", not " + wanted;
        if (pageCalls(payments) != paid)
            return "the page took " + std::to_string(pageCalls(payments)) + " payments, not " +
                   std::to_string(paid);
        return "";
    };
}

std::function<std::string(bool, const Value&)> expectList(std::string wanted) {
    return [wanted](bool fulfilled, const Value& v) -> std::string {
        if (!fulfilled)
            return "rejected: " + compact(v);
        return purchasesText(v) == wanted ? "" : "listed " + purchasesText(v) + ", not " + wanted;
    };
}

std::function<std::string(bool, const Value&)> expectProduct(std::string id, std::string price,
                                                             double usd) {
    return [id, price, usd](bool fulfilled, const Value& v) -> std::string {
        if (!fulfilled)
            return "rejected: " + compact(v);
        if (!v.isArray() || v.asArray()->empty())
            return "no products: " + compact(v);
        const auto p = v.asArray()->front().objectAs<InappProduct>();
        if (!p || p->id != id || p->priceString != price || p->priceUSD != usd)
            return "the first product " + (p ? p->id + " at " + p->priceString : compact(v));
        return "";
    };
}

std::shared_ptr<InappProduct> gems() {
    return std::make_shared<InappProduct>("gems_1");
}

// Yandex Games and GamePush: the portal keeps the purchases.
void setUpPortalStore(const std::string& payments, const std::string& price) {
    const std::string token = run->portal + "-token-1";
    run->steps = {
        {"products", [] { return run->inapp->queryProducts({}); },
         expectProduct("gems_1", price, 0)},
        {"listed before", [] { return run->inapp->fetchPurchases(); }, expectList("")},
        {"bought", [] { return run->inapp->purchase(gems()); },
         expectPurchase(token + " gems_1", payments, 1)},
        {"resumed", [] { return run->inapp->purchase(gems()); },
         expectPurchase(token + " gems_1", payments, 1)},
        {"consumed",
         [token] {
             return run->inapp->consumePurchase(std::make_shared<InappPurchase>(token, "gems_1"));
         },
         [](bool fulfilled, const Value& v) -> std::string {
             return fulfilled && v == Value(true) ? "" : "consumption answered " + compact(v);
         }},
        {"listed after", [] { return run->inapp->fetchPurchases(); }, expectList("")},
    };
}

// GameDistribution: the page sells, the fake game server holds "gd-purchase-1".
void setUpGameDistribution() {
    run->steps = {
        {"products", [] { return run->inapp->queryProducts({}); },
         expectProduct("gems_1", "100 coins", 2)},
        {"listed before", [] { return run->inapp->fetchPurchases(); },
         expectList("gd-purchase-1 gems_1")},
        {"bought", [] { return run->inapp->purchase(gems()); },
         expectPurchase("gd-purchase-1 gems_1", "gd_purchase", 1)},
        {"consumed",
         [] {
             return run->inapp->consumePurchase(
                 std::make_shared<InappPurchase>("gd-purchase-1", "gems_1"));
         },
         [](bool fulfilled, const Value& v) -> std::string {
             return fulfilled && compact(v) == "{\"ok\":true}"
                        ? ""
                        : "consumption answered " + compact(v);
         }},
        {"listed after", [] { return run->inapp->fetchPurchases(); },
         expectList("gd-purchase-1 gems_1 consumed")},
        {"nothing to resolve", [] { return run->inapp->purchase(gems()); },
         [](bool fulfilled, const Value& v) -> std::string {
             const auto* e = v.errorAs<kestrel::Error>();
             if (fulfilled || !e || e->message() != InappGD::Unresolved)
                 return "answered " + compact(v);
             // Four listings (two of them a purchase's) and a consumption: one auth query each.
             return pageCalls("gd_query_auth") == 5
                        ? ""
                        : std::to_string(pageCalls("gd_query_auth")) + " auth queries, not 5";
         }},
    };
}

void finish() {
    for (const std::string& f : run->failures)
        std::printf("portal-purchases: check failed: %s\n", f.c_str());
    std::printf("portal-purchases: %s portal=%s\n", run->failures.empty() ? "PASS" : "FAIL",
                run->portal.c_str());
    std::fflush(stdout);
    emscripten_cancel_main_loop();
}

void startStep() {
    run->current = run->steps[run->next].start();
    run->current->suppress();
}

void frame() {
    run->host.tick(16);
    Promise::ProcessAll();
    if (++run->frames > MAX_FRAMES) {
        run->failures.push_back(run->steps[run->next].name + ": no answer within " +
                                std::to_string(MAX_FRAMES) + " frames");
        finish();
        return;
    }
    if (run->current->status() == Promise::StatusPending)
        return;
    const Step& step = run->steps[run->next];
    const bool fulfilled = run->current->status() == Promise::StatusFulfilled;
    if (const std::string wrong = step.check(fulfilled, run->current->result()); !wrong.empty())
        run->failures.push_back(step.name + ": " + wrong);
    if (++run->next == run->steps.size()) {
        finish();
        return;
    }
    startStep();
}

}  // namespace

int main() {
    kestrel::platform::PageBridge* page = kestrel::platform::PageBridge::Instance();
    JSApi::SetInstance(std::make_unique<JSApi>(*page));
    run = new Run();
    const Value portal = JSApi::Instance()->invoke("portal_network");
    run->portal = portal.isString() ? portal.asString() : "?";
    run->service.configure(InappService::Settings{
        "http://127.0.0.1:" + std::to_string(gemvalePurchasesPagePort()) + "/api/iap"});
    JSApi& api = *JSApi::Instance();
    if (run->portal == "yandex") {
        run->inapp = std::make_shared<InappYandex>(api);
        setUpPortalStore("ya_purchase", "99  \u0420\u0423\u0411");
    } else if (run->portal == "gamepush") {
        run->inapp = std::make_shared<InappGamePush>(api);
        setUpPortalStore("gamepush_purchase", "99 \u0420\u0423\u0411");
    } else if (run->portal == "gamedistribution") {
        run->inapp = std::make_shared<InappGD>(api, run->service);
        setUpGameDistribution();
    } else {
        run->failures.push_back("the page names no portal this program drives: " + run->portal);
        finish();
        return 0;
    }
    startStep();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
