#pragma once
// Asynchronous HTTP on curl's multi interface. Nothing runs in the
// background: poll() (called by the director once a frame) advances the
// transfers, and callbacks run inside poll() on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;
    HttpRequest() = default;

    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& getUrl() const { return mUrl; }
    void setRequestType(Type type) { mType = type; }
    Type getRequestType() const { return mType; }
    void setHeaders(const std::vector<std::string>& headers) { mHeaders = headers; }
    const std::vector<std::string>& getHeaders() const { return mHeaders; }
    void setRequestData(const char* data, size_t size) { mBody.assign(data, data + size); }
    const std::string& getRequestData() const { return mBody; }
    /// Whole-request limit in seconds (connect included); must be positive.
    void setTimeout(float seconds) { mTimeout = seconds; }
    float getTimeout() const { return mTimeout; }
    void setTag(const std::string& tag) { mTag = tag; }
    const std::string& getTag() const { return mTag; }
    void setResponseCallback(Callback callback) { mCallback = std::move(callback); }
    const Callback& getCallback() const { return mCallback; }

private:
    std::string mUrl;
    Type mType = Type::GET;
    std::vector<std::string> mHeaders;
    std::string mBody;
    float mTimeout = 10.f;
    std::string mTag;
    Callback mCallback;
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;
    HttpRequest* getHttpRequest() const { return mRequest; }
    /// True when the transfer completed and the status is 2xx.
    bool isSucceed() const { return mSucceed; }
    long getResponseCode() const { return mCode; }
    const std::vector<char>* getResponseData() const { return &mData; }
    std::string getResponseDataString() const { return std::string(mData.begin(), mData.end()); }
    const char* getErrorBuffer() const { return mError.c_str(); }

private:
    friend class HttpClient;
    HttpRequest* mRequest; ///< retained
    bool mSucceed = false;
    long mCode = 0;
    std::vector<char> mData;
    std::string mError;
};

class HttpClient {
public:
    static HttpClient* getInstance();
    /// Cancels every transfer without calling back (tests, shutdown).
    static void destroyInstance();

    /// Starts the request (retained until its callback has run).
    void send(HttpRequest* request);
    /// Advances transfers and delivers finished ones; never blocks.
    void poll();
    size_t getPendingCount() const;
    /// Upper bound applied to every request's timeout (seconds).
    void setTimeoutForConnect(float seconds) { mConnectTimeout = seconds; }
    /// Sees every request first (tests, offline runs); returning true keeps it off
    /// the network and no callback follows.
    using SendHook = std::function<bool(HttpRequest*)>;
    void setSendHook(SendHook hook) { mSendHook = std::move(hook); }

private:
    HttpClient();
    ~HttpClient();
    struct Transfer;
    /// Tells of a finished request: logs a failure, calls its callback, then lets go of both.
    void deliver(HttpRequest* request, HttpResponse* response);
    /// True when the send hook took the request (it is then not sent).
    bool takenByHook(HttpRequest* request);
    [[maybe_unused]] void* mMulti = nullptr; ///< curl's multi handle (in a page the browser fetches)
    std::vector<Transfer*> mTransfers;
    float mConnectTimeout = 10.f;
    SendHook mSendHook;
};

} // namespace engine
