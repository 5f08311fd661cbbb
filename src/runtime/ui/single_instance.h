#pragma once
// One running copy of the program per data folder, through a lock file. A lock left by a process
// that no longer runs is taken over.

#include <memory>
#include <string>

class QLockFile;

namespace rt {

class InstanceLock {
public:
    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool acquire();  // false while a live process holds the lock
    void release();
    bool held() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
};

// <run>/lykt/instance.lock
std::string instanceLockPath();
// True for the first start; false when another running copy holds the lock. The lock is kept until
// the program ends (or releaseSingleInstance). title names the program in the lock for diagnostics.
bool singleInstance(const std::string& title);
void releaseSingleInstance();

}  // namespace rt
