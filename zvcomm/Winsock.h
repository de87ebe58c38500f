// Windows Sockets start-up and clean-up for the module's initialised life.
#pragma once

#include <windows.h>

// Starts Windows Sockets 1.0; the failure's HRESULT, or S_OK.
HRESULT StartWinsock();
void StopWinsock();
