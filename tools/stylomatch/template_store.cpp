#include "template_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace smcli {

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool syncDirectoryOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());  // created 0600: a template is the owner's secret
    if (fd < 0) {
        error = path + ": cannot create a file beside it (" + errnoText() + ")";
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    std::string why = ok ? std::string() : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = path + ": cannot write the template (" + why + "); the old file is unchanged";
        return false;
    }
    if (!syncDirectoryOf(path)) {
        error = path + ": written, but the directory could not be flushed (" + errnoText() + ")";
        return false;
    }
    return true;
}

bool OwnerFileSupported() {
    return false;
}

bool ReadTemplate(const std::string& path, StoredTemplate& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path)) {
        error = path + ": cannot open the template for reading";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    if (bytes.size() == VF_TEMPLATE_SIZE) {
        out.format = TemplateFormat::RawImage;
        std::memcpy(out.image.data(), bytes.data(), VF_TEMPLATE_SIZE);
        return true;
    }
    error = path + ": not a template (a raw template image is exactly " +
            std::to_string(VF_TEMPLATE_SIZE) + " bytes, this file has " +
            std::to_string(bytes.size()) + ")";
    return false;
}

bool WriteTemplate(const std::string& path, const StoredTemplate& tpl, std::string& error) {
    std::string bytes(reinterpret_cast<const char*>(tpl.image.data()), tpl.image.size());
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace smcli
