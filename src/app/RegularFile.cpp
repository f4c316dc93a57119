// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

std::FILE* openRegularFile(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Regular files never block; the flag is dropped so stdio sees a plain descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool readRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& out, bool* complete)
{
    out.clear();
    std::FILE* file = openRegularFile(path);
    if (!file)
        return false;
    char buffer[8192];
    bool ended = false;
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - out.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        out.append(buffer, got);
        if (got < want) {
            ended = true;
            break;
        }
    }
    // Exactly at the limit: the file is complete only when nothing follows.
    if (!ended)
        ended = std::fgetc(file) == EOF;
    std::fclose(file);
    if (complete)
        *complete = ended;
    return true;
}

} // namespace quorvel
