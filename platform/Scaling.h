// The whole-number enlargement of frames and pictures to device pixels, so each game pixel stays a square block.
#pragma once

#include "Colors.h"
#include "Picture.h"

// Device pixels per game pixel for a screen of that ratio when it is a whole number, else 0.
int WholeScale(double devicePixelRatio);
// The largest whole number of device pixels per game pixel at or below the ratio, never below 1.
int WholeScaleAtMost(double devicePixelRatio);

// How many device pixels a game pixel of a picture (TForm::IsPicture) takes: always a whole number, so
// each stays a square block. One rule, asked two ways, as the front ends' windows differ:
// - A desktop window is the form's size in logical pixels: PictureScale of the screen's device pixel
//   ratio. Win32 lays a picture form out at PictureScale(dpi / 96) x 96 DPI. Qt takes the same rule as
//   its rounding policy (Floor), set before its application exists, since Qt alone lays out its windows
//   at the scale it reports; Qt then reports a whole ratio, which the window enlarges by (WholeScale),
//   stretching only when a fractional QT_SCALE_FACTOR is forced on it.
// - The page's frame fills the room the viewport leaves: FitPictureScale, the largest whole number that
//   fits (above the ratio too: a phone's frame grows), preferring one that is whole in CSS pixels as
//   well, so the browser never moves the frame by a device pixel when it rounds its layout.
int PictureScale(double devicePixelRatio);
int FitPictureScale(double availWidth, double availHeight, double devicePixelRatio, int width, int height);

// Every pixel of the width x height area at (left, top) of `from` becomes a scale x scale block of `to`
// at (left * scale, top * scale), nearest neighbour. Strides are in pixels.
void Enlarge(const Pixel* from, int fromStride, int left, int top, int width, int height, int scale, Pixel* to,
             int toStride);

// The whole picture enlarged `factor` times (at least 1), as the menu icons are made from the program icon.
Picture Enlarge(const Picture& picture, int factor);
