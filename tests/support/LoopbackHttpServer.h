#pragma once
// A web server on the loopback interface for tests: it answers each connection by the path asked
// for ("/picture.png" a body of 1000 "p", "/large" 5000 bytes, "/moved" a redirect to
// "/picture.png", "/to-file" a redirect to a file address, "/slow" after 2.5 seconds, anything
// else 404), and serves other bodies that a test sets by path.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Answers every connection by the path it asks for, until stopped.
class TLoopbackHttpServer {
public:
  TLoopbackHttpServer() {
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
    ::listen(FSocket, 8);
    FThread = std::thread([this] { Run(); });
  }
  ~TLoopbackHttpServer() {
    FStop = true;
    ::shutdown(FSocket, SHUT_RDWR);
    ::close(FSocket);
    FThread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port) + path; }
  // Serves the body at the path from now on.
  void Serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(FMutex);
    FBodies[path] = body;
  }
  int Port = 0;

private:
  void Run() {
    while (!FStop) {
      const int client = ::accept(FSocket, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      const std::string path = request.substr(4, request.find(' ', 4) - 4);
      std::string answer;
      std::string body;
      bool served = false;
      {
        std::lock_guard<std::mutex> lock(FMutex);
        const auto found = FBodies.find(path);
        served = found != FBodies.end();
        if (served) body = found->second;
      }
      if (served) {
        answer = Response("200 OK", body);
      } else if (path == "/picture.png") {
        answer = Response("200 OK", std::string(1000, 'p'));
      } else if (path == "/large") {
        answer = Response("200 OK", std::string(5000, 'x'));
      } else if (path == "/moved") {
        answer = "HTTP/1.1 302 Found\r\nLocation: /picture.png\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      } else if (path == "/to-file") {
        answer = "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      } else if (path == "/slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        answer = Response("200 OK", "late");
      } else {
        answer = Response("404 Not Found", "none");
      }
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }
  static std::string Response(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
  int FSocket = -1;
  std::mutex FMutex;
  std::map<std::string, std::string> FBodies;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

}  // namespace testsupport
