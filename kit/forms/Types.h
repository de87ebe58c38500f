// Small value types shared by the forms kit: bounds, alignment, key and mouse states, modal results,
// colours and cursors, named as the component library the forms are written against names them.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kit::forms {

// A rectangle as left, top, width and height (the shape every control's bounds take).
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool operator==(const Bounds&) const = default;
};

// How a child control is placed in its parent's client area.
enum Align { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Modifier keys and mouse buttons held during a key or mouse event.
using ShiftState = unsigned;
constexpr ShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

enum MouseButton { mbLeft, mbRight, mbMiddle };

// The result of a modal form; 0 keeps it running.
using ModalResult = int;
constexpr ModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                      mrNo = 7, mrAll = 8;

// A colour: 0x00BBGGRR, or a system colour (COLOR_* index with the high bit set).
using Color = std::uint32_t;
constexpr Color kSystemColor = 0x80000000u;
constexpr Color clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF, clBlue = 0xFF0000, clNavy = 0x800000,
                clGray = 0x808080, clSilver = 0xC0C0C0;
constexpr Color clBtnFace = kSystemColor | COLOR_BTNFACE, clWindow = kSystemColor | COLOR_WINDOW,
                clWindowText = kSystemColor | COLOR_WINDOWTEXT, clBtnText = kSystemColor | COLOR_BTNTEXT,
                clHighlight = kSystemColor | COLOR_HIGHLIGHT, clHighlightText = kSystemColor | COLOR_HIGHLIGHTTEXT,
                clBtnShadow = kSystemColor | COLOR_BTNSHADOW;
// The RGB value of a colour (system colours resolved).
COLORREF ColorToRGB(Color c);

// Mouse cursors; custom ones (positive numbers) are registered with the screen.
using Cursor = int;
constexpr Cursor crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                 crSizeNWSE = -8, crSizeWE = -9, crHourGlass = -11, crNo = -12, crHSplit = -14, crVSplit = -15,
                 crHandPoint = -21;

}  // namespace kit::forms
