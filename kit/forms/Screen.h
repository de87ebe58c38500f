// The screen-wide cursor: an override (the hourglass during work) and the registered custom cursors.
#pragma once

#include "kit/forms/Types.h"

#include <windows.h>

namespace kit::forms {

// The cursor every window of the program shows while it is not crDefault.
Cursor ScreenCursor();
void SetScreenCursor(Cursor c);

// Registers a custom cursor under a positive number (the handle stays valid for the process).
void RegisterCursor(Cursor id, HCURSOR handle);
// The handle of a cursor (built-in or registered); the arrow for an unknown number.
HCURSOR CursorHandle(Cursor c);

// Shows a cursor screen-wide for the lifetime of the object, then puts the previous one back.
class ScopedScreenCursor {
 public:
  explicit ScopedScreenCursor(Cursor c) : previous_(ScreenCursor()) { SetScreenCursor(c); }
  ~ScopedScreenCursor() { SetScreenCursor(previous_); }
  ScopedScreenCursor(const ScopedScreenCursor&) = delete;
  ScopedScreenCursor& operator=(const ScopedScreenCursor&) = delete;

 private:
  Cursor previous_;
};

}  // namespace kit::forms
