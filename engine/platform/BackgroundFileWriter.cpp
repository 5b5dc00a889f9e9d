/*
 * Hands whole-file writes from the callers to one worker thread through mPending, all guarded by
 * mMutex. post() numbers each request with mPosted, run() takes everything waiting as one batch,
 * and flush() waits until mFinished reaches the number it saw.
 */
#include "engine/platform/BackgroundFileWriter.h"

#include <system_error>

#include "engine/core/Log.h"

namespace engine {

BackgroundFileWriter::BackgroundFileWriter(WriteFunction write, const std::string& what)
    : mWrite(std::move(write))
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)what; // a browser build without threads, where a failed thread start cannot be caught
#else
    // When the start fails, mThread stays unjoinable, which is what post() and the destructor
    // test.
    try {
        mThread = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        YM_LOG_WARN("platform", "no thread for the writer of %s (%s); they are written as they are made",
                    what.c_str(), e.what());
    }
#endif
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    if (!mThread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock, so the thread cannot miss it between testing its condition and going
        // to sleep.
        mStop = true;
    }
    mWake.notify_one();
    mThread.join();
}

bool BackgroundFileWriter::post(const std::string& path, std::string bytes)
{
    if (!mThread.joinable()) {
        const bool ok = mWrite(path, bytes);
        std::lock_guard<std::mutex> lock(mMutex);
        // Both counters advance together, so a flush has nothing to wait for.
        ++mPosted;
        ++mFinished;
        ++mWrites;
        if (!ok) ++mFailures;
        return ok; // told now, not again by the next flush
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mPosted;
        bool merged = false;
        // Posting a, b, a leaves two entries, with the newer bytes in a's old place, but mPosted
        // is 3.
        for (Request& waiting : mPending) {
            if (waiting.path != path) continue;
            waiting.bytes = std::move(bytes);
            merged = true;
            break;
        }
        if (!merged) mPending.push_back(Request{path, std::move(bytes)});
    }
    mWake.notify_one();
    return true;
}

bool BackgroundFileWriter::flush()
{
    std::unique_lock<std::mutex> lock(mMutex);
    const uint64_t ticket = mPosted;
    // Requests posted by other threads during the wait have higher numbers and do not prolong it.
    mDone.wait(lock, [&] { return mFinished >= ticket; });
    const bool ok = !mFailedSinceFlush;
    mFailedSinceFlush = false;
    return ok;
}

uint64_t BackgroundFileWriter::writesDone() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWrites;
}

uint64_t BackgroundFileWriter::writesFailed() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailures;
}

void BackgroundFileWriter::run()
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
        // The disk work runs unlocked, so post() is not held up by it; a new request for a path
        // being written goes into the next batch.
        lock.unlock();
        int failures = 0;
        for (const Request& request : batch)
            failures += mWrite(request.path, request.bytes) ? 0 : 1;
        lock.lock();
        mWrites += batch.size();
        mFailures += uint64_t(failures);
        if (failures) mFailedSinceFlush = true;
        // Not mPosted, which may have grown meanwhile: if 3 were covered and 5 are posted now, a
        // flush waiting for 5 must go on waiting.
        mFinished = covers;
        mDone.notify_all();
    }
}

} // namespace engine
