#pragma once
// A tiny HTTP server on 127.0.0.1 for the duration of one test, so download tests never leave the
// machine. Each request gets the path it asked for and answers through a Reply. Every wait is
// bounded, and the server shuts itself down after a while even if a test forgets to.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
public:
    class Reply {
    public:
        Reply(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
        // Writes raw bytes; false once the client has gone.
        bool send(const std::string& bytes) {
            size_t off = 0;
            while (off < bytes.size()) {
                ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
                if (n <= 0) return false;
                off += static_cast<size_t>(n);
            }
            return true;
        }
        // A whole response with its length.
        bool respond(const std::string& status, const std::string& body, const std::string& extraHeaders = "") {
            return send("HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                        extraHeaders + "Connection: close\r\n\r\n" + body);
        }
        // Promises `length` bytes and dribbles one every 20 ms until the client goes or the server stops.
        void dribble(size_t length) {
            if (!send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n"))
                return;
            for (size_t i = 0; i < length && !stop_; ++i) {
                if (!send("s")) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        bool stopping() const { return stop_; }

    private:
        int fd_;
        const std::atomic<bool>& stop_;
    };
    using Handler = std::function<void(Reply& reply, const std::string& path)>;

    explicit LocalHttpServer(Handler handler, std::chrono::seconds lifetime = std::chrono::seconds(20))
        : handler_(std::move(handler)), lifetime_(lifetime) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (auto& t : connections_) t.join();
        ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }
    bool ready() const { return port_ != 0; }
    int requests() const { return requests_; }

private:
    void serve() {
        auto deadline = std::chrono::steady_clock::now() + lifetime_;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) connections_.emplace_back([this, c] { answer(c); });
        }
        stop_ = true;
    }

    void answer(int c) {
        std::string request;
        char buf[2048];
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        const std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : std::string();
        Reply reply(c, stop_);
        if (handler_) handler_(reply, path);
        ::close(c);
    }

    Handler handler_;
    std::chrono::seconds lifetime_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
    std::list<std::thread> connections_;  // only touched by the server thread until it is joined
};

}  // namespace testsupport
