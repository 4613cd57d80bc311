/*
 * Runs a program to its end and captures what it prints, with a limit of 60 seconds. The child
 * gets two pipes as output and error, and the parent drains both in one loop, since a full pipe
 * that nobody reads would block the child. The exit status is collected only after that loop.
 */
#include "shell_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "exec_program.h"

namespace wallnote {

ShellRun RunWallnote(const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& env) {
  return RunCommand(WALLNOTE_BINARY, arguments, env);
}

ShellRun RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::pair<std::string, std::string>>& env) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    ExecProgram(program, arguments, env);
  }
  // Without closing the write ends here, the parent's own copies would keep both reads from ever
  // reaching the end.
  close(out[1]);
  close(err[1]);
  ShellRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open = 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(fds, 2, 1000) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  int status = 0;
  // A pipe still open means that time ran out or poll failed; the kill keeps waitpid from
  // blocking, and status becomes -1.
  if (open > 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) && open == 0 ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace wallnote
