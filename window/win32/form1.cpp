#include "form1.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <iterator>

#include "control_ids.h"
#include "utf16.h"

namespace {

namespace layout = tavrel::layout;
using tavrel::win32::ControlId;
using tavrel::win32::Utf16;
using tavrel::win32::Utf8;

constexpr wchar_t kClassName[] = L"TavrelForm1";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

COLORREF Colorref(layout::Rgb c) {
    return RGB(c.red, c.green, c.blue);
}

// The prompts' font: "OkayD" where the user has it, else the first of these stand-ins that keeps
// every prompt short of the control beside it. Bahnschrift Condensed comes with Windows 10 (from
// 1709) and 11; the narrow Arial comes with Office, its metric twin Liberation Sans Narrow with
// Linux desktops, which is what Wine finds there.
constexpr const wchar_t* kPromptFaces[] = {L"OkayD", L"Bahnschrift Condensed", L"Arial Narrow",
                                           L"Liberation Sans Narrow"};

bool FontInstalled(HDC dc, const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &query,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) -> int {
            *reinterpret_cast<bool*>(result) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

SIZE TextSize(HDC dc, HFONT font, std::wstring_view text) {
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size;
}

// UI Automation's LiveSetting property and its value Polite, which mingw-w64's headers lack.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
// The annotation service; its identifiers are spelled out, as mingw-w64's import library offers
// them only as DLL data, which a static link cannot reach.
constexpr GUID kAccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

// Marks the label a polite live region: Narrator and NVDA then read its new text when it changes,
// without the focus going there. Where the service is missing the label is still read when
// visited.
void MarkLiveRegion(HWND label) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                kAccPropServicesInterface, reinterpret_cast<void**>(&services)))) {
        return;
    }
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    services->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          kLiveSettingProperty, polite);
    services->Release();
}

// Windows' own separator for the user, read at each use so that a change in the settings holds
// from the next Calculate on.
std::string UserDecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        static_cast<int>(std::size(separator))) <= 1) {
        return ".";
    }
    return Utf8(separator);
}

}  // namespace

Form1::~Form1() {
    // The background brush is the window class's, which Windows deletes with the class.
    DeleteFonts();
    if (outline_) DeleteObject(outline_);
}

HWND Form1::Create(HINSTANCE instance) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    background_ = CreateSolidBrush(Colorref(layout::kBackground));
    outline_ = CreateSolidBrush(Colorref(layout::kShape1.color));

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background_;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return nullptr;

    const HWND window = CreateWindowExW(0, kClassName, Utf16(layout::kTitle).c_str(), kStyle,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        nullptr, nullptr, instance, this);
    if (!window) return nullptr;
    // Only now is the window's DPI known: size the frame around the client area it asks for.
    RECT frame{0, 0, FromTwips(layout::kClientWidth), FromTwips(layout::kClientHeight)};
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0, static_cast<UINT>(dpi_));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return window;
}

LRESULT CALLBACK Form1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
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
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return OnControlColorStatic(reinterpret_cast<HDC>(wParam),
                                        reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1::OnCreate() {
    dpi_ = static_cast<int>(GetDpiForWindow(window_));
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    // Each prompt is made just before the control it names: screen readers name a box or label
    // by the static text before it in this order. The tab order is the table's, as it names the
    // focusable controls in that order.
    const auto make = [&](std::size_t index) {
        const layout::ControlSpec& spec = layout::kControls[index];
        const wchar_t* kind = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE, exStyle = 0;
        switch (spec.kind) {
            case layout::Kind::Label:
                style |= SS_NOPREFIX |
                         (spec.look == layout::Look::Result ? SS_OWNERDRAW : SS_LEFTNOWORDWRAP);
                if (spec.look == layout::Look::Result) exStyle = WS_EX_STATICEDGE;
                break;
            case layout::Kind::TextBox:
                kind = L"EDIT";
                style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case layout::Kind::PushButton:
                kind = L"BUTTON";
                style |= WS_TABSTOP | BS_PUSHBUTTON;
                break;
        }
        controls_[index] = CreateWindowExW(
            exStyle, kind, Utf16(spec.text).c_str(), style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(index))), instance, nullptr);
    };
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        if (!layout::kControls[i].names.empty()) continue;  // made with the control it names
        for (std::size_t p = 0; p < layout::kControls.size(); ++p) {
            if (layout::kControls[p].names == layout::kControls[i].name) make(p);
        }
        make(i);
    }
    // No length limit: the edit control's default of 30,000 characters would cut a pasted text.
    for (auto box : {tavrel::Control::txtLength, tavrel::Control::txtWidth}) {
        SendMessageW(Control(box), EM_SETLIMITTEXT, 0, 0);
    }
    CreateFonts();
    LayOut();
    areaFont_ = AreaFont(L"");
    MarkLiveRegion(Control(tavrel::Control::lblArea));
    // A focused button shows its focus cue, however the focus came there.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    focusWhenInactive_ = Control(tavrel::Control::txtLength);
}

