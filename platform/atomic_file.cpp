#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {
namespace {

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, std::string_view content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A writer that died before its rename leaves its side file behind; the next writer of the
// same file removes those old enough not to belong to a writer still at work.
void removeStaleSideFiles(const std::string& dir, const std::string& prefix) {
    constexpr time_t kStaleSeconds = 60;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const time_t now = time(nullptr);
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat st {};
        if (fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kStaleSeconds)
            unlinkat(dirfd(d), name.c_str(), 0);
    }
    closedir(d);
}

}  // namespace

bool WriteFileAtomically(const std::string& hostPath, std::string_view content, mode_t mode,
                         std::string* error) {
    const size_t slash = hostPath.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : hostPath.substr(0, slash);
    const std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    const std::string prefix = "." + base + ".";
    std::string temp = dir + "/" + prefix + "XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a file in " + dir);
    temp = name.data();
    const bool written = fchmod(fd, mode) == 0 && writeAll(fd, content) && fsync(fd) == 0;
    const int savedErrno = errno;
    if (close(fd) != 0 || !written) {
        errno = written ? errno : savedErrno;
        unlink(temp.c_str());
        return fail(error, "cannot write " + hostPath);
    }
    if (rename(temp.c_str(), hostPath.c_str()) != 0) {
        const int renameErrno = errno;
        unlink(temp.c_str());
        errno = renameErrno;
        return fail(error, "cannot replace " + hostPath);
    }
    // The rename itself must survive a power loss too.
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    removeStaleSideFiles(dir, prefix);
    return true;
}

bool ReadWholeFile(const std::string& hostPath, size_t limit, std::string& content) {
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    std::string data;
    char buffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > limit) {
            ok = false;
            break;
        }
    }
    close(fd);
    if (ok) content = std::move(data);
    return ok;
}

}  // namespace platform
