#pragma once
// Writes files on a thread of its own, so that the frame that writes never waits
// for the disk (a synced write on a phone's flash can take tens of
// milliseconds). A request is the finished bytes of one whole file, made by the
// caller before it hands them over, so what they came from can go on changing at
// once. Requests for one file that wait while the thread is busy are merged: only
// the latest is written, as each request is the whole file.
//
// Where no thread can be started (a browser build without threads, a platform
// that refuses one), every request is written in its call instead.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundFileWriter {
public:
    /// Writes bytes as the file at path; false when that failed (the function logs why).
    using WriteFunction = std::function<bool(const std::string& path, const std::string& bytes)>;

    /// Starts the thread (what it is for names it in the log); write runs on it, one request at a time.
    BackgroundFileWriter(WriteFunction write, const std::string& what);
    /// Writes what is still waiting, then stops the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    /// Hands the bytes of path to the thread and returns at once (true). Without a
    /// thread it writes them now and returns whether that worked.
    bool post(const std::string& path, std::string bytes);
    /// Blocks until every request posted before the call is written or has failed.
    /// True when none of the writes finished since the last flush failed.
    bool flush();
    /// False where requests are written in their call.
    bool hasThread() const { return mThread.joinable(); }

    /// Writes finished so far, and those among them that failed (figures and tests).
    uint64_t writesDone() const;
    uint64_t writesFailed() const;

private:
    struct Request {
        std::string path;
        std::string bytes;
    };
    void run();

    WriteFunction mWrite;
    mutable std::mutex mMutex;
    std::condition_variable mWake; ///< a request came, or the writer is to stop
    std::condition_variable mDone; ///< a batch of requests is finished
    std::vector<Request> mPending; ///< at most one per path, the latest
    uint64_t mPosted = 0;          ///< requests posted so far (a flush waits for its number)
    uint64_t mFinished = 0;        ///< requests written or merged into a later one that is written
    uint64_t mWrites = 0;
    uint64_t mFailures = 0;
    bool mFailedSinceFlush = false;
    bool mStop = false;
    std::thread mThread; ///< last, so that it starts with every other member made
};

} // namespace engine
