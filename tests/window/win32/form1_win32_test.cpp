// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The Win32 window in-process, under Wine: what a reader from outside cannot see. Places at every
// DPI, fonts never deleted while a control holds them, children repainted after a DPI change, a
// larger message font growing the window, the focus kept across minimise and restore, and the
// last message reaching Windows' default handling.
#include <windows.h>
// windows.h first: the other Windows headers build on it.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/utf16.h"
#include "tests/support/mul_div.h"
#include "window/layout.h"
#include "window/rules.h"
#include "window/win32/control_ids.h"
#include "window/win32/form1.h"

namespace {

namespace layout = tavrel::layout;
using tavrel::win32::ControlId;

// Handles every message already posted, in order, through the program's own loop.
void Drain() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Form1::ProcessMessage(message);
}

// Lets the window handle what was sent or posted to it until `done` holds, for at most 10 s
// (a loaded machine's worst, never a wait the test needs); whether it held.
template <typename Done>
bool PumpUntil(Done done) {
    const ULONGLONG end = GetTickCount64() + 10000;
    for (;;) {
        Drain();
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Nothing of the window or its children waits to be painted.
bool Painted(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool painted = true;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
            *reinterpret_cast<bool*>(param) = false;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&painted));
    return painted;
}
void PumpUntilPainted(HWND window) {
    EXPECT_TRUE(PumpUntil([window] { return Painted(window); })) << "not painted within 10 s";
}

HWND Child(HWND window, const char* name) {
    return GetDlgItem(window, ControlId(layout::IndexOf(name)));
}

// A control's place in its parent's client area.
RECT PlaceOf(HWND window, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The client area's pixels, as drawn on the screen, children and all.
std::vector<COLORREF> Pixels(HWND window, RECT area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return pixels;
}

RECT ClientOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client;
}

// Sends WM_DPICHANGED as Windows does when the window moves to a monitor of another DPI: the new
// DPI and a suggested rectangle, the window's own scaled from where it stands.
void MoveToDpi(HWND window, int from, int to) {
    RECT now;
    GetWindowRect(window, &now);
    RECT suggested{now.left, now.top, now.left + MulDiv(now.right - now.left, to, from),
                   now.top + MulDiv(now.bottom - now.top, to, from)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    PumpUntilPainted(window);
}

class Form1Win32 : public ::testing::Test {
  protected:
    void SetUp() override {
        window = form.Create(GetModuleHandleW(nullptr));
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        UpdateWindow(window);
        PumpUntilPainted(window);
    }
    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
        Drain();
    }
    Form1 form;
    HWND window = nullptr;
};

TEST_F(Form1Win32, EveryControlAtItsPlaceAtEveryDpi) {
    ASSERT_EQ(form.TextScale(), 1.0) << "at the standard font the window is the table";
    int dpi = static_cast<int>(GetDpiForWindow(window));
    for (const int to : {96, 120, 144, 192, 96}) {
        MoveToDpi(window, dpi, to);
        dpi = to;
        // MulDiv's rounding, as Windows itself scales.
        const RECT client = ClientOf(window);
        EXPECT_EQ(client.right, testing_support::MulDivPixels(layout::kClientWidth, dpi))
            << dpi << " dpi";
        EXPECT_EQ(client.bottom, testing_support::MulDivPixels(layout::kClientHeight, dpi))
            << dpi << " dpi";
        for (const layout::ControlSpec& spec : layout::kControls) {
            const RECT place = PlaceOf(window, Child(window, std::string(spec.name).c_str()));
            EXPECT_EQ(place.left, testing_support::MulDivPixels(spec.place.left, dpi))
                << spec.name << " " << dpi;
            EXPECT_EQ(place.top, testing_support::MulDivPixels(spec.place.top, dpi))
                << spec.name << " " << dpi;
            if (spec.look == layout::Look::Prompt) continue;  // sized to its caption
            EXPECT_EQ(place.right - place.left,
                      testing_support::MulDivPixels(spec.place.width, dpi))
                << spec.name << " " << dpi;
            EXPECT_EQ(place.bottom - place.top,
                      testing_support::MulDivPixels(spec.place.height, dpi))
                << spec.name << " " << dpi;
        }
    }
}

