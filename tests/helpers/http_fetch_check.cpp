// The engine's HTTP client in a page (the browser's fetch), against the test's own server on the page's
// origin: what each request's callback got, as JSON in Module.kestrafinHttp once every request has
// answered, for tests/web/page_test.py to judge.
#include <emscripten.h>

#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace {

// Gathers one record per request: ask() appends it, that request's callback fills it in, frame()
// waits until every record is called, and report() writes them out as JSON. Because called is kept
// apart from succeeded, a request that never answered can be told from one that answered with a
// failure.
struct Answer {
    std::string name;
    bool called = false;
    bool succeeded = false;
    long code = 0;
    std::string body, error;
};

std::vector<Answer> answers;
std::string origin; ///< the page's, e.g. http://127.0.0.1:8000
int polls = 0;
bool abandonedCalledBack = false;

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped, so a body of "a", newline, "b" is reported
        // as "ab". Without the cast, bytes of 0x80 and up would be negative where char is signed,
        // and non-ASCII text would vanish too.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

void ask(const std::string& name, const std::string& url,
         engine::HttpRequest::Type type = engine::HttpRequest::Type::GET, const std::string& body = "",
         float timeout = 5.f)
{
    // The callback keeps this index and not a reference, since later calls grow the vector and may
    // move its elements.
    const size_t slot = answers.size();
    answers.emplace_back();
    answers.back().name = name;
    auto* request = new engine::HttpRequest();
    // Only paths that start with "/api/" get the origin in front; the file: address and the empty
    // one reach the client as they are.
    request->setUrl(url.rfind("/api/", 0) == 0 ? origin + url : url);
    request->setRequestType(type);
    request->setHeaders({"X-Kestrafin: page"});
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    request->setTimeout(timeout);
    request->setResponseCallback([slot](engine::HttpClient*, engine::HttpResponse* response) {
        Answer& a = answers[slot];
        a.called = true;
        a.succeeded = response->isSucceed();
        a.code = response->getResponseCode();
        a.body = response->getResponseDataString();
        a.error = response->getErrorBuffer();
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void report()
{
    std::string json = "{\"abandoned_called_back\": " + std::string(abandonedCalledBack ? "true" : "false") +
                       ", \"answers\": {";
    for (size_t i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        json += (i ? ", " : "") + quoted(a.name) + ": {\"called\": " + (a.called ? "true" : "false") +
                ", \"succeeded\": " + (a.succeeded ? "true" : "false") +
                ", \"code\": " + std::to_string(a.code) + ", \"body\": " + quoted(a.body) +
                ", \"error\": " + quoted(a.error) + "}";
    }
    json += "}}";
    // The script runs before EM_ASM returns, so the pointer into json is still valid when
    // UTF8ToString reads it.
    EM_ASM({ Module.kestrafinHttp = JSON.parse(UTF8ToString($0)); }, json.c_str());
}

void frame()
{
    ++polls;
    engine::HttpClient::getInstance()->poll();
    bool all = true;
    for (const Answer& a : answers)
        all = all && a.called;
    // Gives up after 1800 frames, about 30 seconds at 60 a second; a request still unanswered then
    // is reported with called false.
    if (!all && polls < 60 * 30) return;
    // One more, left in flight when the client goes: it must never call back.
    auto* late = new engine::HttpRequest();
    late->setUrl(origin + "/api/slow");
    late->setResponseCallback([](engine::HttpClient*, engine::HttpResponse*) { abandonedCalledBack = true; });
    engine::HttpClient::getInstance()->send(late);
    late->release();
    engine::HttpClient::destroyInstance();
    emscripten_cancel_main_loop();
    // The four seconds leave time for a stray callback to set abandonedCalledBack before report()
    // reads it.
    EM_ASM({
        setTimeout(
            function() { Module.ccall('kestrafin_http_report', null, [], []); }, 4000);
    });
}

} // namespace

// C linkage keeps the name that ccall looks up, and KEEPALIVE stops the linker from dropping a
// function no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrafin_http_report()
{
    report();
}

int main()
{
    using Type = engine::HttpRequest::Type;
    // Must be set before the first ask(), which builds its address from it.
    origin = emscripten_run_script_string("location.origin");
    ask("get", "/api/echo?q=1");
    ask("post", "/api/echo", Type::POST, "hello, server");
    ask("status_500", "/api/status/500");
    ask("not_found", "/api/status/404");
    ask("timeout", "/api/slow", Type::GET, "", 0.5f);
    ask("big", "/api/big");
    ask("file_scheme", "file:///etc/passwd");
    ask("empty", "");
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
