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

// Shows one stored message line as WalkPipeColours takes it apart; the line
// ends with CR LF.
void RenderLine(Terminal& terminal, std::string_view line);

// The text a stored line shows, every colour code taken out.
std::string PlainText(std::string_view line);

// The colours a screen shows for the numbers a code gives, by SetColor's range
// rule: a foreground outside 0-15 acts as 15, a background outside 0-7 as 0.
inline int ShownForeground(int fg) { return fg < 0 || fg > 15 ? 15 : fg; }
inline int ShownBackground(int bg) { return bg < 0 || bg > 7 ? 0 : bg; }

}  // namespace wallnote
