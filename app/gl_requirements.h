#pragma once

#include <string>

// The OpenGL functions beyond 1.1 that the program calls and that the loader
// found missing in the current context, comma-separated in the order the
// program first needs them; empty when the context offers all of them.
// A context below 3.1 lacks some, and calling one through its null pointer
// would crash, so the program checks before it builds anything.
std::string missingGlFunctions();
