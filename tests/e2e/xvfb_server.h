#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A private virtual X server for one test: its own display, so tests running
// in parallel never take each other's keyboard focus. Stopped on destruction.
class XvfbServer {
public:
    // extraArguments are appended to the command line, e.g. {"-extension", "GLX"}.
    explicit XvfbServer(const std::vector<std::string>& extraArguments = {});
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY or XOpenDisplay.
    const std::string& displayName() const { return displayName_; }

private:
    void stop();

    pid_t pid_ = -1;
    std::string logPath_;
    std::string displayName_;
};
