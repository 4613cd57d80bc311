#include "visit/drop_file.h"

#include "platform/files.h"
#include "platform/number_text.h"
#include "visit/caller_fields.h"
#include "visit/door32_sys.h"
#include "visit/door_sys.h"
#include "visit/dorinfo_def.h"

namespace wallnote {
namespace {

// Every format has at least this many lines, so they are read before the
// format is known.
constexpr std::size_t kLinesOfEveryFormat = 11;

// The lines a format reads: those it needs, then those it takes when there.
struct FormatLines {
  std::size_t needed;
  std::size_t optional;
};

FormatLines LinesOf(DropFileFormat format) {
  switch (format) {
    case DropFileFormat::kDoor32Sys:
      return {kDoor32SysLines, 0};
    case DropFileFormat::kDoorSys:
      return {kDoorSysLines, 0};
    case DropFileFormat::kDorinfo:
      break;
  }
  return {kDorinfoLines, 1};
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Reads the next line whole, at most kLongestDropFileLine bytes of it; false
// at the end of the file. A longer line is no drop file: its bytes are never
// held.
bool NextLine(LineReader& reader, std::string& line) {
  bool lineEnds = false;
  if (!reader.NextPiece(line, lineEnds)) return false;
  std::string piece;
  while (line.size() <= kLongestDropFileLine && !lineEnds) {
    reader.NextPiece(piece, lineEnds);
    line += piece;
  }
  if (line.size() > kLongestDropFileLine) ThrowDropFileError();
  return true;
}

void ReadLines(LineReader& reader, std::vector<std::string>& lines, std::size_t count,
               bool needed) {
  std::string line;
  while (lines.size() < count) {
    if (!NextLine(reader, line)) {
      if (needed) ThrowDropFileError();
      return;
    }
    lines.push_back(line);
  }
}

}  // namespace

DropFileFormat DetectDropFileFormat(std::string_view path, const std::vector<std::string>& lines) {
  const std::string name = UpperCase(BaseName(path));
  if (name == "DOOR32.SYS") return DropFileFormat::kDoor32Sys;
  if (name == "DOOR.SYS") return DropFileFormat::kDoorSys;
  if (name.starts_with("DORINFO") && name.ends_with(".DEF")) return DropFileFormat::kDorinfo;
  if (lines.empty()) return DropFileFormat::kDorinfo;
  const std::string_view first = WithoutBlanksAround(lines[0]);
  if ((first == "0" || first == "1" || first == "2") && lines.size() >= kLinesOfEveryFormat) {
    return DropFileFormat::kDoor32Sys;
  }
  if (IsDoorSysPortLine(lines[0])) return DropFileFormat::kDoorSys;
  return DropFileFormat::kDorinfo;
}

Caller ReadDropFile(const std::string& path) {
  LineReader reader(path, ErrorLocation::kDropFile);
  std::vector<std::string> lines;
  ReadLines(reader, lines, kLinesOfEveryFormat, false);
  const DropFileFormat format = DetectDropFileFormat(path, lines);
  const FormatLines wanted = LinesOf(format);
  ReadLines(reader, lines, wanted.needed, true);
  ReadLines(reader, lines, wanted.needed + wanted.optional, false);
  switch (format) {
    case DropFileFormat::kDoor32Sys:
      return ParseDoor32Sys(lines);
    case DropFileFormat::kDoorSys:
      return ParseDoorSys(lines);
    case DropFileFormat::kDorinfo:
      break;
  }
  return ParseDorinfo(lines);
}

}  // namespace wallnote
