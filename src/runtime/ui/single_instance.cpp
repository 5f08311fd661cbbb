#include "runtime/ui/single_instance.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/owner_only_file.h"

namespace rt {

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquire() {
    if (held())
        return true;
    const QString file = QString::fromStdString(path_);
    createNativeFolders(QFileInfo(file).absolutePath().toStdString());
    lock_ = std::make_unique<QLockFile>(file);
    // Only a dead owner makes a lock stale: a long-running copy must never lose its lock to age.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        // QLockFile makes its file with the umask's mode; like every file in the data folder it is
        // its owner's alone, or another user could write a live copy's lock.
        QFile::setPermissions(file, kOwnerOnly);
        return true;
    }
    lock_.reset();
    return false;
}

void InstanceLock::release() {
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

bool InstanceLock::held() const { return lock_ && lock_->isLocked(); }

namespace {
std::unique_ptr<InstanceLock>& programLock() {
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}
}  // namespace

std::string instanceLockPath() { return nativePath("lykt/instance.lock"); }

bool singleInstance(const std::string& /*title*/) {
    auto& lock = programLock();
    if (lock && lock->held())
        return true;
    lock = std::make_unique<InstanceLock>(instanceLockPath());
    if (lock->acquire())
        return true;
    lock.reset();
    return false;
}

void releaseSingleInstance() { programLock().reset(); }

}  // namespace rt
