// What the curl and the browser-fetch clients share: the one client of the process and the
// response's hold on its request.
#include "engine/net/HttpClient.h"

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

} // namespace engine
