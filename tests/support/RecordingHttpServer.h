#pragma once
// An HTTP server on 127.0.0.1 that answers every request with 200 and keeps
// each request's body, for tests of what the game posts. The game's client
// runs on the main thread as usual.
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace kftest {

class RecordingHttpServer {
public:
    /// "127.0.0.1:PORT", as a host setting.
    std::string Host() const { return "127.0.0.1:" + std::to_string(mServer.Port()); }
    /// Every request so far: its request line, then its body after a blank line.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    void Record(int c, const std::string& req)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            size_t head = req.find("\r\n\r\n");
            mRequests.push_back(req.substr(0, req.find("\r\n")) + "\n\n" +
                                (head == std::string::npos ? "" : req.substr(head + 4)));
        }
        const std::string resp = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        (void)!write(c, resp.data(), resp.size());
    }

    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
    LoopbackHttpServer mServer{
        [this](int c, const std::string& req) { Record(c, req); }}; // last: stops first
};

} // namespace kftest
