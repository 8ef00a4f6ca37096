// External programs that the presenter starts on every station: each runs
// as "./" followed by its file name, directly (never through a shell), in a
// child process that leads its own process group, and is stopped by SIGINT
// to that group.
#pragma once
#include <sys/types.h>

#include "document/ChildReaper.h"
#include "objects/TavoObject.h"

class Application : public TavoObject {
 public:
  Application(int begin, int end, const char* directory, const char* filename, int number);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The object itself: an application is never copied.
  TavoObject* Clone() override { return this; }
  int GetType() override { return TYPE_APPLICATION; }
  void Write(FILE* out) override;
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int page, int* length) override;

  // Starts the program and returns begin; -1 when it runs already, when the
  // name is refused or no child process could be made. The child is reaped
  // when it ends, by the SIGCHLD handler.
  int Start();
  // SIGINT to the program's process group when it runs and has not been
  // reaped (its id may name another program then); not running after.
  void Stop();

  // A name that stays inside the working directory: relative, its
  // components neither empty nor "..", and not ending in ".".
  static bool AcceptableName(const char* name);

  char* filename;
  char* directory;
  int running = 0;
  int begin;
  int end;
  pid_t pid = 0;
  WatchedChild child;  // the reaper's record of pid
};
