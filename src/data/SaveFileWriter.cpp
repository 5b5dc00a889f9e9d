/*
 * Post queues finished saves and Run writes them in batches on the writer's thread, while Flush
 * waits for a count of requests rather than for an empty queue. One mutex guards the queue, the
 * counters and the flags.
 */
#include "data/SaveFileWriter.h"

SaveFileWriter::SaveFileWriter(WriteFunction write) : mWrite(std::move(write)), mThread([this] { Run(); }) {}

SaveFileWriter::~SaveFileWriter()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_one();
    mThread.join();
}

void SaveFileWriter::Post(const std::string& path, std::string bytes)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mPosted;
        bool merged = false;
        for (Request& waiting : mPending) {
            if (waiting.path != path) continue;
            waiting.bytes = std::move(bytes);
            merged = true;
            break;
        }
        if (!merged) mPending.push_back(Request{path, std::move(bytes)});
    }
    mWake.notify_one();
}

bool SaveFileWriter::Flush()
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Taken once, so later posts do not raise the number waited for.
    const uint64_t ticket = mPosted;
    mDone.wait(lock, [&] { return mFinished >= ticket; });
    const bool ok = !mFailedSinceFlush;
    mFailedSinceFlush = false;
    return ok;
}

uint64_t SaveFileWriter::WritesDone() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWrites;
}

uint64_t SaveFileWriter::WritesFailed() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailures;
}

void SaveFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [&] { return mStop || !mPending.empty(); });
        // What is waiting is written before the thread stops.
        if (mPending.empty()) return;
        std::vector<Request> batch;
        batch.swap(mPending);
        // Every request posted so far is in this batch or merged into one of it.
        const uint64_t covers = mPosted;
        // Released so that Post need not wait for the disk; a save posted meanwhile goes into the
        // emptied mPending, not into this batch.
        lock.unlock();
        int failures = 0;
        for (const Request& request : batch)
            failures += mWrite(request.path, request.bytes) ? 0 : 1;
        lock.lock();
        mWrites += batch.size();
        mFailures += uint64_t(failures);
        if (failures) mFailedSinceFlush = true;
        // Set to covers, as mPosted may have grown during the writes. Three posts merged into one
        // write raise mFinished by 3 but mWrites by 1.
        mFinished = covers;
        mDone.notify_all();
    }
}
