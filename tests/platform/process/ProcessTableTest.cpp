#include "platform/process/FileText.h"
#include "platform/process/ProcessTable.h"
#include "platform/process/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova {
namespace {

using namespace std::chrono_literals;

std::optional<ProcessInfo> Find(pid_t pid)
{
    const auto table = ReadProcessTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ProcessInfo& p) { return p.pid == pid; });
    return it == table.end() ? std::nullopt : std::optional(*it);
}

// A child in a group of its own, under a name that looks like the end of the name field; it ends
// when its pipe closes, and stays unreaped until the test waits for it.
TEST(ProcessTable, ListsAChildWithItsParentGroupAndNameThenAsEndedUntilReaped)
{
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        ::setpgid(0, 0);
        ::prctl(PR_SET_NAME, "a) (b c");
        char c = 'r';
        [[maybe_unused]] const auto written = ::write(ready[1], &c, 1);
        [[maybe_unused]] const auto read = ::read(go[0], &c, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    const auto running = Find(child);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->name, "a) (b c");
    EXPECT_EQ(running->parent, ::getpid());
    EXPECT_EQ(running->group, child);
    EXPECT_FALSE(running->ended()) << running->state;
    // A forked child keeps its parent's arguments.
    EXPECT_EQ(ProcessArguments(child), ProcessArguments(::getpid()));
    EXPECT_FALSE(ProcessArguments(child).empty());

    ::close(go[1]);
    EXPECT_TRUE(WaitUntil(10s, 10ms, [&] {
        const auto info = Find(child);
        return info && info->ended();
    })) << "an ended, unreaped child is listed as ended";
    EXPECT_TRUE(ProcessArguments(child).empty());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(Find(child));
}

// A process's file under /proc fails its read (ESRCH) once the process ends between the open and the
// read; a folder fails its read the same way after its open succeeds, every time. The stream that
// read these before threw from its buffer and ended the program.
TEST(FileText, AFileThatOpensButCannotBeReadGivesNothingAndThrowsNothing)
{
    EXPECT_EQ(FileText("/proc"), "");
    EXPECT_EQ(FileText("/nonexistent/file"), "");
    EXPECT_NE(FileText("/proc/self/stat").find(std::to_string(::getpid()) + " ("), std::string::npos);
}

} // namespace
} // namespace kestrova
