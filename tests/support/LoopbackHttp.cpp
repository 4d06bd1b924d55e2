#include "LoopbackHttp.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vorlat::test {
namespace {

#ifdef _WIN32
using Native = SOCKET;
void CloseSocket(Native s) {
    closesocket(s);
}
struct WinsockStartup {
    WinsockStartup() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};
// The function-local static runs WSAStartup once, even when several threads arrive together;
// Winsock calls fail before it.
void EnsureSockets() {
    static WinsockStartup startup;
}
constexpr Native kNoSocket = INVALID_SOCKET;
#else
using Native = int;
void CloseSocket(Native s) {
    close(s);
}
void EnsureSockets() {}
constexpr Native kNoSocket = -1;
#endif

Native ToNative(std::intptr_t s) {
    return static_cast<Native>(s);
}

// Waits until the socket can be read; false after the time-out.
bool WaitReadable(Native s, int milliseconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // select takes seconds and microseconds apart: 100 ms becomes {0, 100000} and 10000 ms becomes
    // {10, 0}.
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    return select(static_cast<int>(s) + 1, &set, nullptr, nullptr, &limit) > 0;
}

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A listening socket on 127.0.0.1 at port, or (0) at one the system gives, stored in port.
Native Listen(std::uint16_t& port) {
    EnsureSockets();
    Native s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == kNoSocket) throw std::runtime_error("socket failed");
#ifndef _WIN32
    // A fixed port is taken again by the next run while its old connections linger.
    const int reuse = 1;
    if (port != 0) setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
#endif
    sockaddr_in address = Loopback(port);
    socklen_t size = sizeof address;
    // With port 0, bind picks a free port and only getsockname tells which, by overwriting
    // address. A failed step closes the socket before the throw.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(s, 128) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        CloseSocket(s);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return s;
}

