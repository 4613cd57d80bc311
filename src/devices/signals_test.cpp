#include "devices/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "devices/poll_key_wait.h"
#include "devices/stdio_link.h"
#include "devices/tty_console.h"
#include "platform/failures.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// Signal handlers belong to the process, so each of these runs in a child
// that exits with 0 when the door behaved.
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Starts a process that sends the signal to this one and ends.
void SendFromAnotherProcess(int number) {
  const pid_t door = getpid();
  if (fork() == 0) {
    kill(door, number);
    _exit(0);
  }
}

// Waits on a line that never sends; the outcome is the child's exit status.
[[noreturn]] void WaitExpectingHangUp() {
  Pipe fromCaller;
  Pipe toCaller;
  StdioLink link(fromCaller.readEnd(), toCaller.writeEnd());
  NoConsole console;
  PollKeyWait wait(console, link);
  try {
    wait.WaitForInput(-1);
  } catch (const HangUp&) {
    _exit(StopRequested() ? 0 : 2);
  }
  _exit(1);
}

TEST(SignalsDeathTest, AStopSignalBeforeTheWaitIsAHangUp) {
  for (int number : kStopSignals) {
    EXPECT_EXIT(
        {
          InstallSignalHandlers();
          raise(number);
          WaitExpectingHangUp();
        },
        ::testing::ExitedWithCode(0), "")
        << strsignal(number);
  }
}

TEST(SignalsDeathTest, AStopSignalFromTheBbsEndsTheWait) {
  for (int number : kStopSignals) {
    EXPECT_EXIT(
        {
          InstallSignalHandlers();
          SendFromAnotherProcess(number);
          WaitExpectingHangUp();
        },
        ::testing::ExitedWithCode(0), "")
        << strsignal(number);
  }
}

TEST(SignalsDeathTest, AStopSignalEndsAWriteToALineThatTakesNothing) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        Pipe fromCaller;
        Pipe toCaller;
        StdioLink link(fromCaller.readEnd(), toCaller.writeEnd());
        SendFromAnotherProcess(SIGTERM);
        try {
          // Far more than a pipe holds, and nobody reads it.
          for (int i = 0; i < 64; ++i) link.SendString(std::string(8192, 'w'));
          link.FlushOutput();
        } catch (const HangUp&) {
          _exit(StopRequested() ? 0 : 2);
        }
        _exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, AStopSignalEndsBlockingCallsThatStartAfterIt) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        Pipe full;
        fcntl(full.writeEnd(), F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'f');
        while (write(full.writeEnd(), block.data(), block.size()) > 0) {
        }
        fcntl(full.writeEnd(), F_SETFL, 0);
        Pipe empty;
        raise(SIGTERM);
        // The signal has been handled before either call starts, as when it
        // lands between a write loop's check of the flag and its write();
        // both calls would wait for ever.
        char byte = 'x';
        const bool writeEnded = write(full.writeEnd(), &byte, 1) < 0 && errno == EINTR;
        const bool readEnded = read(empty.readEnd(), &byte, 1) < 0 && errno == EINTR;
        _exit(writeEnded && readEnded && StopRequested() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A BBS may run a door in a process group of its own, outside the one its
// terminal serves; changing the terminal's settings must still work.
TEST(SignalsDeathTest, ADoorOutsideTheForegroundGroupStillSetsItsTerminal) {
  EXPECT_EXIT(
      {
        PtyPair pty;
        const pid_t leader = fork();
        if (leader == 0) {
          // A session on the terminal; its leader's group is the one in front.
          setsid();
          ioctl(pty.slave(), TIOCSCTTY, 0);
          const pid_t door = fork();
          if (door == 0) {
            setpgid(0, 0);
            InstallSignalHandlers();
            StdioLink link(pty.slave(), pty.slave());
            link.OpenPort(1, 0, 8, 0, 38400, 0);
            const bool raw = (pty.SlaveSettings().c_lflag & ICANON) == 0;
            link.ClosePort();
            const bool restored = (pty.SlaveSettings().c_lflag & ICANON) != 0;
            _exit(raw && restored ? 0 : 1);
          }
          int status = 0;
          waitpid(door, &status, WUNTRACED);
          if (WIFSTOPPED(status)) {
            kill(door, SIGKILL);
            _exit(2);
          }
          _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
        }
        int status = 0;
        waitpid(leader, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, ABrokenPipeFailsTheWriteInsteadOfEndingTheProgram) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        Pipe toCaller;
        toCaller.CloseRead();
        const bool failed = write(toCaller.writeEnd(), "x", 1) < 0 && errno == EPIPE;
        _exit(failed && !StopRequested() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, StopSignalsBlockedAtStartAreLetIn) {
  EXPECT_EXIT(
      {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        InstallSignalHandlers();
        SendFromAnotherProcess(SIGTERM);
        WaitExpectingHangUp();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace wallnote
