// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/form1.h"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/win32/utf16.h"
#include "window/win32/accessible.h"
#include "window/win32/clipboard.h"
#include "window/win32/control_class.h"
#include "window/win32/control_ids.h"
#include "window/win32/dpi_functions.h"
#include "window/win32/fonts.h"
#include "window/win32/placing.h"
#include "window/win32/user_locale.h"

namespace {

namespace layout = tavrel::layout;
namespace rules = tavrel::rules;
using tavrel::win32::ControlId;
using tavrel::win32::Font;
using tavrel::win32::MarkLiveRegion;
using tavrel::win32::MessageLogFont;
using tavrel::win32::SetAccessibleName;
using tavrel::win32::UserDecimalSeparator;
using tavrel::win32::Utf16;
using tavrel::win32::Utf8;

constexpr wchar_t kClassName[] = L"TavrelForm1";
// Posted to itself at the first drawing: the work that need not delay it.
constexpr UINT kAfterFirstDrawing = WM_APP + 1;
// The timer after which the result's live region no longer says its last announcement.
constexpr UINT_PTR kAnnouncementTimer = 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

COLORREF Colorref(layout::Rgb c) {
    return RGB(c.red, c.green, c.blue);
}

// Where Windows has room for the client area of a window of this style on the window's monitor.
rules::PixelSize ClientRoom(HWND window, int dpi) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return {INT_MAX / 2, INT_MAX / 2};
    }
    RECT frame{0, 0, 0, 0};
    tavrel::win32::DpiApi()->AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0,
                                                      static_cast<UINT>(dpi));
    return {monitor.rcWork.right - monitor.rcWork.left - (frame.right - frame.left),
            monitor.rcWork.bottom - monitor.rcWork.top - (frame.bottom - frame.top)};
}

}  // namespace

Form1::~Form1() {
    if (SUCCEEDED(com_)) CoUninitialize();
}

HWND Form1::Create(HINSTANCE instance) {
    if (tavrel::win32::DpiApi() == nullptr) return nullptr;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    outline_ = tavrel::win32::Brush(CreateSolidBrush(Colorref(layout::kShape1.color)));

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, kClassName, &windowClass)) {
        background_ = CreateSolidBrush(Colorref(layout::kBackground));
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = background_;
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassExW(&windowClass)) return nullptr;
    } else {
        background_ = windowClass.hbrBackground;  // registered by an earlier window
    }

    // WM_CREATE lays the window out, sized for its DPI and the message font.
    return CreateWindowExW(0, kClassName, Utf16(layout::kTitle).c_str(), kStyle, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                           this);
}

LRESULT CALLBACK Form1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The last message: the object lets go of the window, and Windows still gets it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->Handle(message, wParam, lParam);
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_ACTIVATE:
            if (OnActivate(wParam)) return 0;
            break;
        case WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case WM_SYSCOMMAND:
            OnSysCommand(wParam);
            break;  // Windows then minimises, moves, closes…
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return OnControlColorStatic(reinterpret_cast<HDC>(wParam));
        case WM_CONTEXTMENU:
            if (OnContextMenu(lParam)) return 0;
            break;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_PRINTCLIENT:
            PaintContent(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SETTINGCHANGE:
            OnSettingChange();
            break;
        case kAfterFirstDrawing:
            OnAfterFirstDrawing();
            return 0;
        case WM_TIMER:
            if (OnTimer(wParam)) return 0;
            break;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1::OnCreate() {
    monitorDpi_ = static_cast<int>(tavrel::win32::DpiApi()->GetDpiForWindow(window_));
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    // In the shared order: the dialog manager's Tab follows it, and screen readers name a box or
    // label by the static text just before it.
    for (const std::size_t i : rules::CreationOrder()) {
        controls_[i] = tavrel::win32::MakeControl(layout::kControls[i], window_, instance,
                                                  static_cast<UINT_PTR>(ControlId(i)));
    }
    // A hidden button of the same class, last (it takes no focus): the buttons' needs are measured
    // on it, so that no control changes its font while the rule tries sizes.
    measure_ = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                               nullptr, instance, nullptr);
    // No length limit: the edit control's default of 30,000 characters would cut a pasted text.
    for (auto box : {tavrel::Control::txtLength, tavrel::Control::txtWidth}) {
        SendMessageW(Control(box), EM_SETLIMITTEXT, 0, 0);
    }
    LayOut();
    // A focused button shows its focus cue, however the focus came there.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    focusWhenInactive_ = Control(tavrel::Control::txtLength);
}

void Form1::SaveFocus() {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) focusWhenInactive_ = focus;
}

