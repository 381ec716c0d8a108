/*
 * Runs the program under test as a child with its own environment and captures its output in two
 * temporary files. The constructor spawns it, waitForExit remembers the status once the child is
 * reaped, and the destructor kills it if no status is known and then removes the files. The
 * measuring methods read /proc by pid and throw when the expected field is not there.
 */
#include "demo_process.h"

#include "temp_file.h"

#include <csignal>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#ifndef VARNOLO_BINARY
#error "VARNOLO_BINARY must name the varnolo executable"
#endif

namespace {

std::string variableName(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

} // namespace

const char* demoBinaryPath()
{
    return VARNOLO_BINARY;
}

DemoProcess::DemoProcess(const std::optional<std::string>& display,
                         const std::vector<std::string>& extraEnvironment,
                         const std::vector<std::string>& commandPrefix)
{
    // A cached shader can compile "successfully" where a fresh one fails.
    std::vector<std::string> added = {"MESA_SHADER_CACHE_DISABLE=true"};
    if (display) {
        added.push_back("DISPLAY=" + *display);
    }
    added.insert(added.end(), extraEnvironment.begin(), extraEnvironment.end());

    // Inherited variables that are set again below are dropped, so the child doesn't get both
    // values. DISPLAY goes even when no display is given, which keeps the test's own from leaking
    // in.
    std::vector<std::string> dropped = {"DISPLAY"};
    for (const std::string& entry : added) {
        dropped.push_back(variableName(entry));
    }

    SpawnOptions options;
    options.arguments = commandPrefix;
    // The prefix comes first, so a wrapper command can start the program; pid_ is then the
    // wrapper's, unless it replaces itself with exec.
    options.arguments.emplace_back(VARNOLO_BINARY);
    options.environment = environmentWithout(dropped);
    options.environment.insert(options.environment.end(), added.begin(), added.end());

    // Both files are made before the spawn because the child opens them without creating them.
    stdoutPath_ = makeTempFile("varnolo-e2e-stdout-");
    stderrPath_ = makeTempFile("varnolo-e2e-stderr-");
    options.stdoutPath = stdoutPath_;
    options.stderrPath = stderrPath_;
    pid_ = spawnProcess(options);
}

DemoProcess::~DemoProcess()
{
    // Once the child is reaped, the kernel may give its pid to another process, so it must not be
    // signalled.
    if (!exitStatus_) {
        stopProcess(pid_, SIGKILL, std::chrono::seconds(10));
    }
    std::remove(stdoutPath_.c_str());
    std::remove(stderrPath_.c_str());
}

bool DemoProcess::isRunning()
{
    // Reaps it if it has ended, so a zombie never counts as running.
    return !waitForExit(std::chrono::milliseconds(0));
}

std::optional<ExitStatus> DemoProcess::waitForExit(std::chrono::milliseconds timeout)
{
    // A second waitpid on a reaped child would fail, so the stored status answers later calls. The
    // :: picks the free function rather than this method.
    if (!exitStatus_) {
        exitStatus_ = ::waitForExit(pid_, timeout);
    }
    return exitStatus_;
}

std::string DemoProcess::standardOutput() const
{
    return readWholeFile(stdoutPath_);
}

std::string DemoProcess::standardError() const
{
    return readWholeFile(stderrPath_);
}

long DemoProcess::cpuTicks() const
{
    const std::string stat = readWholeFile("/proc/" + std::to_string(pid_) + "/stat");
    // The command name in parentheses may hold spaces: count fields after its closing parenthesis.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid_) + "/stat");
    }
    std::istringstream fields(stat.substr(close + 1));
    // Fields 3 to 13 come before utime (14) and stime (15).
    std::string skipped;
    for (int field = 3; field <= 13; ++field) {
        fields >> skipped;
    }
    long utime = 0;
    long stime = 0;
    if (!(fields >> utime >> stime)) {
        throw std::runtime_error("malformed /proc/" + std::to_string(pid_) + "/stat");
    }
    // User plus system time in clock ticks; sysconf(_SC_CLK_TCK) gives the ticks per second.
    return utime + stime;
}

long DemoProcess::residentKibibytes() const
{
    std::istringstream status(readWholeFile("/proc/" + std::to_string(pid_) + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        long kibibytes = 0;
        // sscanf returns 1 just for the VmRSS line. A zombie has no such line, so the method then
        // ends in the throw below.
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kibibytes) == 1) {
            return kibibytes;
        }
    }
    throw std::runtime_error("no VmRSS in /proc/" + std::to_string(pid_) + "/status");
}

long long DemoProcess::mainThreadRunNanoseconds() const
{
    // The first number is the time spent on the CPU. Unlike stat, which sums over the process's
    // threads, this file covers the main thread alone.
    std::istringstream fields(readWholeFile("/proc/" + std::to_string(pid_) + "/schedstat"));
    long long nanoseconds = 0;
    if (!(fields >> nanoseconds)) {
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid_) + "/schedstat");
    }
    return nanoseconds;
}
