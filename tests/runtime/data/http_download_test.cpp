/*
 * Exercises downloading, background jobs and locking with real sockets and threads. Each fixture
 * test gets its own local server, whose handler picks a fixed reply by path, and the downloads are
 * judged by the body, the error text or the progress they yield. The worker test joins two parts:
 * the download reports through the job's context, the test thread polls that progress, and a stop
 * request travels back through the context's flag. Waits on worker jobs are bounded, so a job that
 * hangs shows as a failed check instead of a stuck run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "runtime/data/critical_section.h"
#include "runtime/data/download_thread.h"
#include "runtime/data/http_download.h"
#include "support/local_http_server.h"

using namespace std::chrono_literals;

namespace {

// The routes the download tests ask for.
void answer(testsupport::LocalHttpServer::Reply& reply, const std::string& path) {
    if (path == "/ok") {
        reply.respond("200 OK", "hello 你好");
    } else if (path == "/big") {
        reply.respond("200 OK", std::string(5000, 'b'));
    } else if (path == "/chunked-big") {  // no length up front: only the running count can stop it
        reply.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        // Chunk sizes are hexadecimal, so 3e8 announces 1000 bytes. Ten chunks make a body of
        // 10000 bytes, and a limit of 1000 is exactly met by the first and passed by the second.
        for (int i = 0; i < 10; ++i)
            reply.send("3e8\r\n" + std::string(1000, 'c') + "\r\n");
        // The zero-length chunk ends the body properly; without it a client could fail for a
        // cut-off reply instead of for the size.
        reply.send("0\r\n\r\n");
    } else if (path == "/missing") {
        reply.respond("404 Not Found", "no");
    } else if (path == "/redirect") {
        reply.respond("302 Found", "", "Location: /ok\r\n");
    } else if (path == "/loop") {
        // Redirects to itself, so only a cap on the number of redirects can end the request.
        reply.respond("302 Found", "", "Location: /loop\r\n");
    } else if (path == "/to-file") {
        reply.respond("302 Found", "", "Location: file:///etc/hostname\r\n");
    } else if (path == "/slow") {
        // Promises a large body and dribbles it, until the client goes away or the server stops.
        reply.dribble(1000000);
    }
}

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy set for the machine must not see test traffic
        // A fatal failure in SetUp makes the framework skip the test body, so no download runs
        // against a server that did not start.
        ASSERT_TRUE(server.ready());
    }
    testsupport::LocalHttpServer server{answer};
};

TEST_F(HttpDownloadTest, BodyOrEmptyOnAnyFailure) {
    rt::HttpOptions small;
    small.maxBytes = 1000;
    rt::HttpOptions impatient;  // /slow sends about 50 bytes a second
    // At about 50 bytes a second the promised 1000000 bytes would take some 20000 seconds. A floor
    // of 1000 bytes a second over one second lets this case fail quickly instead.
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
        // A failure must explain itself: an empty body alone would not tell the caller what went
        // wrong.
        if (!c.ok)
            EXPECT_FALSE(r.error.empty()) << c.path;
        // The cases limited to 1000 bytes are known by their maxBytes. Their exact error text is
        // checked because an empty body would also result from any other failure.
        if (&c.options == &small || c.options.maxBytes == small.maxBytes)
            EXPECT_EQ(r.error, "size limit exceeded") << c.path;
    }
    // The short form returns just the body, so a failed download and an empty page look the same
    // to its caller; fetch tells them apart through ok and error.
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
    // The same address succeeds with default options, which shows that the refusal above came from
    // httpsOnly and not from the server.
    EXPECT_TRUE(rt::HttpDownload::fetch(server.url("/ok")).ok);
}

TEST_F(HttpDownloadTest, WorkerStopsOnRequestAndReportsProgress) {
    // Starts as true so that the last check can pass only if the worker got past the download and
    // stored false. The worker holds it by reference, so the test relies on the join below before
    // it returns.
    std::atomic<bool> gotBody{true};
    auto job = rt::DownloadThread::start(
        [&](rt::DownloadContext& ctx, const std::string& url) {
            // The progress callback passes the counts to the job, where the test thread reads
            // them. The stop flag goes into the download itself because this worker has no loop of
            // its own in which to look for a stop.
            std::string body = rt::HttpDownload::get(
                url, [&](int64_t received, int64_t total) { ctx.report(received, total, "下载中"); }, &ctx.stopFlag());
            gotBody = !body.empty();
        },
        server.url("/slow"));
    // Wait (bounded) until some bytes have arrived, then ask the worker to stop.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (rt::DownloadThread::progress(job).received == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    // One snapshot serves the next three checks, so they judge the same report even while the
    // worker goes on updating it.
    auto seen = rt::DownloadThread::progress(job);
    EXPECT_GT(seen.received, 0);
    EXPECT_EQ(seen.total, 1000000);
    EXPECT_EQ(seen.status, "下载中");
    EXPECT_FALSE(rt::DownloadThread::isFinished(job));
    // A join that times out returns false and leaves the job running, and the handle can be joined
    // again, as happens after the stop.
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
            // Each step sleeps at least 1 ms, so reaching the cap would take 100 seconds or more.
            // The 5 second join therefore succeeds only if the loop saw the stop.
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

    // Throws an int, so a handler for std::exception alone would miss it. An exception that leaves
    // a thread's function ends the whole program.
    auto throwing = rt::DownloadThread::start([](rt::DownloadContext&, const std::string&) { throw 1; }, "");
    EXPECT_TRUE(rt::DownloadThread::join(throwing, 5s));

    // Dropping the handle of a running job neither blocks nor ends the program; the worker finishes.
    std::atomic<bool> done{false};
    rt::DownloadThread::start([&](rt::DownloadContext&, const std::string&) {
        std::this_thread::sleep_for(30ms);
        done = true;
    }, "").reset();
    // With the handle gone there is nothing to join, so the flag is polled. The wait also keeps
    // the flag alive while the worker may still write to it.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(done);
}

TEST(CriticalSection, GuardsSharedStateAndIsReentrant) {
    rt::CriticalSection section;
    int counter = 0;
    // The counter is a plain int, so without mutual exclusion the two threads could lose
    // increments and end below 2 x 20000 = 40000. The inner guard is destroyed first and must not
    // free the section while the outer one still holds it.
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
    // The attempt is made from another thread because the section is reentrant: this thread could
    // enter again even if the guard had never left.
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
