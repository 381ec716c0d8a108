// Varnolo: one shape, drawn four times through four OpenGL drawing modes.

#include "callbacks.h"
#include "draw_frame.h"
#include "gl_requirements.h"
#include "resize.h"
#include "scene_geometry.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

static const int windowWidth = 800;
static const int windowHeight = 600;

int main()
{
    // Before anything else of GLFW, so that errors of initialisation are reported too.
    glfwSetErrorCallback(onGlfwError);
    // A failed initialisation shows up as a failed window creation.
    glfwInit();

    GLFWwindow* window = glfwCreateWindow(windowWidth, windowHeight, "Varnolo", nullptr, nullptr);
    if (window == nullptr) {
        fprintf(stdout, "Failed to create GLFW window!\n");
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);

    if (glewInit() != 0) {
        printf("Failed to initialize GLEW!.\n");
        glfwTerminate();
        return -1;
    }

    printf("Renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    printf("OpenGL version supported %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    printf("Supported GLSL version is %s.\n",
           reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    printf("Using GLEW version %s.\n", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    printf("------------------------------\n");
    printf("Press ESCAPE or 'X' or 'x' to exit.\n");

    // A context below OpenGL 3.1 leaves some of the functions the program
    // calls null; stop with a clear line instead of crashing on the first.
    const std::string missing = missingGlFunctions();
    if (!missing.empty()) {
        printf("This program needs OpenGL 3.3, but the context (OpenGL %s) lacks %s.\n",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)), missing.c_str());
        glfwTerminate();
        return -1;
    }

    installCallbacks(window);
    applyFixedGlState();
    buildScene();
    // The size asked for; GLFW reports the real framebuffer size if it differs.
    onFramebufferSize(window, windowWidth, windowHeight);

    while (!glfwWindowShouldClose(window)) {
        drawFrame();
        glfwSwapBuffers(window);
        // Sleeps until an event arrives: nothing is drawn while nothing happens.
        glfwWaitEvents();
    }

    glfwTerminate();
    return 0;
}
