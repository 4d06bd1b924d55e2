#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorlat::test {

// One accepted connection of a LoopbackServer.
class LoopbackConnection {
public:
    LoopbackConnection(std::intptr_t socket, const std::atomic<bool>& stopping)
        : socket_(socket), stopping_(stopping) {}
    // The request line and headers, up to the blank line; empty when the peer went away.
    std::string ReadHead();
    // Exactly count bytes; fewer when the peer went away or the server stops.
    std::string ReadExactly(std::size_t count);
    void Send(std::string_view bytes);
    // Sends the request to a web server on that port of 127.0.0.1 and relays its whole answer;
    // false when the server cannot be reached.
    bool RelayToLoopback(std::uint16_t port, std::string_view request);
    // Holds the connection open without answering, until the server stops or the time is up.
    void Stall(int milliseconds);

private:
    std::intptr_t socket_;
    const std::atomic<bool>& stopping_;
};

// A TCP server on 127.0.0.1, one thread per connection, on the given port or (0) one of the
// system's choosing; throws std::runtime_error when the port cannot be had. The handler answers
// a connection; the connection is closed when it returns.
class LoopbackServer {
public:
    using Handler = std::function<void(LoopbackConnection&)>;
    explicit LoopbackServer(Handler handler, std::uint16_t port = 0);
    ~LoopbackServer();  // closes the listener, ends stalls and joins every thread
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Address() const;  // "127.0.0.1:port"

private:
    void AcceptLoop();

    Handler handler_;
    std::intptr_t listener_ = 0;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

// An origin web server: pages by path; every request head it received is kept.
class OriginServer {
public:
    explicit OriginServer(std::map<std::string, std::string> pages);
    std::string Url(std::string_view path) const;  // "http://127.0.0.1:port" + path
    std::vector<std::string> Requests() const;

private:
    std::map<std::string, std::string> pages_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    LoopbackServer server_;
};

// How a test proxy answers.
enum class ProxyBehaviour {
    Forward,     // passes the request to a loopback origin and relays its answer
    ErrorPage,   // answers every request with its own error page
    EmptyClose,  // closes the connection without a byte
    Stall,       // accepts the request and never answers
};

// A forward HTTP proxy for tests; it forwards only to 127.0.0.1. An optional delay before
// answering lets tests mix fast and slow proxies.
class LoopbackProxy {
public:
    explicit LoopbackProxy(ProxyBehaviour behaviour, int delayMilliseconds = 0,
                           std::uint16_t port = 0);
    std::string Address() const { return server_.Address(); }
    int Requests() const { return requests_; }

    static constexpr std::string_view kErrorPage =
        "<html><body>502 Bad Gateway: the proxy could not reach the server</body></html>";

private:
    void Answer(LoopbackConnection& connection);

    ProxyBehaviour behaviour_;
    int delay_;
    std::atomic<int> requests_{0};
    LoopbackServer server_;
};

// A SOCKS5 proxy for tests (no authentication, CONNECT only) that reaches only 127.0.0.1,
// named by address or as "127.0.0.1" / "localhost" (socks5h). After the handshake it relays
// one HTTP request and its answer.
class LoopbackSocks5 {
public:
    LoopbackSocks5();
    std::string Address() const { return server_.Address(); }
    int Connects() const { return connects_; }  // handshakes that reached the web server
    std::string LastHost() const;               // as the client named it

private:
    void Answer(LoopbackConnection& connection);

    std::atomic<int> connects_{0};
    mutable std::mutex mutex_;
    std::string lastHost_;
    LoopbackServer server_;
};

// A port of 127.0.0.1 that nothing listens on (as the system hands them out), and an address
// with it: a connection there is refused.
std::uint16_t FreeLoopbackPort();
std::string RefusingAddress();

// Whether something accepts connections on that port of 127.0.0.1.
bool LoopbackPortAccepts(std::uint16_t port);

}  // namespace vorlat::test
