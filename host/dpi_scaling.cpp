#include "host/dpi_scaling.h"

double ScaleFactorForDpi(uint32_t dpi) { return static_cast<double>(dpi) / 96.0; }

int32_t ScaleToDpi(int32_t value, double scale) {
  // A conversion from double to an integer type truncates toward zero.
  return static_cast<int32_t>(static_cast<double>(value) * scale);
}
