#include "shell/shell_text.h"

#include "platform/cp437.h"
#include "platform/number_text.h"
#include "terminal/ansi_colour.h"
#include "terminal/colour_runs.h"
#include "visit/message_file.h"

namespace wallnote {
namespace {

bool NamesUtf8(std::string_view locale) {
  std::string upper = UpperCase(locale);
  return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
}

std::string Sgr(int fg, int bg) {
  const int foreground = (fg < 8 ? 30 : 90) + kAnsiColourIndex[fg % 8];
  return "\x1b[0;" + std::to_string(foreground) + ";" + std::to_string(40 + kAnsiColourIndex[bg]) +
         "m";
}

}  // namespace

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (setting != nullptr && *setting != '\0') return NamesUtf8(setting);
  }
  return false;
}

std::string ShellText(std::string_view cp437, const ShellOutput& output) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    const auto byte = static_cast<unsigned char>(ch);
    const bool control = byte < 0x20 || byte == 0x7F;
    if (output.terminal && control) {
      if (output.utf8) {
        AppendUtf8(Cp437Glyph(byte), out);
      } else {
        out += '?';
      }
    } else if (output.utf8) {
      AppendUtf8(Cp437ToUnicode(byte), out);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string CutToWidth(std::string_view cp437, const ShellOutput& output) {
  // Every code page 437 byte is one column, so the cut is made before the
  // bytes become UTF-8 and never splits a character.
  if (output.terminal && output.width > 0 &&
      cp437.size() > static_cast<std::size_t>(output.width)) {
    cp437 = cp437.substr(0, static_cast<std::size_t>(output.width));
  }
  return ShellText(cp437, output);
}

std::string ShowMessageText(const std::string& file, const ShellOutput& output) {
  std::string out;
  ColoursInForce colours;
  for (const std::string& line : MessageLines(file)) {
    const ColoursInForce before = colours;
    const std::vector<ColourRun> runs = ColourRuns(line, colours);
    if (output.terminal) {
      // Each line ends in the terminal's own colours, so a background never
      // spills past the text; the next one starts in the colours in force.
      int fg = before.fg;
      int bg = before.bg;
      out += Sgr(fg, bg);
      for (const ColourRun& run : runs) {
        if (run.fg != fg || run.bg != bg) out += Sgr(run.fg, run.bg);
        fg = run.fg;
        bg = run.bg;
        out += ShellText(run.text, output);
      }
      out += "\x1b[0m";
    } else {
      for (const ColourRun& run : runs) out += ShellText(run.text, output);
    }
    out += '\n';
  }
  return out;
}

}  // namespace wallnote