bool Form1::OnActivate(WPARAM state) {
    // A plain window has no dialog manager to keep its focus: keep it here, so that the user
    // comes back to the control they left (and to Calculate after an overflow message).
    if (LOWORD(state) == WA_INACTIVE) {
        SaveFocus();
        return false;
    }
    if (HIWORD(state) != 0) return false;  // minimised
    SetFocus(focusWhenInactive_);
    return true;
}

void Form1::OnSetFocus() {
    SetFocus(focusWhenInactive_);
}

void Form1::OnSysCommand(WPARAM command) {
    // Minimising takes the focus away before the window is deactivated: keep it first.
    if ((command & 0xFFF0) == SC_MINIMIZE) SaveFocus();
}

void Form1::ProcessMessage(MSG& message) {
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    // A Form1's window is the one whose procedure is Form1's: its object is then in its data.
    Form1* form = nullptr;
    if (root != nullptr &&
        GetWindowLongPtrW(root, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Form1::WindowProc)) {
        form = reinterpret_cast<Form1*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    }
    if (form != nullptr && (form->OnEnterKey(message) || form->OnCopyKey(message))) return;
    if (root != nullptr && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Form1::OnEnterKey(const MSG& message) {
    // The dialog manager would send IDOK for every key-down, a held key's repeats and Ctrl+Enter
    // too: Enter on a button is the shared rule's, before the dialog manager sees it.
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
    const rules::EnterPress enter = rules::PressedByEnter(
        ControlOf(GetFocus()),
        {.modified =
             GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0,
         .repeat = (message.lParam & (1 << 30)) != 0});  // the key was down before
    if (enter.pressed) OnClick(*enter.pressed);
    return enter.taken;
}

bool Form1::OnCopyKey(const MSG& message) {
    // Ctrl+C or Ctrl+Insert, no other modifier.
    if (message.message != WM_KEYDOWN || (message.wParam != 'C' && message.wParam != VK_INSERT) ||
        GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) {
        return false;
    }
    const HWND focus = GetFocus();
    DWORD start = 0, end = 0;
    const auto focused = ControlOf(focus);
    if (focused == tavrel::Control::txtLength || focused == tavrel::Control::txtWidth) {
        SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
    }
    return CopyArea(start != end);
}

bool Form1::CopyArea(bool boxHasSelection) {
    // The area as shown, the user's separator included, as Unicode text.
    const std::wstring area = tavrel::win32::WindowText(Control(tavrel::Control::lblArea));
    switch (rules::WhatCtrlCCopies(boxHasSelection, Utf8(area))) {
        case rules::Copies::BoxSelection:
            return false;  // the box copies its selection itself
        case rules::Copies::Nothing:
            return true;
        case rules::Copies::Area:
            break;
    }
    // Where another program holds the clipboard, there is nothing more to do.
    tavrel::win32::CopyText(window_, area);
    return true;
}

bool Form1::OnContextMenu(LPARAM where) {
    // A right click on the result (a static, which lets it through to the window), or the menu
    // key where the focused control has no menu of its own: the result's menu, at the result.
    const HWND area = Control(tavrel::Control::lblArea);
    RECT rect;
    GetWindowRect(area, &rect);
    POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == static_cast<LPARAM>(-1)) {
        at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    } else if (!PtInRect(&rect, at)) {
        return false;
    }
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return true;
    constexpr UINT kCopyItem = 1;
    const bool empty = GetWindowTextLengthW(area) == 0;
    AppendMenuW(menu, MF_STRING | (empty ? MF_GRAYED : 0U), kCopyItem,
                (Utf16(rules::kCopyCaption) + L"\tCtrl+C").c_str());
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                       at.y, 0, window_, nullptr);
    DestroyMenu(menu);
    if (chosen == static_cast<BOOL>(kCopyItem)) CopyArea(false);
    return true;
}

void Form1::OnCommand(int id, int code) {
    // A click on a box takes the focus outside the dialog manager's Tab, which alone takes the
    // frame back from the button it last gave it to.
    if (code == EN_SETFOCUS) ShowDefaultFrameOn(GetDlgItem(window_, id));
    // IDOK, Enter in a box (the dialog manager's, since no button is the default one), and
    // IDCANCEL, Escape, press nothing.
    if (id == IDOK || id == IDCANCEL || code != BN_CLICKED) return;
    if (const auto control = ControlOf(GetDlgItem(window_, id))) OnClick(*control);
}

void Form1::OnClick(tavrel::Control button) {
    const auto message = rules::Click(button, *this, UserDecimalSeparator());
    if (message) {
        MessageBoxW(window_, Utf16(*message).c_str(), Utf16(rules::kMessageTitle).c_str(),
                    MB_OK | MB_ICONWARNING);
    }
}

