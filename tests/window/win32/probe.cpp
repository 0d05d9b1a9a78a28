// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// tavrel-probe: reads and drives Tavrel's window from outside, through the Win32 API alone, as the
// Wine tests' eyes. The window is found by its title, its controls by their identifiers, named
// from the shared layout table.
//
//   tavrel-probe wait              waits up to 20 s for the window
//   tavrel-probe layout            "client X Y W H DPI": the client area's place on the screen;
//                                  then a line per control in table order,
//                                  "NAME CLASS LEFT TOP WIDTH HEIGHT" in the client area
//   tavrel-probe inner NAME        "X Y W H": the control's client area on the screen
//   tavrel-probe focus             the control with the keyboard focus ("message" in a message
//                                  box, "window" on the window itself, "none" or "other" else)
//   tavrel-probe text NAME         the control's text, by WM_GETTEXT
//   tavrel-probe length NAME       its length, by WM_GETTEXTLENGTH
//   tavrel-probe set NAME TEXT     replaces its text, by WM_SETTEXT
//   tavrel-probe click NAME        presses a button (BM_CLICK, posted: a message box may follow)
//   tavrel-probe message           waits up to 10 s for Tavrel's message box: "TITLE|TEXT"
//                                  (also one shown before the window, as on a Windows too old)
//   tavrel-probe clipboard N TEXT  puts N spaces and TEXT on the clipboard
//   tavrel-probe close             closes the window as its frame's close button does
//   tavrel-probe name NAME         the name a screen reader gets for the control (MSAA)
//   tavrel-probe paste             the clipboard's text
//   tavrel-probe table             the window's table, as tests/support/layout_dump.h prints it
//   tavrel-probe next TITLE        on the setup window whose title begins with TITLE: waits for
//                                  its Next button (IDOK) to be enabled, presses it as a click
//                                  does and waits for the page to change or the window to end;
//                                  prints the button's text. Status 3: no such window (any more)
//
// Exit status: 0 done, 1 not found or failed, 2 usage, 3 (next) no setup window.
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win32/utf16.h"
#include "tests/support/layout_dump.h"
#include "window/layout.h"
#include "window/win32/control_ids.h"

