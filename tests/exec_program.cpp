/*
 * Replaces the calling process with the program, after environment changes that execvp's own PATH
 * search already sees.
 */
#include "exec_program.h"

#include <unistd.h>

#include <cstdlib>

namespace wallnote {

void ExecProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& env) {
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  // Pointers are taken only once words is complete, since growing it later could leave them
  // dangling.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace wallnote
