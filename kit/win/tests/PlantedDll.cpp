// A different DLL that a test plants under the name of kit_win_testdll in the current folder.
#include <windows.h>

extern "C" int __stdcall KitTestWhich() { return 2; }
