// Windows Sockets start-up (in a file of its own: winsock2.h must come before windows.h).
#include <winsock2.h>

#include "zvcomm/Winsock.h"

HRESULT StartWinsock() {
  WSADATA data;
  const int error = WSAStartup(MAKEWORD(1, 0), &data);
  return error ? HRESULT_FROM_WIN32(static_cast<DWORD>(error)) : S_OK;
}

void StopWinsock() { WSACleanup(); }
