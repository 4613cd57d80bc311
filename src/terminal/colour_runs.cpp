/*
 * Turns one line with pipe codes into coloured runs: the walker reports colours and text to a
 * sink, which writes straight into the caller's run list and colours.
 */
#include "terminal/colour_runs.h"

#include "terminal/pipe_colours.h"

namespace wallnote {
namespace {

class RunSink final : public PipeColourSink {
 public:
  RunSink(std::vector<ColourRun>& runs, ColoursInForce& colours) : runs_(runs), colours_(colours) {}
  void SetColor(int fg, int bg) override {
    colours_.fg = ShownForeground(fg);
    colours_.bg = ShownBackground(bg);
  }
  void Text(std::string_view text) override {
    // Comparing with the last run, not splitting at each code, joins "|12a|12b" into one run and
    // leaves no empty run for a code without text.
    if (runs_.empty() || runs_.back().fg != colours_.fg || runs_.back().bg != colours_.bg) {
      runs_.push_back(ColourRun{colours_.fg, colours_.bg, ""});
    }
    runs_.back().text += text;
  }

 private:
  std::vector<ColourRun>& runs_;
  ColoursInForce& colours_;
};

}  // namespace

std::vector<ColourRun> ColourRuns(std::string_view line, ColoursInForce& colours) {
  std::vector<ColourRun> runs;
  RunSink sink(runs, colours);
  WalkPipeColours(line, sink);
  return runs;
}

}  // namespace wallnote
