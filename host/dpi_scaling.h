#pragma once
// The arithmetic that turns 96-DPI window units into physical pixels.
// Win32Window::Open uses exactly these functions, so their tests are the
// window's scaling tests.

#include <cstdint>

// The factor for a monitor's DPI: dpi / 96, in double precision.
double ScaleFactorForDpi(uint32_t dpi);

// A coordinate or extent in 96-DPI units multiplied by the factor and
// truncated toward zero (so -10 at 1.25 gives -12, 12.5 gives 12).
int32_t ScaleToDpi(int32_t value, double scale);
