#pragma once
// PNG files of RGBA pictures, rows from the top: screenshots out, and back in for the tests
// and tools that check them.
#include <cstdint>
#include <string>
#include <vector>

namespace vantrell {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
};

class PngFile {
public:
    // Writes the picture; an error line and false when it cannot.
    static bool Write(const std::string& path, const Image& image);
    // An empty image, with an error line, when the file cannot be read as a picture.
    static Image Read(const std::string& path);
};

}  // namespace vantrell
