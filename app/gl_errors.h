#pragma once

// Names printed for OpenGL error codes, one fixed 36-character row each;
// row 0 is for codes outside the seven known ones.
extern const char glErrorNames[8][36];

// The name printed for an error code returned by glGetError.
const char* glErrorName(unsigned int errorCode);

// Drains OpenGL's pending errors, printing "OpenGL ERROR: <name>." for each,
// in the order glGetError returns them. True if at least one was printed.
bool reportGlErrors();