bool Form1::OnActivate(WPARAM state) {
    // A plain window has no dialog manager to keep its focus: keep it here, so that the user
    // comes back to the control they left (and to Calculate after an overflow message).
    if (LOWORD(state) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focusWhenInactive_ = focus;
        return false;
    }
    if (HIWORD(state) != 0) return false;  // minimised
    SetFocus(focusWhenInactive_);
    return true;
}

void Form1::OnSetFocus() {
    SetFocus(focusWhenInactive_);
}

void Form1::OnCommand(int id, int code) {
    const auto button = [id](tavrel::Control control) {
        return id == ControlId(layout::IndexOf(control));
    };
    if (id == IDOK) {
        // Enter, sent by the dialog manager since no button is the default one: it presses the
        // focused button and nothing else, so Enter in a box does nothing.
        const HWND focus = GetFocus();
        for (auto control :
             {tavrel::Control::cmdCalculate, tavrel::Control::cmdClear, tavrel::Control::cmdExit}) {
            if (focus == Control(control)) return OnCommand(GetDlgCtrlID(focus), BN_CLICKED);
        }
        return;
    }
    // IDCANCEL, Escape, presses nothing.
    if (code != BN_CLICKED) return;
    if (button(tavrel::Control::cmdCalculate)) {
        OnCalculate();
    } else if (button(tavrel::Control::cmdClear)) {
        tavrel::Clear(*this);
    } else if (button(tavrel::Control::cmdExit)) {
        tavrel::Exit(*this);
    }
}

LRESULT Form1::OnControlColorStatic(HDC dc, HWND) {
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
    const HGDIOBJ old = SelectObject(item.hDC, areaFont_);
    const int indent = Scale(layout::kResultIndent);
    ExtTextOutW(item.hDC, item.rcItem.left + indent, item.rcItem.top + indent, ETO_CLIPPED,
                &item.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(item.hDC, old);
}

void Form1::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    // The outline in whole pixels: each outer edge from the twips, every side equally thick.
    const layout::Twips& box = layout::kShape1.place;
    const int left = FromTwips(box.left), top = FromTwips(box.top);
    const int right = FromTwips(box.left + box.width), bottom = FromTwips(box.top + box.height);
    const int line = std::max(layout::kShape1.linePixels, Scale(layout::kShape1.linePixels));
    const RECT sides[] = {{left, top, right, top + line},
                          {left, bottom - line, right, bottom},
                          {left, top, left + line, bottom},
                          {right - line, top, right, bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, outline_);
    EndPaint(window_, &paint);
}

void Form1::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    DeleteFonts();
    CreateFonts();
    LayOut();
    areaFont_ = AreaFont(tavrel::win32::WindowText(Control(tavrel::Control::lblArea)));
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Form1::OnDestroy() {
    PostQuitMessage(0);
}

void Form1::CreateFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               static_cast<UINT>(dpi_));
    uiLogFont_ = metrics.lfMessageFont;
    uiFont_ = CreateFontIndirectW(&uiLogFont_);
    const HDC dc = GetDC(window_);
    promptFont_ = PromptFont(dc);
    ReleaseDC(window_, dc);
}

void Form1::DeleteFonts() {
    for (HFONT* font : {&uiFont_, &promptFont_, &areaFont_}) {
        if (*font) DeleteObject(*font);
        *font = nullptr;
    }
}

