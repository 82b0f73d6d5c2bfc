#pragma once
// Crash tests: work runs in a forked child, which says when it has begun; the parent then waits a chosen
// time and kills it with SIGKILL, as a phone's system kills a game, with no chance to clean up.
#include <chrono>
#include <functional>

namespace testsupport {

// Runs `work(ready)` in a child process and kills it `after` the child has called `TellReady(ready)`.
// `work` never returns (it loops until killed) and may call `TellReady` more than once. Fails the test if
// the child ended by itself.
void KillOnceReady(const std::function<void(int ready)>& work, std::chrono::microseconds after);

// Called by the child: the parent's wait for the kill begins.
void TellReady(int ready);

} // namespace testsupport
