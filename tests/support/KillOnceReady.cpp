#include "tests/support/KillOnceReady.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

void TellReady(int ready) {
    const char go = 1;
    if (::write(ready, &go, 1) != 1) {
        ::_exit(2);
    }
}

void KillOnceReady(const std::function<void(int ready)>& work, std::chrono::microseconds after) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        work(ready[1]);
        ::_exit(3); // work returned, which it must not: the parent sees an ordinary exit
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    std::this_thread::sleep_for(after);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Open until the child is gone: a child may say it is ready more than once, and a write into a closed
    // pipe would end it with SIGPIPE instead of our kill.
    ::close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself (status " << status << ")";
}

} // namespace testsupport
