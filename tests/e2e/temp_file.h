#pragma once

#include <string>

// Creates an empty file under $TMPDIR (or /tmp) with the given name prefix and
// returns its path; throws std::runtime_error on failure.
std::string makeTempFile(const std::string& prefix);

// The whole content of a file, empty if it cannot be read.
std::string readWholeFile(const std::string& path);
