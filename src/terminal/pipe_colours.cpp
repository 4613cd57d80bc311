#include "terminal/pipe_colours.h"

#include "platform/number_text.h"
#include "terminal/terminal.h"

namespace wallnote {
namespace {

// The furthest a "|" at position p looks ahead: a foreground code, a
// background code and the test after it reach p + 6.
constexpr std::size_t kLookAhead = 6;

// The number the (up to) two characters after 1-based position q spell.
double NumberAfter(std::string_view line, std::size_t q) {
  if (q >= line.size()) return 0;
  return ReadNumber(line.substr(q, 2));
}

bool PipeAt(std::string_view line, std::size_t p) {
  return p >= 1 && p <= line.size() && line[p - 1] == '|';
}

class TerminalSink final : public PipeColourSink {
 public:
  explicit TerminalSink(Terminal& terminal) : terminal_(terminal) {}
  void SetColor(int fg, int bg) override { terminal_.SetColor(fg, bg); }
  void Text(std::string_view text) override { terminal_.SendText(text); }

 private:
  Terminal& terminal_;
};

class PlainSink final : public PipeColourSink {
 public:
  void SetColor(int, int) override {}
  void Text(std::string_view text) override { text_ += text; }
  std::string text_;
};

}  // namespace

void WalkPipeColours(std::string_view line, PipeColourSink& sink) {
  PipeColourWalker walker;
  walker.Walk(line, true, sink);
}

void PipeColourWalker::Walk(std::string_view piece, bool lineEnds, PipeColourSink& sink) {
  std::string joined;
  std::string_view line = piece;
  if (!carry_.empty()) {
    joined = carry_;
    joined += piece;
    carry_.clear();
    line = joined;
  }
  const std::size_t n = line.size();
  std::size_t textStart = 0;  // 0-based start of the run of plain text not yet sent
  std::size_t textLength = 0;
  auto sendText = [&] {
    if (textLength > 0) sink.Text(line.substr(textStart, textLength));
    textLength = 0;
  };
  auto addText = [&](std::size_t p) {
    if (textLength == 0) textStart = p - 1;
    ++textLength;
  };

  // Positions are 1-based. After a code that applies, p stands on the code's
  // second character, so a "|" there starts the next code at once.
  for (std::size_t p = 1; p <= n; ++p) {
    if (line[p - 1] == '|' && !lineEnds && p + kLookAhead > n) {
      // What this "|" means depends on bytes still to come.
      carry_ = std::string(line.substr(p - 1));
      break;
    }
    if (line[p - 1] != '|' || p + 2 > n) {
      addText(p);
      continue;
    }
    sendText();
    double v = NumberAfter(line, p);
    if (v > -1 && v < 16) {
      rememberedFg_ = NearestInteger(v);
      sink.SetColor(rememberedFg_, rememberedBg_);
      p += 2;
    }
    v = NumberAfter(line, p);
    if (PipeAt(line, p) && v <= 23) {
      rememberedBg_ = NearestInteger(v) - 16;
      sink.SetColor(rememberedFg_, rememberedBg_);
      p += 2;
    }
    v = NumberAfter(line, p);
    if (PipeAt(line, p) && v > 23) sink.Text("|");
  }
  sendText();
  if (!lineEnds) return;
  rememberedFg_ = 0;
  rememberedBg_ = 0;
}

void RenderLine(Terminal& terminal, std::string_view line) {
  TerminalSink sink(terminal);
  WalkPipeColours(line, sink);
  terminal.SendLine("");
}

void LineRenderer::Render(std::string_view piece, bool lineEnds) {
  TerminalSink sink(terminal_);
  walker_.Walk(piece, lineEnds, sink);
  if (lineEnds) terminal_.SendLine("");
}

std::string PlainText(std::string_view line) {
  PlainSink sink;
  WalkPipeColours(line, sink);
  return std::move(sink.text_);
}

}  // namespace wallnote
