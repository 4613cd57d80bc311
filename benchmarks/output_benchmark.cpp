// The output path: how fast a whole board of coloured messages and a long
// log page through the terminal to an in-memory line. Run
// build/wallnote_benchmarks; nothing here is a test.
#include <benchmark/benchmark.h>

#include "board/read_messages.h"
#include "history/keep_version.h"
#include "terminal/pager.h"
#include "terminal/pipe_colours.h"
#include "testing/door_fixture.h"
#include "testing/full_history.h"
#include "visit/message_file.h"
#include "visit/slots.h"
#include "web/write_board_page.h"

namespace wallnote {
namespace {

std::vector<std::string> ColouredLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) {
    lines.push_back("|1" + std::to_string(i % 6) + "A line of a message with |14colour|15 and " +
                    "|17background|16 codes in it, about seventy bytes");
  }
  return lines;
}

void BM_RenderLine(benchmark::State& state) {
  TestDevices d;
  d.terminal.SetGraphicsMode(1);
  const std::string line = ColouredLines()[3];
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    RenderLine(d.terminal, line);
    if (d.link.sent().size() > (1 << 20)) d.link.TakeSent();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_RenderLine);

void BM_ReadWholeBoard(benchmark::State& state) {
  ScopedTempDir dir;
  for (char id : kSlotIds) {
    WriteFileBytes(MessageFileName(id),
                   FormatMessageFile(MessageRecord{id, "Benchmark Caller", ColouredLines(), "|15"},
                                     MessageForm::kEdited));
  }
  TestDevices d;
  d.terminal.SetGraphicsMode(1);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    for (char id : kSlotIds) ShowMessage(d.terminal, id);
    d.terminal.Flush();
    benchmark::DoNotOptimize(d.link.TakeSent());
  }
}
BENCHMARK(BM_ReadWholeBoard);

// One save of a caller's message on a board whose every slot already keeps
// state.range(0) versions, the limit of line 6: retention included, the
// saves going round the slots so that every slot stays full. The board and
// each slot's first save (an older board's first look at its history) are
// made before the clock starts. TMPDIR names the folder: a tmpfs measures
// the door's own work, a disk adds its syncs.
void BM_SaveWithHistory(benchmark::State& state) {
  const int versions = static_cast<int>(state.range(0));
  ScopedTempDir dir;
  FixedClock clock;
  WriteFullHistory(versions);
  int saves = 0;
  bool tooLargeLogged = false;
  auto save = [&] {
    const char id = kSlotIds[static_cast<std::size_t>(saves % kSlotCount)];
    ++saves;
    ReplaceMessageFile(clock, versions, id,
                       BenchmarkMessage(id, saves % 3 != 0 ? "MARY JONES" : "A VANDAL",
                                        "Saved by the benchmark, number " + std::to_string(saves)),
                       VersionKind::kEdit, tooLargeLogged);
  };
  for (int i = 0; i < kSlotCount; ++i) save();
  for (auto _ : state) save();  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
}
BENCHMARK(BM_SaveWithHistory)
    ->Arg(10)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_WriteBoardPage(benchmark::State& state) {
  ScopedTempDir dir;
  FixedClock clock;
  bool tooLargeLogged = false;
  for (char id : kSlotIds) {
    ReplaceMessageFile(
        clock, 50, id,
        FormatMessageFile(MessageRecord{id, "Benchmark Caller", ColouredLines(), "|15"},
                          MessageForm::kEdited),
        VersionKind::kEdit, tooLargeLogged);
  }
  while (state.KeepRunning()) WriteBoardPage("wall.html", clock);
}
BENCHMARK(BM_WriteBoardPage)->Unit(benchmark::kMillisecond);

void BM_PageLongLogNonstop(benchmark::State& state) {
  ScopedTempDir dir;
  std::string log;
  for (int i = 0; i < 100000; ++i)
    log += "12-22-2026 @ 02:16:06 **** ENTERED: Benchmark Caller\r\n";
  WriteFileBytes("wallnote.log", log);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    state.PauseTiming();
    TestDevices d;
    d.keys.Type("n");
    state.ResumeTiming();
    PageFile(d.terminal, "wallnote.log", false, ErrorLocation::kLogRead);
    d.terminal.Flush();
    benchmark::DoNotOptimize(d.link.sent().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_PageLongLogNonstop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wallnote

BENCHMARK_MAIN();
