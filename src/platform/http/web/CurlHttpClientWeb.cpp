// The web build's HTTP client: the host's fetch (in a browser page and in node; a node without
// fetch uses its own http module), through EM_JS. A transfer's outcome is kept when the fetch
// settles and reported from a platform timer, like the native client's pump, never from inside
// start(). Each fetch keeps to the settings: an abort after the transfer timeout ("timeout"), a
// body read in pieces and stopped past its kind's limit ("too_large"), redirects followed or left
// alone as the request says (one left alone fails as "protocol").
#include <emscripten.h>

#include <map>
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/http/CurlHttpClient.h"

namespace kestrel::platform {

namespace {

// status >= 0: a response; the negative codes are the failure kinds.
constexpr int kNetwork = -1, kTimeout = -2, kProtocol = -3, kTooLarge = -4;

// The JavaScript bodies keep their own layout.
// clang-format off
EM_JS(void, gemvaleFetchStart,
      (int id, const char* method, const char* url, const char* headers, const uint8_t* body,
       int bodySize, int follow, double maxBytes, double timeoutMs),
      {
          var all = globalThis.gemvaleFetches || (globalThis.gemvaleFetches = {});
          var address = UTF8ToString(url);
          var controller = new AbortController();
          var entry = {controller : controller, timedOut : false};
          all[id] = entry;
          var init = {
              method : UTF8ToString(method),
              headers : [],
              signal : controller.signal,
              redirect : follow ? "follow" : "manual"
          };
          UTF8ToString(headers).split("\n").forEach(function(line) {
              var colon = line.indexOf(":");
              if (colon > 0)
                  init.headers.push([ line.substring(0, colon), line.substring(colon + 1) ]);
          });
          if (bodySize > 0)
              init.body = HEAPU8.slice(body, body + bodySize);
          var timer = setTimeout(
              function() {
                  // Set before the abort, because the abort shows up as an ordinary error and
                  // broken() reads this flag to choose -2 over -1.
                  entry.timedOut = true;
                  controller.abort();
              },
              timeoutMs);
          function live() {
              // False once the outcome was reported or gemvaleFetchStop removed the entry; late
              // callbacks then do nothing.
              return all[id] === entry;
          }
          function report(status, chunks) {
              // Comes before the live() test, so a stopped fetch also gets rid of its timeout when
              // its abort arrives here.
              clearTimeout(timer);
              if (!live())
                  return;
              // Removing the entry makes the report happen once: an error that follows, such as
              // the one caused by an abort, finds live() false.
              delete all[id];
              // The chunks are joined in one buffer owned by the C++ side. Chunks of 3 and 5 bytes
              // ask for 8, and the second is written at offset 3.
              var size = 0;
              chunks.forEach(function(c) { size += c.length; });
              var at = _gemvaleFetchBuffer(id, size);
              // An empty body may rightly give a null address. For a larger one, null means that
              // the transfer is gone.
              if (size > 0 && !at)
                  return;
              chunks.forEach(function(c) {
                  // HEAPU8 is read after the buffer was made, since that allocation may grow the
                  // memory and replace the view.
                  HEAPU8.set(c, at);
                  at += c.length;
              });
              _gemvaleFetchDone(id, status);
          }
          function fail(kind, text) {
              // The failure text travels through the same buffer as a body; a negative status
              // tells FetchTransfer::report() to read it as text.
              report(kind, [new TextEncoder().encode(text)]);
          }
          function tooLarge() {
              // The error raised by the abort reaches broken() later, after the line below has
              // already reported -4.
              controller.abort();
              fail(-4, "the answer from " + address + " is larger than the limit of " + maxBytes +
                           " bytes");
          }
          // The chunks of the answer, stopped past the limit; then its end.
          var chunks = [];
          var loaded = 0;
          function begin(status, total) {
              // Without an announced length total is 0 and passes; piece() then enforces the limit
              // as the data arrives.
              if (total > maxBytes) {
                  tooLarge();
                  return false;
              }
              entry.status = status;
              entry.total = total;
              return true;
          }
          function piece(bytes) {
              if (!live())
                  return false;
              // Counted before the chunk is kept, so the chunks stay within the limit. With a
              // limit of 100, a piece of 20 after 90 gives 110 and fails, while reaching exactly
              // 100 is accepted.
              loaded += bytes.length;
              if (loaded > maxBytes) {
                  tooLarge();
                  return false;
              }
              chunks.push(bytes);
              // The listener runs inside this call and may destroy the transfer; the next piece
              // then finds live() false.
              _gemvaleFetchProgress(id, loaded, entry.total);
              return true;
          }
          function broken(e) {
              fail(entry.timedOut ? -2 : -1, String((e && e.message) || e));
          }
          if (typeof fetch === "function") {
              fetch(address, init)
                  .then(function(response) {
                      // With redirect set to "manual" a browser hides the redirect's status and
                      // headers behind this type, so there is no response to pass on.
                      if (response.type === "opaqueredirect")
                          return fail(-3, "a redirect from " + address + " is not followed");
                      if (!begin(response.status,
                                 Number(response.headers.get("content-length") || 0)))
                          return;
                      // Some answers carry no body stream; they are reported with no chunks.
                      if (!response.body)
                          return report(response.status, chunks);
                      var reader = response.body.getReader();
                      function pump() {
                          return reader.read().then(function(next) {
                              if (next.done)
                                  return report(entry.status, chunks);
                              // piece() has already reported the failure or the transfer is gone,
                              // so what remains is to stop reading.
                              if (!piece(next.value))
                                  return reader.cancel();
                              return pump();
                          });
                      }
                      return pump();
                  })
                  .catch(broken);
          } else if (typeof require === "function") {
              // node without fetch: its own client, which never follows redirects.
              var client = require(address.toLowerCase().startsWith("https:") ? "https" : "http");
              var fields = Object.fromEntries(init.headers);
              fields["Content-Length"] = String(bodySize);
              var request = client.request(
                  address, {method : init.method, headers : fields, signal : controller.signal},
                  function(response) {
                      if (follow === 0 && response.statusCode >= 300 &&
                                      response.statusCode < 400) {
                          response.destroy();
                          return fail(-3, "a redirect from " + address + " is not followed");
                      }
                      if (!begin(response.statusCode,
                                 Number(response.headers["content-length"] || 0)))
                          return response.destroy();
                      response.on(
                          "data", function(bytes) {
                              // The bytes are copied into an array of their own, so the kept chunk
                              // does not depend on node's buffer.
                              if (!piece(new Uint8Array(bytes)))
                                  response.destroy();
                          });
                      response.on(
                          "end", function() { report(entry.status, chunks); });
                      response.on("error", broken);
                  });
              // Covers failures before any response, such as a refused connection, and the abort
              // by the timeout.
              request.on("error", broken);
              if (init.body)
                  request.write(init.body);
              request.end();
          } else {
              // Delayed so that, as in the other branches, no report comes back while start() is
              // still running.
              setTimeout(
                  function() { fail(-1, "this host has no fetch: " + address); }, 0);
          }
      });

// The entry goes before the abort, so the error caused by the abort is not reported to a transfer
// that is being destroyed.
EM_JS(void, gemvaleFetchStop, (int id), {
    var all = globalThis.gemvaleFetches || {};
    var entry = all[id];
    if (entry) {
        delete all[id];
        entry.controller.abort();
    }
});
// clang-format on

class FetchTransfer;
// Transfers whose fetch has not been reported, by id.
std::map<int, FetchTransfer*>& running() {
    static std::map<int, FetchTransfer*> transfers;
    return transfers;
}

class FetchTransfer : public IHttpTransfer {
public:
    // Registers itself at once, because the JavaScript side knows a transfer only by its id and
    // finds it through this map.
    FetchTransfer(int id, IHttpEvents& events) : id_(id), events_(&events) { running()[id] = this; }
    ~FetchTransfer() override {
        // erase() returns 1 only while the fetch is unsettled, and only then is there something to
        // stop. After done() it returns 0, and what may be left is the timer, whose callback holds
        // this pointer.
        if (running().erase(id_))
            gemvaleFetchStop(id_);
        if (timer_)
            Platform::timers().clearTimeout(timer_);
    }

