#pragma once

#include <optional>
#include <string>
#include <vector>

// One frame of a stack in memcheck's XML output (protocol 4); fields that
// memcheck did not know are empty, line 0.
struct MemcheckFrame {
    std::string object;
    std::string function;
    std::string directory;
    std::string file;
    int line = 0;
};

using MemcheckStack = std::vector<MemcheckFrame>;

struct MemcheckError {
    std::string kind; // "InvalidRead", "UninitCondition", "Leak_DefinitelyLost", ...
    std::string what;
    // The first stack is where the error happened; the others go with the
    // auxiliary lines (where the block was allocated, where an uninitialised
    // value was created), in the order memcheck wrote them.
    std::vector<MemcheckStack> stacks;
    std::vector<std::string> auxiliary;
};

// The errors of a whole log; nullopt when it is not a complete memcheck XML
// log (say, valgrind died before writing its closing tag).
std::optional<std::vector<MemcheckError>> parseMemcheckXml(const std::string& xml);

// Every kind but the leak records: leaks are not checked here.
bool isMemoryError(const MemcheckError& error);

// The project's code: the program binary and the sources under app/ and lib/.
class ProjectCode {
public:
    ProjectCode(std::string sourceRoot, std::string binary);

    bool contains(const MemcheckFrame& frame) const;

    // Whether the project is to blame: in one of the error's stacks, the
    // innermost frame outside the C and C++ runtime (libc, the loader,
    // libstdc++, valgrind's own replacements of malloc and memcpy) is
    // project code. So a bad access in the project, also through memcpy or
    // printf, counts, and so does a block the project allocated or a value it
    // left uninitialised that a library then trips over; a fault inside Mesa
    // does not count merely because the project's main() is further down
    // its stack.
    bool isToBlame(const MemcheckError& error) const;

    // Whether any frame of any stack is project code, however deep.
    bool appearsIn(const MemcheckError& error) const;

private:
    std::string sourceRoot_;
    std::string binary_;
};

// The error as memcheck would print it: its text, then each stack with its
// auxiliary line.
std::string describe(const MemcheckError& error);

// One line: the kind and the innermost frame, e.g. "InvalidRead in strncmp (ld-linux-x86-64.so.2)".
std::string summary(const MemcheckError& error);