HFONT Form1::PromptFont(HDC dc) const {
    const auto make = [this](const wchar_t* face) {
        return CreateFontW(-MulDiv(layout::kPromptPoints, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE,
                           FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
    };
    // The room to spare, in pixels, of the prompt that comes closest to its neighbour.
    const auto slack = [&](HFONT font) {
        int least = INT_MAX;
        for (const layout::ControlSpec& spec : layout::kControls) {
            if (spec.look != layout::Look::Prompt) continue;
            const int right = FromTwips(spec.place.left) + TextSize(dc, font, Utf16(spec.text)).cx;
            least = std::min(least, FromTwips(layout::PromptRoom(spec)) - right);
        }
        return least;
    };
    HFONT best = nullptr;
    int bestSlack = INT_MIN;
    for (const wchar_t* face : kPromptFaces) {
        if (!FontInstalled(dc, face)) continue;
        const HFONT font = make(face);
        const int room = slack(font);
        if (room > 0) {
            if (best) DeleteObject(best);
            return font;
        }
        if (room > bestSlack) {
            if (best) DeleteObject(best);
            best = font;
            bestSlack = room;
        } else {
            DeleteObject(font);
        }
    }
    // None fits: the one that comes closest, or with none installed the system's font.
    return best ? best : make(uiLogFont_.lfFaceName);
}

HFONT Form1::AreaFont(const std::wstring& text) const {
    // The message font, made smaller in half points only as far as it takes for the text to fit
    // whole from the indent on, a pixel clear of the frame all round. A clipped area would show a
    // wrong number.
    const HWND label = Control(tavrel::Control::lblArea);
    RECT inside;
    GetClientRect(label, &inside);
    const int indent = Scale(layout::kResultIndent);
    LOGFONTW logFont = uiLogFont_;
    const int height = std::abs(logFont.lfHeight);
    const HDC dc = GetDC(label);
    HFONT font = nullptr;
    for (int halfPoints = MulDiv(height, 144, dpi_); halfPoints > 1; --halfPoints) {
        if (font) DeleteObject(font);
        logFont.lfHeight = -MulDiv(halfPoints, dpi_, 144);
        font = CreateFontIndirectW(&logFont);
        if (text.empty()) break;
        const SIZE size = TextSize(dc, font, text);
        // Where the first and last glyphs reach past their advance.
        ABC first{}, last{};
        const HGDIOBJ old = SelectObject(dc, font);
        GetCharABCWidthsW(dc, text.front(), text.front(), &first);
        GetCharABCWidthsW(dc, text.back(), text.back(), &last);
        SelectObject(dc, old);
        const int inkLeft = indent + std::min(0, first.abcA);
        const int inkRight = indent + size.cx + std::max(0, -last.abcC);
        if (inkLeft >= 1 && inkRight <= inside.right - 1 && indent + size.cy <= inside.bottom - 1) {
            break;
        }
    }
    ReleaseDC(label, dc);
    return font;
}

void Form1::LayOut() {
    const HDC dc = GetDC(window_);
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const layout::ControlSpec& spec = layout::kControls[i];
        int width = FromTwips(spec.place.width), height = FromTwips(spec.place.height);
        HFONT font = uiFont_;
        if (spec.look == layout::Look::Prompt) {
            // Sized to its caption in the font used; only the top left corner is fixed.
            font = promptFont_;
            const SIZE caption = TextSize(dc, font, Utf16(spec.text));
            width = caption.cx;
            height = caption.cy;
        }
        SetWindowPos(controls_[i], nullptr, FromTwips(spec.place.left), FromTwips(spec.place.top),
                     width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ReleaseDC(window_, dc);
    InvalidateRect(window_, nullptr, TRUE);
}

void Form1::OnCalculate() {
    const tavrel::CalculateResult result = tavrel::Calculate(*this, UserDecimalSeparator());
    if (result == tavrel::CalculateResult::Shown) return;
    MessageBoxW(window_, Utf16(layout::OverflowMessage(result)).c_str(),
                Utf16(layout::kMessageTitle).c_str(), MB_OK | MB_ICONWARNING);
}

HWND Form1::Control(tavrel::Control control) const {
    return controls_[layout::IndexOf(control)];
}

std::string Form1::ReadText(tavrel::Control textBox) {
    return Utf8(tavrel::win32::WindowText(Control(textBox)));
}

void Form1::SetText(tavrel::Control textBox, std::string_view text) {
    SetWindowTextW(Control(textBox), Utf16(text).c_str());
}

void Form1::SetCaption(tavrel::Control label, std::string_view text) {
    const std::wstring caption = Utf16(text);
    if (areaFont_) DeleteObject(areaFont_);
    areaFont_ = AreaFont(caption);
    // Setting the text repaints the label and tells screen readers its name changed.
    SetWindowTextW(Control(label), caption.c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Control(label), OBJID_CLIENT, CHILDID_SELF);
}

void Form1::MoveFocus(tavrel::Control control) {
    SetFocus(Control(control));
    focusWhenInactive_ = Control(control);
}

void Form1::EndProgram() {
    DestroyWindow(window_);
}
