#pragma once

#include <string>
#include <string_view>

namespace wallnote {

class Terminal;

// Takes a stored message line apart for whoever shows it: the colour changes
// its pipe codes make and the text between them, in order.
class PipeColourSink {
 public:
  virtual ~PipeColourSink() = default;
  // A code set these colours; the numbers are as read, before the range rule.
  virtual void SetColor(int fg, int bg) = 0;
  // Text shown in the colours in force.
  virtual void Text(std::string_view text) = 0;
};

// Walks one stored message line: a "|" and the two characters after it, read
// as a number, set the foreground (0-15) or the background (16-23) instead of
// being shown; everything else is text. No colour is set or reset at the
// start or end of the line.
void WalkPipeColours(std::string_view line, PipeColourSink& sink);

// WalkPipeColours for a line that arrives in pieces (a line of any length
// read in constant memory): the sink gets the colours and text that the whole
// line gives. A code cut by the end of a piece waits for the next one.
class PipeColourWalker {
 public:
  // Walks the next piece of the line; after the last piece (lineEnds) the
  // walker is ready for the next line.
  void Walk(std::string_view piece, bool lineEnds, PipeColourSink& sink);

 private:
  int rememberedFg_ = 0;
  int rememberedBg_ = 0;
  std::string carry_;
};

// Shows one stored message line as WalkPipeColours takes it apart; the line
// ends with CR LF.
void RenderLine(Terminal& terminal, std::string_view line);

// RenderLine for a line that arrives in pieces: the bytes sent are those
// RenderLine sends for the whole line.
class LineRenderer {
 public:
  explicit LineRenderer(Terminal& terminal) : terminal_(terminal) {}

  // Shows the next piece of the line; the last piece (lineEnds) ends the
  // line with CR LF.
  void Render(std::string_view piece, bool lineEnds);

 private:
  Terminal& terminal_;
  PipeColourWalker walker_;
};

// The text a stored line shows, every colour code taken out.
std::string PlainText(std::string_view line);

// The colours a screen shows for the numbers a code gives, by SetColor's range
// rule: a foreground outside 0-15 acts as 15, a background outside 0-7 as 0.
inline int ShownForeground(int fg) { return fg < 0 || fg > 15 ? 15 : fg; }
inline int ShownBackground(int bg) { return bg < 0 || bg > 7 ? 0 : bg; }

}  // namespace wallnote