// The columns where a bitmap's pixels are not `background`: [first, last], last < first for none.
std::pair<int, int> InkColumns(const std::vector<COLORREF>& pixels, int width,
                               COLORREF background) {
    std::pair<int, int> ink{INT_MAX, -1};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == background) continue;
        const int x = static_cast<int>(i) % width;
        ink = {std::min(ink.first, x), std::max(ink.second, x)};
    }
    return ink;
}

// The caption drawn alone in `font`, in the prompts' colours on a bitmap with room around it: the
// width its ink takes when nothing cuts it.
int WholeInkWidth(HWND window, HFONT font, const std::wstring& caption, SIZE extent) {
    const int width = extent.cx + 100, height = extent.cy + 40;
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const HGDIOBJ oldFont = SelectObject(memory, font);
    const layout::Rgb back = layout::kBackground, ink = layout::kPromptText;
    const COLORREF background = RGB(back.red, back.green, back.blue);
    const HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(ink.red, ink.green, ink.blue));
    TextOutW(memory, 50, 20, caption.c_str(), static_cast<int>(caption.size()));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    const auto [first, last] = InkColumns(pixels, width, background);
    return last - first + 1;
}

// Each prompt holds its caption measured in the prompt's own font, and the window shows all of
// it: a prompt measured in the controls' font, or left at the table's width, cuts its caption
// ("Enter the Len", "Are").
TEST_F(Form1Win32, EveryPromptHoldsItsCaptionWholeAtEveryDpi) {
    int dpi = static_cast<int>(GetDpiForWindow(window));
    for (const int to : {96, 144, 192}) {
        MoveToDpi(window, dpi, to);
        dpi = to;
        for (const layout::ControlSpec& spec : layout::kControls) {
            if (spec.look != layout::Look::Prompt) continue;
            const HWND prompt = Child(window, std::string(spec.name).c_str());
            const auto font = reinterpret_cast<HFONT>(SendMessageW(prompt, WM_GETFONT, 0, 0));
            const std::wstring caption = tavrel::win32::WindowText(prompt);
            const HDC dc = GetDC(window);
            const HGDIOBJ old = SelectObject(dc, font);
            SIZE extent{};
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
            SelectObject(dc, old);
            ReleaseDC(window, dc);
            const RECT place = PlaceOf(window, prompt);
            EXPECT_GE(place.right - place.left, extent.cx) << spec.name << " at " << dpi << " dpi";
            EXPECT_GE(place.bottom - place.top, extent.cy) << spec.name << " at " << dpi << " dpi";
            const layout::Rgb back = layout::kBackground;
            const auto [first, last] = InkColumns(Pixels(window, place), place.right - place.left,
                                                  RGB(back.red, back.green, back.blue));
            // Within a pixel, as the Qt window's test takes it: a first glyph whose ink starts
            // left of its origin (the default face's "A") loses that edge column to the control's
            // left side, its top left corner being the table's.
            const int whole = WholeInkWidth(window, font, caption, extent);
            EXPECT_LE(std::abs((last - first + 1) - whole), 1)
                << spec.name << " at " << dpi << " dpi: its caption is not drawn whole ("
                << last - first + 1 << " columns of ink, " << whole << " alone)";
        }
    }
}

