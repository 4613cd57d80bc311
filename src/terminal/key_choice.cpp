/*
 * Sends a key label piece by piece, setting the colours before each, and leaves 11 on 0 in force
 * for whatever follows.
 */
#include "terminal/key_choice.h"

#include "terminal/terminal.h"

namespace wallnote {

void SendKeyChoice(Terminal& terminal, std::string_view key, std::string_view words,
                   std::string_view open) {
  terminal.SetColor(10, 0);
  terminal.SendText(open);
  terminal.SetColor(15, 1);
  terminal.SendText(key);
  terminal.SetColor(10, 0);
  terminal.SendText("]");
  terminal.SetColor(11, 0);
  terminal.SendText(words);
}

}  // namespace wallnote
