#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace vantrell {

bool PngFile::Write(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        Log::Errorf("Screenshot: no picture to write to \"{}\"", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Errorf("Screenshot: cannot write \"{}\"", path);
        return false;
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