// send may take only part of the bytes, so the loop goes on with the rest. A failed send ends it
// without telling the caller.
void SendAll(Native s, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto sent = send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Everything the peer sends until it closes, read with a generous limit per wait.
std::string ReadToEnd(Native s) {
    std::string bytes;
    char buffer[4096];
    // The 10 s limit applies to each silence, not to the whole answer. A peer that answers but
    // keeps its connection open costs that full wait.
    while (WaitReadable(s, 10000)) {
        const auto got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string HttpResponse(std::string_view status, std::string_view body) {
    return "HTTP/1.0 " + std::string(status) +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + std::string(body);
}

}  // namespace

std::string LoopbackConnection::ReadHead() {
    const Native s = ToNative(socket_);
    std::string head;
    char buffer[1024];
    // The blank line may be split between two reads, so the whole text is searched after each.
    // Silence has no limit here: the wait lasts until data comes, the connection ends or the
    // server stops.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || !WaitReadable(s, 100)) {
            if (stopping_) return {};
            continue;
        }
        const auto got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head.substr(0, head.find("\r\n\r\n") + 4);
}

std::string LoopbackConnection::ReadExactly(std::size_t count) {
    const Native s = ToNative(socket_);
    std::string bytes;
    char buffer[512];
    // Data does not reset waits, so 100 quiet spells of 100 ms, about 10 s in all, end the read. A
    // count of 0 returns at once.
    for (int waits = 0; bytes.size() < count && !stopping_ && waits < 100;) {
        if (!WaitReadable(s, 100)) {
            ++waits;
            continue;
        }
        // Asking for no more than is still due leaves the following bytes in the socket for the
        // next read, as the SOCKS5 handshake needs.
        const auto got =
            recv(s, buffer, static_cast<int>(std::min(sizeof buffer, count - bytes.size())), 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void LoopbackConnection::Send(std::string_view bytes) {
    SendAll(ToNative(socket_), bytes);
}

bool LoopbackConnection::RelayToLoopback(std::uint16_t port, std::string_view request) {
    const Native origin = socket(AF_INET, SOCK_STREAM, 0);
    if (origin == kNoSocket) return false;
    sockaddr_in address = Loopback(port);
    if (connect(origin, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        CloseSocket(origin);
        return false;
    }
    SendAll(origin, request);
    // The answer is gathered whole before the client gets its first byte. The result is true once
    // connected, even if the server sent nothing.
    Send(ReadToEnd(origin));
    CloseSocket(origin);
    return true;
}

void LoopbackConnection::Stall(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!stopping_ && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

LoopbackServer::LoopbackServer(Handler handler, std::uint16_t port)
    : handler_(std::move(handler)), port_(port) {
    // Listen writes the chosen port back into port_. The thread starts last, when the members it
    // uses are ready; if Listen throws, there is none to join.
    listener_ = static_cast<std::intptr_t>(Listen(port_));
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the flag ends AcceptLoop, and joining it first means that the listener is
    // not closed under a select and that no connection is added while the list is joined.
    // Connection threads do not take this mutex, so holding it while joining cannot block them.
    stopping_ = true;
    acceptor_.join();
    CloseSocket(ToNative(listener_));
    std::lock_guard lock(mutex_);
    for (std::thread& connection : connections_) connection.join();
}

std::string LoopbackServer::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::AcceptLoop() {
    const Native listener = ToNative(listener_);
    while (!stopping_) {
        if (!WaitReadable(listener, 20)) continue;
        const Native s = accept(listener, nullptr, nullptr);
        if (s == kNoSocket) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, s] {
            // LoopbackConnection only borrows the socket, which is closed here once the handler
            // returns.
            LoopbackConnection connection(static_cast<std::intptr_t>(s), stopping_);
            handler_(connection);
            CloseSocket(s);
        });
    }
}

// server_ is the last member here and in both proxies: its threads start after the state they use
// exists and are joined before that state is destroyed.
OriginServer::OriginServer(std::map<std::string, std::string> pages)
    : pages_(std::move(pages)), server_([this](LoopbackConnection& connection) {
          const std::string head = connection.ReadHead();
          if (head.empty()) return;
          {
              // Kept before the answer goes out, so a client that has its page finds the request
              // in Requests().
              std::lock_guard lock(mutex_);
              requests_.push_back(head);
          }
          // "GET /path HTTP/1.x"
          const auto start = head.find(' ') + 1;
          // "GET /a HTTP/1.1" gives start 4 and the next space at 6, hence "/a". A query string
          // stays part of the key.
          const std::string path = head.substr(start, head.find(' ', start) - start);
          const auto page = pages_.find(path);
          connection.Send(page == pages_.end()
                              ? HttpResponse("404 Not Found", "<html>not found</html>")
                              : HttpResponse("200 OK", page->second));
      }) {}

std::string OriginServer::Url(std::string_view path) const {
    return "http://" + server_.Address() + std::string(path);
}

std::vector<std::string> OriginServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

LoopbackProxy::LoopbackProxy(ProxyBehaviour behaviour, int delayMilliseconds, std::uint16_t port)
    : behaviour_(behaviour),
      delay_(delayMilliseconds),
      server_([this](LoopbackConnection& connection) { Answer(connection); }, port) {}

void LoopbackProxy::Answer(LoopbackConnection& connection) {
    const std::string head = connection.ReadHead();
    if (head.empty()) return;
    // Counted before the delay and the choice of behaviour, so stalled and refused requests count
    // too.
    ++requests_;
    if (delay_ > 0) connection.Stall(delay_);
    switch (behaviour_) {
        case ProxyBehaviour::ErrorPage:
            connection.Send(HttpResponse("502 Bad Gateway", kErrorPage));
            return;
        case ProxyBehaviour::EmptyClose:
            return;
        case ProxyBehaviour::Stall:
            connection.Stall(600000);
            return;
        case ProxyBehaviour::Forward:
            break;
    }
    // "GET http://127.0.0.1:port/path HTTP/1.1": only loopback origins are reached.
    const std::string prefix = "GET http://127.0.0.1:";
    if (head.rfind(prefix, 0) != 0) {
        connection.Send(HttpResponse("403 Forbidden", "<html>loopback only</html>"));
        return;
    }
    const auto portStart = prefix.size();
    const auto pathStart = head.find('/', portStart);
    const auto port =
        static_cast<std::uint16_t>(std::stoi(head.substr(portStart, pathStart - portStart)));
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    // The origin sees the request's own headers after its request line.
    const std::string headers = head.substr(head.find("\r\n") + 2);
    const Native origin = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    if (origin == kNoSocket ||
        connect(origin, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (origin != kNoSocket) CloseSocket(origin);
        connection.Send(HttpResponse("502 Bad Gateway", kErrorPage));
        return;
    }
    // ReadToEnd needs the origin to close after its answer, which is the default in HTTP/1.0.
    // headers still ends with the blank line that completes the request.
    SendAll(origin, "GET " + path + " HTTP/1.0\r\n" + headers);
    connection.Send(ReadToEnd(origin));
    CloseSocket(origin);
}

LoopbackSocks5::LoopbackSocks5()
    : server_([this](LoopbackConnection& connection) { Answer(connection); }) {}

std::string LoopbackSocks5::LastHost() const {
    std::lock_guard lock(mutex_);
    return lastHost_;
}

void LoopbackSocks5::Answer(LoopbackConnection& connection) {
    // Greeting: version 5 and the methods offered; "no authentication" is the one taken.
    const std::string greeting = connection.ReadExactly(2);
    if (greeting.size() != 2 || greeting[0] != 5) return;
    const std::string methods = connection.ReadExactly(static_cast<unsigned char>(greeting[1]));
    // Each byte is one offered method, and 0 means no authentication. The reply 0xff tells the
    // client that none is accepted.
    if (methods.find('\0') == std::string::npos) {
        connection.Send(std::string("\x05\xff", 2));
        return;
    }
    connection.Send(std::string("\x05\x00", 2));

    // A reply is ten bytes: version, code, a zero, address type 1 (IPv4), then six zeros for
    // address and port. The explicit lengths keep the zero bytes, which would end a C string.
    const auto reply = [&](char code) {
        connection.Send(std::string("\x05", 1) + code + std::string("\x00\x01\0\0\0\0\0\0", 8));
    };
    const std::string request = connection.ReadExactly(4);  // version, CONNECT, 0, address type
    if (request.size() != 4 || request[1] != 1) return reply(7);
    std::string host;
    if (request[3] == 1) {
        const std::string ip = connection.ReadExactly(4);
        for (std::size_t i = 0; i < ip.size(); ++i) {
            if (i > 0) host += '.';
            host += std::to_string(static_cast<unsigned char>(ip[i]));
        }
    } else if (request[3] == 3) {
        host = connection.ReadExactly(static_cast<unsigned char>(connection.ReadExactly(1)[0]));
    } else {
        return reply(8);
    }
    const std::string port = connection.ReadExactly(2);
    if (port.size() != 2) return;
    {
        // Stored before the host is checked, so LastHost() also tells a name that was refused.
        std::lock_guard lock(mutex_);
        lastHost_ = host;
    }
    if (host != "127.0.0.1" && host != "localhost") return reply(2);
    // The port comes high byte first: 0x1F 0x90 is 31 * 256 + 144 = 8080. The casts keep bytes
    // from 0x80 up from turning negative where char is signed.
    const auto target = static_cast<std::uint16_t>(static_cast<unsigned char>(port[0]) << 8 |
                                                   static_cast<unsigned char>(port[1]));
    // The probe is a connection of its own, closed at once, so a refusal is reported before
    // success is promised. An OriginServer gets an empty head from it and records nothing.
    if (!LoopbackPortAccepts(target)) return reply(5);
    reply(0);
    ++connects_;
    const std::string head = connection.ReadHead();
    if (!head.empty()) connection.RelayToLoopback(target, head);
}

std::uint16_t FreeLoopbackPort() {
    std::uint16_t port = 0;
    // Listen replaces the 0 with the port the system picked; closing the socket leaves nothing
    // listening there.
    CloseSocket(Listen(port));
    return port;
}

std::string RefusingAddress() {
    return "127.0.0.1:" + std::to_string(FreeLoopbackPort());
}

bool LoopbackPortAccepts(std::uint16_t port) {
    EnsureSockets();
    const Native s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == kNoSocket) return false;
    sockaddr_in address = Loopback(port);
    const bool accepted = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    CloseSocket(s);
    return accepted;
}

}  // namespace vorlat::test
