// What the curl and the browser-fetch clients share: the one client of the process and the
// response's hold on its request.
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
HttpClient*& slot()
{
    static HttpClient* instance = nullptr;
    return instance;
}
} // namespace

HttpResponse::HttpResponse(HttpRequest* request) : mRequest(request)
{
    if (mRequest) mRequest->retain();
}

HttpResponse::~HttpResponse()
{
    if (mRequest) mRequest->release();
}

HttpClient* HttpClient::getInstance()
{
    HttpClient*& s = slot();
    if (!s) s = new HttpClient();
    return s;
}

void HttpClient::destroyInstance()
{
    delete slot();
    slot() = nullptr;
}

size_t HttpClient::getPendingCount() const
{
    return mTransfers.size();
}

bool HttpClient::takenByHook(HttpRequest* request)
{
    if (!mSendHook) return false;
    RefPtr<HttpRequest> hold(request); // the hook may let go of the caller's last reference
    return mSendHook(request);
}

void HttpClient::deliver(HttpRequest* request, HttpResponse* r)
{
    // Info, not warn: no network is normal on a phone. The query is left out: it may carry ids.
    if (!r->mSucceed)
        YM_LOG_INFO("net", "%s %s failed: %s",
                    request->getRequestType() == HttpRequest::Type::POST ? "POST" : "GET",
                    request->getUrl().substr(0, request->getUrl().find('?')).c_str(), r->mError.c_str());
    if (request->getCallback()) request->getCallback()(this, r);
    r->release();
    request->release();
}

} // namespace engine
