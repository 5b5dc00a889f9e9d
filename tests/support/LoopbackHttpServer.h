#pragma once
// An HTTP server on 127.0.0.1, one connection at a time on its own thread, for
// tests of the game's HTTP client: it reads each whole request (head and body,
// by Content-Length) and hands it to the test's handler, which answers on the
// socket. Declare it after whatever the handler uses, so that its thread is
// stopped first.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace kftest {

class LoopbackHttpServer {
public:
    /// Called on the server's thread with the connection and the whole request.
    using Handler = std::function<void(int socket, const std::string& request)>;

    explicit LoopbackHttpServer(Handler handler) : mHandler(std::move(handler))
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
    ~LoopbackHttpServer()
    {
        mStop = true;
        mThread.join();
        close(mListen);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return mPort; }
    /// True once the server is going away: a handler that holds a connection open should return.
    bool Stopping() const { return mStop; }

private:
    void Run()
    {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = accept(mListen, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            if (Read(c, request)) mHandler(c, request);
            close(c);
        }
    }
    bool Read(int c, std::string& req)
    {
        char buf[4096];
        size_t need = std::string::npos;
        while (!mStop) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) return false;
            req.append(buf, static_cast<size_t>(n));
            size_t head = req.find("\r\n\r\n");
            if (head != std::string::npos && need == std::string::npos) {
                size_t cl = req.find("Content-Length: ");
                need = head + 4 + (cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16)));
            }
            if (need != std::string::npos && req.size() >= need) return true;
        }
        return false;
    }

    Handler mHandler;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace kftest
