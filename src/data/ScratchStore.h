#pragma once

#include <QString>

// The file that holds one open database's scratch tables. Each database gets
// a store of its own in the private directory, so two runs of one user (two
// command-line runs, a window and a scheduled run) never see each other's
// working tables. The store is removed when the database closes; a lock held
// for its whole life tells the stores of live runs from those a killed run
// left behind, which the next run to open removes.
class ScratchStore {
public:
    // Creates a new, empty store under privateDir. Throws DatabaseError.
    explicit ScratchStore(const QString& privateDir);
    ~ScratchStore();
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    // The store's SQLite file (not created yet: SQLite makes it on attach).
    QString path() const { return path_; }

private:
    QString path_;
    QString lockPath_;
    int lockFd_ = -1;
};
