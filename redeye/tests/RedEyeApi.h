// ZerUva2.dll loaded from the program's folder, its four exports bound by name.
#pragma once

#include <windows.h>

struct RedEyeApi {
  using FixPointer2 = int(__cdecl*)(BITMAPINFOHEADER*, RECT, int, int);
  using FixGlobal2 = int(__cdecl*)(HGLOBAL, RECT, int, int);
  using FixPointer = int(__cdecl*)(BITMAPINFOHEADER*, RECT);
  using FixGlobal = int(__cdecl*)(HGLOBAL, RECT);

  HMODULE module;
  FixPointer2 pPctFixRedEye2;
  FixGlobal2 hPctFixRedEye2;
  FixPointer pPctFixRedEye;
  FixGlobal hPctFixRedEye;

  // Loaded once for the process; throws when the DLL or an export is missing.
  static const RedEyeApi& Get();
};
