#pragma once

namespace wallnote {

struct Door;

// The sysop's A command. Shows "Assign Messages", then asks turn by turn for a
// kind (anyone, password, security level, user) with its value and for one
// slot or all of them, collecting the changes in a copy of the table and
// logging each one (a password as ten dots, never itself). Q, or an empty
// password, level 0 or an empty user name, ends the turns; if anything was
// assigned the sysop is asked whether to save, and only a yes replaces the
// table and wallnote.asn. A failure to write either file is fatal.
void AssignCommand(Door& door);

}  // namespace wallnote
