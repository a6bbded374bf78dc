// SPDX-License-Identifier: MIT
#include "private/FileLock.h"

#include "private/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>

namespace qv {

namespace {

// How long a save or a load waits for another one of the same file.
constexpr std::chrono::seconds MostWait{10};

bool IsHeldByAnother(int error) {
    return error == EAGAIN || error == EACCES;
}

// Sets the lock with `command` (F_OFD_SETLK, or F_OFD_SETLKW to wait).
int SetLock(int fd, short type, int command) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (RetryOnInterrupt([&] { return fcntl(fd, command, &lock); }) == 0)
        return 0;
    return IsHeldByAnother(errno) ? EAGAIN : errno;
}

} // namespace

int TryLock(int fd, short type) {
#ifdef F_OFD_SETLK
    return SetLock(fd, type, F_OFD_SETLK);
#else
    (void)fd;
    (void)type;
    return ENOLCK;
#endif
}

int AwaitLock(int fd, short type) {
#ifdef F_OFD_SETLKW
    return SetLock(fd, type, F_OFD_SETLKW);
#else
    (void)fd;
    (void)type;
    return ENOLCK;
#endif
}

LockDeadline::LockDeadline() : FAt(std::chrono::steady_clock::now() + MostWait) {}

int WaitForLock(int fd, short type, const LockDeadline& deadline) {
    // Short naps at first: most saves are over within milliseconds.
    std::chrono::milliseconds nap{1};
    for (;;) {
        const int error = TryLock(fd, type);
        if (error != EAGAIN)
            return error == 0 || error == ENOLCK || error == EINVAL || error == EOPNOTSUPP ? 0
                                                                                           : error;
        if (deadline.Passed())
            return EAGAIN;
        std::this_thread::sleep_for(nap);
        nap = std::min(nap * 2, std::chrono::milliseconds{50});
    }
}

} // namespace qv
