// The whole-number enlargement of frames and pictures to device pixels, so each game pixel stays a square block.
#pragma once

#include "Colors.h"
#include "Picture.h"

// Device pixels per game pixel for a screen of that ratio when it is a whole number, else 0.
int WholeScale(double devicePixelRatio);
// The largest whole number of device pixels per game pixel at or below the ratio, never below 1.
int WholeScaleAtMost(double devicePixelRatio);

// Every pixel of the width x height area at (left, top) of `from` becomes a scale x scale block of `to`
// at (left * scale, top * scale), nearest neighbour. Strides are in pixels.
void Enlarge(const Pixel* from, int fromStride, int left, int top, int width, int height, int scale, Pixel* to,
             int toStride);

// The whole picture enlarged `factor` times (at least 1), as the menu icons are made from the program icon.
Picture Enlarge(const Picture& picture, int factor);
