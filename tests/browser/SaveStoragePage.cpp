// The program of the save slots page (web build): the browser save storage over a page that
// keeps its slots in the real localStorage, across two runs of the program (the page loads
// itself again between them).
//
// First run (empty localStorage): a save in the local records of isolation "ok" moves into
// that host's page slots at the first load; the plain storage migrates its empty local records,
// waits until its clock passes 1.5 s and saves A, then B; isolation "vk" saves C, then D, and
// the page cuts D's text short. Second run: the plain storage reads B back (hash of the bytes),
// "vk" skips the cut text with a warning naming slot 1 and takes C, "ok" reads the migrated
// save from the page; a save whose clock lies behind the first run's records goes to both
// slots and a fresh storage reads it. Each step prints its save log lines; the second run
// prints "save-storage: PASS" or "save-storage: FAIL ..." after a line per failed check (a
// failing first run prints its verdict and stops there).

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crypto/SHA1.h"
#include "error/Error.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/save/BrowserPlayerStorage.h"
#include "match3/service/save/BrowserSaveRecord.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "platform/PageBridge.h"
#include "platform/Platform.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"

namespace {

using kestrel::ByteArray;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using match3::BrowserPlayerStorage;
using match3::BrowserSaveRecord;
using match3::JSApi;
using match3::PlayerStateSnapshot;

constexpr int TICK_MS = 20;
// How long one run may take (real time) before it fails.
constexpr int WAIT_MS = 20000;
// The first run's saves wait until its clock reads this, so that the second run's first save
// surely lies behind them.
constexpr int64_t FIRST_SAVES_AT_MS = 1500;
// Where the page cuts D's text: a whole number of Base64 groups, so the cut text still decodes
// and its JSON is what breaks.
constexpr int CUT_LENGTH = 24;

struct Step {
    Step(std::string n, std::function<PromisePtr()> s, std::function<void(const Promise&)> c,
         std::function<bool()> r = {})
        : name(std::move(n)), start(std::move(s)), check(std::move(c)), ready(std::move(r)) {}

