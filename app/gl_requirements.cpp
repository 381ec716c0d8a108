/*
 * Finds which of the OpenGL functions the program depends on are absent from the current context.
 * A table pairs each function's name with a test of its loader pointer, and one pass over it joins
 * the names of the absent ones into a single string. The pointers mean something only after
 * glewInit has run with a context current; before that they are null.
 */
#include "gl_requirements.h"

#include <GL/glew.h>

namespace {

// The name points to a string literal, so it needs no copy; present is fixed when the table is
// built.
struct GlFunction {
    const char* name;
    bool present;
};

} // namespace

std::string missingGlFunctions()
{
    // Each entry reads the loader's pointer for the function: glewInit leaves
    // it null when the context does not offer the function.
    const GlFunction functions[] = {
        {"glMultiDrawElements", glMultiDrawElements != nullptr},
        {"glGenBuffers", glGenBuffers != nullptr},
        {"glBindBuffer", glBindBuffer != nullptr},
        {"glBufferData", glBufferData != nullptr},
        {"glCreateShader", glCreateShader != nullptr},
        {"glShaderSource", glShaderSource != nullptr},
        {"glCompileShader", glCompileShader != nullptr},
        {"glGetShaderiv", glGetShaderiv != nullptr},
        {"glGetShaderInfoLog", glGetShaderInfoLog != nullptr},
        {"glIsShader", glIsShader != nullptr},
        {"glCreateProgram", glCreateProgram != nullptr},
        {"glAttachShader", glAttachShader != nullptr},
        {"glLinkProgram", glLinkProgram != nullptr},
        {"glGetProgramiv", glGetProgramiv != nullptr},
        {"glGetProgramInfoLog", glGetProgramInfoLog != nullptr},
        {"glIsProgram", glIsProgram != nullptr},
        {"glDeleteShader", glDeleteShader != nullptr},
        {"glGetUniformLocation", glGetUniformLocation != nullptr},
        {"glUseProgram", glUseProgram != nullptr},
        {"glUniformMatrix4fv", glUniformMatrix4fv != nullptr},
        {"glVertexAttribPointer", glVertexAttribPointer != nullptr},
        {"glEnableVertexAttribArray", glEnableVertexAttribArray != nullptr},
        {"glVertexAttrib3f", glVertexAttrib3f != nullptr},
        {"glGenVertexArrays", glGenVertexArrays != nullptr},
        {"glBindVertexArray", glBindVertexArray != nullptr},
        {"glClearBufferfv", glClearBufferfv != nullptr},
        {"glPrimitiveRestartIndex", glPrimitiveRestartIndex != nullptr},
    };
    std::string missing;
    for (const GlFunction& function : functions) {
        if (!function.present) {
            // The separator goes in only before a second or later name: two absent functions give
            // "glGenBuffers, glUseProgram", one gives just its name.
            if (!missing.empty()) {
                missing += ", ";
            }
            missing += function.name;
        }
    }
    return missing;
}