// Counts the messages a control handled while holding a font that no longer exists.
int deadFontMessages = 0;
LRESULT CALLBACK CheckFont(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    if (message != WM_GETFONT && message != WM_NCDESTROY) {
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
        if (font != nullptr && GetObjectType(font) != OBJ_FONT) ++deadFontMessages;
        if (message == WM_SETFONT && wParam != 0 &&
            GetObjectType(reinterpret_cast<HGDIOBJ>(wParam)) != OBJ_FONT) {
            ++deadFontMessages;
        }
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

TEST_F(Form1Win32, ADpiChangeNeverLeavesAControlWithADeletedFont) {
    for (const layout::ControlSpec& spec : layout::kControls) {
        SetWindowSubclass(Child(window, std::string(spec.name).c_str()), CheckFont, 1, 0);
    }
    deadFontMessages = 0;
    MoveToDpi(window, 96, 144);
    MoveToDpi(window, 144, 192);
    EXPECT_EQ(deadFontMessages, 0);
    // And each control holds a font for the new DPI: the prompts' 12 pt is 32 pixels at 192.
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(Child(window, "Label1"), WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    ASSERT_NE(GetObjectW(font, sizeof logFont, &logFont), 0);
    EXPECT_EQ(logFont.lfHeight, -32);
    for (const layout::ControlSpec& spec : layout::kControls) {
        RemoveWindowSubclass(Child(window, std::string(spec.name).c_str()), CheckFont, 1);
    }
}

TEST_F(Form1Win32, TheChildrenAreRepaintedAfterADpiChange) {
    // Texts in every kind of control, so that a control left unpainted shows.
    SetWindowTextW(Child(window, "txtLength"), L"12345");
    SetWindowTextW(Child(window, "txtWidth"), L"6789");
    SendMessageW(Child(window, "cmdCalculate"), BM_CLICK, 0, 0);
    SetFocus(nullptr);  // no caret in the pixels
    PumpUntilPainted(window);
    const std::vector<COLORREF> before = Pixels(window, ClientOf(window));
    MoveToDpi(window, 96, 144);
    MoveToDpi(window, 144, 96);
    SetFocus(nullptr);
    PumpUntilPainted(window);
    const std::vector<COLORREF> after = Pixels(window, ClientOf(window));
    ASSERT_EQ(before.size(), after.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u) << "pixels that still show the window at 144 dpi";
}

// What another program gets of the window by PrintWindow (a magnifier, a thumbnail, a screen
// reader's picture of it): the window draws its outline into the DC it is handed
// (WM_PRINTCLIENT), not only on the screen.
TEST_F(Form1Win32, PrintWindowGetsTheOutline) {
    const RECT client = ClientOf(window);
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_TRUE(PrintWindow(window, memory, PW_CLIENTONLY));
    const double dpi = GetDpiForWindow(window) * form.TextScale();
    const layout::Rgb red = layout::kShape1.color;
    const COLORREF outline = RGB(red.red, red.green, red.blue);
    for (const tavrel::rules::PixelRect& side : tavrel::rules::OutlineSides(dpi)) {
        // Each side's middle pixel.
        EXPECT_EQ(GetPixel(memory, side.left + side.width / 2, side.top + side.height / 2), outline)
            << "a side at " << side.left << "," << side.top;
    }
    const tavrel::rules::PixelRect box = tavrel::rules::PlaceAt(layout::kShape1.place, dpi);
    const layout::Rgb black = layout::kBackground;
    EXPECT_EQ(GetPixel(memory, box.left + box.width / 2, box.top + box.height / 2),
              RGB(black.red, black.green, black.blue))
        << "the background inside the outline";
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

// Where the pixels of `control` differ after `change`: the ink it added, in the control's own
// coordinates (right and bottom inclusive; right < left where nothing changed).
RECT InkOf(HWND window, HWND control, const std::function<void()>& change) {
    const RECT place = PlaceOf(window, control);
    const std::vector<COLORREF> before = Pixels(window, place);
    change();
    PumpUntilPainted(window);
    const std::vector<COLORREF> after = Pixels(window, place);
    const int width = place.right - place.left;
    RECT ink{LONG_MAX, LONG_MAX, -1, -1};
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        const LONG x = static_cast<LONG>(i) % width, y = static_cast<LONG>(i) / width;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
               std::max(ink.bottom, y)};
    }
    return ink;
}

TEST_F(Form1Win32, ALargerMessageFontGrowsTheWindowAndEveryCaptionFits) {
    NONCLIENTMETRICSW original{};
    original.cbSize = sizeof original;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof original, &original, 0));
    NONCLIENTMETRICSW large = original;
    large.lfMessageFont.lfHeight = -27;  // 20 pt at 96 dpi, Windows' text size at about 200 %
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof large, &large, 0));
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    PumpUntilPainted(window);

    EXPECT_GT(form.TextScale(), 1.0);
    EXPECT_GT(ClientOf(window).right, 707);
    // Every caption whole, by its pixels: the ink its caption adds keeps clear of the button's
    // edges; a cut caption runs into them.
    for (const char* name : {"cmdCalculate", "cmdClear", "cmdExit"}) {
        const HWND button = Child(window, name);
        const RECT place = PlaceOf(window, button);
        const std::wstring caption = tavrel::win32::WindowText(button);
        const std::vector<COLORREF> with = Pixels(window, place);
        SetWindowTextW(button, L"");
        PumpUntilPainted(window);
        const std::vector<COLORREF> without = Pixels(window, place);
        SetWindowTextW(button, caption.c_str());
        const int width = place.right - place.left, height = place.bottom - place.top;
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto i = static_cast<std::size_t>(y * width + x);
                if (with[i] == without[i]) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GE(right, left) << name << ": no caption drawn";
        EXPECT_TRUE(left >= 2 && right <= width - 3 && top >= 2 && bottom <= height - 3)
            << name << ": ink " << left << "," << top << " to " << right << "," << bottom << " in "
            << width << "x" << height;
    }

    // The widest area is drawn at least nine tenths as tall as a box's digit, where the screen
    // has room for the window that takes.
    const HWND length = Child(window, "txtLength"), area = Child(window, "lblArea");
    const auto inkHeight = [&](HWND control, const std::function<void()>& change) {
        const RECT ink = InkOf(window, control, change);
        return ink.bottom - ink.top + 1;
    };
    const int digit = inkHeight(length, [&] { SetWindowTextW(length, L"8"); });
    SetWindowTextW(length, L"-8888888");
    SetWindowTextW(Child(window, "txtWidth"), L"1E+31");
    SetFocus(nullptr);  // no caret in the pixels
    const int drawn = inkHeight(area, [&] {
        SendMessageW(Child(window, "cmdCalculate"), BM_CLICK, 0, 0);
        Drain();
    });
    EXPECT_EQ(tavrel::win32::WindowText(area), L"-8.888888E+37");
    const auto table = tavrel::rules::ClientAt(GetDpiForWindow(window) * form.TextScale());
    if (ClientOf(window).bottom == table.height) {  // not stopped by the screen
        EXPECT_GE(drawn * 10, digit * 9)
            << "the area " << drawn << " pixels high, a digit " << digit;
    }

    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof original, &original, 0));
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    PumpUntilPainted(window);
    EXPECT_EQ(form.TextScale(), 1.0);
    EXPECT_EQ(ClientOf(window).right, 707) << "the table again at the standard font";
}

