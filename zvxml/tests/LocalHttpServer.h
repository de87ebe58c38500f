// A minimal HTTP server on 127.0.0.1 for tests: it serves given bodies by path and records every
// request it receives, so a test can both offer a document and see any fetch it did not expect.
#pragma once

#include <winsock2.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zvxml_test {

class LocalHttpServer {
 public:
  // Serves each path of `bodies` with 200 and its body; any other path gets 404.
  explicit LocalHttpServer(std::map<std::string, std::string> bodies = {});
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string base() const;
  // The paths of all requests received so far, in order.
  std::vector<std::string> requests();

 private:
  void Serve();
  void Answer(SOCKET client);

  std::map<std::string, std::string> bodies_;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace zvxml_test