    std::string name;
    std::function<PromisePtr()> start;
    std::function<void(const Promise&)> check;
    std::function<bool()> ready;  // none: start at once
};

struct Run {
    std::string stage;
    std::vector<std::string> failures;
    std::vector<Step> steps;
    size_t next = 0;
    PromisePtr current;
    int waited = 0;
    testing_support::LogCapture log;
    std::unique_ptr<match3::SharedObjectPlayerStorage> local;
    std::unique_ptr<BrowserPlayerStorage> ok, plain, vk, fresh;
};

Run& State() {
    static Run run;
    return run;
}

void Say(const std::string& line) {
    std::printf("save-storage: %s\n", line.c_str());
    std::fflush(stdout);
}

void Check(bool ok, const std::string& what) {
    if (!ok)
        State().failures.push_back(State().steps[State().next].name + ": " + what);
}

// The save bytes of a small player object named after the save.
ByteArray SaveBytes(const std::string& name) {
    return match3::SaveSerializer::SerializeObject(
        Value(Record{{"name", name}, {"coins", static_cast<double>(name[0]) * 125}}));
}

std::string Sha1(const ByteArray& bytes) {
    return kestrel::SHA1::hexDigest(bytes.view());
}

std::string ReasonText(const Value& reason) {
    if (const auto* e = reason.errorAs<std::exception>())
        return e->what();
    return reason.isString() ? reason.asString() : "<" + reason.typeName() + ">";
}

// The snapshot a settled load gave, or null with a failure.
std::shared_ptr<PlayerStateSnapshot> Loaded(const Promise& p) {
    if (p.status() != Promise::StatusFulfilled) {
        Check(false, "the load failed: " + ReasonText(p.result()));
        return nullptr;
    }
    return PlayerStateSnapshot::From(p.result());
}

void Saved(const Promise& p) {
    Check(p.status() == Promise::StatusFulfilled, "the save failed: " + ReasonText(p.result()));
}

// Whether a loaded snapshot holds the named save of the uid, with the hash of its bytes.
void CheckHolds(const std::shared_ptr<PlayerStateSnapshot>& s, const std::string& name,
                const std::string& uid, const std::optional<std::string>& parent) {
    if (!s)
        return;
    Check(s->uid == uid, "uid " + s->uid.value_or("<none>") + ", not " + uid);
    if (!s->data) {
        Check(false, "no save bytes where " + name + " was saved");
        return;
    }
    Check(*s->data == SaveBytes(name), "the bytes are not those of " + name);
    Check(s->hash == Sha1(*s->data), "the hash " + s->hash.value_or("<none>") +
                                         " is not the SHA-1 of the bytes, " + Sha1(*s->data));
    Check(s->parentHash == parent, "parent " + s->parentHash.value_or("<none>"));
    const Value object = match3::SaveSerializer::ParseData(*s->data);
    const Value* read = object.isRecord() ? object.asRecord()->find("name") : nullptr;
    Check(read && read->isString() && read->asString() == name,
          "the bytes do not read as the save " + name);
}

// The record texts the page holds in a slot now.
std::vector<std::string> SlotTexts(const std::string& prefix, int slot) {
    std::vector<std::string> out;
    const Value texts = JSApi::Instance()->invoke("slot_texts", {prefix, slot});
    if (texts.isArray())
        for (const Value& t : *texts.asArray())
            out.push_back(t.isString() ? t.asString() : "<" + t.typeName() + ">");
    return out;
}

// The record of a slot that must hold exactly one text.
std::optional<BrowserSaveRecord> SlotRecord(const std::string& prefix, int slot) {
    const std::vector<std::string> texts = SlotTexts(prefix, slot);
    const std::string where = "page slot [\"" + prefix + "\", " + std::to_string(slot) + "]";
    if (texts.size() != 1) {
        Check(false, where + " holds " + std::to_string(texts.size()) + " texts, not 1");
        return std::nullopt;
    }
    try {
        return BrowserSaveRecord::Decode(texts[0]);
    } catch (const kestrel::Error& e) {
        Check(false, where + ": " + e.message());
        return std::nullopt;
    }
}

// Whether a page slot holds the named save (none: the empty save of a migration).
void CheckSlot(const std::string& prefix, int slot, const std::optional<std::string>& name,
               const std::optional<std::string>& uid) {
    const auto record = SlotRecord(prefix, slot);
    if (!record)
        return;
    const std::string where = "page slot [\"" + prefix + "\", " + std::to_string(slot) + "]";
    Check(record->uid == uid, where + " uid " + record->uid.value_or("<none>"));
    if (!name) {
        Check(record->state.length() == 0 && !record->hash, where + " holds a save");
        return;
    }
    Check(record->state == SaveBytes(*name), where + " does not hold " + *name);
    Check(record->hash == Sha1(SaveBytes(*name)), where + " hash " + record->hash.value_or(""));
}

// The lines of the save storages of one level, rendered.
std::vector<std::string> Lines(const std::string& level) {
    std::vector<std::string> out;
    for (const auto& line : State().log.at(level))
        if (line.sender == "browser-save" || line.sender == "local-save" || line.sender == "jsapi")
            out.push_back(line.text);
    return out;
}

void CheckLines(const std::string& level, const std::vector<std::string>& expected) {
    const std::vector<std::string> got = Lines(level);
    std::string text;
    for (const std::string& line : got)
        text += " [" + line + "]";
    Check(got == expected, "the " + level + " lines:" + (text.empty() ? " none" : text));
}

PromisePtr Save(BrowserPlayerStorage& storage, const std::string& name,
                const std::optional<std::string>& parent) {
    PlayerStateSnapshot s;
    s.uid = "player-1";
    s.data = SaveBytes(name);
    s.parentHash = parent;
    return storage.saveState(s);
}

std::vector<Step> FirstRun() {
    Run& run = State();
    return {
        {"local save of ok",
         [&run] {
             run.local = std::make_unique<match3::SharedObjectPlayerStorage>("ok");
             PlayerStateSnapshot s;
             s.uid = "ok-uid";
             s.data = SaveBytes("M");
             s.parentHash = "p-m";
             return run.local->saveState(s);
         },
         Saved},
        {"ok migrates",
         [&run] {
             run.ok = std::make_unique<BrowserPlayerStorage>("ok");
             return run.ok->loadState();
         },
         [&run](const Promise& p) {
             CheckHolds(Loaded(p), "M", "ok-uid", "p-m");
             Check(run.ok->fallback() != nullptr, "no fallback was read");
             CheckLines("warning", {"Loaded from fallback"});
             Check(SlotTexts("ok/", 0).empty(), "page slot [\"ok/\", 0] was written");
             CheckSlot("ok/", 1, "M", "ok-uid");
             if (auto r = SlotRecord("ok/", 1))
                 Check(r->parent == "p-m", "the migrated parent");
         }},
        {"plain migrates nothing",
         [&run] {
             run.plain = std::make_unique<BrowserPlayerStorage>(std::nullopt);
             return run.plain->loadState();
         },
         [](const Promise& p) {
             if (auto s = Loaded(p))
                 Check(!s->data && !s->hash && !s->uid, "a save where none was stored");
             CheckLines("warning", {"Loaded from fallback"});
             CheckSlot("", 1, std::nullopt, std::nullopt);
         }},
        {"plain saves A", [&run] { return Save(*run.plain, "A", std::nullopt); },
         [](const Promise& p) {
             Saved(p);
             CheckSlot("", 0, "A", "player-1");
             if (auto r = SlotRecord("", 0))
                 Check(r->ts >= FIRST_SAVES_AT_MS, "A's ts " + std::to_string(r->ts));
         },
         [] { return kestrel::platform::Platform::clock().nowMs() >= FIRST_SAVES_AT_MS; }},
        {"plain saves B", [&run] { return Save(*run.plain, "B", Sha1(SaveBytes("A"))); },
         [](const Promise& p) {
             Saved(p);
             CheckSlot("", 0, "A", "player-1");
             CheckSlot("", 1, "B", "player-1");
         }},
        {"vk saves C and D",
         [&run] {
             run.vk = std::make_unique<BrowserPlayerStorage>("vk");
             return run.vk->loadState()
                 ->then([&run](const Value&) -> Value { return Value(Save(*run.vk, "C", "p-c")); })
                 ->then([&run](const Value&) -> Value { return Value(Save(*run.vk, "D", "p-d")); });
         },
         [](const Promise& p) {
             Saved(p);
             CheckSlot("vk/", 0, "C", "player-1");
             CheckSlot("vk/", 1, "D", "player-1");
             JSApi::Instance()->invoke("cut_slot_text", {"vk/", 1, CUT_LENGTH});
             Check(SlotTexts("vk/", 1).at(0).size() == static_cast<size_t>(CUT_LENGTH),
                   "the page did not cut D's text");
         }},
    };
}

std::vector<Step> SecondRun() {
    Run& run = State();
    return {
        {"plain reads B",
         [&run] {
             run.plain = std::make_unique<BrowserPlayerStorage>(std::nullopt);
             return run.plain->loadState();
         },
         [&run](const Promise& p) {
             auto s = Loaded(p);
             CheckHolds(s, "B", "player-1", Sha1(SaveBytes("A")));
             if (s && s->hash)
                 Say("plain read back hash " + *s->hash);
             Check(run.plain->currentSlot() == 1,
                   "current slot " + std::to_string(run.plain->currentSlot()));
             Check(!run.plain->fallback(), "a fallback was read");
             CheckLines("trace", {"Loaded from state 1 (newer)"});
             CheckLines("warning", {});
         }},
        {"vk skips the cut text",
         [&run] {
             run.vk = std::make_unique<BrowserPlayerStorage>("vk");
             return run.vk->loadState();
         },
         [&run](const Promise& p) {
             CheckHolds(Loaded(p), "C", "player-1", "p-c");
             Check(!run.vk->fallback(), "a fallback was read");
             CheckLines("trace", {"Loaded from state 0"});
             const std::vector<std::string> warnings = Lines("warning");
             Check(warnings.size() == 1 &&
                       warnings[0].rfind("Skipped a record of state 1: record text: not JSON: ",
                                         0) == 0,
                   "no single warning naming slot 1");
         }},
        {"ok reads the migrated save",
         [&run] {
             run.ok = std::make_unique<BrowserPlayerStorage>("ok");
             return run.ok->loadState();
         },
         [&run](const Promise& p) {
             CheckHolds(Loaded(p), "M", "ok-uid", "p-m");
             Check(!run.ok->fallback(), "a fallback was read");
             CheckLines("trace", {"Loaded from state 1"});
             CheckLines("warning", {});
         }},
        {"plain saves E behind the first run's clock",
         [&run] {
             const int64_t now = kestrel::platform::Platform::clock().nowMs();
             Check(now < run.plain->highestTs(),
                   "the clock (" + std::to_string(now) + " ms) is not behind the stored " +
                       std::to_string(run.plain->highestTs()) + " ms");
             return Save(*run.plain, "E", std::nullopt);
         },
         [&run](const Promise& p) {
             Saved(p);
             CheckSlot("", 0, "E", "player-1");
             CheckSlot("", 1, "E", "player-1");
             Check(SlotTexts("", 0) == SlotTexts("", 1), "the two slots hold different texts");
             Check(run.plain->currentSlot() == 1, "the current slot changed");
             if (auto r = SlotRecord("", 0))
                 Say("E went to both slots with ts " + std::to_string(r->ts) + " seq " +
                     std::to_string(r->seq));
         }},
        {"a fresh storage reads E",
         [&run] {
             run.fresh = std::make_unique<BrowserPlayerStorage>(std::nullopt);
             return run.fresh->loadState();
         },
         [](const Promise& p) {
             CheckHolds(Loaded(p), "E", "player-1", std::nullopt);
             CheckLines("trace", {"Loaded from state 0 (newer)"});
         }},
    };
}

void Finish(const std::string& why = "") {
    Run& run = State();
    for (const std::string& f : run.failures)
        Say("check failed: " + f);
    if (!why.empty())
        Say("FAIL " + why);
    else if (!run.failures.empty())
        Say("FAIL " + run.stage + " run");
    else if (run.stage == "first") {
        Say("first run done; loading the page again");
        JSApi::Instance()->invoke("load_again");
    } else {
        Say("PASS");
    }
}

// Starts each step when it is ready and its predecessor settled, and checks it once it
// settles.
void Tick(void*) {
    Run& run = State();
    Promise::ProcessAll();
    while (true) {
        if (run.current) {
            if (run.current->status() == Promise::StatusPending)
                break;
            const Step& step = run.steps[run.next];
            for (const std::string& level : {"trace", "warning"})
                for (const std::string& line : Lines(level))
                    Say(run.stage + " / " + step.name + ": " + level + " " + line);
            try {
                step.check(*run.current);
            } catch (const std::exception& e) {
                Check(false, std::string("the check raised: ") + e.what());
            }
            run.current.reset();
            ++run.next;
            continue;
        }
        if (run.next == run.steps.size()) {
            Finish();
            return;
        }
        const Step& step = run.steps[run.next];
        if (step.ready && !step.ready())
            break;
        run.log.lines.clear();
        try {
            run.current = step.start();
        } catch (const std::exception& e) {
            run.current = Promise::Reject(Value(std::string(e.what())));
        }
        run.current->suppress();
        Promise::ProcessAll();
    }
    run.waited += TICK_MS;
    if (run.waited >= WAIT_MS) {
        Finish("the step \"" + run.steps[run.next].name + "\" did not settle");
        return;
    }
    emscripten_async_call(Tick, nullptr, TICK_MS);
}

}  // namespace

int main() {
    // The clock of the run starts now, as the game's would at its start.
    kestrel::platform::Platform::clock().nowMs();
    kestrel::platform::PageBridge* page = kestrel::platform::PageBridge::Instance();
    JSApi::SetInstance(std::make_unique<JSApi>(*page));
    Run& run = State();
    const Value stage = JSApi::Instance()->invoke("stage");
    run.stage = stage.isString() ? stage.asString() : "?";
    run.steps = run.stage == "second" ? SecondRun() : FirstRun();
    Say(run.stage + " run");
    emscripten_async_call(Tick, nullptr, TICK_MS);
    return 0;
}
