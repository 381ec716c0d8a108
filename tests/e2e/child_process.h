#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

// How a child process ended: an exit code, or the signal that killed it.
struct ExitStatus {
    bool exited = false;
    int code = 0;
    int signal = 0;

    static ExitStatus fromWaitStatus(int status);
    static ExitStatus exitedWith(int code);
};

bool operator==(const ExitStatus& a, const ExitStatus& b);
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

struct SpawnOptions {
    std::vector<std::string> arguments;   // arguments[0] is the program's path
    std::vector<std::string> environment; // "NAME=value", the child's whole environment
    std::string stdoutPath;               // empty: /dev/null
    std::string stderrPath;               // empty: /dev/null
    int passedFd = -1;                    // when set, becomes descriptor 3 of the child
};

// fork and exec; throws std::runtime_error when fork fails. A failed exec
// shows up as exit code 127.
pid_t spawnProcess(const SpawnOptions& options);

// Reaps the child if it ends within the timeout.
std::optional<ExitStatus> waitForExit(pid_t pid, std::chrono::milliseconds timeout);

// Sends the signal, waits up to grace for the child to end, then kills and reaps it.
void stopProcess(pid_t pid, int signal, std::chrono::milliseconds grace);

// This process's environment without the named variables, as "NAME=value" entries.
std::vector<std::string> environmentWithout(const std::vector<std::string>& names);
