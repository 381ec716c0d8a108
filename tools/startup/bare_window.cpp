// The reference for the demo's start-up cost: a GLFW window with a
// GLEW-initialised context that shows one empty frame and waits for Escape.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

static void closeOnEscape(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    if (key == GLFW_KEY_ESCAPE && action != GLFW_RELEASE) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

int main()
{
    glfwInit();
    GLFWwindow* window = glfwCreateWindow(800, 600, "Bare window", nullptr, nullptr);
    if (window == nullptr) {
        fprintf(stdout, "Failed to create GLFW window!\n");
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (glewInit() != 0) {
        glfwTerminate();
        return -1;
    }
    glfwSetKeyCallback(window, closeOnEscape);

    // A grey frame, so that a probe can tell it from an undrawn window.
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwWaitEvents();
    }
    glfwTerminate();
    return 0;
}