LRESULT Form1::OnControlColorStatic(HDC dc) {
    // The only statics Windows draws are the prompts: red on the window's black.
    SetTextColor(dc, Colorref(layout::kPromptText));
    SetBkColor(dc, Colorref(layout::kBackground));
    return reinterpret_cast<LRESULT>(background_);
}

void Form1::OnDrawItem(const DRAWITEMSTRUCT& item) {
    // lblArea: the button face, and the area from the indent on in the font fitted to it.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring text = tavrel::win32::WindowText(item.hwndItem);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ old = SelectObject(item.hDC, fonts_.area.get());
    const int indent = Measure().ResultIndent();
    ExtTextOutW(item.hDC, item.rcItem.left + indent, item.rcItem.top + indent, ETO_CLIPPED,
                &item.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(item.hDC, old);
}

void Form1::OnPaint() {
    if (!drawn_) {
        drawn_ = true;
        PostMessageW(window_, kAfterFirstDrawing, 0, 0);
    }
    PAINTSTRUCT paint;
    PaintContent(BeginPaint(window_, &paint));
    EndPaint(window_, &paint);
}

void Form1::PaintContent(HDC dc) {
    for (const rules::PixelRect& side : rules::OutlineSides(LayoutDpi())) {
        const RECT rect{side.left, side.top, side.left + side.width, side.top + side.height};
        FillRect(dc, &rect, outline_.get());
    }
}

void Form1::OnAfterFirstDrawing() {
    // COM, for the screen readers' note on the result, once the window is on the screen: its
    // start need not delay the first drawing, and screen readers find the window only once it is
    // shown.
    com_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    MarkLiveRegion(Control(tavrel::Control::lblArea));
}

bool Form1::OnTimer(WPARAM id) {
    if (id != kAnnouncementTimer) return false;  // any other: the default handling
    OnAnnouncementTaken();
    return true;
}

void Form1::OnDpiChanged(int dpi, const RECT& suggested) {
    // Where Windows suggests, for the monitor the window is moving to. A window at the size it
    // was laid out at takes the layout's size at the new DPI; one the user enlarged, Windows'
    // suggestion (its size scaled), and never less than the layout's.
    RECT client;
    GetClientRect(window_, &client);
    const bool asLaidOut =
        laidOut_ && client.right == laidOut_->width && client.bottom == laidOut_->height;
    monitorDpi_ = dpi;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (asLaidOut) laidOut_.reset();
    LayOut();
}

void Form1::OnSettingChange() {
    // A new text size or UI font: lay out again when the message font is not the one in use.
    const LOGFONTW now = MessageLogFont(monitorDpi_);
    if (std::memcmp(&now, &uiLogFont_, sizeof uiLogFont_) != 0) LayOut();
}

void Form1::OnDestroy() {
    PostQuitMessage(0);
}

tavrel::win32::Measures Form1::Measure() const {
    return {window_, measure_, uiLogFont_, monitorDpi_};
}

Font Form1::AreaFont(const std::wstring& text) const {
    return Measure().AreaFont(Control(tavrel::Control::lblArea), text, scale_.controlPoints);
}

void Form1::LayOut() {
    uiLogFont_ = MessageLogFont(monitorDpi_);
    uiPoints_ = std::abs(uiLogFont_.lfHeight) * 72.0 / monitorDpi_;
    const tavrel::win32::Measures measures = Measure();
    scale_ = rules::ScaleForText(
        uiPoints_, monitorDpi_, ClientRoom(window_, monitorDpi_),
        [&measures](std::size_t i, double points) { return measures.Need(i, points); });

    // The new fonts first; the old ones go only once every control holds a new one.
    Fonts fresh;
    fresh.controls = measures.MessageFontAt(scale_.controlPoints);
    fresh.prompts = measures.PromptFont(layout::kPromptPoints * scale_.factor, LayoutDpi());
    // Redrawn with the window below, once, not control by control.
    tavrel::win32::GiveFontsAndPlaces(window_, controls_, fresh.controls.get(), fresh.prompts.get(),
                                      LayoutDpi());
    fresh.area = AreaFont(tavrel::win32::WindowText(Control(tavrel::Control::lblArea)));
    std::swap(fonts_, fresh);  // the old set goes with `fresh`, no control holding it now

    Resize();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form1::Resize() {
    // The client size by the shared rule, inside the frame the window has now, which after a DPI
    // change is already the new monitor's. A minimised window has no client area to tell: its
    // restored (normal) size changes, with the system's frame, for it to restore at.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window_, &placement);
    // Minimised or maximised, the size it restores to.
    const bool iconic = IsIconic(window_) != FALSE || IsZoomed(window_) != FALSE;
    RECT frame{0, 0, 0, 0};
    rules::PixelSize now{0, 0};
    if (iconic) {
        tavrel::win32::DpiApi()->AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0,
                                                          static_cast<UINT>(monitorDpi_));
        const RECT& normal = placement.rcNormalPosition;
        now = {normal.right - normal.left - (frame.right - frame.left),
               normal.bottom - normal.top - (frame.bottom - frame.top)};
    } else {
        RECT client, outer;
        GetClientRect(window_, &client);
        GetWindowRect(window_, &outer);
        now = {client.right, client.bottom};
        frame = {0, 0, (outer.right - outer.left) - client.right,
                 (outer.bottom - outer.top) - client.bottom};
    }
    const rules::PixelSize client = rules::ClientAfterLayOut(now, laidOut_, scale_.client);
    laidOut_ = scale_.client;
    const SIZE outer{client.width + (frame.right - frame.left),
                     client.height + (frame.bottom - frame.top)};
    if (iconic) {
        RECT& normal = placement.rcNormalPosition;
        normal.right = normal.left + outer.cx;
        normal.bottom = normal.top + outer.cy;
        SetWindowPlacement(window_, &placement);
        return;
    }
    // On the monitor's work area, its top left corner first where the window is larger.
    RECT at;
    GetWindowRect(window_, &at);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        const auto rect = [](LONG left, LONG top, LONG right, LONG bottom) {
            return rules::PixelRect{static_cast<int>(left), static_cast<int>(top),
                                    static_cast<int>(right - left), static_cast<int>(bottom - top)};
        };
        const rules::PixelPoint inside =
            rules::FrameOnScreen(rect(at.left, at.top, at.left + outer.cx, at.top + outer.cy),
                                 rect(work.left, work.top, work.right, work.bottom));
        at.left = inside.x;
        at.top = inside.y;
    }
    SetWindowPos(window_, nullptr, at.left, at.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Form1::Control(tavrel::Control control) const {
    return controls_[layout::IndexOf(control)];
}

std::optional<tavrel::Control> Form1::ControlOf(HWND control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (control != nullptr && controls_[i] == control) return layout::kControls[i].control;
    }
    return std::nullopt;
}

std::string Form1::ReadText(tavrel::TextBox box) {
    return Utf8(tavrel::win32::WindowText(Control(tavrel::ControlOf(box))));
}

void Form1::SetText(tavrel::TextBox box, std::string_view text) {
    SetWindowTextW(Control(tavrel::ControlOf(box)), Utf16(text).c_str());
}

void Form1::SetCaption(tavrel::Label label, std::string_view text) {
    const std::wstring caption = Utf16(text);
    const Font old = std::exchange(fonts_.area, AreaFont(caption));  // goes once the label repaints
    // Setting the text repaints the label, now in the new font, and tells screen readers its
    // name changed.
    const HWND shown = Control(tavrel::ControlOf(label));
    SetWindowTextW(shown, caption.c_str());
    // The live region says what the Qt window's notification says.
    SetAccessibleName(shown, rules::AreaAnnouncement(text));
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, shown, OBJID_CLIENT, CHILDID_SELF);
    SetTimer(window_, kAnnouncementTimer, rules::kAnnouncementLingersMs, nullptr);
}

void Form1::OnAnnouncementTaken() {
    KillTimer(window_, kAnnouncementTimer);
    // Said, the announcement goes: an object review must not read "Cleared" as the result's name.
    const HWND shown = Control(tavrel::Control::lblArea);
    SetAccessibleName(shown, rules::ResultName(Utf8(tavrel::win32::WindowText(shown))));
}

void Form1::MoveFocus(tavrel::Control control) {
    SetFocus(Control(control));
    focusWhenInactive_ = Control(control);
    ShowDefaultFrameOn(Control(control));
}

void Form1::ShowDefaultFrameOn(HWND focus) const {
    // The dialog manager gives a push button the default style when Tab reaches it and takes it
    // back only at the next Tab; a focus the program moves would leave the frame behind, and two
    // buttons would look emphasised, one suggesting that Enter presses it. The window has no
    // default button: the frame marks the focused one, as Tab shows it.
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        if (layout::kControls[i].kind != layout::Kind::PushButton) continue;
        const HWND button = controls_[i];
        const LONG_PTR want = button == focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) != want) {
            SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(want), TRUE);
        }
    }
}

void Form1::EndProgram() {
    DestroyWindow(window_);
}
