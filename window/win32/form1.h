// The one window in plain Win32: builds its controls from the shared layout at the window's DPI,
// sets their look, and binds the three clicks to the commands. One window procedure, one small
// handler per message.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "commands.h"
#include "form1_layout.h"

class Form1 final : private tavrel::WindowOperations {
  public:
    Form1() = default;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Registers the window class and creates the window with its controls, not yet shown;
    // nullptr if Windows refused. The object must outlive the window.
    HWND Create(HINSTANCE instance);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    bool OnActivate(WPARAM state);
    void OnSetFocus();
    void OnCommand(int id, int code);
    LRESULT OnControlColorStatic(HDC dc, HWND control);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnPaint();
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnDestroy();

    void CreateFonts();
    void DeleteFonts();
    HFONT PromptFont(HDC dc) const;
    HFONT AreaFont(const std::wstring& text) const;
    void LayOut();
    void OnCalculate();

    // The commands' five operations on this window.
    std::string ReadText(tavrel::Control textBox) override;
    void SetText(tavrel::Control textBox, std::string_view text) override;
    void SetCaption(tavrel::Control label, std::string_view text) override;
    void MoveFocus(tavrel::Control control) override;
    void EndProgram() override;

    HWND Control(tavrel::Control control) const;
    int Scale(int pixelsAt96) const { return MulDiv(pixelsAt96, dpi_, 96); }
    int FromTwips(int twips) const { return MulDiv(twips, dpi_, 1440); }

    HWND window_ = nullptr;
    int dpi_ = 96;
    std::array<HWND, tavrel::layout::kControls.size()> controls_{};
    HWND focusWhenInactive_ = nullptr;
    LOGFONTW uiLogFont_{};        // the system's message font at this DPI
    HFONT uiFont_ = nullptr;      // for the boxes and buttons
    HFONT promptFont_ = nullptr;  // for the red prompts
    HFONT areaFont_ = nullptr;    // the UI font, made smaller only for an area that needs it
    HBRUSH background_ = nullptr;
    HBRUSH outline_ = nullptr;
};
