// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The icon files, all drawn by packaging/icons/make-icons from window/icon_outline.h, and who
// takes each: the Linux desktop (installed by packaging/CMakeLists.txt), the web app's manifest,
// and a phone's home screen (the page's apple-touch-icon). The builds read this table, the
// CMake files by the lines' form: one entry a line.
#pragma once

#include <string_view>

namespace tavrel::icon {

enum class Taker { Desktop, Manifest, HomeScreen, DesktopAndManifest };
struct IconFile {
    std::string_view name;
    int size;  // pixels square; 0 for the scalable one
    bool maskable;
    Taker taker;
};
inline constexpr IconFile kIconFiles[] = {
    {"tavrel.svg", 0, false, Taker::DesktopAndManifest},
    {"tavrel-16.png", 16, false, Taker::Desktop},
    {"tavrel-32.png", 32, false, Taker::Desktop},
    {"tavrel-48.png", 48, false, Taker::DesktopAndManifest},
    {"tavrel-180.png", 180, false, Taker::HomeScreen},
    {"tavrel-192.png", 192, false, Taker::Manifest},
    {"tavrel-512.png", 512, false, Taker::Manifest},
    {"tavrel-maskable-512.png", 512, true, Taker::Manifest},
};
// The Windows icon, its images drawn at 16 and 32 pixels.
inline constexpr std::string_view kWindowsIcon = "tavrel.ico";

// The first icon file that `is` holds of; nullptr if none does.
template <class Is>
constexpr const IconFile* FirstIcon(Is is) {
    for (const IconFile& f : kIconFiles) {
        if (is(f)) return &f;
    }
    return nullptr;
}
// The scalable icon, which browsers and desktops take at any size (a table without one does not
// compile: the name of no file is not a constant).
inline constexpr std::string_view kScalableIcon =
    FirstIcon([](const IconFile& f) { return f.size == 0; })->name;
// What a phone's home screen shows for the page (Safari's apple-touch-icon).
inline constexpr std::string_view kHomeScreenIcon =
    FirstIcon([](const IconFile& f) { return f.taker == Taker::HomeScreen; })->name;

}  // namespace tavrel::icon
