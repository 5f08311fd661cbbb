#include "runtime/ui/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "runtime/data/paths.h"

namespace rt {

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquire() {
    if (held())
        return true;
    const QString file = QString::fromStdString(path_);
    QDir().mkpath(QFileInfo(file).absolutePath());
    lock_ = std::make_unique<QLockFile>(file);
    // Only a dead owner makes a lock stale: a long-running copy must never lose its lock to age.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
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
