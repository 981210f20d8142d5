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
#include <vector>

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

// ---------------------------------------------------------------------------------------------
// A web server over TLS on the loopback interface, with a certificate of its own for
// "127.0.0.1" that the test trusts through CertificateFile(). It serves the bodies a test sets,
// with byte ranges; it can drop a connection part-way once, redirect, leave out the length, and
// refuse connections for a while.
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>

namespace testsupport {

class TLoopbackHttpsServer {
public:
  // folder: where the certificate file goes.
  explicit TLoopbackHttpsServer(const std::filesystem::path& folder) {
    MakeCertificate(folder / ("server-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pem"));
    FSocket = Listen(0);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
    FListening = true;
    FThread = std::thread([this] { Run(); });
  }
  ~TLoopbackHttpsServer() {
    FStop = true;
    FThread.join();
    if (FSocket >= 0) ::close(FSocket);
    SSL_CTX_free(FContext);
    X509_free(FCertificate);
    EVP_PKEY_free(FKey);
  }
  TLoopbackHttpsServer(const TLoopbackHttpsServer&) = delete;
  TLoopbackHttpsServer& operator=(const TLoopbackHttpsServer&) = delete;

  std::string Host() const { return "127.0.0.1:" + std::to_string(Port); }
  std::string Url(const std::string& path) const { return "https://" + Host() + path; }
  // The server's certificate (PEM), the one authority a client must trust to reach it.
  const std::filesystem::path& CertificateFile() const { return FCertificateFile; }

  void Serve(const std::string& path, const std::string& body, bool withLength = true) {
    std::lock_guard<std::mutex> lock(FMutex);
    FRoutes[path] = TRoute{body, -1, "", withLength};
  }
  // The next whole request for path gets the full length announced but only the first bytes
  // before the connection breaks off.
  void DropOnce(const std::string& path, int64_t afterBytes) {
    std::lock_guard<std::mutex> lock(FMutex);
    FRoutes[path].DropAfter = afterBytes;
  }
  void Redirect(const std::string& path, const std::string& location) {
    std::lock_guard<std::mutex> lock(FMutex);
    FRoutes[path] = TRoute{"", -1, location, true};
  }
  // Requests seen for path, each as the first byte it asked for (0 for a whole request).
  std::vector<int64_t> Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests[path];
  }
  // Refusing: the port is closed, so connections are refused; returns once that holds.
  void SetRefusing(bool refusing) {
    FRefusing = refusing;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FListening == refusing && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int Port = 0;

private:
  struct TRoute {
    std::string Body;
    int64_t DropAfter = -1;
    std::string Location;
    bool WithLength = true;
  };

  static int Listen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  void MakeCertificate(const std::filesystem::path& file) {
    FKey = EVP_EC_gen("P-256");
    FCertificate = X509_new();
    X509_set_version(FCertificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(FCertificate), static_cast<long>(reinterpret_cast<uintptr_t>(this) & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(FCertificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(FCertificate), 86400);
    X509_set_pubkey(FCertificate, FKey);
    X509_NAME* name = X509_get_subject_name(FCertificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(FCertificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, FCertificate, FCertificate, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {{NID_subject_alt_name, "IP:127.0.0.1"},
                                                      {NID_basic_constraints, "critical,CA:TRUE"},
                                                      {NID_subject_key_identifier, "hash"}};
    for (const auto& [nid, value] : extensions) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(FCertificate, extension, -1);
      X509_EXTENSION_free(extension);
    }
    X509_sign(FCertificate, FKey, EVP_sha256());
    FCertificateFile = file;
    if (FILE* out = std::fopen(file.c_str(), "w")) {
      PEM_write_X509(out, FCertificate);
      std::fclose(out);
    }
    FContext = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(FContext, FCertificate);
    SSL_CTX_use_PrivateKey(FContext, FKey);
  }

  void Run() {
    // A client that hangs up while an answer is written (a size cap, a dropped transfer) makes
    // the write fail; it must not end the test process with SIGPIPE. Blocked for this thread
    // only, the signal of a failed write stays with it and the write returns EPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!FStop) {
      if (FRefusing && FSocket >= 0) {
        ::close(FSocket);
        FSocket = -1;
        FListening = false;
      } else if (!FRefusing && FSocket < 0) {
        FSocket = Listen(Port);
        FListening = FSocket >= 0;
      }
      if (FSocket < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      pollfd wait{FSocket, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int client = ::accept(FSocket, nullptr, nullptr);
      if (client < 0) continue;
      timeval limit{5, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      SSL* tls = SSL_new(FContext);
      SSL_set_fd(tls, client);
      bool clean = true;
      if (SSL_accept(tls) == 1) clean = Answer(tls);
      if (clean) SSL_shutdown(tls);
      SSL_free(tls);
      ::close(client);
    }
  }

  static bool SendAll(SSL* tls, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const int n = SSL_write(tls, bytes.data() + done, static_cast<int>(bytes.size() - done));
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // False when the connection is to end without a proper close.
  bool Answer(SSL* tls) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int n = SSL_read(tls, buffer, sizeof buffer);
      if (n <= 0) return true;
      request.append(buffer, static_cast<size_t>(n));
    }
    if (request.size() < 5) return true;
    const std::string path = request.substr(4, request.find(' ', 4) - 4);
    int64_t from = 0;
    const size_t range = request.find("Range: bytes=");
    if (range != std::string::npos) from = std::stoll(request.substr(range + 13));
    TRoute route;
    bool known = false;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FRequests[path].push_back(from);
      const auto found = FRoutes.find(path);
      known = found != FRoutes.end();
      if (known) {
        route = found->second;
        if (route.DropAfter >= 0 && from == 0) found->second.DropAfter = -1;
      }
    }
    if (!known) return SendAll(tls, Response("404 Not Found", "", "none", true));
    if (!route.Location.empty())
      return SendAll(tls, "HTTP/1.1 302 Found\r\nLocation: " + route.Location +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const int64_t size = static_cast<int64_t>(route.Body.size());
    if (from > 0) {
      if (from >= size)
        return SendAll(tls, Response("416 Range Not Satisfiable", "Content-Range: bytes */" + std::to_string(size) + "\r\n",
                                     "", true));
      return SendAll(tls, Response("206 Partial Content",
                                   "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(size - 1) + "/" +
                                       std::to_string(size) + "\r\n",
                                   route.Body.substr(static_cast<size_t>(from)), true));
    }
    if (route.DropAfter >= 0) {
      // The whole length announced, a part sent, then the line goes dead.
      const std::string whole = Response("200 OK", "Accept-Ranges: bytes\r\n", route.Body, true);
      SendAll(tls, whole.substr(0, whole.size() - route.Body.size() + static_cast<size_t>(route.DropAfter)));
      return false;
    }
    return SendAll(tls, Response("200 OK", "Accept-Ranges: bytes\r\n", route.Body, route.WithLength));
  }

  static std::string Response(const std::string& status, const std::string& headers, const std::string& body,
                              bool withLength) {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           (withLength ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : std::string()) +
           "Connection: close\r\n\r\n" + body;
  }

  EVP_PKEY* FKey = nullptr;
  X509* FCertificate = nullptr;
  SSL_CTX* FContext = nullptr;
  std::filesystem::path FCertificateFile;
  int FSocket = -1;
  std::mutex FMutex;
  std::map<std::string, TRoute> FRoutes;
  std::map<std::string, std::vector<int64_t>> FRequests;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FRefusing{false};
  std::atomic<bool> FListening{false};
  std::thread FThread;
};

}  // namespace testsupport
