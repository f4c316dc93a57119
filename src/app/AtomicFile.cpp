// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (it can report a
    // delayed write error).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset(int fd = -1)
    {
        (void)close();
        m_fd = fd;
    }

private:
    int m_fd;
};

bool writeAllAt(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// The real path of the file a write to `target` means: links followed, the
// folder resolved. Empty when the target is a link that leads nowhere.
std::string resolveTarget(const std::filesystem::path& target)
{
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0) {
        // No file yet: it is created in its folder as named.
        return target.string();
    }
    if (!S_ISLNK(link.st_mode))
        return target.string();
    char real[PATH_MAX];
    if (!::realpath(target.c_str(), real))
        return {}; // a dangling or looping link: nothing to follow it to
    return real;
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Rewrites an open regular file in place. When the file grows, the space is
// claimed first, so a full disk or a size limit is usually met before any
// old byte is overwritten.
bool rewriteInPlace(int fd, const struct stat& old, std::string_view contents)
{
    const auto size = static_cast<off_t>(contents.size());
    if (size > old.st_size) {
        const int err = ::posix_fallocate(fd, 0, size);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            return false;
    }
    return writeAllAt(fd, contents, 0) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

// Writes `contents` to a new temporary file in `folder` and renames it over
// `real`. `old` is the file being replaced (null for a new one); the new
// file takes its mode, owner and group or the rename is not done. Returns
// 1 on success, 0 on a failure that a write in place can still avoid (the
// folder or the file's owner does not allow a rename), -1 on any other
// failure.
int replaceThroughTemporary(const std::string& real, const struct stat* old, std::string_view contents)
{
    const std::string base = real + ".tmp" + std::to_string(::getpid()) + "-";
    std::string tempName;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        tempName = base + std::to_string(attempt);
        // 0666 lets the umask decide, as for any file the program creates.
        fd.reset(::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            return (errno == EACCES || errno == EPERM || errno == EROFS) ? 0 : -1;
    }
    if (fd.get() < 0)
        return -1;

    bool ok = true;
    if (old) {
        struct stat made {};
        ok = ::fstat(fd.get(), &made) == 0;
        if (ok && (made.st_uid != old->st_uid || made.st_gid != old->st_gid))
            ok = ::fchown(fd.get(), old->st_uid, old->st_gid) == 0;
        if (ok)
            ok = ::fchmod(fd.get(), old->st_mode & 07777) == 0;
        if (!ok) {
            // The new file could not look like the old one: write in place instead.
            fd.reset();
            ::unlink(tempName.c_str());
            return 0;
        }
    }

    ok = writeAllAt(fd.get(), contents, 0) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok)
        ok = ::rename(tempName.c_str(), real.c_str()) == 0;
    if (!ok) {
        ::unlink(tempName.c_str());
        return -1;
    }
    // The rename itself reaches the disk with the folder.
    Descriptor folder(::open(folderOf(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        (void)::fsync(folder.get());
    return 1;
}

} // namespace

bool writeOwnFile(const std::filesystem::path& target, std::string_view contents)
{
    const std::string real = resolveTarget(target);
    if (real.empty() || std::filesystem::path(real).filename().empty())
        return false;

    struct stat old {};
    if (::lstat(real.c_str(), &old) != 0) {
        if (errno != ENOENT)
            return false;
        return replaceThroughTemporary(real, nullptr, contents) == 1;
    }
    if (!S_ISREG(old.st_mode))
        return false; // devices, FIFOs, folders and sockets are never replaced

    // Opening the file for writing is the permission test: what it refuses
    // is not written. O_NONBLOCK and O_NOFOLLOW guard against the file being
    // swapped for a FIFO or a link since it was looked at.
    Descriptor fd(::open(real.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    if (::fstat(fd.get(), &old) != 0 || !S_ISREG(old.st_mode))
        return false;

    if (old.st_nlink == 1) {
        const int replaced = replaceThroughTemporary(real, &old, contents);
        if (replaced != 0)
            return replaced == 1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    const bool ok = rewriteInPlace(fd.get(), old, contents);
    return fd.close() && ok;
}

} // namespace quorvel