// The ink `text` leaves drawn in `font`, black on the button face, as the result draws it, in a
// bitmap of its own: the same text in the same font leaves the same ink.
RECT ReferenceInk(HFONT font, const std::wstring& text) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    constexpr int kWidth = 1200, kHeight = 200;
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    ExtTextOutW(dc, 10, 10, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    RECT ink{LONG_MAX, LONG_MAX, -1, -1};
    const COLORREF face = GetPixel(dc, 0, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (GetPixel(dc, x, y) == face) continue;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                   std::max<LONG>(ink.right, x), std::max<LONG>(ink.bottom, y)};
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
}

// The widest area is drawn in the boxes' own font, not a smaller one, at the standard text size
// and under large text: its need, its fit and its drawing take one indent. (The need once took
// it at the monitor's density and the fit at the layout's, larger under large text.)
TEST_F(Form1Win32, TheWidestAreaIsDrawnInTheBoxesFontAtEveryTextSize) {
    NONCLIENTMETRICSW original{};
    original.cbSize = sizeof original;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof original, &original, 0));
    // From 13.5 pt on the result grows with its text; below, the table's box may cut its size.
    const struct {
        LONG height;  // of the message font at 96 dpi
        bool fullSize;
        const char* why;
    } rows[] = {
        {-17, false, "12.75 pt, just below 13.5: the area may be made smaller, never cut"},
        {-18, true, "13.5 pt: the area at the boxes' size"},
        {-27, true, "20 pt, Windows' text size at about 200 %"},
        {-40, true, "30 pt: a factor of about three"},
    };
    const std::wstring widest = L"-8.888888E+37";
    for (const auto& row : rows) {
        NONCLIENTMETRICSW metrics = original;
        metrics.lfMessageFont.lfHeight = row.height;
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
        SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
        PumpUntilPainted(window);
        const HWND area = Child(window, "lblArea");
        SendMessageW(Child(window, "cmdClear"), BM_CLICK, 0, 0);
        Drain();
        SetWindowTextW(Child(window, "txtLength"), L"-8888888");
        SetWindowTextW(Child(window, "txtWidth"), L"1E+31");
        const RECT drawn = InkOf(window, area, [&] {
            SendMessageW(Child(window, "cmdCalculate"), BM_CLICK, 0, 0);
            Drain();
        });
        ASSERT_EQ(tavrel::win32::WindowText(area), widest) << row.why;
        const auto boxFont =
            reinterpret_cast<HFONT>(SendMessageW(Child(window, "txtLength"), WM_GETFONT, 0, 0));
        const RECT reference = ReferenceInk(boxFont, widest);
        if (row.fullSize) {
            EXPECT_EQ(drawn.right - drawn.left, reference.right - reference.left)
                << row.why << ": the area's ink as wide as in the boxes' font";
            EXPECT_EQ(drawn.bottom - drawn.top, reference.bottom - reference.top)
                << row.why << ": and as tall";
        }
        RECT inside;
        GetClientRect(area, &inside);
        EXPECT_LT(drawn.right, inside.right) << row.why << ": whole, clear of the edge";
    }
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof original, &original, 0));
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    PumpUntilPainted(window);
}

