/*
 * Owns the one hidden window that the OpenGL tests share, from creation through resizing to GLFW's
 * shutdown. Creation must finish before the other steps, and each failure leaves the window
 * pointer null for the caller to check.
 */
#include "gl_context.h"

#include "callbacks.h"
#include "draw_frame.h"
#include "resize.h"
#include "scene_geometry.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>

namespace {
GLFWwindow* window = nullptr;
}

GLFWwindow* testWindow()
{
    return window;
}

void createTestWindow()
{
    // GLFW allows this before glfwInit, so a failing initialisation is reported too.
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        return;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(800, 600, "Varnolo tests", nullptr, nullptr);
    if (window == nullptr) {
        return;
    }
    // glewInit looks up functions in the current context, so this comes first.
    glfwMakeContextCurrent(window);
    if (glewInit() != 0) {
        glfwDestroyWindow(window);
        window = nullptr;
        return;
    }
    installCallbacks(window);
    applyFixedGlState();
    buildScene();
    // GLFW calls back only on a change, so the initial size is applied by hand.
    onFramebufferSize(window, 800, 600);
}

void destroyTestWindow()
{
    if (window != nullptr) {
        glfwDestroyWindow(window);
        window = nullptr;
    }
    glfwTerminate();
}

bool resizeTestWindow(int width, int height)
{
    // The window system may apply the size later, hence the wait below.
    glfwSetWindowSize(window, width, height);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        glfwWaitEventsTimeout(0.05);
        int fbWidth = 0, fbHeight = 0;
        glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
        if (fbWidth == width && fbHeight == height) {
            // The callback runs inside the event processing that reported the size.
            glfwPollEvents();
            glfwSwapBuffers(window);
            return true;
        }
    }
    return false;
}
