#pragma once
// An HTTP server on 127.0.0.1 that answers every request with 200 and keeps
// each request's body, for tests of what the game posts. One connection at a
// time, on its own thread; the game's client runs on the main thread as usual.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kftest {

class RecordingHttpServer {
public:
    RecordingHttpServer()
    {
        mListen = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        listen(mListen, 8);
        mThread = std::thread([this] { Run(); });
    }
    ~RecordingHttpServer()
    {
        mStop = true;
        mThread.join();
        close(mListen);
    }
    RecordingHttpServer(const RecordingHttpServer&) = delete;
    RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

    /// "127.0.0.1:PORT", as a host setting.
    std::string Host() const { return "127.0.0.1:" + std::to_string(mPort); }
    /// Every request so far: its request line, then its body after a blank line.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    void Run()
    {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = accept(mListen, nullptr, nullptr);
            if (c < 0) continue;
            Serve(c);
            close(c);
        }
    }
    void Serve(int c)
    {
        std::string req;
        char buf[4096];
        size_t need = std::string::npos;
        while (!mStop) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) return;
            req.append(buf, static_cast<size_t>(n));
            size_t head = req.find("\r\n\r\n");
            if (head != std::string::npos && need == std::string::npos) {
                size_t cl = req.find("Content-Length: ");
                need = head + 4 + (cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16)));
            }
            if (need != std::string::npos && req.size() >= need) break;
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            size_t head = req.find("\r\n\r\n");
            mRequests.push_back(req.substr(0, req.find("\r\n")) + "\n\n" +
                                (head == std::string::npos ? "" : req.substr(head + 4)));
        }
        const std::string resp = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        (void)!write(c, resp.data(), resp.size());
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
};

} // namespace kftest
