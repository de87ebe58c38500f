// The screen-wide cursor and the cursor table.
#include "kit/forms/Screen.h"

#include <map>

namespace kit::forms {
namespace {

// crDefault means there is no override, and each window chooses its own cursor.
Cursor g_screenCursor = crDefault;  // interface thread only

// The table is a function-local static, so it is built on first use.
std::map<Cursor, HCURSOR>& Registered() {
  static std::map<Cursor, HCURSOR> table;
  return table;
}

const wchar_t* SystemCursorName(Cursor c) {
  switch (c) {
    case crCross: return IDC_CROSS;
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS: case crVSplit: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE: case crHSplit: return IDC_SIZEWE;
    case crHourGlass: return IDC_WAIT;
    case crNo: return IDC_NO;
    case crHandPoint: return IDC_HAND;
    default: return IDC_ARROW;
  }
}

}  // namespace

Cursor ScreenCursor() { return g_screenCursor; }

void SetScreenCursor(Cursor c) {
  g_screenCursor = c;
  if (c != crDefault) {
    SetCursor(CursorHandle(c));
    return;
  }
  // Let the window under the pointer choose again.
  POINT p;
  // Putting the pointer back where it already is makes the system recheck the cursor of the window
  // under it.
  GetCursorPos(&p);
  SetCursorPos(p.x, p.y);
}

void RegisterCursor(Cursor id, HCURSOR handle) { Registered()[id] = handle; }

// Positive numbers are looked up in the registered table, and an unregistered one gives the arrow.
// Other numbers map to system cursors, with the split cursors sharing the sizing arrows.
HCURSOR CursorHandle(Cursor c) {
  if (c > 0) {
    auto it = Registered().find(c);
    return it != Registered().end() ? it->second : LoadCursorW(nullptr, IDC_ARROW);
  }
  return LoadCursorW(nullptr, SystemCursorName(c));
}

}  // namespace kit::forms