TEST_F(Form1Win32, HoldingEnterOnCalculatePressesItOnce) {
    // A held key's repeats have bit 30 of lParam set (the key was down before). They are posted
    // to Calculate, but arrive once the first press has moved the focus to Clear, as when the
    // user holds Enter down.
    constexpr LPARAM kFirst = 1, kRepeat = 1 | (LPARAM{1} << 30);
    const HWND calculate = Child(window, "cmdCalculate"), area = Child(window, "lblArea");
    SetWindowTextW(Child(window, "txtLength"), L"2");
    SetWindowTextW(Child(window, "txtWidth"), L"3");
    SetFocus(calculate);
    Drain();
    PostMessageW(calculate, WM_KEYDOWN, VK_RETURN, kFirst);
    for (int i = 0; i < 5; ++i) PostMessageW(calculate, WM_KEYDOWN, VK_RETURN, kRepeat);
    Drain();
    EXPECT_EQ(tavrel::win32::WindowText(area), L"6") << "the repeats pressed Clear";
    EXPECT_EQ(GetFocus(), Child(window, "cmdClear"));
    // A new press on Clear is a press.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, kFirst);
    Drain();
    EXPECT_EQ(tavrel::win32::WindowText(area), L"");
    EXPECT_EQ(GetFocus(), Child(window, "txtLength"));
}

TEST_F(Form1Win32, TheFocusComesBackToTheControlTheUserLeft) {
    const HWND clear = Child(window, "cmdClear");
    SetFocus(clear);
    Drain();
    ASSERT_EQ(GetFocus(), clear);
    SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(PumpUntil([this] { return IsIconic(window) != FALSE; }));
    SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetForegroundWindow(window);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window) && GetFocus() == clear; }))
        << "the focus is on " << GetFocus() << ", not Clear";
}

// The clipboard's Unicode text; "(none)" when it holds none.
std::wstring ClipboardText() {
    std::wstring text = L"(none)";
    if (!OpenClipboard(nullptr)) return L"(not opened)";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
void SetClipboardText(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// `key` pressed with Ctrl held, on the focused control, through the program's loop.
void PressWithCtrl(WPARAM key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessageW(GetFocus(), WM_KEYUP, key, 1 | (LPARAM{3} << 30));
    Drain();
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
}

TEST_F(Form1Win32, CtrlCCopiesTheAreaWhereverTheFocusIs) {
    // The user's separator a comma, as in German.
    wchar_t original[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original, 8);
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    const HWND length = Child(window, "txtLength");
    SetClipboardText(L"before");
    SetFocus(length);
    PressWithCtrl('C');
    EXPECT_EQ(ClipboardText(), L"before") << "an empty result copies nothing";

    SetWindowTextW(length, L"2.5");
    SetWindowTextW(Child(window, "txtWidth"), L"3");
    SendMessageW(Child(window, "cmdCalculate"), BM_CLICK, 0, 0);
    Drain();
    EXPECT_EQ(tavrel::win32::WindowText(Child(window, "lblArea")), L"7,5");
    const struct {
        const char* focus;
        WPARAM key;
    } rows[] = {{"cmdClear", 'C'},
                {"cmdCalculate", 'C'},
                {"cmdExit", 'C'},
                {"txtLength", 'C'},
                {"txtWidth", VK_INSERT}};
    for (const auto& row : rows) {
        SetClipboardText(L"x");
        const HWND focus = Child(window, row.focus);
        SetFocus(focus);
        SendMessageW(focus, EM_SETSEL, 0, 0);  // a box with nothing selected
        PressWithCtrl(row.key);
        EXPECT_EQ(ClipboardText(), L"7,5") << row.focus;
        EXPECT_EQ(GetFocus(), focus) << row.focus << ": copying moved the focus";
    }
    EXPECT_EQ(tavrel::win32::WindowText(Child(window, "lblArea")), L"7,5") << "nothing pressed";
    // A selection in the focused box is the box's to copy.
    SetFocus(length);
    SendMessageW(length, EM_SETSEL, 0, -1);
    PressWithCtrl('C');
    EXPECT_EQ(ClipboardText(), L"2.5");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original);
}

// The separator Windows itself writes for the user's settings: what GetNumberFormatEx puts between
// the 7 and the fraction of 7.5.
std::wstring WindowsSeparator() {
    wchar_t written[32] = {};
    if (GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, L"7.5", nullptr, written, 32) == 0) {
        return L"(GetNumberFormatEx failed)";
    }
    const std::wstring text = written;  // "7,50", with the locale's count of decimals
    return text.substr(1, text.find(L'5', 1) - 1);
}

