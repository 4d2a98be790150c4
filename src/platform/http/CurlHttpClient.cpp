/*
 * Runs HTTP transfers over one libcurl multi handle. start() fills a Transfer, adds its easy
 * handle to the multi handle and arms a zero-delay timer. Each timer round calls pump(), where
 * libcurl first moves data into the Transfer through OnBody and OnProgress, and the listeners hear
 * of it afterwards. Destroying the handle that start() returned drops the transfer, finished or
 * not. Listeners may start or destroy transfers from inside an event, because pump() carries ids
 * across those calls and not pointers.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace kestrel::platform {

namespace {

class CurlHttpClient;

// One transfer: the easy handle, its header list, what has arrived, and the events to tell.
struct Transfer {
    uint64_t id = 0;
    CurlHttpClient* client = nullptr;
    IHttpEvents* events = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    std::string url;
    // The largest body accepted, and whether a body went past it.
    int64_t maxBytes = 0;
    bool tooLarge = false;
    int64_t loaded = 0;
    int64_t total = 0;
    // -1 matches no real count, so the first pump reports progress even at 0 of 0 bytes.
    int64_t reportedLoaded = -1;
    int64_t reportedTotal = -1;
    char errorText[CURL_ERROR_SIZE] = {};
};

class CurlTransferHandle : public IHttpTransfer {
public:
    explicit CurlTransferHandle(Transfer* transfer) : transfer_(transfer) {}
    ~CurlTransferHandle() override;

private:
    Transfer* transfer_;
};

// Returning fewer bytes than were offered makes libcurl end the transfer with a write error;
// tooLarge lets pump() tell that apart from a network failure.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // The body never grows past maxBytes, which start() keeps at 0 or more, so the subtraction
    // below cannot wrap. With a limit of 10 and 8 bytes held, a piece of 3 is refused (3 > 2) and
    // a piece of 2 still fits.
    const size_t n = size * count;
    // Checked as the body arrives: an answer without an announced length stops here.
    if (n > static_cast<size_t>(t->maxBytes) - t->body.size()) {
        t->tooLarge = true;
        return 0;
    }
    t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data),
                   reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

// Only stores the numbers. pump() sends the event once curl_multi_perform has returned, since a
// listener may destroy the transfer and libcurl does not allow a handle to be removed from inside
// its own callback.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->loaded = static_cast<int64_t>(dlnow);
    t->total = static_cast<int64_t>(dltotal);
    return 0;
}

std::string FailureKind(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "timeout";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "protocol";
        default:
            return "network";
    }
}

class CurlHttpClient : public IHttpClient {
public:
    CurlHttpClient() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~CurlHttpClient() override {
        // The easy handles leave the multi handle before it is cleaned up, the order libcurl asks
        // for.
        for (Transfer* t : transfers_)
            release(t);
        curl_multi_cleanup(multi_);
    }

    std::unique_ptr<IHttpTransfer> start(const HttpRequestData& request,
                                         IHttpEvents& events) override {
        auto* t = new Transfer;
        t->id = ++lastId_;
        t->client = this;
        t->events = &events;
        t->easy = curl_easy_init();
        if (!t->easy || !multi_) {
            delete t;
            throw std::runtime_error("cannot start an HTTP transfer for " + request.url);
        }
        const HttpSettings& s = Http::settings();
        t->url = request.url;
        // A negative setting becomes 0, which keeps the unsigned arithmetic in OnBody valid.
        t->maxBytes = std::max<int64_t>(
            0, request.answer == HttpAnswerKind::Content ? s.maxContentBytes : s.maxApiAnswerBytes);
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(request.url));
        // An announced length past the limit fails before the body arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.transferTimeoutMs));
        // Keeps libcurl from using signals for its timeouts, which would act on the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        // Lets pump() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t);
        if (request.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The size has to be set before the copy: without it libcurl would measure the body as
            // a C string and cut it at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.data());
        } else if (request.method != "GET") {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        // libcurl keeps a pointer to this list and does not copy it, so the list stays in the
        // Transfer until release().
        for (const auto& [name, value] : request.headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        if (t->headers)
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi_, e);
        transfers_.push_back(t);
        arm();
        return std::make_unique<CurlTransferHandle>(t);
    }

    // A transfer already reported has its events pointed at silent_, so it no longer counts here
    // although its handle may still exist.
    size_t active() const override {
        size_t n = 0;
        for (const Transfer* t : transfers_)
            n += t->events != &silent_ ? 1 : 0;
        return n;
    }

    // Reached from the handle's destructor, possibly in the middle of an event sent by pump(). A
    // transfer no longer in the list is left alone.
    void drop(Transfer* t) {
        for (size_t i = 0; i < transfers_.size(); ++i)
            if (transfers_[i] == t) {
                transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
                release(t);
                break;
            }
    }

private:
    // The easy handle goes first because it still refers to the header list and to the error
    // buffer inside the Transfer.
    void release(Transfer* t) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        delete t;
    }

    // One pump per timer round while transfers run. Every start begins a new chain of pump
    // timers on the timers installed now (an older chain stops at its next round), so a
    // transfer is pumped even when the host that armed the previous chain has gone.
    void arm() {
        // The timer below remembers this number. If start() runs before it fires, chain_ moves on,
        // say from 4 to 5, and the timer of chain 4 returns without pumping.
        const uint64_t chain = ++chain_;
        Platform::timers().setTimeout(0, [this, chain] {
            if (chain != chain_)
                return;
            pump();
            // Checked again after the pump, since an event may have started a transfer and with it
            // a newer chain; going on here as well would replace that chain for nothing. With no
            // unreported transfer left, the timer stops until the next start().
            if (chain == chain_ && active() > 0)
                arm();
        });
    }

    void pump() {
        int running = 0;
        // Does what can be done now without waiting for the network, so a round does not hold up
        // the other timers.
        curl_multi_perform(multi_, &running);
        // Events may destroy transfers (and start new ones), so each is looked up again by id.
        std::vector<uint64_t> snapshot;
        for (const Transfer* t : transfers_)
            snapshot.push_back(t->id);
        for (uint64_t id : snapshot) {
            Transfer* t = find(id);
            if (!t || (t->loaded == t->reportedLoaded && t->total == t->reportedTotal))
                continue;
            // Noted before the event, because the listener may destroy the transfer and t must not
            // be touched afterwards.
            t->reportedLoaded = t->loaded;
            t->reportedTotal = t->total;
            t->events->onHttpProgress(t->loaded, t->total);
        }
        struct Done {
            uint64_t id;
            CURLcode result;
        };
        // The results are copied out before any event is sent: a listener that destroys its
        // transfer removes the easy handle, and libcurl's message for it would no longer be valid.
        std::vector<Done> done;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            done.push_back({t->id, msg->data.result});
        }
        for (const Done& d : done) {
            Transfer* t = find(d.id);
            if (!t)
                continue;
            // Taken out first, as the next step replaces the pointer with the silent listener.
            IHttpEvents* events = t->events;
            // Reported once: the handle's later destruction only releases it.
            t->events = &silent_;
            if (d.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                // Any HTTP status counts as a response, so a 404 arrives here and not as a
                // failure. The body is moved into a by-value parameter and outlives the Transfer
                // if the listener destroys it.
                events->onHttpResponse(static_cast<int32_t>(status), std::move(t->body));
            } else if (t->tooLarge || d.result == CURLE_FILESIZE_EXCEEDED) {
                events->onHttpFailure("too_large", "the answer from " + t->url +
                                                       " is larger than the limit of " +
                                                       std::to_string(t->maxBytes) + " bytes");
            } else {
                // libcurl's detailed text is preferred; the buffer starts out empty and stays so
                // when there are no details, and then the general text for the code is used.
                std::string text = t->errorText[0] ? t->errorText : curl_easy_strerror(d.result);
                if (d.result == CURLE_UNSUPPORTED_PROTOCOL &&
                    RedirectProtocols(t->url) == std::string_view("https"))
                    text += " (a redirect from https may lead to https only)";
                events->onHttpFailure(FailureKind(d.result), text);
            }
        }
    }

    // The transfer of that id while it has not been reported.
    Transfer* find(uint64_t id) const {
        for (Transfer* t : transfers_)
            if (t->id == id)
                return t->events != &silent_ ? t : nullptr;
        return nullptr;
    }

    class Silent : public IHttpEvents {
    public:
        void onHttpProgress(int64_t, int64_t) override {}
        void onHttpResponse(int32_t, std::vector<uint8_t>) override {}
        void onHttpFailure(const std::string&, const std::string&) override {}
    };

    CURLM* multi_ = nullptr;
    std::vector<Transfer*> transfers_;
    uint64_t chain_ = 0;
    uint64_t lastId_ = 0;
    Silent silent_;
};

// Defined down here because drop() needs the complete client class. The client has to outlive its
// handles, since the call goes through the pointer kept in the Transfer.
CurlTransferHandle::~CurlTransferHandle() {
    transfer_->client->drop(transfer_);
}

}  // namespace

const char* RedirectProtocols(const std::string& url) {
    static constexpr std::string_view secure = "https://";
    const bool startsSecure =
        url.size() >= secure.size() &&
        std::equal(secure.begin(), secure.end(), url.begin(),
                   [](char s, char u) { return s == std::tolower(static_cast<unsigned char>(u)); });
    return startsSecure ? "https" : "http,https";
}

std::unique_ptr<IHttpClient> MakeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace kestrel::platform
