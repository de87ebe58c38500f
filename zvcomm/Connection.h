// Making sure the computer is online before the service is asked, and hanging up a dial-up line
// afterwards, each on a worker thread so that the caller never blocks on a modem.
#pragma once

#include "kit/win/UniqueHandle.h"

#include <windows.h>

#include <memory>
#include <mutex>

// The system's connection state and automatic dialling.
class DialLine {
 public:
  virtual ~DialLine() = default;
  // The connected state and its flags (INTERNET_CONNECTION_LAN, INTERNET_CONNECTION_MODEM_BUSY, ...).
  virtual bool IsConnected(DWORD* flags);
  virtual bool Dial();
  virtual bool HangUp();
};

class CConnection {
 public:
  explicit CConnection(std::shared_ptr<DialLine> line) : line_(std::move(line)) {}

  // S_OK: the dial thread runs and reports ZVCE_COMMCONNECTSTATUS; S_FALSE: online already or through
  // a local network; E_PENDING: the modem is busy.
  HRESULT Connect();
  // S_OK: not connected, or the hang-up thread runs; S_FALSE: online through a local network.
  HRESULT Disconnect();
  // Waits, serving sent messages, until a hang-up started by Disconnect has ended.
  void WaitForHangUp();
  bool IsConnected();

 private:
  const std::shared_ptr<DialLine> line_;
  std::mutex lock_;
  kit::UniqueKernelHandle hangUp_;
};
