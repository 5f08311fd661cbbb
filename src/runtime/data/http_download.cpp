/*
 * Runs one blocking HTTP transfer per call through libcurl's easy interface and collects the body
 * in memory. fetch keeps a Transfer on its stack and hands its address to both callbacks, which
 * curl calls from inside curl_easy_perform, so cap, progress and stop must be set before that
 * call. The callbacks end a transfer through their return values, and fetch then turns curl's code
 * and the overCap flag into a result. A partial body is dropped on failure, and get passes on the
 * body alone.
 */
#include "runtime/data/http_download.h"

#include <curl/curl.h>

#include <mutex>

namespace rt {

namespace {

struct Transfer {
    std::string body;
    int64_t cap = 0;
    bool overCap = false;
    const HttpDownload::Progress* progress = nullptr;
    const std::atomic<bool>* stop = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The cap is inclusive and a chunk that would pass it is dropped whole: with cap 10 and 8
    // bytes held, 2 more fit, while 3 more give 11 and end the transfer. This also bounds a
    // response that announces no length.
    if (static_cast<int64_t>(t->body.size() + n) > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes curl give up with CURLE_ABORTED_BY_CALLBACK, which fetch reports as
    // "stopped".
    if (t->stop && t->stop->load())
        return 1;
    // The default Progress is an empty std::function, and calling that would throw.
    if (t->progress && *t->progress)
        (*t->progress)(static_cast<int64_t>(received), static_cast<int64_t>(total));
    return 0;
}

void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string HttpDownload::get(const std::string& url, const Progress& progress, const std::atomic<bool>* stopFlag) {
    return fetch(url, progress, stopFlag).body;
}

HttpResult HttpDownload::fetch(const std::string& url, const Progress& progress, const std::atomic<bool>* stopFlag,
                               const HttpOptions& options) {
    initCurl();
    HttpResult result;
    if (stopFlag && stopFlag->load()) {
        result.error = "stopped";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Transfer t;
    t.cap = options.maxBytes;
    t.progress = &progress;
    t.stop = stopFlag;
    // Curl writes into this buffer during the transfer, so it must outlive the handle; it starts
    // empty so that a failure without details can be told apart below.
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Only web schemes: a redirect must not turn a download into a read of file:// or another protocol.
    const char* protocols = options.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    CURLcode rc = curl_easy_perform(curl);
    // Must come before the cleanup, which frees the handle. It is read on failure too, so a 404
    // leaves status 404 beside the error.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (rc == CURLE_OK && result.status < 400) {
        result.ok = true;
        result.body = std::move(t.body);
    } else if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
        // Tested through overCap because curl itself reports onData's refusal only as a write
        // error.
        result.error = "size limit exceeded";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "stopped";
    } else {
        result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    return result;
}

}  // namespace rt