    // The address stays valid until body_ changes; JavaScript fills it right away and then calls
    // gemvaleFetchDone.
    uint8_t* buffer(size_t size) {
        body_.assign(size, 0);
        return body_.data();
    }
    // Passed on directly from the fetch's callback, unlike the outcome, which waits for a timer.
    void progress(double loaded, double total) {
        events_->onHttpProgress(int64_t(loaded), int64_t(total));
    }
    // Keeps the outcome and reports it from a timer.
    void done(int status) {
        running().erase(id_);
        status_ = status;
        timer_ = Platform::timers().setTimeout(0, [this] {
            // Cleared before the report, since the listener may destroy this object; nothing here
            // is touched after report() returns.
            timer_ = 0;
            report();
        });
    }

private:
    void report() {
        if (status_ >= 0) {
            events_->onHttpResponse(status_, std::move(body_));
            return;
        }
        // A local copy, so the text lives through the call even if the listener destroys the
        // transfer.
        const std::string text(body_.begin(), body_.end());
        const char* kind = status_ == kTimeout    ? "timeout"
                           : status_ == kProtocol ? "protocol"
                           : status_ == kTooLarge ? "too_large"
                                                  : "network";
        events_->onHttpFailure(kind, text);
    }

    int id_;
    IHttpEvents* events_;
    std::vector<uint8_t> body_;
    int status_ = kNetwork;
    TimerId timer_ = 0;
};

// Null for a transfer that was destroyed or has settled; the exported functions below then ignore
// the call.
FetchTransfer* find(int id) {
    auto it = running().find(id);
    return it == running().end() ? nullptr : it->second;
}

class FetchHttpClient : public IHttpClient {
public:
    std::unique_ptr<IHttpTransfer> start(const HttpRequestData& request,
                                         IHttpEvents& events) override {
        std::string headers;
        for (const auto& [name, value] : request.headers) {
            // The headers cross to JavaScript as one text with a line for each. A value such as
            // "a\nX:b" would be split into a second header X, so it is refused here, before
            // anything has been started.
            if ((name + value).find_first_of("\r\n") != std::string::npos)
                throw std::runtime_error("an HTTP header with a line break, for " + request.url);
            headers += name + ":" + value + "\n";
        }
        const HttpSettings& s = Http::settings();
        const int64_t maxBytes =
            request.answer == HttpAnswerKind::Content ? s.maxContentBytes : s.maxApiAnswerBytes;
        const int id = ++lastId_;
        auto transfer = std::make_unique<FetchTransfer>(id, events);
        // The transfer is registered by now, so callbacks can find it. The pointers need to last
        // only for this call: the texts and the body are copied on the JavaScript side. The limit
        // and the timeout go over as doubles, which hold whole numbers exactly up to 2^53.
        gemvaleFetchStart(id, request.method.c_str(), request.url.c_str(), headers.c_str(),
                          request.body.data(), int(request.body.size()),
                          request.followRedirects ? 1 : 0, double(maxBytes),
                          double(s.transferTimeoutMs));
        return transfer;
    }
    // A transfer leaves the count when its fetch settles, even if the timer that reports it has
    // yet to fire.
    size_t active() const override { return running().size(); }

private:
    int lastId_ = 0;
};

}  // namespace

std::unique_ptr<IHttpClient> MakeCurlHttpClient() {
    return std::make_unique<FetchHttpClient>();
}

}  // namespace kestrel::platform

extern "C" {

// Called from gemvaleFetchStart with the total size, just before gemvaleFetchDone. The vector it
// sizes becomes the body or the failure text.
EMSCRIPTEN_KEEPALIVE uint8_t* gemvaleFetchBuffer(int id, int size) {
    auto* t = kestrel::platform::find(id);
    return t ? t->buffer(size_t(size)) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void gemvaleFetchProgress(int id, double loaded, double total) {
    if (auto* t = kestrel::platform::find(id))
        t->progress(loaded, total);
}

EMSCRIPTEN_KEEPALIVE void gemvaleFetchDone(int id, int status) {
    if (auto* t = kestrel::platform::find(id))
        t->done(status);
}
}
