// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The web page's Form1: the commands and rules of the window, exported to the page's module
// (tavrel.js), which supplies the five window operations and shows what it is told. Every rule
// stays here; the page only creates, measures, paints and shows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area/commands.h"
#include "window/layout.h"
#include "window/rules.h"
#include "window/web/page_codes.h"
#include "window/web/page_rules.h"

#define TAVREL_IMPORT(name) __attribute__((import_module("tavrel"), import_name(#name)))
#define TAVREL_EXPORT(name) __attribute__((export_name(#name)))

// What the page does for the window. Texts are UTF-8 at an address in this module's memory.
extern "C" {
// Writes the box's text into the exchange buffer (tavrel_buffer) and returns its length.
TAVREL_IMPORT(read_text) std::size_t ReadTextImport(int box);
TAVREL_IMPORT(set_text) void SetTextImport(int box, const char* text, std::size_t size);
TAVREL_IMPORT(set_caption) void SetCaptionImport(int label, const char* text, std::size_t size);
TAVREL_IMPORT(announce) void AnnounceImport(const char* text, std::size_t size);
// The result's name as a screen reader reads the result ("Area 12").
TAVREL_IMPORT(name_result) void NameResultImport(const char* text, std::size_t size);
TAVREL_IMPORT(move_focus) void MoveFocusImport(int control);
TAVREL_IMPORT(end_program) void EndProgramImport();
TAVREL_IMPORT(show_message) void ShowMessageImport(const char* text, std::size_t size);
// Where `text` reaches in the result's font at `points`, in CSS pixels: advance, ink left and
// right, top and bottom from the top of its line, written into reach (tavrel_reach).
TAVREL_IMPORT(measure_result)
void MeasureResultImport(const char* text, std::size_t size, double points);
// The result's font size, in points, for the text set next.
TAVREL_IMPORT(set_result_points) void SetResultPointsImport(double points);
// The natural size of the control named `name`, in the page's UI font at `points`, in CSS pixels:
// written into reach[0] and reach[1].
TAVREL_IMPORT(measure_control)
void MeasureControlImport(const char* name, std::size_t size, double points);
// Whether the browser has the font `face`, and a caption's width in it at `points` ("" the
// page's own sans-serif), in CSS pixels.
TAVREL_IMPORT(face_installed) int FaceInstalledImport(const char* face, std::size_t size);
TAVREL_IMPORT(caption_width)
double CaptionWidthImport(const char* face, std::size_t faceSize, double points,
                          const char* caption, std::size_t captionSize);
// Where the control named `name` goes, in CSS pixels; the prompts' face and size and the
// controls' size; the client area's size.
TAVREL_IMPORT(place_control)
void PlaceControlImport(const char* name, std::size_t size, int left, int top, int width,
                        int height);
TAVREL_IMPORT(set_fonts)
void SetFontsImport(const char* face, std::size_t size, double promptPoints, double controlPoints);
TAVREL_IMPORT(set_client) void SetClientImport(int width, int height);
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
// The diagram's factor and where its outline is drawn from, from the last layout.
double diagramFactor = 1;
tavrel::rules::PixelPoint diagramOrigin{0, 0};
using tavrel::web::kResultBorder;

tavrel::rules::TextReach MeasureResult(std::string_view text, double points) {
    MeasureResultImport(text.data(), text.size(), points);
    return {reach[0], reach[1], reach[2], reach[3], reach[4]};
}

// What a control needs for its text whole at `points`, by the page's own measure.
tavrel::rules::PixelSize Need(std::size_t control, double points) {
    const tavrel::layout::ControlSpec& spec = tavrel::layout::kControls[control];
    if (spec.look == tavrel::layout::Look::Prompt) return {0, 0};
    if (spec.look == tavrel::layout::Look::Result) {
        return tavrel::rules::ResultNeed(MeasureResult(tavrel::rules::kWidestArea, points),
                                         tavrel::layout::kResultIndent, kResultBorder);
    }
    MeasureControlImport(spec.name.data(), spec.name.size(), points);
    const int width = static_cast<int>(std::ceil(reach[0]));
    const int height = static_cast<int>(std::ceil(reach[1]));
    return {spec.kind == tavrel::layout::Kind::PushButton ? width : 0, height};
}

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
            resultPoints, resultInside, tavrel::layout::kResultIndent,
            [text](double size) { return MeasureResult(text, size); });
        SetResultPointsImport(points);
        SetCaptionImport(static_cast<int>(label), text.data(), text.size());
        const std::string name = tavrel::rules::ResultName(text);
        NameResultImport(name.data(), name.size());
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

