// Turns the text picture of the icon into the .ico file that the resource
// script embeds, so that the icon stays editable as text:
//   make_icon PICTURE.txt OUTPUT.ico
// The picture is 32 lines of 32 characters, one character per colour of the
// standard 16-colour palette and '.' for transparent; lines starting with ';'
// are comments. The output holds one 32 x 32 image of 4 bits per pixel.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int iconSize = 32;
constexpr int paletteSize = 16;

// Letters of the standard 16-colour palette, in palette order.
constexpr char paletteLetters[paletteSize + 1] = "KMGONPTSDRLYBFAW";
// The same colours as 0xRRGGBB.
constexpr std::uint32_t paletteColours[paletteSize] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr char transparentLetter = '.';

// Rows of the image: 4 bits per pixel in the colour (XOR) bitmap, 1 bit per
// pixel in the transparency (AND) mask, each row padded to 4 bytes.
constexpr int colourRowBytes = iconSize / 2;
constexpr int maskRowBytes = iconSize / 8;
constexpr int headerBytes = 40;
constexpr int imageBytes = headerBytes + paletteSize * 4 + iconSize * (colourRowBytes + maskRowBytes);
constexpr int directoryBytes = 6 + 16;

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// -1 for transparent, -2 for a letter that is no colour.
int colourIndex(char letter) {
    if (letter == transparentLetter) return -1;
    for (int i = 0; i < paletteSize; ++i)
        if (paletteLetters[i] == letter) return i;
    return -2;
}

bool readPicture(const char* path, std::vector<std::string>& rows) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        rows.push_back(line);
    }
    if (rows.size() != iconSize) return false;
    for (const std::string& row : rows)
        if (row.size() != iconSize) return false;
    return true;
}

// The icon directory with its one entry, the image right behind it.
void writeDirectory(Bytes& out) {
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, 1);  // one image
    out.push_back(iconSize);
    out.push_back(iconSize);
    out.push_back(paletteSize);
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 4);  // bits per pixel
    put32(out, imageBytes);
    put32(out, directoryBytes);
}

// The image's header is twice as high as the image: the colour bitmap and
// the mask are stacked in it.
void writeHeaderAndPalette(Bytes& out) {
    put32(out, headerBytes);
    put32(out, iconSize);
    put32(out, 2 * iconSize);
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);  // no compression
    put32(out, iconSize * (colourRowBytes + maskRowBytes));
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (std::uint32_t colour : paletteColours) put32(out, colour);  // B, G, R, 0 in memory
}

// Both bitmaps run bottom-up. A transparent pixel is colour 0 with its mask bit set.
void writeColourBitmap(Bytes& out, const std::vector<std::string>& rows) {
    for (int y = iconSize - 1; y >= 0; --y)
        for (int x = 0; x < iconSize; x += 2) {
            int left = colourIndex(rows[y][x]), right = colourIndex(rows[y][x + 1]);
            if (left < 0) left = 0;
            if (right < 0) right = 0;
            out.push_back(static_cast<std::uint8_t>(left << 4 | right));
        }
}

void writeMask(Bytes& out, const std::vector<std::string>& rows) {
    for (int y = iconSize - 1; y >= 0; --y)
        for (int x = 0; x < iconSize; x += 8) {
            unsigned mask = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (rows[y][x + bit] == transparentLetter) mask |= 0x80u >> bit;
            out.push_back(static_cast<std::uint8_t>(mask));
        }
}

bool allLettersKnown(const std::vector<std::string>& rows) {
    for (const std::string& row : rows)
        for (char letter : row)
            if (colourIndex(letter) == -2) return false;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon PICTURE.txt OUTPUT.ico\n");
        return 2;
    }
    std::vector<std::string> rows;
    if (!readPicture(argv[1], rows) || !allLettersKnown(rows)) {
        std::fprintf(stderr, "make_icon: %s is not 32 lines of 32 palette letters\n", argv[1]);
        return 1;
    }
    Bytes out;
    writeDirectory(out);
    writeHeaderAndPalette(out);
    writeColourBitmap(out, rows);
    writeMask(out, rows);
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
