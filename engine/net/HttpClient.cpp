/*
 * Runs each HTTP request as one curl easy handle inside a shared multi handle, with no thread of
 * its own. send() prepares a Transfer and puts it in mTransfers; poll() lets curl advance, marks
 * what has ended, fills in the response and hands it to deliver(). Transfers move on only while
 * poll() is being called.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace engine {

// curl keeps raw pointers to this struct, its errorBuffer and the response's mData, so it lives on
// the heap and is deleted only after its easy handle is cleaned up.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest* request = nullptr;   ///< retained
    HttpResponse* response = nullptr; ///< owned reference
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    bool failedToStart = false;
    bool done = false;
    CURLcode result = CURLE_OK;
};

namespace {
// Answers larger than this are cut off with an error rather than filling memory.
constexpr size_t kMaxResponseBytes = 16u << 20;

// Returning less than n makes curl abort the transfer. The limit is tested before the insert: with
// 16,777,000 bytes held, a piece of 216 just fits the 16,777,216 allowed and one of 217 is
// refused.
size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* out = static_cast<std::vector<char>*>(user);
    size_t n = size * count;
    if (out->size() + n > kMaxResponseBytes) return 0; // curl reports a write error
    out->insert(out->end(), data, data + n);
    return n;
}
} // namespace

HttpClient::HttpClient()
{
    // The static makes the global setup run once per process, even if the client is destroyed and
    // made again. If it fails, mMulti stays null.
    static bool globalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (globalReady) mMulti = curl_multi_init();
}

HttpClient::~HttpClient()
{
    for (Transfer* t : mTransfers) {
        if (t->easy) {
            // An easy handle must leave the multi handle before it is cleaned up, and the multi
            // handle goes last of all.
            if (mMulti) curl_multi_remove_handle(static_cast<CURLM*>(mMulti), t->easy);
            curl_easy_cleanup(t->easy);
        }
        if (t->headers) curl_slist_free_all(t->headers);
        t->response->release();
        t->request->release();
        delete t;
    }
    if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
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
    float timeout = request->getTimeout() > 0.f ? request->getTimeout() : 10.f;
    // The connect phase never gets longer than the whole request: limits of 2 s overall and 10 s
    // to connect give 2 s for both, while 10 s and 3 s give 3 s to connect.
    float connect = std::min(timeout, mConnectTimeout > 0.f ? mConnectTimeout : timeout);
    t->easy = mMulti ? curl_easy_init() : nullptr;
    if (!t->easy || request->getUrl().empty()) {
        t->failedToStart = true;
        t->response->mError = request->getUrl().empty() ? "empty URL" : "HTTP client unavailable";
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->getUrl().c_str());
    // Only web protocols: a configured URL must not reach files or other schemes.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would be a hazard in a process with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.f));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect * 1000.f));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->response->mData);
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    for (const std::string& h : request->getHeaders())
        t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->getRequestData().size()));
        // curl does not copy the body, so the retained request must keep it unchanged until the
        // transfer ends. The explicit size allows zero bytes in it.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request->getRequestData().data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        // With no easy handle, poll() skips reading a status and the message set here reaches the
        // callback.
        t->easy = nullptr;
        t->failedToStart = true;
        t->response->mError = "could not start transfer";
    }
}

void HttpClient::poll()
{
    if (mTransfers.empty()) return;
    if (mMulti) {
        int running = 0;
        // Does only the work that is possible right now, without waiting for the network.
        curl_multi_perform(static_cast<CURLM*>(mMulti), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(mMulti), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            // Only noted here; the handle is removed later, since removing it would invalidate
            // msg.
            t->done = true;
            t->result = msg->data.result;
        }
    }

    // Take the finished transfers out before calling back: callbacks may send new requests.
    std::vector<Transfer*> finished;
    // The order within each group is not kept, so callbacks may not follow the order of sending.
    auto keep = std::partition(mTransfers.begin(), mTransfers.end(),
                               [](const Transfer* t) { return !(t->done || t->failedToStart); });
    finished.assign(keep, mTransfers.end());
    mTransfers.erase(keep, mTransfers.end());

    for (Transfer* t : finished) {
        HttpResponse* r = t->response;
        if (t->easy) {
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            r->mCode = code;
            if (t->result == CURLE_OK) {
                r->mSucceed = code >= 200 && code < 300;
                if (!r->mSucceed) r->mError = "HTTP status " + std::to_string(code);
            } else {
                r->mError = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(t->result);
                r->mData.clear(); // a failed transfer hands over no partial body
            }
            curl_multi_remove_handle(static_cast<CURLM*>(mMulti), t->easy);
            curl_easy_cleanup(t->easy);
        }
        if (t->headers) curl_slist_free_all(t->headers);
        // Gives up the Transfer's references to both objects, so neither may be used through t
        // afterwards.
        deliver(t->request, r);
        delete t;
    }
}

} // namespace engine
