#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failures.h"

namespace wallnote {

// The reading rule for the text files a sysop writes for the door (its
// wallnote.bbs, wallnote.ban and wallnote.words): a file that is valid UTF-8
// is UTF-8, each character becoming its code page 437 byte ("?" for one code
// page 437 cannot show); any other file is code page 437 already, bytes as
// they are. The door's texts are code page 437 either way.
std::string SysopTextToCp437(std::string_view bytes);

// True when the bytes are valid UTF-8 throughout (ASCII text is), so that
// the rule above reads them as UTF-8.
bool IsUtf8Text(std::string_view bytes);

// The lines of such a file in the board folder (line ends LF or CR LF, a
// Ctrl-Z ends the text), by that rule; nothing when there is no such file. A
// file that cannot be read throws FatalError with the location.
std::optional<std::vector<std::string>> ReadSysopTextFile(const std::string& name,
                                                          ErrorLocation location);

}  // namespace wallnote
