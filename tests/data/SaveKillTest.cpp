// The save outlives its writer: a process saving the profile in a loop through
// the game's own save path is killed with SIGKILL at a random moment, 200 times
// over one folder. After every kill save.dat reads as one whole profile, the
// last save that returned or the one that was being written; the next writer
// loads exactly that.
//
// "No temporary file left" is checked as it can hold: a killed writer cannot
// remove the temporary file it had open, so right after a kill at most one
// temporary of that writer's own may lie beside the save (the backup's or the
// save's), and none of any earlier writer once a later one has saved (every
// writer clears the leftovers first, under the lock). After a writer that ends
// normally the folder holds only save.dat, save.dat.bak and save.dat.lock (the
// lock file stays by design).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DataTestUtil.h"
#include "data/GameSaver.h"
#include "engine/platform/UserDefault.h"
#include "helpers/KillTestProfile.h"

namespace {

namespace fs = std::filesystem;
using Verdict = GameSaver::FileCheck::Verdict;

const char* const kKey = "kill-test-k";

/// One run of the save writer, its stdout on a pipe.
struct Writer {
    pid_t pid = -1;
    int out = -1;
    std::string text;         ///< what it has written so far
    int read = -1;            ///< the serial it loaded ("read S"), -1 before it said
    int saved = -1;           ///< the last serial whose save returned ("saved S")
    int bought = -1;          ///< the serial of the purchase ("bought S F T")
    int boughtFrame = -1;     ///< its frame
    long long boughtAtNs = 0; ///< when its frame began, CLOCK_MONOTONIC

    /// Takes what is on the pipe within timeoutMs; false at the end of the output.
    bool Pump(int timeoutMs)
    {
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return true;
        char buf[4096];
        ssize_t n = ::read(out, buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, size_t(n));
        // Whole lines only: a number cut by the pipe would read as another.
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::istringstream words(text.substr(start, end - start));
            std::string word;
            long long a = -1, b = -1, c = -1;
            if (!(words >> word >> a)) continue;
            words >> b >> c;
            if (word == "read") read = int(a);
            if (word == "saved") saved = int(a);
            if (word == "bought") {
                bought = int(a);
                boughtFrame = int(b);
                boughtAtNs = c;
            }
        }
        return true;
    }
};

Writer Start(const std::string& dir, const char* mode)
{
    int fds[2];
    Writer w;
    if (::pipe(fds) != 0) return w;
    w.pid = ::fork();
    if (w.pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(KESTRAFIN_SAVE_WRITER, KESTRAFIN_SAVE_WRITER, dir.c_str(), kKey, mode, (char*)nullptr);
        _exit(127);
    }
    ::close(fds[1]);
    w.out = fds[0];
    return w;
}

/// Waits for the writer's end, reads all it wrote; the wait status.
int Finish(Writer& w)
{
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    while (w.Pump(1000)) {
    }
    ::close(w.out);
    return status;
}

