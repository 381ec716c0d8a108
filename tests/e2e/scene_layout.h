#pragma once

#include "rgb_image.h"

#include <gtest/gtest.h>

// Whether a window's pixels show the four wireframe copies as the program
// must draw them for that window size: the world square (0,0)-(9,9) whole,
// centred and undistorted, each copy in its colour and place, black elsewhere.
::testing::AssertionResult showsFittedScene(const RgbImage& image);
