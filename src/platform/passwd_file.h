#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// The name of user uid in the text of a passwd file: the first line whose
// third colon-separated field is uid, written as a whole number. Nothing when
// no line names it.
std::optional<std::string> UserNameIn(std::string_view passwdText, uid_t uid);

// The name of user uid from /etc/passwd, read directly: a static program has
// no name service switch to ask, and getpwuid would need the build machine's
// C library at run time. Nothing when the file names no such user or cannot
// be read.
std::optional<std::string> UserName(uid_t uid);

}  // namespace wallnote