std::wstring UserLocaleInfo(LCTYPE type) {
    wchar_t value[16] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 16);
    return value;
}

// Run in several locales by the tests (ar-SA, de-DE, km-KH): the area's separator is the Region
// settings' decimal symbol as Windows writes it with ASCII digits, whatever digits the user
// chose to see; native digits are a display substitution and change no separator.
TEST_F(Form1Win32, TheAreaTakesTheUsersDecimalSymbolWhateverTheDigits) {
    const std::wstring decimal = UserLocaleInfo(LOCALE_SDECIMAL);
    const std::wstring digits = UserLocaleInfo(LOCALE_SNATIVEDIGITS);
    const wchar_t* const arabicIndic =
        L"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";
    const struct {
        const wchar_t* decimal;  // nullptr: the locale's own
        const wchar_t* digits;
        const char* why;
    } rows[] = {
        {nullptr, nullptr, "the locale as it comes"},
        {L",", nullptr, "a comma chosen in Region settings, as ar-SA users do"},
        {nullptr, arabicIndic, "Arabic-Indic native digits chosen, as a de-DE user may"},
        {L",", arabicIndic, "both: a comma with native digits"},
        {L"\u066B", L"0123456789", "the Arabic decimal separator with Latin digits"},
        {L"abc", nullptr, "whatever the user typed is written as set"},
    };
    for (const auto& row : rows) {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL,
                       row.decimal ? row.decimal : decimal.c_str());
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SNATIVEDIGITS,
                       row.digits ? row.digits : digits.c_str());
        ASSERT_EQ(UserLocaleInfo(LOCALE_SNATIVEDIGITS), row.digits ? row.digits : digits)
            << row.why << ": the native digits were not set";
        SetWindowTextW(Child(window, "txtLength"), L"2.5");
        SetWindowTextW(Child(window, "txtWidth"), L"3");
        SendMessageW(Child(window, "cmdCalculate"), BM_CLICK, 0, 0);
        Drain();
        EXPECT_EQ(tavrel::win32::WindowText(Child(window, "lblArea")),
                  L"7" + WindowsSeparator() + L"5")
            << row.why << " (decimal symbol "
            << tavrel::win32::Utf8(UserLocaleInfo(LOCALE_SDECIMAL)) << ", digits "
            << tavrel::win32::Utf8(UserLocaleInfo(LOCALE_SNATIVEDIGITS)) << ")";
    }
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SNATIVEDIGITS, digits.c_str());
}

// Posts a key's press and release to the focused control, through the program's loop.
void PressKey(WPARAM key) {
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessageW(GetFocus(), WM_KEYUP, key, 1 | (LPARAM{3} << 30));
    Drain();
}