namespace {

namespace layout = tavrel::layout;
using tavrel::win32::Utf16;
using tavrel::win32::Utf8;

void Print(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// A shown top-level window whose title begins with `prefix`.
HWND FindTitled(const std::wstring& prefix) {
    struct Search {
        const std::wstring& prefix;
        HWND found = nullptr;
    } search{prefix};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            if (IsWindowVisible(window) && std::wstring_view(title).starts_with(s.prefix)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Presses setup's Next where a person would: only once it is enabled, and the next press only
// once the page has changed. A key would go wherever the focus is, which a page change moves.
int PressNext(const std::wstring& title) {
    HWND window = nullptr;
    for (int waited = 0; (window = FindTitled(title)) == nullptr; waited += 100) {
        if (waited >= 30000) return 3;
        Sleep(100);
    }
    const HWND next = GetDlgItem(window, IDOK);
    for (int waited = 0; !IsWindowEnabled(next) || !IsWindowVisible(next); waited += 100) {
        if (!IsWindow(window)) return 3;
        if (waited >= 60000) return 1;
        Sleep(100);
    }
    const HWND page = FindWindowExW(window, nullptr, L"#32770", nullptr);
    wchar_t caption[64] = {};
    GetWindowTextW(next, caption, 64);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
    for (int waited = 0;
         IsWindow(window) && FindWindowExW(window, nullptr, L"#32770", nullptr) == page;
         waited += 100) {
        if (waited >= 60000) return 1;
        Sleep(100);
    }
    std::wstring text(caption);
    std::erase(text, L'&');
    Print(Utf8(text));
    return 0;
}

HWND FindTavrel(int waitMilliseconds) {
    const std::wstring title = Utf16(layout::kTitle);
    for (int waited = 0;; waited += 100) {
        if (const HWND window = FindWindowW(nullptr, title.c_str())) return window;
        if (waited >= waitMilliseconds) return nullptr;
        Sleep(100);
    }
}

HWND FindControl(HWND window, std::string_view name) {
    const std::size_t index = layout::IndexOf(name);
    if (layout::kControls[index].name != name) return nullptr;
    return GetDlgItem(window, tavrel::win32::ControlId(index));
}

std::string NameOf(HWND window, HWND control) {
    if (control == nullptr) return "none";
    if (control == window) return "window";
    if (GetParent(control) != window) return "other";
    const int id = GetDlgCtrlID(control) - tavrel::win32::kFirstControlId;
    if (id < 0 || id >= static_cast<int>(layout::kControls.size())) return "other";
    return std::string(layout::kControls[static_cast<std::size_t>(id)].name);
}

std::string ClassOf(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return Utf8(name);
}

// Tavrel's message box: a dialog of its process, owned by its window; with no window yet, the
// one it shows on its own, titled "Tavrel".
HWND FindMessageBox(HWND window) {
    if (window == nullptr) return FindWindowW(L"#32770", L"Tavrel");
    struct Search {
        HWND owner, found;
    } search{window, nullptr};
    EnumWindows(
        [](HWND candidate, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetWindow(candidate, GW_OWNER) == s->owner && IsWindowVisible(candidate)) {
                s->found = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A window's or control's text, asked of its own process (WM_GETTEXT), as a screen reader would.
std::string Text(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return Utf8(text);
}

int Usage() {
    std::fputs(
        "usage: tavrel-probe wait|layout|focus|message|close|paste|table|inner NAME|text NAME|"
        "length NAME|set NAME TEXT|click NAME|clipboard N TEXT|name NAME|next TITLE\n",
        stderr);
    return 2;
}

int Run(const std::wstring& command, const std::string& first, const std::wstring& second) {
    if (command == L"table") {
        std::fputs(testing_support::LayoutDump().c_str(), stdout);
        return 0;
    }
    if (command == L"next") return PressNext(Utf16(first));
    if (command == L"paste") {
        if (!OpenClipboard(nullptr)) return 1;
        std::wstring text;
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        Print(Utf8(text));
        return 0;
    }
    const HWND window = FindTavrel(command == L"wait" ? 20000 : 0);
    if (window == nullptr && command != L"message") {
        std::fputs("tavrel-probe: no window \"Area of a Tavrel\"\n", stderr);
        return 1;
    }
    if (command == L"wait") return 0;
    if (command == L"layout") {
        RECT client;
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        Print("client " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
              std::to_string(client.right) + " " + std::to_string(client.bottom) + " " +
              std::to_string(GetDpiForWindow(window)));
        for (const layout::ControlSpec& spec : layout::kControls) {
            const HWND control = FindControl(window, spec.name);
            RECT r{};
            GetWindowRect(control, &r);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            Print(std::string(spec.name) + " " + ClassOf(control) + " " + std::to_string(r.left) +
                  " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
                  std::to_string(r.bottom - r.top));
        }
        return 0;
    }
    if (command == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
        const HWND box = FindMessageBox(window);
        Print(box && info.hwndFocus && (info.hwndFocus == box || IsChild(box, info.hwndFocus))
                  ? "message"
                  : NameOf(window, info.hwndFocus));
        return 0;
    }
    if (command == L"message") {
        for (int waited = 0; waited < 10000; waited += 100) {
            if (const HWND box = FindMessageBox(window)) {
                Sleep(200);  // let it finish building
                Print(Text(box) + "|" + Text(GetDlgItem(box, 0xFFFF)));
                return 0;
            }
            Sleep(100);
        }
        return 1;
    }
    if (command == L"close") {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (command == L"clipboard") {
        const std::wstring text = std::wstring(std::stoul(first), L' ') + second;
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (!OpenClipboard(nullptr)) return 1;
        EmptyClipboard();
        const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        CloseClipboard();
        return set ? 0 : 1;
    }

    const HWND control = FindControl(window, first);
    if (control == nullptr) {
        std::fprintf(stderr, "tavrel-probe: no control %s\n", first.c_str());
        return 1;
    }
    if (command == L"inner") {
        RECT r;
        GetClientRect(control, &r);
        MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
        Print(std::to_string(r.left) + " " + std::to_string(r.top) + " " +
              std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
    } else if (command == L"text") {
        Print(Text(control));
    } else if (command == L"length") {
        Print(std::to_string(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)));
    } else if (command == L"set") {
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
    } else if (command == L"click") {
        PostMessageW(control, BM_CLICK, 0, 0);
    } else if (command == L"name") {
        IAccessible* accessible = nullptr;
        if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&accessible)))) {
            return 1;
        }
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        const HRESULT got = accessible->get_accName(self, &name);
        Print(SUCCEEDED(got) && name ? Utf8(name) : "");
        SysFreeString(name);
        accessible->Release();
    } else {
        return Usage();
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    // Places in the window's own pixels, not scaled for a program that knows no DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 2) return Usage();
    const std::wstring command = argv[1];
    const bool takesOne = command == L"inner" || command == L"text" || command == L"length" ||
                          command == L"click" || command == L"name" || command == L"next";
    const bool takesTwo = command == L"set" || command == L"clipboard";
    if (argc != 2 + (takesOne ? 1 : 0) + (takesTwo ? 2 : 0)) return Usage();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status =
        Run(command, argc > 2 ? Utf8(argv[2]) : std::string(), argc > 3 ? argv[3] : L"");
    std::fflush(stdout);
    return status;
}
