#pragma once

#include "child_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// The path of the varnolo binary under test.
const char* demoBinaryPath();

// The real varnolo binary, started with fork/exec and never left running:
// the destructor kills it if it is still alive.
class DemoProcess {
public:
    // display: the DISPLAY to give it, or nullopt to start it without one.
    // extraEnvironment: further "NAME=value" entries, overriding inherited ones.
    // commandPrefix: a program that runs it, with its arguments (a tool like valgrind).
    explicit DemoProcess(const std::optional<std::string>& display,
                         const std::vector<std::string>& extraEnvironment = {},
                         const std::vector<std::string>& commandPrefix = {});
    ~DemoProcess();

    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    pid_t pid() const { return pid_; }

    // True until the process has ended (whether or not it was reaped yet).
    bool isRunning();

    // Waits for the process to end; nullopt if it is still running at the timeout.
    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout);

    // What it wrote so far. Its standard output is a file, so block-buffered:
    // read it after the process has ended.
    std::string standardOutput() const;
    std::string standardError() const;

    // utime + stime of the whole process from /proc/<pid>/stat, in clock ticks.
    long cpuTicks() const;

    // VmRSS from /proc/<pid>/status, in KiB.
    long residentKibibytes() const;

    // Time the main thread has spent on a processor, from /proc/<pid>/schedstat:
    // unlike clock ticks it moves for every event the thread handles.
    long long mainThreadRunNanoseconds() const;

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> exitStatus_;
    std::string stdoutPath_;
    std::string stderrPath_;
};
