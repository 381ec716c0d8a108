/*
 * Runs Xvfb as a child process and learns from it which display it chose. The constructor hands
 * the child the write end of a pipe, closes its own copy and waits for the number to arrive on the
 * read end. The child's error output goes to a temporary log, which is quoted in the exception if
 * start-up fails. Both a failed start and the destructor end in stop(), which ends the child and
 * deletes the log.
 */
#include "xvfb_server.h"

#include "child_process.h"
#include "temp_file.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

#ifndef XVFB_EXECUTABLE
#error "XVFB_EXECUTABLE must name the Xvfb program"
#endif

namespace {

// Generous: a loaded two-core machine can take seconds to start a server.
constexpr std::chrono::seconds startTimeout{30};

// Reads the display number that Xvfb writes, followed by a line end, once it accepts connections.
std::string readDisplayNumber(int fd)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    // The number may arrive in pieces: "4" and then "2\n" give "42".
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a millisecond counts as expired, so poll never gets a negative timeout, which
        // would wait forever.
        if (left.count() <= 0) {
            throw std::runtime_error("Xvfb did not report its display in time");
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // After a timeout or an error the loop returns to the deadline check, which decides when
        // to give up.
        if (ready <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("Xvfb closed its display descriptor without naming a display");
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    std::string number = text.substr(0, text.find('\n'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        throw std::runtime_error("Xvfb reported a malformed display number: \"" + number + "\"");
    }
    return number;
}

} // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& extraArguments)
{
    logPath_ = makeTempFile("varnolo-e2e-xvfb-");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    }

    SpawnOptions options;
    options.arguments = {XVFB_EXECUTABLE, "-displayfd", "3",  "-screen", "0",
                         "1920x1200x24",  "-nolisten",  "tcp"};
    options.arguments.insert(options.arguments.end(), extraArguments.begin(), extraArguments.end());
    options.environment = environmentWithout({});
    options.stderrPath = logPath_;
    options.passedFd = fds[1];
    try {
        pid_ = spawnProcess(options);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        std::remove(logPath_.c_str());
        throw;
    }
    // While this copy stays open, read cannot report end of file, and an Xvfb that dies early
    // would be noticed only at the timeout.
    close(fds[1]);

    try {
        const std::string number = readDisplayNumber(fds[0]);
        close(fds[0]);
        displayName_ = ":" + number;
    } catch (const std::exception& e) {
        close(fds[0]);
        // The log is read before stop() deletes it. stop() is called by hand because a throwing
        // constructor runs no destructor.
        const std::string log = readWholeFile(logPath_);
        stop();
        throw std::runtime_error(std::string(e.what()) + "; Xvfb's output:\n" + log);
    }
}

XvfbServer::~XvfbServer()
{
    stop();
}

void XvfbServer::stop()
{
    if (pid_ > 0) {
        stopProcess(pid_, SIGTERM, std::chrono::seconds(10));
        // Resetting the members makes a second call do nothing.
        pid_ = -1;
    }
    if (!logPath_.empty()) {
        std::remove(logPath_.c_str());
        logPath_.clear();
    }
}
