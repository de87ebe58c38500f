// The local test service as the tests see it: where it listens, trusting its CA, and its control paths
// (faults, what it received, accounts and albums). Every test talks to it under an agent text of its
// own, so that faults and records of tests running at once stay apart.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TestService {
 public:
  // The running service (named by ZVCOMM_TESTSVC_STATE); its CA is trusted in this Wine prefix.
  static TestService& Get();

  int Port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path, bool secure = false) const {
    return (secure ? "https://" : "http://") + Host() + path;
  }

  // A control path ("fault", "log", ...) with its query; the reply body. Fails the test on an error.
  std::string Control(const std::string& name, const std::vector<std::pair<std::string, std::string>>& query);

  void AddFault(const std::string& agent, const std::string& match, const std::string& kind, int count = 1,
                const std::string& arg = "");

  struct Received {
    std::string method, scheme, path, action;
    long long bodyLength = 0, fileLength = -1;
  };
  std::vector<Received> Log(const std::string& agent);
  std::string Xml(const std::string& agent, size_t index);
  std::string Body(const std::string& agent, size_t index);
  std::string Headers(const std::string& agent, size_t index);

  // A new account (unique address) with its password; returns the address.
  std::string NewAccount(const std::string& password = "secret");
  ULONGLONG NewAlbum(const std::string& email, const std::string& title);
  ULONGLONG NewPhoto(const std::string& email, ULONGLONG album = 0);

 private:
  TestService();
  int port_ = 0;
};

// A name no other test process uses, also in later runs: prefix, process, a counter.
std::string UniqueName(const std::string& prefix);

// A fresh folder under the temporary folder, for transfer folders and downloads.
std::string NewTempFolder();