// Lays the window out for the page's UI font (`uiPoints`) and the room the browser gives it, in
// CSS pixels, never shrinking the text below the user's size: the window grown for large text
// and on a touch screen (`touch`) by ScaleForPage, in one column where it is wider than the page
// by PlacePage; the prompts' face and size by ChoosePromptFont. The area shown is in the
// exchange buffer (`areaSize` bytes), to be fitted anew.
TAVREL_EXPORT(tavrel_lay_out)
void LayOut(double uiPoints, int roomWidth, int roomHeight, int touch, std::size_t areaSize) {
    const std::string area(exchange.data(), areaSize);
    const tavrel::page::PageScale scale = tavrel::page::ScaleForPage(uiPoints, touch != 0, Need);
    const auto installed = [](std::string_view face) {
        return FaceInstalledImport(face.data(), face.size()) != 0;
    };
    const auto captionWidth = [](std::string_view face, double points, std::string_view caption) {
        return static_cast<int>(std::ceil(
            CaptionWidthImport(face.data(), face.size(), points, caption.data(), caption.size())));
    };
    const tavrel::rules::PromptFont prompts = tavrel::rules::ChoosePromptFont(
        tavrel::web::kPromptStandIns, installed, captionWidth,
        tavrel::layout::kPromptPoints * scale.factor, 96 * scale.factor);
    SetFontsImport(prompts.face.data(), prompts.face.size(), prompts.points, scale.controlPoints);
    std::array<tavrel::rules::PixelSize, tavrel::layout::kControls.size()> sizes{};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const tavrel::layout::ControlSpec& spec = tavrel::layout::kControls[i];
        if (spec.look != tavrel::layout::Look::Prompt) {
            sizes[i] = Need(i, scale.controlPoints);
            continue;
        }
        MeasureControlImport(spec.name.data(), spec.name.size(), prompts.points);
        sizes[i] = {static_cast<int>(std::ceil(reach[0])), static_cast<int>(std::ceil(reach[1]))};
    }
    const tavrel::page::PagePlaces page =
        tavrel::page::PlacePage(scale.factor, {roomWidth, roomHeight}, sizes);
    diagramFactor = page.diagramFactor;
    diagramOrigin = page.diagramOrigin;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const tavrel::layout::ControlSpec& spec = tavrel::layout::kControls[i];
        const tavrel::rules::PixelRect& place = page.controls[i];
        PlaceControlImport(spec.name.data(), spec.name.size(), place.left, place.top, place.width,
                           place.height);
        if (spec.look == tavrel::layout::Look::Result) {
            resultInside = {place.width - 2 * kResultBorder, place.height - 2 * kResultBorder};
            resultPoints = scale.controlPoints;
        }
    }
    SetClientImport(page.client.width, page.client.height);
    SetResultPointsImport(
        tavrel::rules::FitResultPoints(resultPoints, resultInside, tavrel::layout::kResultIndent,
                                       [&area](double size) { return MeasureResult(area, size); }));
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

// Enter with the focus on `focused` (-1: no control), in page_codes.h's numbers: the browser
// keeps the key, or the window takes it and presses nothing, or presses a button.
TAVREL_EXPORT(tavrel_enter) int OnEnter(int focused, int modified, int repeat) {
    const tavrel::rules::EnterPress enter = tavrel::rules::PressedByEnter(
        ControlFrom(focused), {.modified = modified != 0, .repeat = repeat != 0});
    if (!enter.taken) return tavrel::web::kEnterKept;
    if (!enter.pressed) return tavrel::web::kEnterTakenNothing;
    return tavrel::web::kEnterPressesFirst + static_cast<int>(*enter.pressed);
}

// What Ctrl+C copies (tavrel::rules::Copies' number), the area shown being in the exchange buffer.
TAVREL_EXPORT(tavrel_copies) int OnCopy(int boxHasSelection, std::size_t areaSize) {
    return static_cast<int>(tavrel::rules::WhatCtrlCCopies(
        boxHasSelection != 0, std::string_view(exchange.data(), areaSize)));
}

// Shape1's four sides (left, top, width, height each) in device pixels, for `devicePixels` to a
// CSS pixel, where the last layout put the diagram, as 16 int32 at the address this returns. Each
// side moves by the same whole number of device pixels, so that all four stay equally thick.
TAVREL_EXPORT(tavrel_outline) const std::int32_t* Outline(double devicePixels) {
    static std::int32_t sides[16];
    const int x = static_cast<int>(std::lround(diagramOrigin.x * devicePixels));
    const int y = static_cast<int>(std::lround(diagramOrigin.y * devicePixels));
    int i = 0;
    for (const tavrel::rules::PixelRect& side :
         tavrel::rules::OutlineSides(96 * diagramFactor * devicePixels)) {
        sides[i++] = side.left + x;
        sides[i++] = side.top + y;
        sides[i++] = side.width;
        sides[i++] = side.height;
    }
    return sides;
}

}  // extern "C"
