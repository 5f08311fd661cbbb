/*
 * Fetches a zip package and puts the folder it holds in place of the installed manual, in two
 * halves that meet in ManualDownloadState. The worker fills the state under its lock,
 * takeDownloadedBody empties it, and installManualPackage takes those bytes, reading an empty
 * string as a failed download. The download functions do not call isAllowedManualAddress, so the
 * caller has to ask it first.
 */
#include "maintenance/core/manual_download.h"

#include <filesystem>
#include <system_error>

#include "runtime/data/file_ops.h"
#include "runtime/data/http_download.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"

namespace maintenance {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && rt::asciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The top level of the staged folder holds 软件说明 and nothing else, and it brings at least one file:
// an empty manual must not replace a working one.
bool onlyTheManualFolder(const std::string& staging) {
    std::error_code ec;
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rt::nativePath(staging), ec)) {
        ++entries;
        if (entry.path().filename().string() != kManualFolder || !entry.is_directory(ec) || entry.is_symlink(ec))
            return false;
    }
    // A folder that cannot be opened sets ec and gives no entries, and an empty one leaves entries
    // at 0; both are refused here.
    if (ec || entries != 1) return false;
    return !rt::listFiles(staging + "\\" + kManualFolder, "*", true).empty();
}

// The new manual takes the old one's place; should the move fail, the old one goes back.
bool swapManualFolder(const std::string& runFolder, const std::string& staged, const std::string& aside) {
    const std::string manual = runFolder + "\\" + kManualFolder;
    // A copy left by an earlier run has to go first, because the rename below needs the name free.
    if (rt::exists(aside) && !rt::deleteFolderTree(aside)) return false;
    const bool hadManual = rt::isFolder(manual);
    if (hadManual && !rt::renameFile(manual, aside)) return false;
    if (!rt::renameFile(staged, manual)) {
        if (hadManual) rt::renameFile(aside, manual);
        return false;
    }
    // The result is ignored because the new manual is already in place; whatever stays behind is
    // removed by the next swap.
    if (hadManual) rt::deleteFolderTree(aside);
    return true;
}

}  // namespace

bool isAllowedManualAddress(const std::string& url) {
    std::string rest;
    bool https = false;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
        https = true;
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    // The unsigned cast keeps bytes above 0x7F from turning negative and being taken for control
    // characters.
    for (char c : authority)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return false;
    // A leading ":" means a port without a host.
    if (https) return authority.front() != ':';
    // Plain http carries no certificate, so only the local test server may use it.
    if (authority == "127.0.0.1") return true;
    return startsWithNoCase(authority, "127.0.0.1:") && allDigits(authority.substr(10));
}

void downloadPackage(ManualDownloadState& state, rt::DownloadContext& context, const std::string& url) {
    // Held for the whole transfer, so takeDownloadedBody called early waits until the fetch has
    // ended.
    rt::CriticalSection::Guard hold(state.lock);
    state.fetched = false;
    state.body.clear();
    context.report(0, 0, kStatusDownloading);
    rt::HttpOptions options;
    // A redirect must not lead an https download onto plain http.
    options.httpsOnly = startsWithNoCase(url, "https://");
    rt::HttpResult r = rt::HttpDownload::fetch(
        url, [&context](int64_t received, int64_t total) { context.report(received, total); }, &context.stopFlag(),
        options);
    // The stop flag is asked again after the fetch, so a stop that comes just as the last bytes
    // arrive still discards them.
    state.fetched = r.ok && !r.body.empty() && !context.stopRequested();
    if (state.fetched) state.body = std::move(r.body);
}

// The handle is stored without taking the lock: the worker may already hold it, and waiting would
// block the caller until the transfer ends.
rt::DownloadThread::Handle startManualDownload(const std::shared_ptr<ManualDownloadState>& state, const std::string& url) {
    // The worker keeps the state alive: it may still be ending when the window lets go of it.
    state->threadHandle = rt::DownloadThread::start(
        [state](rt::DownloadContext& context, const std::string& address) { downloadPackage(*state, context, address); },
        url);
    return state->threadHandle;
}

std::string takeDownloadedBody(ManualDownloadState& state) {
    rt::CriticalSection::Guard hold(state.lock);
    std::string body = state.fetched ? std::move(state.body) : std::string();
    // A moved-from string has unspecified content; clearing it makes a second call return an empty
    // string.
    state.body.clear();
    state.fetched = false;
    return body;
}

std::string installManualPackage(const std::string& runFolder, const std::string& bytes,
                                 const std::function<void(const std::string&)>& showStatus) {
    auto status = [&](const char* text) {
        if (showStatus) showStatus(text);
    };
    if (bytes.empty()) return kStatusDownloadFailed;
    const std::string updateFolder = runFolder + "\\update";
    const std::string package = updateFolder + "\\sms.zip";
    const std::string staging = updateFolder + "\\解压";
    const std::string aside = updateFolder + "\\旧说明";
    status(kStatusWriting);
    if (!rt::isFolder(updateFolder) && !rt::createFolder(updateFolder)) return kStatusDownloadFailed;
    if (!rt::writeAll(package, bytes)) return kStatusDownloadFailed;

    status(kStatusUnpacking);
    // Files left from an earlier run would mix with the new ones and be counted by the check on
    // the top level.
    if (rt::exists(staging) && !rt::deleteFolderTree(staging)) return kStatusCheckFailed;
    if (!rt::createFolder(staging)) return kStatusCheckFailed;
    // The order matters: each test runs only if the one before it passed, so the installed manual
    // is not touched until the archive has been extracted and its content checked.
    const bool unpacked = rt::ZipArchive::extract(package, staging) == 1 && onlyTheManualFolder(staging) &&
                          swapManualFolder(runFolder, staging + "\\" + kManualFolder, aside);
    // Runs on success and failure alike; after a successful swap the manual has already moved out,
    // so only the emptied staging folder goes.
    rt::deleteFolderTree(staging);
    return unpacked ? kStatusDone : kStatusCheckFailed;
}

}  // namespace maintenance
