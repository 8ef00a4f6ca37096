// A child process for end-to-end tests: the real program (or a tool) run in
// its own working directory, its output kept in files, killed by process id
// when it does not end.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (searched in PATH when it has no slash) in cwd, with
  // extra "NAME=value" settings added to the environment.
  bool Start(const std::vector<std::string>& argv, const std::string& cwd,
             const std::vector<std::string>& env = {});
  // From the next Start on, standard output and error are pipes whose
  // reading ends are closed before the program runs: every write to them
  // fails (and raises SIGPIPE), and Stdout and Stderr stay empty.
  void CloseOutputReaders() { readers_gone_ = true; }
  // The exit status (or 128 + signal), or -1 when it did not end in time.
  int Wait(int timeout_ms);
  bool Running();
  void Kill();
  pid_t pid() const { return pid_; }

  std::string Stdout() const;
  std::string Stderr() const;
  // Waits until standard output or error contains the text.
  bool WaitForOutput(const std::string& text, int timeout_ms, bool stderr_stream = false);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string out_path_, err_path_;
  bool readers_gone_ = false;
};

// A fresh empty directory under the test's temporary directory.
std::string MakeTempDir(const std::string& tag);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

// Runs xdotool with the arguments against the test display; true on success.
bool Xdotool(const std::vector<std::string>& args);
// Clicks the left button at a point of a window.
bool ClickAt(unsigned long window, int x, int y);
// Focuses a window (a text field), types the text and presses Return.
bool TypeAndReturn(unsigned long window, const std::string& text);
