#pragma once

namespace wallnote {

struct ShellContext;
struct ShellRequest;

// wallnote --ban WHO [UNTIL]: WHO (a caller's name, "[TAG]" or an address or
// range, as wallnote.ban reads them) may not write on the wall, until the end
// of the day UNTIL (YYYY-MM-DD) or for good. A WHO the file already names
// gets the new date on its line instead of a second line. wallnote.ban is
// changed under the board lock and written whole, every other line kept as it
// is, and the log gets "*** BAN SET: " and WHO. Guest, the name of every
// caller without a BBS, is refused: their address is what names them.
void BanCaller(const ShellRequest& request, ShellContext& context);

// wallnote --unban WHO: every line of wallnote.ban that names WHO goes, the
// rest kept as it is, logged "*** BAN LIFTED: " and WHO; a WHO the file does
// not name is refused.
void UnbanCaller(const ShellRequest& request, ShellContext& context);

}  // namespace wallnote
