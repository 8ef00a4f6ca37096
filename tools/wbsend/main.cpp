// wbsend [-g GROUP] [-p PORT] [-t TTL] [SCRIPT]: plays a script of data units
// and telepointer datagrams (UnitScript.h) to a group; the script comes from
// standard input when no file is named.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/wbsend/GroupSender.h"
#include "tools/wbsend/UnitScript.h"

// Exits with 2 for usage and script errors, and with 1 when the socket cannot be opened or a send
// fails.
int main(int argc, char** argv) {
  std::string group = "224.2.2.2";
  int port = 6543, ttl = 15;
  int option;
  while ((option = getopt(argc, argv, "g:p:t:")) != -1) {
    switch (option) {
      case 'g': group = optarg; break;
      // atoi gives 0 for text that is not a number, without reporting anything.
      case 'p': port = std::atoi(optarg); break;
      case 't': ttl = std::atoi(optarg); break;
      default:
        std::fprintf(stderr, "usage: wbsend [-g GROUP] [-p PORT] [-t TTL] [SCRIPT]\n");
        return 2;
    }
  }
  std::ifstream file;
  if (optind < argc) {
    file.open(argv[optind]);
    if (!file) {
      std::fprintf(stderr, "wbsend: cannot read %s\n", argv[optind]);
      return 2;
    }
  }
  // The reference binds to the file only when a name was given; otherwise lines come from standard
  // input.
  std::istream& script = optind < argc ? file : std::cin;
  GroupSender sender;
  if (!sender.Open(group, port, ttl)) {
    std::fprintf(stderr, "wbsend: %s\n", sender.error().c_str());
    return 1;
  }
  std::string line;
  // number counts every line, blank and comment lines included, so messages match the script's own
  // line numbers.
  for (int number = 1; std::getline(script, line); ++number) {
    ScriptStep step;
    std::string error;
    if (!ParseScriptLine(line, &step, &error)) {
      std::fprintf(stderr, "wbsend: line %d: %s\n", number, error.c_str());
      return 2;
    }
    // sent starts true so that sleep and kNothing steps never trip the failure check.
    bool sent = true;
    if (step.kind == ScriptStep::kUnit) sent = sender.SendUnit(step.unit.bytes());
    if (step.kind == ScriptStep::kPointer) sent = sender.SendPointer(step.unit.bytes());
    // Milliseconds are scaled to the microseconds usleep expects.
    if (step.kind == ScriptStep::kSleep) usleep(static_cast<useconds_t>(step.sleep_ms) * 1000);
    if (!sent) {
      std::fprintf(stderr, "wbsend: line %d: %s\n", number, sender.error().c_str());
      return 1;
    }
  }
  return 0;
}
