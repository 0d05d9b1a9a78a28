// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// make-icons DIR: writes the program's icon files from the same drawing the program uses for its
// window: the PNGs the Linux desktop installs (tavrel-16.png, -32, -48), the web app's (-180,
// -192, -512 and tavrel-maskable-512.png) and the Windows icon
// tavrel.ico, whose images are the three classic ones (32 x 32 in two colours, 32 x 32 and 16 x 16
// in sixteen) and today's sizes in 32-bit colour, 16 to 64 pixels as bitmaps and 256 as a PNG, so
// that Explorer and the taskbar at 125-200 % scaling never enlarge a small image.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/icon_files.h"
#include "window/icon_outline.h"
#include "window/qt/icon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void Put32(Bytes& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One image of an .ico: a BITMAPINFOHEADER, the palette, the colour rows and the all-opaque AND
// mask, rows bottom up, each padded to four bytes.
Bytes IconImage(int size, unsigned bitsPerPixel) {
    Bytes out;
    const unsigned colourRow = (static_cast<unsigned>(size) * bitsPerPixel + 31) / 32 * 4;
    const unsigned maskRow = (static_cast<unsigned>(size) + 31) / 32 * 4;
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(size));
    Put32(out, static_cast<unsigned>(size) * 2);  // colour and mask together
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, 0);  // BI_RGB
    Put32(out, (colourRow + maskRow) * static_cast<unsigned>(size));
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    // Palettes of RGBQUADs, written here as 0x00RRGGBB. Two colours: black and red. Sixteen: the
    // standard VGA colours, in which red (255, 0, 0) is number 9.
    unsigned redIndex = 0;
    if (bitsPerPixel == 1) {
        for (unsigned rgb : {0x000000u, 0xFF0000u}) Put32(out, rgb);
        redIndex = 1;
    } else if (bitsPerPixel == 4) {
        for (unsigned rgb : {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u,
                             0x008080u, 0xC0C0C0u, 0x808080u, 0xFF0000u, 0x00FF00u, 0xFFFF00u,
                             0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu}) {
            Put32(out, rgb);
        }
        redIndex = 9;
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const bool red = tavrel::icon::IconPixelIsRed(size, x, y);
            const auto at = static_cast<std::size_t>(x);
            if (bitsPerPixel == 32) {
                const std::uint8_t bgra[4] = {0, 0, red ? std::uint8_t{255} : std::uint8_t{0}, 255};
                for (std::size_t b = 0; b < 4; ++b) row[at * 4 + b] = bgra[b];
            } else if (red) {
                const unsigned bit = static_cast<unsigned>(x) * bitsPerPixel;
                row[bit / 8] |= static_cast<std::uint8_t>(redIndex << (8 - bitsPerPixel - bit % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    out.insert(out.end(), static_cast<std::size_t>(maskRow) * static_cast<std::size_t>(size), 0);
    return out;
}

// Windows takes an image of 256 pixels as a PNG, which keeps the file small.
Bytes PngImage(int size) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DrawIcon(size).save(&buffer, "PNG");
    return Bytes(png.begin(), png.end());
}

Bytes IconFile() {
    const struct {
        int size;
        unsigned bitsPerPixel;
    } images[] = {{32, 1},  {32, 4},  {16, 4},  {16, 32}, {20, 32}, {24, 32},
                  {32, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
    const unsigned count = std::size(images);
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, count);
    Bytes data;
    for (const auto& image : images) {
        const Bytes bitmap =
            image.size == 256 ? PngImage(image.size) : IconImage(image.size, image.bitsPerPixel);
        // A directory entry gives 256 as 0.
        out.push_back(static_cast<std::uint8_t>(image.size % 256));
        out.push_back(static_cast<std::uint8_t>(image.size % 256));
        out.push_back(image.bitsPerPixel < 8 ? static_cast<std::uint8_t>(1u << image.bitsPerPixel)
                                             : std::uint8_t{0});
        out.push_back(0);
        Put16(out, 1);
        Put16(out, image.bitsPerPixel);
        Put32(out, static_cast<unsigned>(bitmap.size()));
        Put32(out, 6 + 16 * count + static_cast<unsigned>(data.size()));
        data.insert(data.end(), bitmap.begin(), bitmap.end());
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The desktop's 16 to 48; the web app's 180 (a phone's home screen), 192 and 512, and its
    // maskable 512.
    for (const tavrel::icon::IconFile& png : tavrel::icon::kIconFiles) {
        if (png.size == 0) continue;  // the scalable one, below
        const std::string path = dir + "/" + std::string(png.name);
        const QImage image = png.maskable ? DrawMaskableIcon(png.size) : DrawIcon(png.size);
        if (!image.save(QString::fromStdString(path), "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    const std::string ico = dir + "/" + std::string(tavrel::icon::kWindowsIcon);
    const Bytes bytes = IconFile();
    std::ofstream file(ico, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", ico.c_str());
        return 1;
    }
    std::printf("wrote %s\n", ico.c_str());
    // The scalable icon, at the size its numbers are written for.
    const std::string svg = dir + "/" + std::string(tavrel::icon::kScalableIcon);
    const QByteArray text = IconSvg(48);
    std::ofstream svgFile(svg, std::ios::binary);
    svgFile.write(text.constData(), text.size());
    if (!svgFile.flush()) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", svg.c_str());
        return 1;
    }
    std::printf("wrote %s\n", svg.c_str());
    return 0;
}
