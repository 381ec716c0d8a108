/*
 * Starts a child with fork and execve, polls for its end, stops it and turns its wait status into
 * a value that can be compared and printed. The pid from spawnProcess must be reaped once, by a
 * waitForExit that returns a status or by stopProcess, and not used after that. Failures in the
 * child show up as exit codes: 125 when the parent is already gone, 126 when a file can't be
 * opened, 127 when execve fails.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

ExitStatus ExitStatus::fromWaitStatus(int status)
{
    ExitStatus result;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// Leaves signal at 0, as fromWaitStatus does for an ordinary exit, so the two compare equal for
// the same code.
ExitStatus ExitStatus::exitedWith(int code)
{
    ExitStatus result;
    result.exited = true;
    result.code = code;
    return result;
}

bool operator==(const ExitStatus& a, const ExitStatus& b)
{
    return a.exited == b.exited && a.code == b.code && a.signal == b.signal;
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status)
{
    if (status.exited) {
        return out << "exit code " << status.code;
    }
    return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

namespace {

// The pointers borrow the strings' storage, so the strings must outlive the result and stay
// unchanged. execve needs the null entry at the end.
std::vector<char*> pointersTo(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings) {
        pointers.push_back(const_cast<char*>(s.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Only async-signal-safe calls between fork and exec.
void redirect(const char* path, int flags, int target)
{
    // spawnProcess passes no O_CREAT, so an output file must exist beforehand.
    const int fd = open(path, flags, 0600);
    if (fd < 0) {
        _exit(126);
    }
    // If the target was closed, open may return that very number, and closing it would undo the
    // redirection.
    if (fd != target) {
        dup2(fd, target);
        close(fd);
    }
}

} // namespace

pid_t spawnProcess(const SpawnOptions& options)
{
    if (options.arguments.empty()) {
        throw std::invalid_argument("spawnProcess: no program given");
    }
    // Everything the child needs is prepared before fork.
    std::vector<char*> argv = pointersTo(options.arguments);
    std::vector<char*> envp = pointersTo(options.environment);
    const std::string stdoutPath = options.stdoutPath.empty() ? "/dev/null" : options.stdoutPath;
    const std::string stderrPath = options.stderrPath.empty() ? "/dev/null" : options.stderrPath;

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // A test killed by its time-out must not leave servers or programs behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died between fork and prctl, in which case the death signal would
        // not come.
        if (getppid() != parent) {
            _exit(125);
        }
        // Done before the redirections, which would overwrite a descriptor numbered 0 to 2.
        if (options.passedFd >= 0 && options.passedFd != 3) {
            dup2(options.passedFd, 3);
        }
        redirect("/dev/null", O_RDONLY, 0);
        redirect(stdoutPath.c_str(), O_WRONLY | O_TRUNC, 1);
        redirect(stderrPath.c_str(), O_WRONLY | O_TRUNC, 2);
        // Keeps the test's X connection and pipes out of the child.
        close_range(options.passedFd >= 0 ? 4 : 3, ~0U, 0);
        // dup2 clears close-on-exec on its copy, but a descriptor that was already 3 skipped dup2
        // and may still have the flag.
        if (options.passedFd >= 0) {
            fcntl(3, F_SETFD, 0);
        }
        execve(argv[0], argv.data(), envp.data());
        // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers copied from the
        // parent.
        _exit(127);
    }
    return pid;
}

std::optional<ExitStatus> waitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. The deadline is tested afterwards, so a zero
        // timeout still checks once.
        const pid_t reaped = waitpid(pid, &status, WNOHANG);
        if (reaped == pid) {
            return ExitStatus::fromWaitStatus(status);
        }
        if (reaped < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void stopProcess(pid_t pid, int signal, std::chrono::milliseconds grace)
{
    kill(pid, signal);
    if (!waitForExit(pid, grace)) {
        // SIGKILL can't be caught or ignored, so the wait below needs no time limit.
        kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& names)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Whole names are compared: dropping DISPLAY keeps a variable such as DISPLAY_X.
        const std::string name = text.substr(0, text.find('='));
        bool dropped = false;
        for (const std::string& n : names) {
            dropped = dropped || n == name;
        }
        if (!dropped) {
            result.push_back(text);
        }
    }
    return result;
}
