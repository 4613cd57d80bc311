// The cost of every start of the door as a year-old board sees it: the time
// from starting the door for a caller to its end at the title screen (its
// standard input at end of file, so it hangs up at the first key it waits
// for), median of RUNS starts, on a fresh board with an empty history and
// on one whose every slot keeps VERSIONS versions and whose log holds a
// million lines; cat of an empty file beside them for scale. Measured, never
// asserted:
//   build/wallnote_startup_benchmark [DOOR [VERSIONS [RUNS]]]
// in the folder TMPDIR names.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board_visits.h"
#include "platform/files.h"
#include "testing/board_files.h"
#include "testing/fakes.h"
#include "testing/full_history.h"

extern char** environ;

namespace wallnote {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the program with standard input from /dev/null and output to
// /dev/null; the milliseconds it took.
double RunOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  return ms;
}

double MedianMs(const std::vector<std::string>& args, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(RunOnce(args));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void WriteConfiguration(int versions) {
  WriteFileBytes("wallnote.cfg", "Wallnote configuration\r\nnew.msg\r\n255\r\n10\r\n10\r\n" +
                                     std::to_string(versions) + "\r\n");
}

int Run(const std::string& door, int versions, int runs) {
  ::setenv("WALLNOTE_LINK", "stdio", 1);
  const std::vector<std::string> visit = {door, "caller.def"};
  double fresh = 0;
  {
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteConfiguration(versions);
    RunOnce(visit);  // creates the board: one version of every slot
    fresh = MedianMs(visit, runs);
  }
  double aged = 0;
  {
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteConfiguration(versions);
    WriteFullHistory(versions);
    WriteFileBytes("wallnote.asn", AllAnyone());
    std::string log;
    for (int i = 0; i < 1000000; ++i) {
      log += "12-22-2026 @ 02:16:06 **** ENTERED: BENCHMARK CALLER NUMBER " +
             std::to_string(i % 1000) + "\r\n";
    }
    WriteFileBytes("wallnote.log", log);
    aged = MedianMs(visit, runs);
  }
  const double cat = MedianMs({"/bin/cat", "/dev/null"}, runs);
  std::printf("start of a visit to the title screen, median of %d starts of %s\n", runs,
              door.c_str());
  std::printf("  new board (one version per slot):           %.3f ms\n", fresh);
  std::printf("  36 slots x %d versions, 1,000,000 log lines: %.3f ms (%.2fx)\n", versions, aged,
              aged / fresh);
  std::printf("  cat of an empty file:                        %.3f ms\n", cat);
  return 0;
}

}  // namespace
}  // namespace wallnote

int main(int argc, char** argv) {
  const std::string door = argc > 1 ? argv[1] : WALLNOTE_BINARY;
  const int versions = argc > 2 ? std::atoi(argv[2]) : 500;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 200;
  if (versions < 1 || runs < 1) {
    std::fprintf(stderr, "usage: wallnote_startup_benchmark [DOOR [VERSIONS [RUNS]]]\n");
    return 1;
  }
  return wallnote::Run(door, versions, runs);
}
