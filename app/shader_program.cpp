/*
 * Builds the GLSL program that draws the scene from two sources embedded as strings.
 * setupShaderProgram hands them to makeShaderProgram, which compiles each shader and links the
 * pair, and the resulting name lands in the global shaderProgram. After each step a check function
 * asks OpenGL for the outcome and prints the driver's log on failure, but building carries on
 * regardless. An OpenGL context must be current and its functions loaded before any of this runs.
 */
#include "shader_program.h"

#include <GL/glew.h>

#include <cstdio>
#include <vector>

unsigned int shaderProgram = 0;

const char* const vertexShaderSource =
    "#version 330 core\n"
    "layout (location = 0) in vec3 aPos;\t// Position in attribute location 0\n"
    "layout (location = 1) in vec3 aColor;  // Color in attribute location 1\n"
    "out vec3 theColor;\t\t\t\t\t// output a color to the fragment shader\n"
    "uniform mat4 projectionMatrix;\t\t// The projection matrix\n"
    "uniform mat4 modelviewMatrix;\t\t// The model-view matrix\n"
    "void main()\n"
    "{\n"
    "   gl_Position = projectionMatrix * modelviewMatrix * vec4(aPos.x, aPos.y, aPos.z, 1.0);\n"
    "   theColor = aColor;\n"
    "}";

const char* const fragmentShaderSource =
    "#version 330 core\n"
    "in vec3 theColor;\t\t// Color value came from the vertex shader (smoothed) \n"
    "out vec4 FragColor;\t// Color that will be used for the fragment\n"
    "void main()\n"
    "{\n"
    "   FragColor = vec4(theColor, 1.0f);   // Add alpha value of 1.0.\n"
    "}\n";

// Longest log printed; a longer one is cut to its first 511 characters.
static const GLsizei maxInfoLog = 512;

// Room for the reported log length, and at least for the terminating null even
// when the driver reports 0; never more than maxInfoLog is handed to OpenGL.
static std::vector<GLchar> infoLogBuffer(GLint infoLogLength)
{
    // OpenGL's length counts the terminating null, so 0 means there is no log, and the buffer
    // still gets one character. A length of 80 stays 80, while 2000 becomes 512.
    GLsizei size = infoLogLength < 1 ? 1 : infoLogLength;
    if (size > maxInfoLog) {
        size = maxInfoLog;
    }
    return std::vector<GLchar>(static_cast<size_t>(size), '\0');
}

unsigned int makeShaderProgram(const char* vertexSource, const char* fragmentSource)
{
    unsigned int vertexShader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vertexShader, 1, &vertexSource, nullptr);
    glCompileShader(vertexShader);
    // The return value is dropped: a failed compile only prints its log here, and the link below
    // then fails and is reported too.
    checkShaderCompiled(vertexShader);

    unsigned int fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fragmentShader, 1, &fragmentSource, nullptr);
    glCompileShader(fragmentShader);
    checkShaderCompiled(fragmentShader);

    unsigned int program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    checkProgramLinked(program);

    // Still attached, so OpenGL keeps them as long as the program lives.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    return program;
}

unsigned int checkShaderCompiled(unsigned int shader)
{
    // glCreateShader returns 0 when it fails, and 0 is not a shader name, so a failed creation
    // ends here instead of reaching the status query.
    if (!glIsShader(shader)) {
        printf("ERROR: Not a shader! Possibly an allocation error.\n");
        return 0;
    }
    GLint success = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &success);
    if (success) {
        return shader;
    }
    GLint infoLogLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &infoLogLength);
    std::vector<GLchar> infoLog = infoLogBuffer(infoLogLength);
    // OpenGL writes at most size - 1 characters and then a null, so the text printed below is
    // terminated even when the log was cut.
    glGetShaderInfoLog(shader, static_cast<GLsizei>(infoLog.size()), nullptr, infoLog.data());
    printf("ERROR::Shader compilation failed!\n%s\n", infoLog.data());
    return 0;
}

unsigned int checkProgramLinked(unsigned int program)
{
    if (!glIsProgram(program)) {
        printf("ERROR: Not a shader program! Possibly an allocation error.\n");
        return 0;
    }
    GLint success = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &success);
    if (success) {
        return program;
    }
    GLint infoLogLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &infoLogLength);
    std::vector<GLchar> infoLog = infoLogBuffer(infoLogLength);
    glGetProgramInfoLog(program, static_cast<GLsizei>(infoLog.size()), nullptr, infoLog.data());
    printf("ERROR::Shader program link failed!\n%s\n", infoLog.data());
    return 0;
}

void setupShaderProgram()
{
    // Uniform locations belong to this one program object, so they have to be queried after this
    // call, and again if it is repeated.
    shaderProgram = makeShaderProgram(vertexShaderSource, fragmentShaderSource);
}
