/*
 * Checks which input ends the program: Escape, X in several forms and the window's delete message
 * must give a clean exit, while other keys must leave it running. Each test starts its own
 * DemoSession and waits for the 800x600 scene first. The key tests then take the focus, because
 * typed keys go to the focused window, and draw their chords from a KeyCase.
 */
#include "demo_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys typed one chord after another; a chord is pressed in order and released in reverse.
struct KeyCase {
    const char* name;
    // {{XK_Caps_Lock}, {XK_x}} taps Caps Lock and then X, while {{XK_Shift_L, XK_x}} holds Shift
    // during X.
    std::vector<std::vector<unsigned long>> chords;
};

// GoogleTest finds this through argument-dependent lookup and prints the name instead of the raw
// bytes of the case.
void PrintTo(const KeyCase& keys, std::ostream* out)
{
    *out << keys.name;
}

std::string caseName(const ::testing::TestParamInfo<KeyCase>& info)
{
    return info.param.name;
}

} // namespace

class CloseKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CloseKey, ExitsZero)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));
    ASSERT_TRUE(session.focusWindow());
    const auto& chords = GetParam().chords;
    // Types every chord but the last, so a single-chord case skips the loop and XUnderCapsLock
    // taps only Caps Lock here. The list must not be empty, because back() is called on it below.
    for (std::size_t k = 0; k + 1 < chords.size(); ++k) {
        session.x.typeChord(chords[k]);
    }
    // Held down, not released: pressing is what must close.
    session.x.pressKeys(chords.back());
    EXPECT_TRUE(exitsCleanly(session.demo, exitTimeout));
    session.x.releaseKeys(chords.back());
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseKey,
                         ::testing::Values(KeyCase{"Escape", {{XK_Escape}}},
                                           KeyCase{"LowerX", {{XK_x}}},
                                           KeyCase{"ShiftX", {{XK_Shift_L, XK_x}}},
                                           KeyCase{"XUnderCapsLock", {{XK_Caps_Lock}, {XK_x}}}),
                         caseName);

class OtherKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OtherKey, KeepsRunning)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));
    ASSERT_TRUE(session.focusWindow());
    for (const auto& chord : GetParam().chords) {
        session.x.typeChord(chord);
    }
    // The resize reaches the program after the key: a frame drawn for the
    // new size proves the key was handled without setting the close flag.
    session.x.resize(session.window, 640, 480);
    EXPECT_TRUE(session.waitForScene(640, 480));
    EXPECT_TRUE(session.demo.isRunning());

    // Escape must still work after the harmless key and the resize.
    session.x.typeChord({XK_Escape});
    EXPECT_TRUE(exitsCleanly(session.demo, exitTimeout));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OtherKey,
    ::testing::Values(KeyCase{"LetterA", {{XK_a}}}, KeyCase{"LetterQ", {{XK_q}}},
                      KeyCase{"LetterZ", {{XK_z}}}, KeyCase{"LetterC", {{XK_c}}},
                      KeyCase{"Space", {{XK_space}}}, KeyCase{"Return", {{XK_Return}}},
                      KeyCase{"F1", {{XK_F1}}}, KeyCase{"ShiftAlone", {{XK_Shift_L}}},
                      KeyCase{"ControlAlone", {{XK_Control_L}}}, KeyCase{"AltAlone", {{XK_Alt_L}}},
                      KeyCase{"ControlC", {{XK_Control_L, XK_c}}}),
    caseName);

TEST(WindowClose, DeleteMessageExitsZero)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));
    // No focus is needed, since the message is sent to the window and not typed.
    session.x.sendDeleteWindow(session.window);
    EXPECT_TRUE(exitsCleanly(session.demo, exitTimeout));
}
