#pragma once
// The files the window run time writes (print files, sheet templates) hold the shop's figures:
// like every data file they are readable and writable by their owner only, whatever the umask.

#include <string_view>

#include <QFileDevice>
#include <QSaveFile>
#include <QString>

namespace rt {

inline constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Replaces the file (a native path) with the bytes once they are all written, owner-only; false
// when any step failed, the file then as it was.
inline bool saveOwnerOnly(const QString& nativePath, std::string_view bytes) {
    QSaveFile f(nativePath);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The temporary file QSaveFile writes into takes the umask's mode, or that of the file it replaces.
    if (!f.setPermissions(kOwnerOnly) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace rt