/// Starts a writer in mode, lets it read its file, waits delayUs more and kills it; its status.
int KillAfterRead(Writer& w, const std::string& dir, const char* mode, int delayUs)
{
    w = Start(dir, mode);
    if (w.pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (w.read < 0 && std::chrono::steady_clock::now() < deadline && w.Pump(100)) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    ::kill(w.pid, SIGKILL);
    return Finish(w);
}

/// The serial of a whole save of the writer's profile, or -1 (why says what is wrong).
int WholeSerial(const std::string& path, std::string& why)
{
    if (!fs::exists(path)) {
        why = path + " is missing";
        return -1;
    }
    GameSaver reader(kKey);
    GameSaver::FileCheck check = reader.CheckFileBytes(datatest::ReadFile(path));
    if (check.verdict != Verdict::Whole) {
        why = path + " does not read whole: " + check.why;
        return -1;
    }
    const engine::ValueMap& m = check.dictionary;
    auto text = [&](const char* key) { return m.count(key) ? m.at(key).asString() : std::string(); };
    const int serial = std::atoi(text(killtest::kSerialKey).c_str());
    // One whole profile: every part of it from the same save.
    if (serial <= 0 || text("gold") != std::to_string(serial) ||
        text(killtest::kFillerKey) != killtest::Filler(serial)) {
        why = path + " mixes saves (serial " + text(killtest::kSerialKey) + ", gold " + text("gold") + ")";
        return -1;
    }
    return serial;
}

class SaveKill : public datatest::DataTest {
protected:
    /// Files beside the save other than the save, its backup and its lock, by the pid in their name
    /// (temporaries), or under -1 (anything else).
    std::map<long, std::vector<std::string>> Extras() const
    {
        std::map<long, std::vector<std::string>> extras;
        for (const auto& e : fs::directory_iterator(mScratch)) {
            const std::string name = e.path().filename().string();
            if (name == "save.dat" || name == "save.dat.bak" || name == "save.dat.lock") continue;
            extras[TemporaryOf(name)].push_back(name);
        }
        return extras;
    }

    /// The writer's pid in a temporary's name, "save.dat[.bak].tmp.<pid>.<n>", or -1.
    static long TemporaryOf(const std::string& name)
    {
        for (const char* prefix : {"save.dat.tmp.", "save.dat.bak.tmp."}) {
            const std::string p = prefix;
            if (name.compare(0, p.size(), p) != 0) continue;
            const std::string rest = name.substr(p.size());
            const size_t dot = rest.find('.');
            auto digits = [](const std::string& t) {
                return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
            };
            if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1)))
                return -1;
            return std::stol(rest.substr(0, dot));
        }
        return -1;
    }
};

TEST_F(SaveKill, EveryKillLeavesOneWholeProfileAndNoStrayFile)
{
    const std::string dir = mScratch;
    // Two saves first, so that a backup is always there to check.
    for (int n = 1; n <= 2; ++n) {
        Writer w = Start(dir, "once");
        ASSERT_GT(w.pid, 0);
        ASSERT_EQ(Finish(w), 0);
        ASSERT_EQ(w.saved, n);
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Long enough for dozens of saves; from 0, so a kill also lands during the load and the first save.
    std::uniform_int_distribution<int> delayUs(0, 25000);

    int serial = 2;              // what save.dat holds
    std::set<long> mayLeave;     // writers whose temporary may still lie there
    int inWrite = 0, unsaid = 0; // kills that left a temporary; kills after a rename but before "saved"
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer w;
        const int status = KillAfterRead(w, dir, "loop", delayUs(random));
        ASSERT_GT(w.pid, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;
        // The loader took the save as it stood: neither the backup nor a new profile.
        ASSERT_EQ(w.read, serial);

        std::string why;
        const int last = std::max(w.read, w.saved);
        const int now = WholeSerial(dir + "save.dat", why);
        ASSERT_TRUE(now == last || now == last + 1)
            << why << " (holds " << now << ", last saved " << last << ")";
        unsaid += now == last + 1;
        const int backup = WholeSerial(dir + "save.dat.bak", why);
        ASSERT_TRUE(backup == now - 1 || backup == now)
            << why << " (backup " << backup << ", save " << now << ")";
        serial = now;

        // A writer that saved has cleared every older leftover.
        if (w.saved > 0) mayLeave.clear();
        mayLeave.insert(w.pid);
        for (const auto& extra : Extras()) {
            ASSERT_TRUE(mayLeave.count(extra.first)) << extra.second.front() << " is left over";
            ASSERT_EQ(extra.second.size(), 1u)
                << extra.second.front() << " is one of several of writer " << extra.first;
            inWrite += extra.first == w.pid;
        }
    }
    // The kills did land inside writes; else this proves nothing.
    EXPECT_GT(inWrite, 0);
    std::printf("200 kills: %d inside a write, %d after the rename before the writer said so\n", inWrite,
                unsaid);

    Writer last = Start(dir, "once");
    ASSERT_EQ(Finish(last), 0);
    EXPECT_EQ(last.read, serial);
    EXPECT_EQ(last.saved, serial + 1);
    std::string why;
    EXPECT_EQ(WholeSerial(dir + "save.dat", why), serial + 1) << why;
    EXPECT_EQ(WholeSerial(dir + "save.dat.bak", why), serial) << why;
    std::vector<std::string> left;
    for (const auto& extra : Extras())
        left.insert(left.end(), extra.second.begin(), extra.second.end());
    EXPECT_EQ(left, std::vector<std::string>{});
}

// A purchase is on disk 100 ms after the frame that made it began, though a
// grant saved on the frame before it may still be being written then: the
// writer is killed at that moment, ten times over one folder. The file holds
// the profile as it was on the purchase's frame, not as later frames changed it.
TEST_F(SaveKill, APurchaseIsOnDiskWithin100MsOfItsFrame)
{
    const std::string dir = mScratch;
    const long long kLimitNs = 100000000;
    auto monotonicNs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    };
    int serial = 0, onTime = 0;
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Writer w = Start(dir, "buy");
        ASSERT_GT(w.pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (w.bought < 0 && std::chrono::steady_clock::now() < deadline && w.Pump(20)) {
        }
        ASSERT_GT(w.bought, 0) << "no purchase: " << w.text;
        const long long killAt = w.boughtAtNs + kLimitNs;
        const timespec at{time_t(killAt / 1000000000LL), long(killAt % 1000000000LL)};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ::kill(w.pid, SIGKILL);
        // A kill this test was too slow to make at the limit shows nothing; they are counted.
        onTime += monotonicNs() - killAt < 5000000;
        const int status = Finish(w);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;
        ASSERT_EQ(w.read, serial);
        ASSERT_EQ(w.bought, serial + 2); // the grant's save, then the purchase's

        std::string why;
        ASSERT_EQ(WholeSerial(dir + "save.dat", why), w.bought) << why;
        GameSaver reader(kKey);
        const engine::ValueMap saved = reader.CheckFileBytes(datatest::ReadFile(dir + "save.dat")).dictionary;
        ASSERT_TRUE(saved.count(killtest::kFrameKey));
        EXPECT_EQ(saved.at(killtest::kFrameKey).asString(), std::to_string(w.boughtFrame));
        const int backup = WholeSerial(dir + "save.dat.bak", why);
        EXPECT_TRUE(backup == serial + 1 || (serial > 0 && backup == serial))
            << why << " (backup " << backup << ")";
        serial = w.bought;
    }
    EXPECT_GE(onTime, 5) << "the test itself was too slow to kill at the limit";
}

