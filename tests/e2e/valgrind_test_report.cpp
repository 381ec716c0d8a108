/*
 * Feeds hand-built memcheck logs to parseMemcheckXml and checks what ProjectCode, isMemoryError,
 * describe and summary make of the result, without running valgrind. Small builders nest frames in
 * stacks, stacks in errors and errors in a log, so each test spells out only the part it is about.
 * The Blame cases settle which errors count against the project, and the MemcheckXml tests settle
 * how fields are read and which logs are refused.
 */
#include "memcheck_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string root = "/src/varnolo";
const std::string binary = "/build/app/varnolo";

// Without a file name the frame carries no dir, file or line element, like code that has no debug
// information. The arguments go in unescaped, so a caller must write &lt; for a template bracket.
std::string frame(const std::string& object, const std::string& function,
                  const std::string& directory = "", const std::string& file = "", int line = 0)
{
    std::string text = "<frame><ip>0x1</ip><obj>" + object + "</obj><fn>" + function + "</fn>";
    if (!file.empty()) {
        text += "<dir>" + directory + "</dir><file>" + file + "</file><line>" +
                std::to_string(line) + "</line>";
    }
    return text + "</frame>\n";
}

std::string stack(const std::string& frames)
{
    return "<stack>\n" + frames + "</stack>\n";
}

// The body holds the what text and the stacks in order; an auxwhat stands directly before the
// stack it explains.
std::string error(const std::string& kind, const std::string& body)
{
    return "<error>\n<unique>0x0</unique><tid>1</tid><kind>" + kind + "</kind>\n" + body +
           "</error>\n";
}

// The closing valgrindoutput tag matters: the parser refuses a log that ends before it.
std::string log(const std::string& errors)
{
    return "<?xml version=\"1.0\"?>\n<valgrindoutput>\n<protocolversion>4</protocolversion>\n"
           "<status><state>RUNNING</state></status>\n" +
           errors + "<errorcounts></errorcounts>\n</valgrindoutput>\n";
}

const std::string libc = "/usr/lib/x86_64-linux-gnu/libc.so.6";
const std::string preload = "/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so";
const std::string mesa = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
const std::string glfw = "/usr/lib/x86_64-linux-gnu/libglfw.so.3.3";

// Strings at namespace scope are initialised in the order they are defined, so root, binary and
// the library paths must stay above these frames.
const std::string resizeFrame = frame(binary, "onFramebufferSize", root + "/app", "resize.cpp", 42);
const std::string drawFrame = frame(binary, "drawFrame", root + "/app", "draw_frame.cpp", 30);
const std::string mainFrame = frame(binary, "main", root + "/app", "main.cpp", 60);
// The innermost frame comes first, as in the stacks below: _mesa_DrawArrays called draw_vbo.
const std::string mesaFrames = frame(mesa, "draw_vbo") + frame(mesa, "_mesa_DrawArrays");

struct BlameCase {
    const char* name;
    std::string error;
    // Expected from isToBlame.
    bool toBlame;
    // Expected from appearsIn, which is wider: in InsideMesaUnderADrawCall the project is only a
    // caller, so this is true while toBlame is false.
    bool appears;
};

void PrintTo(const BlameCase& c, std::ostream* out)
{
    *out << c.name;
}

class Blame : public ::testing::TestWithParam<BlameCase> {};

TEST_P(Blame, Innermost)
{
    const auto errors = parseMemcheckXml(log(GetParam().error));
    // Must stop the test here, since the lines below dereference the optional and take its first
    // error.
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->size(), 1u);
    const ProjectCode project(root, binary);
    EXPECT_EQ(project.isToBlame(errors->front()), GetParam().toBlame) << describe(errors->front());
    EXPECT_EQ(project.appearsIn(errors->front()), GetParam().appears);
}

// The cases differ in which frame comes first and which stacks follow. Preload and libc frames are
// looked through, so drawFrame is blamed beneath memcpy, but beneath Mesa frames it is not. A
// second stack, telling where the block or the uninitialised value came from, brings blame even if
// the first lies wholly in Mesa. LibraryFileInTheBinary is blamed by its source directory, as its
// object is not the binary. ToolSourcesNotProgram also lies under root and is not blamed, so being
// in the source tree is not enough.
INSTANTIATE_TEST_SUITE_P(
    Stacks, Blame,
    ::testing::Values(
        BlameCase{"UninitTestInProgram",
                  error("UninitCondition",
                        "<what>Conditional jump</what>" +
                            stack(resizeFrame + frame(glfw, "glfwWaitEvents") + mainFrame)),
                  true, true},
        BlameCase{"LibraryFileInTheBinary",
                  error("InvalidRead",
                        "<what>Invalid read of size 8</what>" +
                            stack(frame("/elsewhere/varnolo_copy", "Matrix4x4::CopyToFloats",
                                        root + "/lib/src", "linearr4.cpp", 7))),
                  true, true},
        BlameCase{"MemcpyCalledByProgram",
                  error("InvalidRead", "<what>Invalid read of size 4</what>" +
                                           stack(frame(preload, "memcpy") + frame(libc, "_IO_x") +
                                                 drawFrame + mainFrame)),
                  true, true},
        BlameCase{"InsideMesaUnderADrawCall",
                  error("UninitCondition", "<what>Conditional jump</what>" +
                                               stack(mesaFrames + drawFrame + mainFrame)),
                  false, true},
        BlameCase{"MesaPastProgramBlock",
                  error("InvalidRead",
                        "<what>Invalid read of size 4</what>" + stack(mesaFrames) +
                            "<auxwhat>Address 0x10 is 0 bytes after a block of size 64 "
                            "alloc'd</auxwhat>" +
                            stack(frame(preload, "operator new[](unsigned long)") + drawFrame)),
                  true, true},
        BlameCase{"UninitOnProgramStack",
                  error("UninitValue", "<what>Use of uninitialised value of size 8</what>" +
                                           stack(mesaFrames) +
                                           "<auxwhat>Uninitialised value was created by a stack "
                                           "allocation</auxwhat>" +
                                           stack(resizeFrame)),
                  true, true},
        BlameCase{"WhollyInTheLoader",
                  error("InvalidRead", "<what>Invalid read of size 8</what>" +
                                           stack(frame("/usr/lib/ld-linux-x86-64.so.2", "strncmp") +
                                                 frame(libc, "_dl_catch_exception"))),
                  false, false},
        BlameCase{
            "UnknownJitCode",
            error("InvalidWrite", "<what>Invalid write of size 16</what>" +
                                      stack("<frame><ip>0x5A0F000</ip></frame>\n" + mesaFrames)),
            false, false},
        BlameCase{"ToolSourcesNotProgram",
                  error("InvalidRead",
                        "<what>Invalid read of size 1</what>" +
                            stack(frame("/build/tools/x", "f", root + "/tools", "startup.cpp", 3))),
                  false, false}),
    [](const ::testing::TestParamInfo<BlameCase>& info) { return std::string(info.param.name); });

