#include "app/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file that a write to `target` should really replace.
std::filesystem::path resolveTarget(const std::filesystem::path& target)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
        const auto real = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            return real;
    }
    return target;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents)
{
    const std::filesystem::path real = resolveTarget(target);
    if (real.filename().empty())
        return false;

    // The temporary file must lie in the same directory: a rename only
    // replaces a file atomically within one file system.
    const std::string base = real.string() + ".tmp" + std::to_string(::getpid()) + "-";
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = base + std::to_string(attempt);
        // 0666 lets the umask decide, as for any file the program creates.
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(real.c_str(), &old) == 0)
        (void)::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tempName.c_str(), real.c_str()) == 0;
    if (!ok)
        ::unlink(tempName.c_str());
    return ok;
}

} // namespace quorvel
