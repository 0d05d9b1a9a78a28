// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/measures.h"

#include <commctrl.h>

#include "platform/win32/utf16.h"
#include "window/win32/dpi_functions.h"
#include "window/win32/fonts.h"

namespace tavrel::win32 {

namespace layout = tavrel::layout;

Font Measures::MessageFontAt(double points) const {
    LOGFONTW font = messageFont_;
    font.lfHeight = HeightFor(points, monitorDpi_);
    font.lfWidth = 0;
    return Font(CreateFontIndirectW(&font));
}

int Measures::Metric(int index) const {
    return DpiApi()->GetSystemMetricsForDpi(index, static_cast<UINT>(monitorDpi_));
}

int Measures::ResultIndent() const {
    // At the monitor's density, as the message font is: the window's text factor grows the
    // places, not the result's inner margin, as in the Qt window.
    return rules::PixelsAt(layout::kResultIndent * 15, monitorDpi_);
}

rules::PixelSize Measures::Need(std::size_t control, double points) const {
    const layout::ControlSpec& spec = layout::kControls[control];
    if (spec.look == layout::Look::Prompt) return {0, 0};
    const Font font = MessageFontAt(points);
    if (spec.look == layout::Look::Result) {
        // The widest area at the indent, a clear pixel inside the static edge, as AreaFont asks.
        const HDC dc = GetDC(window_);
        const SIZE text = TextSize(dc, font.get(), Utf16(rules::kWidestArea));
        ReleaseDC(window_, dc);
        const auto cx = static_cast<double>(text.cx);
        return rules::ResultNeed({cx, 0, cx, 0, static_cast<double>(text.cy)}, ResultIndent(),
                                 Metric(SM_CXBORDER));
    }
    if (spec.kind == layout::Kind::PushButton) {
        // The button class's own measure of the caption in that font, on the hidden stand-in;
        // the ideal size holds the caption and the frame but no room between them, so the focus
        // rectangle's inset and an edge's width are added on every side.
        SetWindowTextW(measureButton_, Utf16(spec.text).c_str());
        SendMessageW(measureButton_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        SIZE ideal{0, 0};
        SendMessageW(measureButton_, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        SendMessageW(measureButton_, WM_SETFONT, 0, FALSE);
        return {ideal.cx + 4 * Metric(SM_CXEDGE), ideal.cy + 2 * Metric(SM_CYEDGE)};
    }
    // A line of text in the font, within the edit's sunken frame and a pixel above and below.
    const HDC dc = GetDC(window_);
    const HGDIOBJ old = SelectObject(dc, font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return {0, metrics.tmHeight + 2 * Metric(SM_CYEDGE) + 2};
}

Font Measures::PromptFont(double points, double layoutDpi) const {
    const HDC dc = GetDC(window_);
    const auto width = [&](std::string_view face, double size, std::string_view caption) {
        return TextSize(dc, PromptFace(face, size, monitorDpi_).get(), Utf16(caption)).cx;
    };
    const rules::PromptFont chosen = rules::ChoosePromptFont(
        rules::kWindowsPromptStandIns, FontInstalled, width, points, layoutDpi);
    ReleaseDC(window_, dc);
    // None installed: the message font's face.
    return PromptFace(
        chosen.face.empty() ? Utf8(messageFont_.lfFaceName) : std::string(chosen.face),
        chosen.points, monitorDpi_);
}

Font Measures::AreaFont(HWND label, const std::wstring& text, double points) const {
    RECT inside;
    GetClientRect(label, &inside);
    const HDC dc = GetDC(label);
    const auto measure = [&](double size) {
        if (text.empty()) return rules::TextReach{0, 0, 0, 0, 0};
        const Font font = MessageFontAt(size);
        const SIZE extent = TextSize(dc, font.get(), text);
        // Where the first and last glyphs reach past their advance.
        ABC first{}, last{};
        const HGDIOBJ old = SelectObject(dc, font.get());
        GetCharABCWidthsW(dc, text.front(), text.front(), &first);
        GetCharABCWidthsW(dc, text.back(), text.back(), &last);
        SelectObject(dc, old);
        return rules::TextReach{static_cast<double>(extent.cx), static_cast<double>(first.abcA),
                                static_cast<double>(extent.cx - last.abcC), 0,
                                static_cast<double>(extent.cy)};
    };
    const double fitted =
        rules::FitResultPoints(points, {inside.right, inside.bottom}, ResultIndent(), measure);
    ReleaseDC(label, dc);
    return MessageFontAt(fitted);
}

}  // namespace tavrel::win32
