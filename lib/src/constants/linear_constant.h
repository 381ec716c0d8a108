#pragma once

// LINEAR_CONSTANT_INITIALIZED on the definition of a library constant makes
// the compiler refuse any initialiser that is not a constant expression, so
// the constant is in place before any dynamic initialisation runs: a
// program's own global copied from it gets its value whatever the link order.
// Elsewhere the constexpr constructors still make it constant-initialised;
// only the check is missing.
#if defined(__clang__)
#define LINEAR_CONSTANT_INITIALIZED __attribute__((require_constant_initialization))
#elif defined(__GNUC__) && __GNUC__ >= 10
#define LINEAR_CONSTANT_INITIALIZED __constinit
#else
#define LINEAR_CONSTANT_INITIALIZED
#endif
