/*
 * Runs the HTTP client against a small server on the loopback interface and checks what the
 * response callback is given for good answers, error statuses, oversized bodies, timeouts and
 * connections that can't be made. makeRequest ties a request to a Result, send hands it to the
 * client, and pumpUntil steps director frames until the callback has filled the Result in. The
 * answer arrives only through those frames, so a test that sends without pumping sees nothing. The
 * server handles requests on another thread, which is why the request it remembers is kept under a
 * mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/net/HttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

using namespace engine;

namespace {
// The client's counterpart: /echo answers with the request's body, /slow never answers, /big
// sends more than the client accepts, anything else is 404.
class LoopbackServer {
public:
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(mServer.Port()) + path;
    }
    // Returns a copy made under the lock, since the server's thread may replace the string at any
    // time.
    std::string lastRequest() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLast;
    }

private:
    void serve(int c, const std::string& req)
    {
        {
            // Stored before the path is looked at and before an answer goes out, so a test that
            // has its answer can already read the request. The inner block releases the lock
            // before the slow paths begin.
            std::lock_guard<std::mutex> lock(mMutex);
            mLast = req;
        }
        // From "POST /echo HTTP/1.1" the first cut leaves "/echo HTTP/1.1" and what follows, the
        // second "/echo". A query stays part of the path, so "/missing?device=..." is answered
        // with 404.
        std::string path = req.substr(req.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        if (path == "/slow") {
            // Polls for the stop, so that the server can shut down while a client is still waiting
            // here.
            while (!mServer.Stopping())
                std::this_thread::sleep_for(std::chrono::milliseconds(10)); // never answers
            return;
        }
        if (path == "/big") {
            // More than the client accepts; it hangs up part way (no SIGPIPE for us).
            const size_t total = 20u << 20;
            std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n";
            send(c, head.data(), head.size(), MSG_NOSIGNAL);
            std::string chunk(1 << 16, 'x');
            // 20 MiB is 320 chunks of 65536 bytes. A failed send, as when the client has hung up,
            // or the server stopping ends the loop early.
            for (size_t sent = 0; sent < total && !mServer.Stopping(); sent += chunk.size())
                if (send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) return;
            return;
        }
        // The body starts after the four characters of the blank line that ends the headers.
        std::string body = path == "/echo" ? req.substr(req.find("\r\n\r\n") + 4) : "nope";
        std::string status = path == "/echo" ? "200 OK" : "404 Not Found";
        std::string resp = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
        (void)!write(c, resp.data(), resp.size());
    }

    // Mutable because lastRequest is const and still has to lock it.
    mutable std::mutex mMutex;
    std::string mLast;
    kftest::LoopbackHttpServer mServer{
        [this](int c, const std::string& req) { serve(c, req); }}; // last: stops first
};

// The defaults can't be mistaken for an answer: done tells whether the callback ran, and -1 is no
// HTTP status.
struct Result {
    bool done = false, ok = false;
    long code = -1;
    std::string body, error;
};

// The request is autoreleased, so callers don't release it. The callback keeps the bare pointer
// out, so the Result must stay alive until the answer has come or the client is destroyed.
HttpRequest* makeRequest(const std::string& url, HttpRequest::Type type, Result* out, float timeout = 5.f)
{
    auto* r = new HttpRequest();
    r->autorelease();
    r->setUrl(url);
    r->setRequestType(type);
    r->setTimeout(timeout);
    r->setResponseCallback([out](HttpClient*, HttpResponse* resp) {
        out->done = true;
        out->ok = resp->isSucceed();
        out->code = resp->getResponseCode();
        out->body = resp->getResponseDataString();
        out->error = resp->getErrorBuffer();
    });
    return r;
}

// Steps frames (which poll the client) until done or the deadline passes; returns seconds taken.
double pumpUntil(const Result& r, double limitSeconds)
{
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (!r.done && elapsed() < limitSeconds) {
        // The frame time is nominal. Passes follow each other every few milliseconds, and the
        // limit is measured on the steady clock. Reaching the limit is not reported as a failure,
        // so callers check done themselves.
        Director::getInstance()->mainLoop(1.f / 45);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return elapsed();
}
} // namespace

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    // Destroying the shared client takes its send hook and pending requests with it, so none of
    // them carry over into the next test.
    void TearDown() override { HttpClient::destroyInstance(); }
};

TEST_F(HttpClientTest, PostBodyAndHeadersReachTheServerAndTheAnswerTheCallback)
{
    LoopbackServer server;
    Result r;
    HttpRequest* req = makeRequest(server.url("/echo"), HttpRequest::Type::POST, &r);
    const std::string body = "a=1&b=two";
    // The length is passed explicitly, so the data isn't cut at a terminator.
    req->setRequestData(body.data(), body.size());
    req->setHeaders({"Content-Type: application/x-www-form-urlencoded", "X-Kestrafin: yes"});
    HttpClient::getInstance()->send(req);
    EXPECT_FALSE(r.done); // never called back from inside send
    pumpUntil(r, 10);
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, body);
    EXPECT_NE(server.lastRequest().find("POST /echo"), std::string::npos);
    EXPECT_NE(server.lastRequest().find("X-Kestrafin: yes"), std::string::npos);
    // A request no longer counts as pending once its callback has run.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

// The hook runs for each request sent. Returning true withholds it: it never becomes pending and
// its callback never runs. Returning false lets it go to the server as usual.
TEST_F(HttpClientTest, SendHookSeesRequestsAndCanKeepThemOffTheNetwork)
{
    LoopbackServer server;
    std::vector<std::string> seen;
    HttpClient::getInstance()->setSendHook([&](HttpRequest* r) {
        seen.push_back(r->getUrl() + " " + r->getRequestData());
        return r->getTag() == "offline";
    });
    Result kept, passed;
    HttpRequest* offline = makeRequest(server.url("/echo"), HttpRequest::Type::POST, &kept);
    offline->setTag("offline");
    offline->setRequestData("x", 1);
    HttpClient::getInstance()->send(offline);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    HttpRequest* online = makeRequest(server.url("/echo"), HttpRequest::Type::POST, &passed);
    online->setRequestData("y", 1);
    HttpClient::getInstance()->send(online);
    pumpUntil(passed, 10);
    EXPECT_TRUE(passed.ok);
    EXPECT_EQ(passed.body, "y");
    // Checked after the second request's frames have been pumped, so the withheld one had its
    // chance to answer.
    EXPECT_FALSE(kept.done);
    EXPECT_EQ(seen, (std::vector<std::string>{server.url("/echo") + " x", server.url("/echo") + " y"}));
}

// The exchange itself completes, but success depends on the status too: the callback gets 404, an
// error text and ok false.
TEST_F(HttpClientTest, ErrorStatusIsNotSuccess)
{
    LoopbackServer server;
    Result r;
    HttpClient::getInstance()->send(makeRequest(server.url("/missing"), HttpRequest::Type::GET, &r));
    pumpUntil(r, 10);
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 404);
    EXPECT_FALSE(r.error.empty());
}

// The body is dropped whole, not cut off at the limit, so a caller can't take part of an answer
// for all of it.
TEST_F(HttpClientTest, OversizedAnswerIsAnErrorWithoutABody)
{
    LoopbackServer server;
    Result r;
    HttpClient::getInstance()->send(makeRequest(server.url("/big"), HttpRequest::Type::GET, &r));
    pumpUntil(r, 10);
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
}

// The lower bound shows that the client waited out its 0.3 s and didn't fail at once; 0.25 leaves
// room for timer rounding. The upper bound lies well under the 10 s pump limit, so it is the
// request's own timeout that ended the wait.
TEST_F(HttpClientTest, SilentServerTimesOut)
{
    LoopbackServer server;
    Result r;
    HttpClient::getInstance()->send(makeRequest(server.url("/slow"), HttpRequest::Type::GET, &r, 0.3f));
    double took = pumpUntil(r, 10);
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_GE(took, 0.25);
    EXPECT_LT(took, 3.0);
}

// None of these three gets as far as an HTTP answer, yet each must end in the callback with an
// error text, since send itself reports nothing.
TEST_F(HttpClientTest, RefusedConnectionAndBadUrlsReachTheCallback)
{
    // A port that was just free and is now closed: the connection is refused.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is 0, so the system picks a free one, and getsockname reads back which.
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(s);

    struct Case {
        std::string url;
    };
    const Case cases[] = {{"http://127.0.0.1:" + std::to_string(port) + "/"}, {""}, {"file:///etc/passwd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Result r;
        HttpClient::getInstance()->send(makeRequest(c.url, HttpRequest::Type::GET, &r, 2.f));
        pumpUntil(r, 5);
        // Fatal, because the callback points at this pass's Result, which is gone in the next
        // pass.
        ASSERT_TRUE(r.done);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(HttpClientTest, AFailureIsLoggedAtInfoWithoutTheQuery)
{
    LoopbackServer server;
    Result r;
    {
        // This capture ends with its block, before the one at Info level begins.
        kftest::LogCapture warn(engine::log::Level::Warn);
        HttpClient::getInstance()->send(
            makeRequest(server.url("/missing?device=secret-id"), HttpRequest::Type::GET, &r));
        pumpUntil(r, 10);
        ASSERT_TRUE(r.done);
        EXPECT_TRUE(warn.Lines().empty()) << warn.Text(); // no network is no warning
    }
    kftest::LogCapture info(engine::log::Level::Info);
    Result again;
    HttpClient::getInstance()->send(
        makeRequest(server.url("/missing?device=secret-id"), HttpRequest::Type::POST, &again));
    pumpUntil(again, 10);
    ASSERT_TRUE(again.done);
    // A single line must hold the method, the URL up to the query, and the status.
    ASSERT_EQ(info.Matching({"POST " + server.url("/missing") + " failed", "404"}).size(), 1u) << info.Text();
    // The query must be missing from all the captured text, not just from the failure line.
    EXPECT_EQ(info.Text().find("secret-id"), std::string::npos) << info.Text();
}
