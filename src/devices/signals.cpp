#include "devices/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/failures.h"

namespace wallnote {
namespace {

// The program's only global: signal handlers can do nothing else safely.
volatile std::sig_atomic_t stopFlag = 0;

// A stop signal that lands after a write loop checked the flag but before
// write() entered the kernel interrupts nothing, and the write could then
// block for good. So the first stop signal starts a one-second alarm, and
// the alarm keeps itself going: whatever blocking call comes later fails
// with EINTR within a second and its loop sees the flag.
void OnStopSignal(int) {
  if (stopFlag == 0) alarm(1);
  stopFlag = 1;
}

void OnAlarm(int) {
  if (stopFlag != 0) alarm(1);
}

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kStopSignals) sigaddset(&set, number);
  return set;
}

void Install(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the point of these handlers is to end blocked calls.
  action.sa_flags = 0;
  sigaction(number, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  for (int number : kStopSignals) Install(number, OnStopSignal);
  Install(SIGALRM, OnAlarm);
  Install(SIGPIPE, SIG_IGN);
  // A door started outside its terminal's foreground process group would be
  // stopped for good by its first tcsetattr(); ignored, the change goes
  // through.
  Install(SIGTTOU, SIG_IGN);

  // A BBS may start the door with these signals blocked; then it could never
  // tell the door to stop, and the alarm could not end a blocked write.
  sigset_t letIn = StopSignalSet();
  sigaddset(&letIn, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &letIn, nullptr);
}

bool StopRequested() { return stopFlag != 0; }

int PollUnlessStopped(std::span<pollfd> fds, int timeoutMs) {
  const sigset_t stopSignals = StopSignalSet();
  sigset_t original;
  sigprocmask(SIG_BLOCK, &stopSignals, &original);
  // During the wait the stop signals are let in even if they were blocked
  // before: ppoll swaps this mask in and the blocked one back atomically, so
  // a signal that arrives after the flag check still ends the wait. The
  // alarm is never blocked here; it only runs once the flag is set.
  sigset_t duringWait = original;
  for (int number : kStopSignals) sigdelset(&duringWait, number);
  sigdelset(&duringWait, SIGALRM);

  timespec timeout{};
  timeout.tv_sec = timeoutMs / 1000;
  timeout.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1'000'000L;
  int result = 0;
  int error = 0;
  bool stopped = false;
  for (;;) {
    if (stopFlag != 0) {
      stopped = true;
      break;
    }
    result = ppoll(fds.data(), fds.size(), timeoutMs < 0 ? nullptr : &timeout, &duringWait);
    if (result >= 0) break;
    error = errno;
    if (error != EINTR) break;
    // Interrupted by a signal that is not a stop signal: an endless wait goes
    // on, a timed one counts as over.
    if (timeoutMs >= 0 && stopFlag == 0) {
      result = 0;
      break;
    }
  }
  sigprocmask(SIG_SETMASK, &original, nullptr);
  if (stopped) throw HangUp();
  if (result < 0) errno = error;
  return result;
}

}  // namespace wallnote
