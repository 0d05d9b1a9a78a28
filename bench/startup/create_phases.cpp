// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// create-phases.exe [ROUNDS]: where the time of Tavrel.exe's window creation goes, in one
// process, so that nothing of a program's start (loading, the Wine session) blurs it. Each round
// creates Tavrel's own window (Form1::Create: its controls and its whole first layout, all
// before the first drawing) and then takes the same steps one by one on a window of the same
// controls, through the same functions the layout calls (measures.h, fonts.h, the shared rules),
// each step timed: the controls made; the large-text factor (every control's need at each size
// the rule tries); the controls' and prompts' fonts (the prompts' face looked up among its
// stand-ins); each control given its font and place, the prompts sized to their captions; the
// result's font fitted to its text. Prints the median of each in milliseconds; the steps' sum
// beside Form1's whole creation says that no step of it is left out.
#include <windows.h>
// windows.h first: the other Windows headers build on it.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "window/layout.h"
#include "window/rules.h"
#include "window/win32/control_class.h"
#include "window/win32/fonts.h"
#include "window/win32/form1.h"
#include "window/win32/measures.h"
#include "window/win32/placing.h"

namespace {

namespace layout = tavrel::layout;
namespace rules = tavrel::rules;

double Now() {
    static const double perMillisecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / perMillisecond;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

enum Step : std::size_t {
    kForm1,
    kWindow,
    kControls,
    kFactor,
    kFonts,
    kPlaces,
    kAreaFont,
    kSized,
    kSteps
};
constexpr const char* kStepNames[kSteps] = {"Form1::Create, all of it",
                                            "the window made",
                                            "the controls made",
                                            "the large-text factor measured",
                                            "the fonts made (the prompts' face chosen)",
                                            "fonts and places given",
                                            "the result's font fitted",
                                            "the window sized and invalidated"};

// One round of the steps, on a fresh window of the controls; adds each step's time to `times`.
void Steps(HINSTANCE instance, std::array<std::vector<double>, kSteps>& times) {
    double t = Now();
    const auto lap = [&t, &times](Step step) {
        const double now = Now();
        times[step].push_back(now - t);
        t = now;
    };
    const HWND window = CreateWindowExW(0, L"Phases", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        nullptr, nullptr, instance, nullptr);
    lap(kWindow);
    std::array<HWND, layout::kControls.size()> controls{};
    for (const std::size_t i : rules::CreationOrder()) {
        controls[i] = tavrel::win32::MakeControl(layout::kControls[i], window, instance, 0);
    }
    const HWND measureButton = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_PUSHBUTTON, 0, 0, 0,
                                               0, window, nullptr, instance, nullptr);
    lap(kControls);

    const int dpi = 96;
    const LOGFONTW messageFont = tavrel::win32::MessageLogFont(dpi);
    const double uiPoints = std::abs(messageFont.lfHeight) * 72.0 / dpi;
    const tavrel::win32::Measures measures(window, measureButton, messageFont, dpi);
    // The room of the benchmark's 1600 x 1200 screen, less a frame: enough for the table.
    const rules::WindowScale scale = rules::ScaleForText(
        uiPoints, dpi, {1600, 1100},
        [&measures](std::size_t i, double points) { return measures.Need(i, points); });
    lap(kFactor);

    const tavrel::win32::Font controlFont = measures.MessageFontAt(scale.controlPoints);
    const tavrel::win32::Font promptFont =
        measures.PromptFont(layout::kPromptPoints * scale.factor, dpi * scale.factor);
    lap(kFonts);

    tavrel::win32::GiveFontsAndPlaces(window, controls, controlFont.get(), promptFont.get(),
                                      dpi * scale.factor);
    lap(kPlaces);

    const tavrel::win32::Font areaFont =
        measures.AreaFont(controls[layout::IndexOf("lblArea")], L"", scale.controlPoints);
    lap(kAreaFont);

    const rules::PixelSize client = rules::ClientAt(dpi * scale.factor);
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    lap(kSized);
    DestroyWindow(window);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds =
        argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 21;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Phases";
    RegisterClassW(&windowClass);

    std::array<std::vector<double>, kSteps> times;
    for (int round = 0; round <= rounds; ++round) {
        std::array<std::vector<double>, kSteps> once;
        {
            Form1 form;
            const double start = Now();
            const HWND window = form.Create(instance);
            once[kForm1].push_back(Now() - start);
            if (window == nullptr) return 1;
            DestroyWindow(window);
        }
        Steps(instance, once);
        if (round == 0) continue;  // the first round loads and caches what the others find
        for (std::size_t step = 0; step < kSteps; ++step) times[step].push_back(once[step].front());
        MSG message;  // Form1's quit and the windows' own messages, let go
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    double sum = 0;
    std::printf("%d rounds, medians in ms\n", rounds);
    for (std::size_t step = 0; step < kSteps; ++step) {
        const double median = Median(times[step]);
        if (step != kForm1) sum += median;
        std::printf("  %-44s %6.2f\n", kStepNames[step], median);
    }
    std::printf("  %-44s %6.2f\n", "the steps together", sum);
    return 0;
}
