#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>

#include "runtime/data/critical_section.h"
#include "runtime/data/download_thread.h"
#include "runtime/data/http_download.h"

using namespace std::chrono_literals;

namespace {

// A tiny HTTP server on 127.0.0.1 for the duration of one test. Every wait is bounded and the
// server shuts itself down after a few seconds even if a test forgets to.
class LocalServer {
public:
    LocalServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (auto& t : connections_)
            t.join();
        ::close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool ready() const { return port_ != 0; }

private:
    void serve() {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                connections_.emplace_back([this, c] { answer(c); });
        }
        stop_ = true;
    }

    void send(int c, const std::string& bytes) {
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = ::send(c, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            off += static_cast<size_t>(n);
        }
    }

    static std::string response(const std::string& status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
               "Connection: close\r\n\r\n" + body;
    }

    void answer(int c) {
        std::string request;
        char buf[2048];
        auto until = std::chrono::steady_clock::now() + 3s;
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<size_t>(n));
        }
        std::string path = request.substr(4, request.find(' ', 4) - 4);
        if (path == "/ok") {
            send(c, response("200 OK", "hello 你好"));
        } else if (path == "/big") {
            send(c, response("200 OK", std::string(5000, 'b')));
        } else if (path == "/chunked-big") {  // no length up front: only the running count can stop it
            send(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            for (int i = 0; i < 10; ++i)
                send(c, "3e8\r\n" + std::string(1000, 'c') + "\r\n");
            send(c, "0\r\n\r\n");
        } else if (path == "/missing") {
            send(c, response("404 Not Found", "no"));
        } else if (path == "/redirect") {
            send(c, response("302 Found", "", "Location: /ok\r\n"));
        } else if (path == "/loop") {
            send(c, response("302 Found", "", "Location: /loop\r\n"));
        } else if (path == "/to-file") {
            send(c, response("302 Found", "", "Location: file:///etc/hostname\r\n"));
        } else if (path == "/slow") {
            // Promises a large body and dribbles it, until the client goes away or the server stops.
            send(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n");
            while (!stop_) {
                ssize_t n = ::send(c, "s", 1, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                std::this_thread::sleep_for(20ms);
            }
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::list<std::thread> connections_;  // only touched by the server thread until it is joined
};

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy set for the machine must not see test traffic
        ASSERT_TRUE(server.ready());
    }
    LocalServer server;
};

TEST_F(HttpDownloadTest, BodyOrEmptyOnAnyFailure) {
    rt::HttpOptions small;
    small.maxBytes = 1000;
    rt::HttpOptions impatient;  // /slow sends about 50 bytes a second
    impatient.lowSpeedBytesPerSecond = 1000;
    impatient.lowSpeedSeconds = 1;
    struct Case {
        const char* path;
        rt::HttpOptions options;
        bool ok;
        std::string body;
    } cases[] = {
        {"/ok", {}, true, "hello 你好"},
        {"/redirect", {}, true, "hello 你好"},
        {"/missing", {}, false, ""},
        {"/loop", {}, false, ""},      // more than 5 redirects
        {"/to-file", {}, false, ""},   // a redirect may not leave http(s)
        {"/big", small, false, ""},
        {"/chunked-big", small, false, ""},
        {"/big", {}, true, std::string(5000, 'b')},
        {"/slow", impatient, false, ""},
    };
    for (const auto& c : cases) {
        auto r = rt::HttpDownload::fetch(server.url(c.path), {}, nullptr, c.options);
        EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
        EXPECT_EQ(r.body, c.body) << c.path;
        if (!c.ok)
            EXPECT_FALSE(r.error.empty()) << c.path;
        if (&c.options == &small || c.options.maxBytes == small.maxBytes)
            EXPECT_EQ(r.error, "size limit exceeded") << c.path;
    }
    EXPECT_EQ(rt::HttpDownload::get(server.url("/ok")), "hello 你好");
    EXPECT_EQ(rt::HttpDownload::get("file:///etc/hostname"), "");
    EXPECT_EQ(rt::HttpDownload::get("http://127.0.0.1:1/none"), "");  // nothing listens there
}

TEST_F(HttpDownloadTest, HttpsOnlyRefusesPlainHttp) {
    rt::HttpOptions httpsOnly;
    httpsOnly.httpsOnly = true;
    auto r = rt::HttpDownload::fetch(server.url("/ok"), {}, nullptr, httpsOnly);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.body, "");
    EXPECT_TRUE(rt::HttpDownload::fetch(server.url("/ok")).ok);
}

TEST_F(HttpDownloadTest, WorkerStopsOnRequestAndReportsProgress) {
    std::atomic<bool> gotBody{true};
    auto job = rt::DownloadThread::start(
        [&](rt::DownloadContext& ctx, const std::string& url) {
            std::string body = rt::HttpDownload::get(
                url, [&](int64_t received, int64_t total) { ctx.report(received, total, "下载中"); }, &ctx.stopFlag());
            gotBody = !body.empty();
        },
        server.url("/slow"));
    // Wait (bounded) until some bytes have arrived, then ask the worker to stop.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (rt::DownloadThread::progress(job).received == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    auto seen = rt::DownloadThread::progress(job);
    EXPECT_GT(seen.received, 0);
    EXPECT_EQ(seen.total, 1000000);
    EXPECT_EQ(seen.status, "下载中");
    EXPECT_FALSE(rt::DownloadThread::isFinished(job));
    EXPECT_FALSE(rt::DownloadThread::join(job, 50ms)) << "still running before the stop";

    rt::DownloadThread::requestStop(job);
    EXPECT_TRUE(rt::DownloadThread::join(job, 5s));
    EXPECT_TRUE(rt::DownloadThread::isFinished(job));
    EXPECT_TRUE(rt::DownloadThread::progress(job).finished);
    EXPECT_FALSE(gotBody) << "a stopped download gives nothing";
}

TEST(DownloadThread, StepsSeeTheStopAndFailuresStayInside) {
    std::atomic<int> steps{0};
    auto job = rt::DownloadThread::start(
        [&](rt::DownloadContext& ctx, const std::string&) {
            while (!ctx.stopRequested() && steps < 100000) {
                ++steps;
                std::this_thread::sleep_for(1ms);
            }
        },
        "");
    std::this_thread::sleep_for(20ms);
    rt::DownloadThread::requestStop(job);
    EXPECT_TRUE(rt::DownloadThread::join(job, 5s));
    EXPECT_LT(steps.load(), 100000);

    auto throwing = rt::DownloadThread::start([](rt::DownloadContext&, const std::string&) { throw 1; }, "");
    EXPECT_TRUE(rt::DownloadThread::join(throwing, 5s));

    // Dropping the handle of a running job neither blocks nor ends the program; the worker finishes.
    std::atomic<bool> done{false};
    rt::DownloadThread::start([&](rt::DownloadContext&, const std::string&) {
        std::this_thread::sleep_for(30ms);
        done = true;
    }, "").reset();
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(done);
}

TEST(CriticalSection, GuardsSharedStateAndIsReentrant) {
    rt::CriticalSection section;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            rt::CriticalSection::Guard g(section);
            rt::CriticalSection::Guard again(section);  // the same thread may enter twice
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);

    try {
        rt::CriticalSection::Guard g(section);
        throw 1;
    } catch (...) {
    }
    std::atomic<bool> entered{false};
    std::thread other([&] {
        if (section.tryEnter()) {
            entered = true;
            section.leave();
        }
    });
    other.join();
    EXPECT_TRUE(entered) << "a guard leaves even when its scope ends by an exception";
}

}  // namespace
