#pragma once

#include <QString>

#include <functional>
#include <new>

// An exclusive lock on one cache file, shared by every process of the user:
// the runs that find a table missing or out of date take turns, so one
// mirrors it while the others wait and then use its work. The operating
// system drops the lock when its process ends, however it ends.
class CacheLock {
public:
    // Waits for the lock; while another process holds it, onWait is called
    // about ten times a second (a window can keep itself alive in it).
    // Throws DatabaseError naming lockPath when it cannot be taken.
    explicit CacheLock(const QString& lockPath, const std::function<void()>& onWait = {});
    // Takes the lock only if it is free at once: locked() tells.
    CacheLock(const QString& lockPath, std::nothrow_t);
    ~CacheLock();
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

    bool locked() const { return locked_; }

private:
    int openFile(const QString& lockPath);

    int fd_ = -1;
    bool locked_ = false;
};

// Creates the file (empty) when it is missing and makes it readable and
// writable by its owner only.
bool makePrivateFile(const QString& path);