// The window has no default button: only the focused push button may look like one (Tab gives
// it the frame), never a button the focus has left.
TEST_F(Form1Win32, OnlyTheFocusedButtonLooksLikeTheDefault) {
    SetWindowTextW(Child(window, "txtLength"), L"2");
    SetWindowTextW(Child(window, "txtWidth"), L"3");
    const auto click = [this](const char* name) {
        const HWND box = Child(window, name);
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        Drain();
    };
    const struct {
        const char* step;
        std::function<void()> act;
        const char* focus;  // where the step leaves the focus
    } steps[] = {
        {"the window opens", [] {}, "txtLength"},
        {"Tab", [] { PressKey(VK_TAB); }, "txtWidth"},
        {"Tab to Calculate", [] { PressKey(VK_TAB); }, "cmdCalculate"},
        {"Space on Calculate", [] { PressKey(VK_SPACE); }, "cmdClear"},
        {"Tab to Exit", [] { PressKey(VK_TAB); }, "cmdExit"},
        {"Shift+Tab to Clear",
         [] {
             BYTE keys[256];
             GetKeyboardState(keys);
             keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
             SetKeyboardState(keys);
             PressKey(VK_TAB);
             keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
             SetKeyboardState(keys);
         },
         "cmdClear"},
        {"Space on Clear", [] { PressKey(VK_SPACE); }, "txtLength"},
        {"Tab twice to Calculate",
         [] {
             PressKey(VK_TAB);
             PressKey(VK_TAB);
         },
         "cmdCalculate"},
        {"a click on the width box", [&] { click("txtWidth"); }, "txtWidth"},
    };
    for (const auto& step : steps) {
        step.act();
        ASSERT_EQ(GetFocus(), Child(window, step.focus)) << step.step;
        for (const layout::ControlSpec& spec : layout::kControls) {
            if (spec.kind != layout::Kind::PushButton) continue;
            const HWND button = Child(window, std::string(spec.name).c_str());
            const bool framed =
                (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            EXPECT_TRUE(!framed || button == GetFocus())
                << "after " << step.step << ", " << spec.name
                << " looks like the default button with the focus on " << step.focus;
        }
    }
    EXPECT_EQ(SendMessageW(window, DM_GETDEFID, 0, 0), 0) << "the window names a default button";
}

// What the next popup menu held, each item's text and whether it was enabled; the menu's first
// item chosen if it was enabled, as a user would with Down and Enter, else the menu closed.
std::vector<std::wstring> menuItems;
void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr || !IsWindowVisible(popup)) return;  // not open yet: the next tick
    KillTimer(nullptr, timer);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    bool enabled = false;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        const bool on = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0;
        menuItems.push_back(std::wstring(text) + (on ? L"" : L" (off)"));
        enabled = enabled || (i == 0 && on);
    }
    if (enabled) {
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        EndMenu();
    }
}
// Opens the result's menu as a right click at `where` (screen) or the menu key (-1) would.
std::vector<std::wstring> OpenMenu(HWND window, HWND at, LPARAM where) {
    menuItems.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerMenu);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(at), where);
    KillTimer(nullptr, timer);
    Drain();
    return menuItems;
}

TEST_F(Form1Win32, TheResultsMenuCopiesTheArea) {
    const HWND area = Child(window, "lblArea");
    RECT rect;
    GetWindowRect(area, &rect);
    const LPARAM onArea = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SetClipboardText(L"before");
    EXPECT_EQ(OpenMenu(window, window, onArea), std::vector<std::wstring>{L"Copy\tCtrl+C (off)"});
    EXPECT_EQ(ClipboardText(), L"before") << "an empty result copies nothing";

    SetWindowTextW(Child(window, "txtLength"), L"2.5");
    SetWindowTextW(Child(window, "txtWidth"), L"3");
    SendMessageW(Child(window, "cmdCalculate"), BM_CLICK, 0, 0);
    Drain();
    EXPECT_EQ(OpenMenu(window, window, onArea), std::vector<std::wstring>{L"Copy\tCtrl+C"});
    EXPECT_EQ(ClipboardText(), L"7.5");
    // The menu key on a button, which has no menu of its own: the result's menu.
    SetClipboardText(L"x");
    EXPECT_EQ(OpenMenu(window, GetFocus(), -1), std::vector<std::wstring>{L"Copy\tCtrl+C"});
    EXPECT_EQ(ClipboardText(), L"7.5");
    EXPECT_EQ(GetFocus(), Child(window, "cmdClear")) << "copying moved the focus";
    // A right click elsewhere opens no menu of the window's.
    RECT prompt;
    GetWindowRect(Child(window, "Label5"), &prompt);
    EXPECT_TRUE(OpenMenu(window, window, MAKELPARAM(prompt.left + 2, prompt.top + 2)).empty());
}

