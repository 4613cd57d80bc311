#include "web/board_page.h"

#include "platform/clock.h"
#include "platform/cp437.h"
#include "terminal/colour_runs.h"
#include "terminal/pipe_colours.h"
#include "visit/caller.h"
#include "visit/message_file.h"

namespace wallnote {
namespace {

// The 16 PC text colours, as the VGA palette shows them.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// Only styles written here apply: no script, no fetch, no form, no base.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

// 80 columns of DejaVu Sans Mono and its kin are about 48.2 em wide: the font
// shrinks with a phone's width down to 7px, and below that the message
// scrolls sideways; a line is never wrapped.
constexpr const char* kStyle =
    "html{background:#000;color:#aaa;-webkit-text-size-adjust:100%;text-size-adjust:100%}\n"
    "body{margin:0;padding:1rem 0.5rem;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\","
    "Consolas,Menlo,monospace}\n"
    "main{max-width:80ch;margin:0 auto}\n"
    "section{margin:0 0 1.5em 0;font-size:clamp(7px,calc((100vw - 1rem) / 48.5),16px)}\n"
    "pre{margin:0;width:80ch;max-width:100%;overflow-x:auto;white-space:pre;line-height:1.2;"
    "font:inherit;font-size:1em}\n"
    "p.about{margin:0.3em 0 0 0;color:#555;font-size:0.85em}\n"
    "h1{font-size:1rem;font-weight:normal;color:#55ffff;margin:0 auto 1em auto;max-width:80ch}\n";

void AppendEscaped(char32_t c, std::string& out) {
  switch (c) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    case U'"':
      out += "&quot;";
      return;
    case U'\'':
      out += "&#39;";
      return;
    default:
      AppendUtf8(c, out);
  }
}

// Caller text as HTML text: every byte through the PC's glyphs, then escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) AppendEscaped(Cp437Glyph(static_cast<unsigned char>(ch)), out);
  return out;
}

void AppendMessage(const PageMessage& message, ColoursInForce& colours, std::string& page) {
  page += "<section id=\"slot-";
  page += message.slotId;
  page += "\">\n<pre>\n";  // the parser drops a line end straight after <pre>
  bool first = true;
  for (const std::string& line : MessageLines(message.file)) {
    if (!first) page += '\n';
    first = false;
    for (const ColourRun& run : ColourRuns(line, colours)) {
      page += "<span class=\"f" + std::to_string(run.fg) + " b" + std::to_string(run.bg) + "\">";
      page += Escaped(run.text);
      page += "</span>";
    }
  }
  page += "</pre>\n<p class=\"about\">Message ";
  page += message.slotId;
  if (!message.author.empty()) page += " by " + Escaped(message.author);
  if (message.date != 0) {
    page += ", <time datetime=\"" + DateTimeText(UtcDateTime(message.date), 'T') + "Z\">" +
            DateTimeText(LocalDateTime(message.date)) + "</time>";
  }
  page += "</p>\n</section>\n";
}

constexpr std::string_view kGeneratorStart = "<meta name=\"generator\" content=\"";
constexpr std::string_view kGenerationWord = " generation ";

}  // namespace

std::optional<std::int64_t> PageGeneration(std::string_view pageStart) {
  const std::string start =
      std::string(kGeneratorStart) + std::string(kProgName) + std::string(kGenerationWord);
  const std::size_t at = pageStart.find(start);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = pageStart.substr(at + start.size());
  std::int64_t value = 0;
  std::size_t digits = 0;
  while (digits < rest.size() && digits < 18 && rest[digits] >= '0' && rest[digits] <= '9') {
    value = value * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits >= rest.size() || rest[digits] != '"') return std::nullopt;
  return value;
}

std::string FormatBoardPage(const std::vector<PageMessage>& messages, std::int64_t writtenAt,
                            std::int64_t generation) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  page += kPolicy;
  page += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += kGeneratorStart;
  page += kProgName;
  page += kGenerationWord;
  page += std::to_string(generation);
  page += "\">\n<title>";
  page += kProgName;
  page += "</title>\n<style>\n";
  page += kStyle;
  for (int i = 0; i < 16; ++i) {
    page += ".f" + std::to_string(i) + "{color:" + kPalette[i] + "}";
    if (i < 8) page += ".b" + std::to_string(i) + "{background:" + kPalette[i] + "}";
    page += '\n';
  }
  page += "</style>\n</head>\n<body>\n<h1>The wall as of ";
  page += DateTimeText(LocalDateTime(writtenAt));
  page += "</h1>\n<main>\n";
  // The colours run on from one message to the next, as when the read
  // command shows all of them.
  ColoursInForce colours;
  for (const PageMessage& message : messages) AppendMessage(message, colours, page);
  page += "</main>\n</body>\n</html>\n";
  return page;
}

std::string PageText(const std::string& file) {
  std::string text;
  bool first = true;
  for (const std::string& line : MessageLines(file)) {
    if (!first) text += '\n';
    first = false;
    for (char ch : PlainText(line)) AppendUtf8(Cp437Glyph(static_cast<unsigned char>(ch)), text);
  }
  return text;
}

}  // namespace wallnote
