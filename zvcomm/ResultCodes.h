// The two tables that turn what the outside says into result codes: the service's status words and
// the internet layer's error numbers.
#pragma once

#include <windows.h>

#include <string_view>

// The code of a reply's status word (compared exactly, with case); ZVC_E_BADREPLY for an unknown one.
HRESULT StatusWordToHr(std::string_view word);

// The code of a system or WinINet error number; ZVC_E_UNKNOWN for an unlisted one.
HRESULT InternetErrorToHr(DWORD error);
