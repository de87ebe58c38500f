// A DLL with named and ordinal-only __stdcall exports, for the export table and loading tests.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall KitTestAdd(int a, int b) { return a + b; }
extern "C" int __stdcall KitTestHidden(int a) { return a * 2; }
extern "C" int __stdcall KitTestWhich() { return 1; }
