#include "platform/signals.h"

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/failures.h"

namespace wallnote {
namespace {

// The program's only global: signal handlers can do nothing else safely.
volatile std::sig_atomic_t stopFlag = 0;

void OnStopSignal(int) { stopFlag = 1; }

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kStopSignals) sigaddset(&set, number);
  return set;
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int number : kStopSignals) sigaction(number, &action, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  // A BBS may start the door with these signals blocked; then it could never
  // tell the door to stop.
  const sigset_t stopSignals = StopSignalSet();
  sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
}

bool StopRequested() { return stopFlag != 0; }

int PollUnlessStopped(std::span<pollfd> fds, int timeoutMs) {
  const sigset_t stopSignals = StopSignalSet();
  sigset_t original;
  sigprocmask(SIG_BLOCK, &stopSignals, &original);
  // During the wait the stop signals are let in even if they were blocked
  // before: ppoll swaps this mask in and the blocked one back atomically, so
  // a signal that arrives after the flag check still ends the wait.
  sigset_t duringWait = original;
  for (int number : kStopSignals) sigdelset(&duringWait, number);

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