TEST(MemcheckXml, ReadsKindsTextsFrames)
{
    // Covers an escaped function name, a frame with nothing but an address, and a second stack
    // introduced by an auxwhat.
    const std::string read =
        error("InvalidRead",
              "<what>Invalid read of size 4</what>" +
                  stack(frame(binary, "std::vector&lt;float, std::allocator&lt;float&gt; &gt;::at",
                              root + "/app", "draw_frame.cpp", 12) +
                        "<frame><ip>0x2</ip></frame>") +
                  "<auxwhat>Address 0x4a is 0 bytes after a block of size 64 alloc'd</auxwhat>" +
                  stack(frame(preload, "malloc")));
    // A leak keeps its text in a text element inside xwhat, and it must still arrive in the what
    // field.
    const std::string leak =
        error("Leak_DefinitelyLost", "<xwhat><text>8 bytes in 1 blocks are definitely lost</text>"
                                     "<leakedbytes>8</leakedbytes></xwhat>" +
                                         stack(frame(preload, "calloc")));
    // The errors must come back in log order, which the indexes below rely on.
    const auto errors = parseMemcheckXml(log(read + leak));
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->size(), 2u);

    const MemcheckError& first = (*errors)[0];
    EXPECT_EQ(first.kind, "InvalidRead");
    EXPECT_EQ(first.what, "Invalid read of size 4");
    ASSERT_EQ(first.stacks.size(), 2u);
    ASSERT_EQ(first.stacks[0].size(), 2u);
    const MemcheckFrame& top = first.stacks[0][0];
    EXPECT_EQ(top.function, "std::vector<float, std::allocator<float> >::at");
    EXPECT_EQ(top.object, binary);
    EXPECT_EQ(top.directory, root + "/app");
    EXPECT_EQ(top.file, "draw_frame.cpp");
    EXPECT_EQ(top.line, 12);
    // An element absent from the log is read as empty text, and the frame is kept, not dropped.
    EXPECT_EQ(first.stacks[0][1].function, "");
    EXPECT_EQ(first.stacks[1][0].function, "malloc");
    EXPECT_EQ(first.auxiliary,
              std::vector<std::string>{"Address 0x4a is 0 bytes after a block of size 64 alloc'd"});
    EXPECT_TRUE(isMemoryError(first));

    const MemcheckError& second = (*errors)[1];
    EXPECT_EQ(second.kind, "Leak_DefinitelyLost");
    EXPECT_EQ(second.what, "8 bytes in 1 blocks are definitely lost");
    // Leaks are parsed like other errors but are not memory errors, so a caller that filters with
    // isMemoryError skips them.
    EXPECT_FALSE(isMemoryError(second));

    const std::string printed = describe(first);
    EXPECT_NE(printed.find("InvalidRead: Invalid read of size 4"), std::string::npos) << printed;
    EXPECT_NE(printed.find("std::vector<float, std::allocator<float> >::at (draw_frame.cpp:12)"),
              std::string::npos)
        << printed;
    // The auxiliary text is printed right above its own stack. A frame without a source file shows
    // its object, where the one above shows file and line.
    EXPECT_NE(printed.find("after a block of size 64 alloc'd\n    malloc (in " + preload + ")"),
              std::string::npos)
        << printed;
    // Only the last part of the object's path is kept: /build/app/varnolo becomes varnolo.
    EXPECT_EQ(summary(first),
              "InvalidRead in std::vector<float, std::allocator<float> >::at (varnolo)");
    EXPECT_EQ(summary(second), "Leak_DefinitelyLost in calloc (vgpreload_memcheck-amd64-linux.so)");
}

TEST(MemcheckXml, RejectsALogThatStopsShort)
{
    // This error has no what element and is accepted all the same, while an error without a kind
    // is refused below.
    const std::string whole = log(error("InvalidRead", stack(drawFrame)));
    // The whole log must parse first, so that the next two refusals can come only from the cut.
    EXPECT_TRUE(parseMemcheckXml(whole));
    EXPECT_FALSE(parseMemcheckXml(whole.substr(0, whole.find("</valgrindoutput>"))));
    // Cut inside an error, with its stack still open.
    EXPECT_FALSE(parseMemcheckXml(whole.substr(0, whole.find("</stack>"))));
    // Complete and properly closed, so the absent kind alone makes it fail.
    EXPECT_FALSE(parseMemcheckXml(log("<error><what>no kind</what></error>")));
    EXPECT_FALSE(parseMemcheckXml("Memcheck, a memory error detector\n"));
}

} // namespace
