#include "gl_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Mesa's shader cache can report a source it has seen as compiled even
    // when it does not compile here; the compile-failure tests need the truth.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    testing::InitGoogleTest(&argc, argv);
    createTestWindow();
    if (testWindow() == nullptr) {
        std::fprintf(stderr, "\nNo OpenGL context: these tests need a display (DISPLAY=%s)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "unset");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    destroyTestWindow();
    return result;
}
