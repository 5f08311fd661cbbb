#pragma once
// The manual package: fetched on a worker thread, then written, checked and unpacked on the UI
// thread, where every file operation runs. The package is a document, never a program: it is read
// from the manual server over https (certificate verified) and may bring files below 软件说明/
// only. The old manual stays in place until the new one is complete.

#include <functional>
#include <memory>
#include <string>

#include "runtime/data/critical_section.h"
#include "runtime/data/download_thread.h"

namespace maintenance {

// Status texts of the download window, in the order a good download shows them.
inline constexpr const char* kStatusWaiting = "等待下载。。。。。。";
inline constexpr const char* kStatusDownloading = "正在下载。。。。。。";
inline constexpr const char* kStatusWriting = "正在写入文件到指定位置......";
inline constexpr const char* kStatusUnpacking = "正在解压文件。。。。。。";
inline constexpr const char* kStatusDone = "下载完成！";
inline constexpr const char* kStatusDownloadFailed = "下载失败！";
inline constexpr const char* kStatusCheckFailed = "校验失败，未解压。";

// The folder the package unpacks into, under the program folder.
inline constexpr const char* kManualFolder = "软件说明";

// An https address with a host, or plain http to the test server on 127.0.0.1 (any port). No user
// part, no other scheme, no other host over http.
bool isAllowedManualAddress(const std::string& url);

// Shared by the window and its worker; lives as long as either holds it.
struct ManualDownloadState {
    rt::CriticalSection lock;
    rt::DownloadThread::Handle threadHandle;  // the last worker started, null before the first
    // Written by the worker while it holds the lock; read once the worker has finished.
    bool fetched = false;
    std::string body;
};

// The worker routine: holds the lock while it fetches, reports the received share, and leaves the
// bytes in the state. It touches no file and no widget; a stop request ends the transfer.
void downloadPackage(ManualDownloadState& state, rt::DownloadContext& context, const std::string& url);

// Starts downloadPackage on a new thread and stores its handle in the state.
rt::DownloadThread::Handle startManualDownload(const std::shared_ptr<ManualDownloadState>& state, const std::string& url);

// The worker's bytes once it has finished (empty when the fetch failed); takes them out of the state.
std::string takeDownloadedBody(ManualDownloadState& state);

// Writes the bytes to update\sms.zip, unpacks them into a staging folder under update\ and, when the
// archive passes its checks and holds nothing but 软件说明/, puts that folder in place of the old
// one. `showStatus` gets the writing and unpacking texts as they begin. The result is the final
// status: kStatusDone, kStatusDownloadFailed (empty bytes, the write failed) or kStatusCheckFailed
// (the archive was refused or held something else; the old manual is left untouched).
std::string installManualPackage(const std::string& runFolder, const std::string& bytes,
                                 const std::function<void(const std::string&)>& showStatus = {});

}  // namespace maintenance
