#pragma once
// A bitmap of 32-bit BGRA pixels, top row first, whose bits the caller can
// read and write: what the renderer draws into off screen and what the
// tests read the screen back into.

#include <windows.h>

namespace engine {

// Null when the system refuses; `bits` then is null too.
inline HBITMAP createTopDownDib(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace engine
