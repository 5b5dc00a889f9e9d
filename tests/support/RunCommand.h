#pragma once
// Runs a shell command for the tests of the tools and the built programs:
// its exit status and everything it wrote to stdout and stderr.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace kftest {

struct CommandResult {
    int status = -1; ///< the exit status; -1 when it could not run or did not exit
    std::string output;
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

/// The resource checker over the tree at root, with the game's lists from the built host
/// (inline: the folders are known to the test executables only).
inline CommandResult RunResourceChecker(const std::string& root)
{
    return RunCommand(std::string("python3 ") + KESTRAFIN_SOURCE_DIR + "/tools/check_resources.py " + root +
                      " --host " + KESTRAFIN_HOST);
}

} // namespace kftest
