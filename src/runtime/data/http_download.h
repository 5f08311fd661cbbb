#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

struct HttpOptions {
    long maxRedirects = 5;
    long connectTimeoutSeconds = 15;
    long lowSpeedBytesPerSecond = 1024;  // a transfer slower than this ...
    long lowSpeedSeconds = 30;           // ... for this long is given up
    int64_t maxBytes = 200ll << 20;
    bool httpsOnly = false;  // refuse plain http, also on a redirect
};

struct HttpResult {
    bool ok = false;
    long status = 0;      // HTTP status, 0 when no response arrived
    std::string body;     // empty unless ok
    std::string error;    // why it failed, for logs and messages
};

// Downloads over http or https (no other scheme, also not through a redirect), with TLS
// verification on. Safe to call from a worker thread. `progress` gets (received, total) with
// total 0 while unknown; a set stop flag ends the transfer at the next progress tick.
class HttpDownload {
public:
    using Progress = std::function<void(int64_t received, int64_t total)>;

    // The body, or "" on any failure: DNS, TLS, HTTP status >= 400, time-outs, the size cap, a stop.
    static std::string get(const std::string& url, const Progress& progress = {},
                           const std::atomic<bool>* stopFlag = nullptr);
    static HttpResult fetch(const std::string& url, const Progress& progress = {},
                            const std::atomic<bool>* stopFlag = nullptr, const HttpOptions& options = {});
};

}  // namespace rt
