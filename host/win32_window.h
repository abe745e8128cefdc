#pragma once
// Win32Window: the host's base class for a top-level window.
//
// Lifecycle of one object:
//   constructed    constructor: counted in liveWindowCount, no window yet
//   open, hidden   Open: window created hidden, bound to the object, title
//                  bar themed, OnCreated run (its answer is Open's)
//   shown          ShowNormal, called by a derived class when its content is
//                  ready to be seen
//   torn down      WM_DESTROY (closing, Teardown, or any other destruction):
//                  windowHandle emptied, OnDestroyed run, the quit message
//                  posted when quitWhenClosed is set
//   gone           destructor: count lowered, then Teardown, which destroys a
//                  window still there and unregisters the class when no
//                  object is left
// Open may be called again; it destroys the object's earlier window first.
//
// The object's address lives in its window's user-data slot, so an object is
// neither copied nor moved while its window exists.
//
// Threading: every call, and every message, on the thread that created the
// window and runs its message loop. The process-wide count and the class
// registration flag are plain values without locks.
//
// The destructor runs as a plain Win32Window: the OnDestroyed its Teardown
// calls is this class's (which does nothing), so a derived class releases in
// its own destructor what its OnDestroyed releases.

#include <windows.h>

#include <cstdint>

class Win32Window {
 public:
  // The host window class's name, for registration, creation and
  // unregistration alike.
  static constexpr const wchar_t* kWindowClassName = L"TolvenmarquistHostWindow";
  // The icon group resource of the program that the class uses.
  static constexpr int kIconResourceId = 101;

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window, hidden, with its outer rectangle at (x, y) and of
  // width by height, all in 96-DPI units scaled to the DPI of the monitor
  // nearest (x, y). True when the window exists and OnCreated answered true.
  // On false a window that was created stays, hidden, until Teardown.
  bool Open(const wchar_t* title, int32_t x, int32_t y, int32_t width, int32_t height);

  // Runs OnDestroyed, destroys the window if there is one, and unregisters
  // the class when no window object is alive.
  void Teardown();

  // The client rectangle of the window, as GetClientRect gives it.
  RECT ClientArea() const;

  // Makes child the content: reparented to this window, fitted to the client
  // area, focused. It is kept fitted on every WM_SIZE.
  void SetContent(HWND child);

  // When set, the window's destruction posts the quit message (exit code 0).
  void SetQuitWhenClosed(bool quit);

  // Shows the window in its normal state and position; true when it was
  // visible before.
  bool ShowNormal();

  // The window procedure of the host window class.
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Sets the window's dark title-bar attribute from the user's app theme;
  // leaves it as it is when the theme cannot be read.
  static void UpdateTitleBarTheme(HWND window);

 protected:
  // The base handling of destruction, size, activation, DPI change and
  // colourisation change; everything else goes to DefWindowProcW with
  // windowHandle. An override passes what it leaves to this one.
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Called last by Open, whose answer it becomes. The base answers true.
  virtual bool OnCreated();
  // Called first by Teardown. The base does nothing.
  virtual void OnDestroyed();

  bool quitWhenClosed = false;
  HWND windowHandle = nullptr;
  HWND childContent = nullptr;

 private:
  // Number of Win32Window objects alive in the process.
  static int32_t liveWindowCount;
};
