#pragma once

#include <QString>

namespace rovan {

// A lock file beside the settings file, held with flock() for as long as this object holds
// it. The kernel lets go of the lock when its holder ends, however it ends, so a lock file
// that nobody holds is left over and is taken over, whatever it says: empty, garbage, the
// process id of a program that has ended, of one that is not ROVAN, or this program's own.
// What it says (process id, program and host name, one a line, as Qt's QLockFile writes
// it) is for people; programs that lock it through QLockFile see it held, as it is.
//
// A left-over file is taken over in place, so two programs that find it at once cannot both
// win. The file is opened without blocking and only when it is a regular file: a FIFO, a
// folder, a device or a symbolic link in its place is refused and left as it is.
class LockFile {
public:
    enum class Result {
        Locked,
        HeldByOther,     // another running program holds it
        NotARegularFile, // something else has its name
        Failed,          // it cannot be made (a folder that is not writable, say)
    };

    explicit LockFile(QString path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Tries again while another program holds it, for `waitMs` at the most.
    Result tryLock(int waitMs = 0);
    // Removes the file and lets go of it; nothing when it is not held.
    void unlock();

    const QString& path() const { return path_; }
    // The system's words for the last Failed.
    const QString& errorText() const { return error_; }

private:
    Result tryOnce();

    QString path_;
    QString error_;
    int fd_ = -1;
};

} // namespace rovan
