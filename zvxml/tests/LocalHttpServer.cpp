// One request per connection, answered with HTTP/1.0 and closed; enough for a blocking URL stream.
#include "LocalHttpServer.h"

#include <ws2tcpip.h>

#include <gtest/gtest.h>

namespace zvxml_test {

LocalHttpServer::LocalHttpServer(std::map<std::string, std::string> bodies) : bodies_(std::move(bodies)) {
  WSADATA data;
  // Each server starts Winsock and its destructor cleans it up, so two servers may live side by
  // side in one test.
  WSAStartup(MAKEWORD(2, 2), &data);
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Loopback only; port 0 lets the system pick a free port, read back by getsockname below.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int size = sizeof(address);
  // The && chain stops at the first failing step, so no later call runs on a socket that failed.
  const bool ready = listener_ != INVALID_SOCKET &&
                     bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     listen(listener_, 8) == 0 &&
                     getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  // A failed setup is a test failure, not an exception; the object still exists, with port 0 and
  // no thread.
  EXPECT_TRUE(ready) << "no listener on 127.0.0.1: " << WSAGetLastError();
  port_ = ntohs(address.sin_port);
  // The thread exists only when listening works, which is why the destructor checks joinable.
  if (ready) thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  closesocket(listener_);  // ends the accept loop
  if (thread_.joinable()) thread_.join();
  WSACleanup();
}

std::string LocalHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Returns a copy taken under the lock, so the caller can read it while the server keeps appending.
std::vector<std::string> LocalHttpServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalHttpServer::Serve() {
  for (;;) {
    // Serves one connection at a time; accept fails once the destructor closes the listener, and
    // that return ends the thread.
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    Answer(client);
    closesocket(client);
  }
}

void LocalHttpServer::Answer(SOCKET client) {
  std::string request;
  char chunk[1024];
  // Reads until the blank line ending the headers, or until the client closes or errors; a request
  // body is never read.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const int got = recv(client, chunk, sizeof(chunk), 0);
    if (got <= 0) break;
    request.append(chunk, static_cast<size_t>(got));
  }
  // "GET /path HTTP/1.1"
  const size_t start = request.find(' ') + 1;
  // The text between the first two spaces: "GET /albums.xml HTTP/1.1" gives "/albums.xml"; a query
  // string stays part of the path.
  const std::string path = request.substr(start, request.find(' ', start) - start);
  {
    // requests() reads this list from the test thread while this thread appends, hence the lock.
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
  }
  const auto found = bodies_.find(path);
  const std::string body = found != bodies_.end() ? found->second : "not found";
  // Content-Length and Connection: close let the client read the body to its end and stop.
  const std::string reply = std::string(found != bodies_.end() ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                            "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
  send(client, reply.data(), static_cast<int>(reply.size()), 0);
}

}  // namespace zvxml_test
