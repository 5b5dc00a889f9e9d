// The HTTP client in a page: the browser's fetch (emscripten's fetch API) instead of curl, which a page
// cannot use. The browser finishes transfers between frames; poll() hands them to their callbacks, on
// the main thread inside poll(), as the curl client does.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/net/HttpClient.h"

namespace engine {

namespace {
/// What the browser answered; written by its callbacks, read by poll().
struct FetchOutcome {
    emscripten_fetch_t* fetch = nullptr; ///< to close: while the browser works on it, and once answered
    bool done = false;
    bool succeeded = false;
    long code = 0;
    std::vector<char> data;
    std::string error;
};
} // namespace

struct HttpClient::Transfer {
    HttpRequest* request = nullptr;   ///< retained
    HttpResponse* response = nullptr; ///< owned reference
    FetchOutcome outcome;
    std::string method;
    std::vector<std::string> headerText; ///< names and values, kept for the browser
    std::vector<const char*> headers;    ///< pairs, null-terminated
};

namespace {
// Answers larger than this are refused with an error rather than filling memory.
constexpr size_t kMaxResponseBytes = 16u << 20;

// The mark of a fetch whose client has gone while the browser still worked on it. Closing a fetch in
// flight would not stop the browser: it would still write its answer into the freed fetch. So it is left
// to finish, and closed then.
void* abandonedMark()
{
    static char mark;
    return &mark;
}

// The browser's answer, kept for poll(), which closes the fetch. A fetch being closed calls back once
// more when it had not quite finished (a timeout): with no outcome left it is then let be.
void finished(emscripten_fetch_t* fetch, bool ok)
{
    if (fetch->userData == abandonedMark()) {
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
        return;
    }
    auto* o = static_cast<FetchOutcome*>(fetch->userData);
    if (!o) return;
    fetch->userData = nullptr;
    o->code = long(fetch->status);
    if (ok && fetch->numBytes > kMaxResponseBytes) {
        ok = false;
        o->error = "answer larger than " + std::to_string(kMaxResponseBytes) + " bytes";
    } else if (ok) {
        o->data.assign(fetch->data, fetch->data + fetch->numBytes);
    } else if (fetch->status > 0) {
        o->error = "HTTP status " + std::to_string(fetch->status);
    } else {
        o->error = "no answer (no network, refused or timed out)"; // the browser tells no more
    }
    o->succeeded = ok && fetch->status >= 200 && fetch->status < 300;
    if (ok && !o->succeeded) o->error = "HTTP status " + std::to_string(fetch->status);
    o->fetch = fetch;
    o->done = true;
}

void succeeded(emscripten_fetch_t* fetch)
{
    finished(fetch, true);
}

void failed(emscripten_fetch_t* fetch)
{
    finished(fetch, false);
}

bool webUrl(const std::string& url)
{
    // Only web protocols: a configured URL must not reach other schemes.
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
} // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient()
{
    for (Transfer* t : mTransfers) {
        // No callback: an answered fetch is closed, one in flight closes itself when the browser is done.
        if (t->outcome.fetch && t->outcome.done)
            emscripten_fetch_close(t->outcome.fetch);
        else if (t->outcome.fetch)
            t->outcome.fetch->userData = abandonedMark();
        t->response->release();
        t->request->release();
        delete t;
    }
}

void HttpClient::send(HttpRequest* request)
{
    if (!request || takenByHook(request)) return;
    auto* t = new Transfer();
    request->retain();
    t->request = request;
    t->response = new HttpResponse(request);
    mTransfers.push_back(t);

    // Every failure is reported through the callback on the next poll, never from inside send().
    const std::string& url = request->getUrl();
    if (url.empty() || !webUrl(url)) {
        t->outcome.error = url.empty() ? "empty URL" : "not an http or https URL";
        t->outcome.done = true;
        return;
    }
    const float timeout = request->getTimeout() > 0.f ? request->getTimeout() : 10.f;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    t->method = request->getRequestType() == HttpRequest::Type::POST ? "POST" : "GET";
    std::strncpy(attr.requestMethod, t->method.c_str(), sizeof(attr.requestMethod) - 1);
    // Straight to the network: without REPLACE the browser first looks in a cache of its own in
    // IndexedDB, and the request waits for that.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = unsigned(timeout * 1000.f);
    attr.onsuccess = succeeded;
    attr.onerror = failed;
    attr.userData = &t->outcome;
    for (const std::string& h : request->getHeaders()) {
        const size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        const size_t value = h.find_first_not_of(' ', colon + 1);
        t->headerText.push_back(h.substr(0, colon));
        t->headerText.push_back(value == std::string::npos ? "" : h.substr(value));
    }
    for (const std::string& text : t->headerText)
        t->headers.push_back(text.c_str());
    t->headers.push_back(nullptr);
    attr.requestHeaders = t->headers.data();
    if (request->getRequestType() == HttpRequest::Type::POST) {
        attr.requestData = request->getRequestData().data();
        attr.requestDataSize = request->getRequestData().size();
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->outcome.done) t->outcome.fetch = fetch; // one that failed at once has called back already
    if (!fetch && !t->outcome.done) {
        t->outcome.error = "could not start transfer";
        t->outcome.done = true;
    }
}

void HttpClient::poll()
{
    if (mTransfers.empty()) return;
    // Take the finished transfers out before calling back: callbacks may send new requests.
    std::vector<Transfer*> finishedNow;
    auto keep = std::partition(mTransfers.begin(), mTransfers.end(),
                               [](const Transfer* t) { return !t->outcome.done; });
    finishedNow.assign(keep, mTransfers.end());
    mTransfers.erase(keep, mTransfers.end());
    for (Transfer* t : finishedNow) {
        if (t->outcome.fetch) emscripten_fetch_close(t->outcome.fetch);
        t->outcome.fetch = nullptr;
        HttpResponse* r = t->response;
        r->mCode = t->outcome.code;
        r->mSucceed = t->outcome.succeeded;
        r->mError = t->outcome.error;
        if (r->mSucceed) r->mData.swap(t->outcome.data);
        deliver(t->request, r);
        delete t;
    }
}

} // namespace engine
