// The web page's Form1: the commands and rules of the window, exported to the page's module
// (tavrel.js), which supplies the five window operations and shows what it is told. Every rule
// stays here; the page only creates, measures, paints and shows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area/commands.h"
#include "window/layout.h"
#include "window/rules.h"

#define TAVREL_IMPORT(name) __attribute__((import_module("tavrel"), import_name(#name)))
#define TAVREL_EXPORT(name) __attribute__((export_name(#name)))

// What the page does for the window. Texts are UTF-8 at an address in this module's memory.
extern "C" {
// Writes the box's text into the exchange buffer (tavrel_buffer) and returns its length.
TAVREL_IMPORT(read_text) std::size_t ReadTextImport(int box);
TAVREL_IMPORT(set_text) void SetTextImport(int box, const char* text, std::size_t size);
TAVREL_IMPORT(set_caption) void SetCaptionImport(int label, const char* text, std::size_t size);
TAVREL_IMPORT(announce) void AnnounceImport(const char* text, std::size_t size);
TAVREL_IMPORT(move_focus) void MoveFocusImport(int control);
TAVREL_IMPORT(end_program) void EndProgramImport();
TAVREL_IMPORT(show_message) void ShowMessageImport(const char* text, std::size_t size);
// Where `text` reaches in the result's font at `points`, in CSS pixels: advance, ink left and
// right, top and bottom from the top of its line, written into reach (tavrel_reach).
TAVREL_IMPORT(measure_result)
void MeasureResultImport(const char* text, std::size_t size, double points);
// The result's font size, in points, for the text set next.
TAVREL_IMPORT(set_result_points) void SetResultPointsImport(double points);
}

namespace {

using tavrel::Control;

// Texts from the page: it asks for room of a size and writes there.
std::vector<char> exchange;
// The user's decimal separator for Latin digits, as the page last reported its language's.
std::string separator = ".";
bool ended = false;
// The page's measure of a text, and the result's inside and font as the page laid it out.
double reach[5];
tavrel::rules::PixelSize resultInside{0, 0};
double resultPoints = tavrel::rules::kStandardPoints;

class Form1 final : public tavrel::WindowOperations {
  public:
    std::string ReadText(tavrel::TextBox box) override {
        const std::size_t size = ReadTextImport(static_cast<int>(box));
        return {exchange.data(), size};
    }
    void SetText(tavrel::TextBox box, std::string_view text) override {
        SetTextImport(static_cast<int>(box), text.data(), text.size());
    }
    void SetCaption(tavrel::Label label, std::string_view text) override {
        // As small as it must be to stand whole inside the result: a cut number is a wrong one.
        const double points = tavrel::rules::FitResultPoints(
            resultPoints, resultInside, tavrel::layout::kResultIndent, [text](double size) {
                MeasureResultImport(text.data(), text.size(), size);
                return tavrel::rules::TextReach{reach[0], reach[1], reach[2], reach[3], reach[4]};
            });
        SetResultPointsImport(points);
        SetCaptionImport(static_cast<int>(label), text.data(), text.size());
        // Said before the focus moves on: the area first, then where the focus went.
        const std::string said = tavrel::rules::AreaAnnouncement(text);
        AnnounceImport(said.data(), said.size());
    }
    void MoveFocus(Control control) override { MoveFocusImport(static_cast<int>(control)); }
    void EndProgram() override {
        ended = true;
        EndProgramImport();
    }
};

Form1 form;

std::optional<Control> ControlFrom(int control) {
    if (control < 0 || control > static_cast<int>(Control::cmdExit)) return std::nullopt;
    return static_cast<Control>(control);
}

}  // namespace

extern "C" {

// Room for `size` bytes of text from the page; the address stays good until the next call.
TAVREL_EXPORT(tavrel_buffer) char* Buffer(std::size_t size) {
    exchange.resize(size + 1);
    return exchange.data();
}

// The language's decimal separator and digit zero (UTF-8, in the exchange buffer, separated by a
// NUL), read by the page at each click as the desktop windows read the locale.
TAVREL_EXPORT(tavrel_set_locale) void SetLocale(std::size_t separatorSize, std::size_t zeroSize) {
    const std::string_view localeSeparator(exchange.data(), separatorSize);
    const std::string_view zero(exchange.data() + separatorSize + 1, zeroSize);
    separator = std::string(tavrel::rules::SeparatorForLatinDigits(localeSeparator, zero));
}

// Where the page's measure_result writes.
TAVREL_EXPORT(tavrel_reach) double* Reach() {
    return reach;
}

// The result's inside (within its border) in CSS pixels and its font's size in points, as the
// page laid them out.
TAVREL_EXPORT(tavrel_set_result_box) void SetResultBox(int width, int height, double points) {
    resultInside = {width, height};
    resultPoints = points;
}

// A click on `control` (tavrel::Control's number): runs its command; a message to show goes to
// show_message. Nothing runs once Exit has ended the program.
TAVREL_EXPORT(tavrel_click) void OnClick(int control) {
    const std::optional<Control> button = ControlFrom(control);
    if (ended || !button) return;
    if (const auto message = tavrel::rules::Click(*button, form, separator)) {
        ShowMessageImport(message->data(), message->size());
    }
}

// Enter with the focus on `focused` (-1: no control): 0 if the browser keeps the key; else the
// window takes it, and presses the button whose number plus 2 this is (1: presses nothing).
TAVREL_EXPORT(tavrel_enter) int OnEnter(int focused, int modified, int repeat) {
    const tavrel::rules::EnterPress enter = tavrel::rules::PressedByEnter(
        ControlFrom(focused), {.modified = modified != 0, .repeat = repeat != 0});
    if (!enter.taken) return 0;
    if (!enter.pressed) return 1;
    return static_cast<int>(*enter.pressed) + 2;
}

// What Ctrl+C copies (tavrel::rules::Copies' number), the area shown being in the exchange buffer.
TAVREL_EXPORT(tavrel_copies) int OnCopy(int boxHasSelection, std::size_t areaSize) {
    return static_cast<int>(tavrel::rules::WhatCtrlCCopies(
        boxHasSelection != 0, std::string_view(exchange.data(), areaSize)));
}

// Shape1's four sides (left, top, width, height each) in device pixels at `dotsPerInch` times
// 1000, written as 16 int32 into the exchange buffer, whose address this returns.
TAVREL_EXPORT(tavrel_outline) const std::int32_t* Outline(int milliDotsPerInch) {
    static std::int32_t sides[16];
    int i = 0;
    for (const tavrel::rules::PixelRect& side :
         tavrel::rules::OutlineSides(milliDotsPerInch / 1000.0)) {
        sides[i++] = side.left;
        sides[i++] = side.top;
        sides[i++] = side.width;
        sides[i++] = side.height;
    }
    return sides;
}

}  // extern "C"
