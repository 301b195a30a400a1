#pragma once

#include <string>
#include <vector>

namespace tb::test {

// A child process with pipes to its standard input and output.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& text);
    void CloseInput();
    // One line of output without its newline; false at end of output or
    // after timeoutMs without a whole line.
    bool ReadLine(std::string& line, int timeoutMs = 10000);
    // Waits for the exit and returns its code (128 + signal when killed).
    int Wait();
    void Kill(int signal);
    int Pid() const { return pid_; }

  private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the program with the script on its standard input and collects every
// output line.
RunResult RunWithInput(const std::vector<std::string>& argv, const std::string& input);

}  // namespace tb::test
