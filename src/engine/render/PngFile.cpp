#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace vantrell {

namespace {

// Writes all of `bytes` to `fd`; false with errno set when any write falls short.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

bool PngFile::Write(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        Log::Errorf("Screenshot: no picture to write to \"{}\"", path);
        return false;
    }
    std::string png;
    auto collect = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(collect, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4) ||
        png.empty()) {
        Log::Errorf("Screenshot: cannot encode the picture for \"{}\"", path);
        return false;
    }
    auto failed = [&](const char* what) {
        Log::Errorf("Screenshot: cannot write \"{}\" ({}: {})", path, what, std::strerror(errno));
        return false;
    };
    // Something that is not a plain file (a device, a pipe) is written in place: renaming over
    // it would replace it. Every write and the close still count.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return failed("open");
        bool ok = WriteAll(fd, png);
        int err = errno;
        if (::close(fd) != 0 && ok) return failed("close");
        errno = err;
        return ok || failed("write");
    }
    // A file is written beside its place and renamed over it once whole, so a full disk never
    // leaves a cut picture, or an empty one, where a good one was expected.
    std::string temp = fmt::format("{}.tmp-{}", path, ::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failed("open");
    bool ok = WriteAll(fd, png);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = err;
        return failed("write");
    }
    return true;
}

Image PngFile::Read(const std::string& path) {
    Image out;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (!data) {
        Log::Errorf("Screenshot: cannot read \"{}\"", path);
        return {};
    }
    out.rgba.assign(data, data + std::size_t(out.width) * std::size_t(out.height) * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace vantrell