// The settings store outlives its writer too: a process changing and flushing it in a
// loop (through the store's writer thread) is killed at 100 random moments. After every
// kill the file reads whole, as the last flush that was written or the next, and the
// next start reads exactly that.
TEST_F(SaveKill, EveryKillLeavesTheSettingsFileWhole)
{
    const std::string dir = mScratch;
    const std::string path = dir + "UserDefault.txt";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int serial = 0, inWrite = 0;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer w;
        const int status = KillAfterRead(w, dir, "settings", delayUs(random));
        ASSERT_GT(w.pid, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;
        ASSERT_EQ(w.read, serial);

        const int last = std::max(w.read, w.saved);
        if (last == 0 && !fs::exists(path)) continue; // killed before its first write
        std::map<std::string, std::string> values;
        ASSERT_TRUE(engine::UserDefault::parse(datatest::ReadFile(path), values)) << "the file is cut short";
        const int now = std::atoi(values[killtest::kSerialKey].c_str());
        ASSERT_TRUE(now == last || now == last + 1) << "holds " << now << ", last flushed " << last;
        ASSERT_EQ(values[killtest::kFillerKey], killtest::Filler(now)) << "mixes flushes";
        serial = now;
        const std::string temporary = "UserDefault.txt.tmp." + std::to_string(w.pid) + ".";
        for (const auto& e : fs::directory_iterator(dir))
            inWrite += e.path().filename().string().compare(0, temporary.size(), temporary) == 0;
    }
    // The kills did land inside writes; else this proves nothing.
    EXPECT_GT(inWrite, 0);
    EXPECT_GT(serial, 0);
    // The next start removes the temporaries the killed writers left.
    Writer next;
    KillAfterRead(next, dir, "settings", 0);
    ASSERT_GE(next.read, 0);
    const std::string own = "UserDefault.txt.tmp." + std::to_string(next.pid) + ".";
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.compare(0, 16, "UserDefault.txt.") != 0 || name.compare(0, own.size(), own) == 0)
            << name;
    }
}

} // namespace
