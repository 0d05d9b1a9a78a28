// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The one window in plain Win32: creates the controls of the shared layout, applies the shared
// rules' answers at the window's DPI (measures.h takes their measures), paints the outline and
// shows the commands' messages. One window procedure, one small handler per message.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "area/commands.h"
#include "window/layout.h"
#include "window/rules.h"
#include "window/win32/gdi_object.h"
#include "window/win32/measures.h"

class Form1 final : private tavrel::WindowOperations {
  public:
    Form1() = default;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Registers the window class and creates the window with its controls, not yet shown;
    // nullptr if Windows refused or is older than 10 version 1607. The object must outlive the
    // window.
    HWND Create(HINSTANCE instance);

    // One message of the program's loop: Enter on a button by the shared rule, then the dialog
    // manager (Tab, Shift+Tab, Space on buttons), then the window procedures.
    static void ProcessMessage(MSG& message);

    // How much larger than the table the window is, for the desktop's text (1: the table).
    double TextScale() const { return scale_.factor; }

  private:
    // The fonts the controls hold. A set is replaced only after the controls hold the next one.
    struct Fonts {
        tavrel::win32::Font controls;  // the boxes' and buttons': the message font, or smaller
        tavrel::win32::Font prompts;
        tavrel::win32::Font area;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    bool OnActivate(WPARAM state);
    void OnSetFocus();
    void OnSysCommand(WPARAM command);
    void OnCommand(int id, int code);
    bool OnEnterKey(const MSG& message);  // true when it took the message
    bool OnCopyKey(const MSG& message);   // the same
    bool OnContextMenu(LPARAM where);     // the same
    LRESULT OnControlColorStatic(HDC dc);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnPaint();
    // What the window draws itself (the outline), on the screen or into another's DC:
    // WM_PAINT's and WM_PRINTCLIENT's (PrintWindow, a magnifier, a thumbnail).
    void PaintContent(HDC dc);
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnSettingChange();
    void OnAfterFirstDrawing();
    bool OnTimer(WPARAM id);  // true when it is the window's own timer
    void OnAnnouncementTaken();
    void OnDestroy();

    // Reads the message font at the window's DPI, scales the window for it and lays out every
    // control, with fonts that replace the old ones only once no control holds those.
    void LayOut();
    void Resize();
    // The rules' measures at the window's monitor and message font.
    tavrel::win32::Measures Measure() const;
    // Ctrl+C or the menu's Copy; false where the focused box copies its own selection instead.
    bool CopyArea(bool boxHasSelection);
    tavrel::win32::Font AreaFont(const std::wstring& text) const;
    void SaveFocus();
    void OnClick(tavrel::Control button);
    // The default-button frame on the focused push button alone, or on none.
    void ShowDefaultFrameOn(HWND focus) const;

    // The commands' five operations on this window.
    std::string ReadText(tavrel::TextBox box) override;
    void SetText(tavrel::TextBox box, std::string_view text) override;
    void SetCaption(tavrel::Label label, std::string_view text) override;
    void MoveFocus(tavrel::Control control) override;
    void EndProgram() override;

    HWND Control(tavrel::Control control) const;
    std::optional<tavrel::Control> ControlOf(HWND control) const;
    double LayoutDpi() const {
        return monitorDpi_ * scale_.factor;
    }  // the density places are laid at

    HWND window_ = nullptr;
    int monitorDpi_ = 96;
    std::array<HWND, tavrel::layout::kControls.size()> controls_{};
    HWND measure_ = nullptr;  // a hidden button the buttons' needs are measured on
    HWND focusWhenInactive_ = nullptr;
    bool drawn_ = false;    // the window has been painted once
    HRESULT com_ = E_FAIL;  // COM on this thread, started after the first drawing
    LOGFONTW uiLogFont_{};  // the system's message font at this DPI
    double uiPoints_ = 9;
    tavrel::rules::WindowScale scale_{1.0, 9, {0, 0}};
    std::optional<tavrel::rules::PixelSize> laidOut_;  // the client size the last layout designed
    Fonts fonts_;
    HBRUSH background_ = nullptr;  // the window class's, which Windows deletes with the class
    tavrel::win32::Brush outline_;
};
