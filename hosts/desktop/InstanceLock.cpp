// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder's lock: flock on a file of its own, never on a file the game reads.
#include "hosts/desktop/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::State InstanceLock::acquire(const std::string& directory) {
    release();
    errno = 0;
    // Never through a link, never blocking on a FIFO someone put there.
    fd_ = ::open((directory + kFileName).c_str(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = fd_ >= 0 && errno == 0 ? EINVAL : errno;
        release();
        error_ = error;
        state_ = State::Failed;
        return state_;
    }
    int rc = 0;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return state_;
    }
    const bool elsewhere = errno == EWOULDBLOCK;
    const int error = errno;
    release();
    error_ = error;
    state_ = elsewhere ? State::HeldElsewhere : State::Failed;
    return state_;
}

void InstanceLock::release() {
    if (fd_ >= 0)
        ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
    state_ = State::Unlocked;
}