TEST_F(Form1Win32, AFontChangeWhileMinimisedRestoresAtTheNewSize) {
    SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(PumpUntil([this] { return IsIconic(window) != FALSE; }));
    NONCLIENTMETRICSW original{};
    original.cbSize = sizeof original;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof original, &original, 0));
    NONCLIENTMETRICSW large = original;
    large.lfMessageFont.lfHeight = -27;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof large, &large, 0));
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    Drain();
    SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([this] { return !IsIconic(window); }));
    PumpUntilPainted(window);
    EXPECT_GT(form.TextScale(), 1.0);
    EXPECT_EQ(ClientOf(window).right, tavrel::rules::ClientAt(96 * form.TextScale()).width)
        << "restored at the size laid out for the new font";
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof original, &original, 0));
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    PumpUntilPainted(window);
}

TEST_F(Form1Win32, TheWindowAndItsFrameStayOnTheWorkArea) {
    // Run on a 2560 x 1600 screen and on a 1366 x 768 one, where the table at 144 dpi (1061 x
    // 903) and at 192 dpi (1414 x 1204) is larger than the screen.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    int dpi = 96;
    for (int to : {144, 192, 96}) {
        MoveToDpi(window, dpi, to);
        dpi = to;
        RECT outer;
        GetWindowRect(window, &outer);
        EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                    outer.bottom <= work.bottom)
            << dpi << " dpi: the window " << outer.left << "," << outer.top << " to " << outer.right
            << "," << outer.bottom << " on " << work.right << "x" << work.bottom;
        // The controls, and the diagram's outline, inside the client area.
        const RECT client = ClientOf(window);
        for (const auto& spec : layout::kControls) {
            const RECT place = PlaceOf(window, Child(window, std::string(spec.name).c_str()));
            EXPECT_TRUE(place.right <= client.right && place.bottom <= client.bottom)
                << spec.name << " at " << dpi << " dpi";
        }
        const auto sides = tavrel::rules::OutlineSides(dpi * form.TextScale());
        EXPECT_LE(sides[3].left + sides[3].width, client.right) << dpi << " dpi";
        EXPECT_LE(sides[1].top + sides[1].height, client.bottom) << dpi << " dpi";
    }
}

// Every DefWindowProcW call this program makes, seen through its own import table.
using DefWindowProcType = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
DefWindowProcType realDefWindowProc = nullptr;
std::vector<std::pair<HWND, UINT>> defaultHandled;
LRESULT WINAPI RecordingDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    defaultHandled.emplace_back(window, message);
    return realDefWindowProc(window, message, wParam, lParam);
}

// Points this program's import of user32!DefWindowProcW at `replacement`; the previous target.
DefWindowProcType RedirectDefWindowProc(DefWindowProcType replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const auto target = reinterpret_cast<ULONG_PTR>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "DefWindowProcW"));
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
             slot->u1.Function != 0; ++slot) {
            if (slot->u1.Function != target &&
                slot->u1.Function != reinterpret_cast<ULONG_PTR>(realDefWindowProc)) {
                continue;
            }
            const auto previous = reinterpret_cast<DefWindowProcType>(slot->u1.Function);
            DWORD protection;
            VirtualProtect(&slot->u1.Function, sizeof(ULONG_PTR), PAGE_READWRITE, &protection);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof(ULONG_PTR), protection, &protection);
            return previous;
        }
    }
    return nullptr;
}

TEST_F(Form1Win32, TheLastMessageReachesTheDefaultHandling) {
    // WM_NCDESTROY goes on to DefWindowProc with the window it belongs to, so that Windows
    // frees what it keeps for the window; with no window it would be lost.
    realDefWindowProc = RedirectDefWindowProc(RecordingDefWindowProc);
    ASSERT_NE(realDefWindowProc, nullptr) << "no import of DefWindowProcW to watch";
    defaultHandled.clear();
    ASSERT_TRUE(DestroyWindow(window));
    RedirectDefWindowProc(realDefWindowProc);
    EXPECT_FALSE(IsWindow(window));
    const auto seen = std::find(defaultHandled.begin(), defaultHandled.end(),
                                std::pair<HWND, UINT>{window, WM_NCDESTROY});
    EXPECT_NE(seen, defaultHandled.end());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = RUN_ALL_TESTS();
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
