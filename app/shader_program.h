#pragma once

// The linked program every copy of the shape is drawn with.
extern unsigned int shaderProgram;

// GLSL 330 sources: position at attribute 0, colour at attribute 1,
// uniforms projectionMatrix and modelviewMatrix.
extern const char* const vertexShaderSource;
extern const char* const fragmentShaderSource;

// Compiles both shaders and links them; compile and link failures are printed.
// Returns the program name whether or not building succeeded.
unsigned int makeShaderProgram(const char* vertexSource, const char* fragmentSource);

// Returns shader if it compiled; otherwise prints the driver's log and returns 0.
unsigned int checkShaderCompiled(unsigned int shader);

// Returns program if it linked; otherwise prints the driver's log and returns 0.
unsigned int checkProgramLinked(unsigned int program);

// Builds the application's program into shaderProgram.
void setupShaderProgram();
