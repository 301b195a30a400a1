/*
 * Starts a program with its standard input and output on pipes and exchanges text with it. The
 * parent writes to in_, reads whole lines from out_ through buffer_, and uses pid_ to signal and
 * reap the child. Wait sets pid_ to -1, after which Kill and the destructor leave the process
 * alone. RunWithInput puts these steps in order for a complete run: write, close the input, read
 * to the end, then wait.
 */
#include "support/Process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace tb::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // If the child kept the write end of its own input, it would never see end of file there.
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> args;
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        // execv needs a null after the last argument. The pointers refer to the strings in argv,
        // so nothing is copied.
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output
        // inherited from the parent; 127 is the shell's code for a command not found.
        _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end, reading would not reach end of file even after the
    // child had exited.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // Writing to a child that has exited then returns an error, which ends the loop in Write,
    // where the signal would kill the whole test process. The setting applies process-wide.
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    CloseInput();
    if (out_ >= 0) {
        close(out_);
    }
    if (pid_ > 0) {
        // A child that was not waited for is killed and then reaped, so no zombie process stays
        // behind.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::Write(const std::string& text) {
    size_t done = 0;
    while (in_ >= 0 && done < text.size()) {
        // A pipe may accept only part of the text, so the loop goes on from what was taken.
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
}

void ChildProcess::CloseInput() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
}

bool ChildProcess::ReadLine(std::string& line, int timeoutMs) {
    for (;;) {
        // Lines already buffered are served before the pipe is read. After a chunk "one\ntwo\nth",
        // two calls return "one" and "two", and "th" stays until its newline arrives.
        if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
            line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return true;
        }
        pollfd waitFor{out_, POLLIN, 0};
        // The timeout applies to each wait for data, not to the whole line. Timeout, error and end
        // of output all return false and leave line unchanged.
        if (poll(&waitFor, 1, timeoutMs) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int ChildProcess::Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) {
        return -1;
    }
    pid_ = -1;
    // An exit with 3 gives 3; a child ended by signal 9 gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Kill(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

RunResult RunWithInput(const std::vector<std::string>& argv, const std::string& input) {
    // A game run in a test never reaches the network: unless the test names its
    // own endpoint, the remote configuration is asked of an address the HTTP
    // client refuses at once (not HTTPS), so start-up takes the same frames on
    // every machine.
    std::vector<std::string> args = argv;
    if (!args.empty() && args[0] == TB_EXECUTABLE &&
        std::find(args.begin(), args.end(), "--config-url") == args.end()) {
        args.insert(args.end(), {"--config-url", "http://offline.invalid/app.json"});
    }
    ChildProcess child(args);
    child.Write(input);
    child.CloseInput();
    RunResult result;
    std::string line;
    while (child.ReadLine(line, 60000)) {
        result.lines.push_back(line);
    }
    // Waiting comes after the output is drained, since a child blocked on a full pipe would not
    // exit.
    result.exitCode = child.Wait();
    return result;
}

}  // namespace tb::test
