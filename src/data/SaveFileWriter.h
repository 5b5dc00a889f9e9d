#pragma once
// Writes saves on a thread of its own, so that the frame that saves never waits
// for the disk (a synced write on a phone's flash can take tens of
// milliseconds). A request is the finished bytes of one whole save, made by the
// caller before it hands them over, so the profile can go on changing at once.
// Requests for one file that wait while the thread is busy are merged: only the
// latest is written, as it holds everything the earlier ones did.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SaveFileWriter {
public:
    /// Writes bytes as the file at path; false when that failed (the function logs why).
    using WriteFunction = std::function<bool(const std::string& path, const std::string& bytes)>;

    /// Starts the thread; write runs on it, one request at a time.
    explicit SaveFileWriter(WriteFunction write);
    /// Writes what is still waiting, then stops the thread.
    ~SaveFileWriter();
    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;

    /// Hands the bytes of a save of path to the thread and returns at once.
    void Post(const std::string& path, std::string bytes);
    /// Blocks until every request posted before the call is written or has failed.
    /// True when none of the writes finished since the last Flush failed.
    bool Flush();

    /// Writes finished so far, and those among them that failed (figures and tests).
    uint64_t WritesDone() const;
    uint64_t WritesFailed() const;

private:
    struct Request {
        std::string path;
        std::string bytes;
    };
    void Run();

    WriteFunction mWrite;
    mutable std::mutex mMutex;
    std::condition_variable mWake; ///< a request came, or the writer is to stop
    std::condition_variable mDone; ///< a batch of requests is finished
    std::vector<Request> mPending; ///< at most one per path, the latest
    uint64_t mPosted = 0;          ///< requests posted so far (a Flush waits for its number)
    uint64_t mFinished = 0;        ///< requests written or merged into a later one that is written
    uint64_t mWrites = 0;
    uint64_t mFailures = 0;
    bool mFailedSinceFlush = false;
    bool mStop = false;
    std::thread mThread; ///< last, so that it starts with every other member made
};
