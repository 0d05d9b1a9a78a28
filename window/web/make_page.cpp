// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// make-page DIR: writes the page's index.html and layout.css from the window's table, so that the
// window stands as soon as the HTML arrives and the module only brings the rules, and the app's
// manifest, named by the window's title. Run at build time (under Node in the WebAssembly build).
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "window/icon_files.h"
#include "window/layout.h"
#include "window/rules.h"
#include "window/web/page_codes.h"
#include "window/web/page_rules.h"

namespace {

using tavrel::layout::ControlSpec;
using tavrel::layout::Kind;
using tavrel::layout::Look;

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

int FirstStop() {
    int first = -1;
    for (const ControlSpec& spec : tavrel::layout::kControls) {
        if (spec.takesFocus && (first < 0 || spec.tabPosition < first)) first = spec.tabPosition;
    }
    return first;
}

std::string Px(int pixels) {
    return std::to_string(pixels) + "px";
}

// The prompts' face: "OkayD", then the stand-ins of both desktops, each once, then the browser's
// own.
std::string PromptFaces() {
    std::string faces = "\"" + std::string(tavrel::layout::kPromptFace) + "\"";
    for (const auto face : tavrel::web::kPromptStandIns) faces += ", \"" + std::string(face) + "\"";
    return faces + ", sans-serif";
}

std::string Element(const ControlSpec& spec) {
    const std::string id = std::string(spec.name);
    const std::string text = Escaped(spec.text);
    switch (spec.kind) {
        case Kind::TextBox:
            // The first focus stop has the focus at start, before the module has arrived.
            // Plain text (a numeric keyboard lacks the E, & and H the reading rule takes), which
            // a phone must not capitalise or correct.
            return "<input id=" + id +
                   " type=text autocomplete=off autocapitalize=none autocorrect=off "
                   "spellcheck=false" +
                   (spec.tabPosition == FirstStop() ? " autofocus" : "") + " value=\"" + text +
                   "\">";
        case Kind::PushButton:
            return "<button id=" + id + " type=button>" + text + "</button>";
        case Kind::Label:
            break;
    }
    if (spec.look == Look::Result) {
        // Named with its prompt and its area ("Area 12"), which the page keeps as the area
        // changes: a browser that names it by its prompt alone reads no number. The copy is its
        // description; the announcer, not the result, is spoken.
        return "<output id=" + id + " aria-label=\"" +
               Escaped(tavrel::rules::ResultName(spec.text)) +
               "\" aria-live=off aria-describedby=copyHint>" + text + "</output>";
    }
    const std::size_t named = spec.names ? tavrel::layout::IndexOf(*spec.names) : 0;
    if (spec.names && tavrel::layout::kControls[named].kind == Kind::TextBox) {
        return "<label id=" + id +
               " class=prompt for=" + std::string(tavrel::layout::kControls[named].name) + ">" +
               text + "</label>";
    }
    // The result's prompt is in the result's name: read again on its own it would be "Area Area".
    if (spec.names) return "<span id=" + id + " class=prompt aria-hidden=true>" + text + "</span>";
    return "<span id=" + id + " class=prompt>" + text + "</span>";
}

// What the page is, for search results and the installed app's description; the button named as
// the table captions it.
std::string Description() {
    const std::string_view calculate =
        tavrel::layout::kControls[tavrel::layout::IndexOf(tavrel::Control::cmdCalculate)].text;
    return "Type a length and a width, press " + std::string(calculate) + ", see the area.";
}

std::string Hex(tavrel::layout::Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// The web app's manifest: its id stays the same from release to release, so that an installed
// app is updated, never installed twice; icons for every launcher, one that a mask may crop.
std::string JsonString(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The manifest's icons: the web app's of the table, the maskable one marked so.
std::string ManifestIcons() {
    std::string icons;
    for (const tavrel::icon::IconFile& f : tavrel::icon::kIconFiles) {
        using tavrel::icon::Taker;
        if (f.taker != Taker::Manifest && f.taker != Taker::DesktopAndManifest) continue;
        const std::string size = std::to_string(f.size);
        if (!icons.empty()) icons += ",\n";
        icons += "    {\"src\": \"" + std::string(f.name) + "\", \"sizes\": \"" +
                 (f.size == 0 ? std::string("any") : size + "x" + size) + "\", \"type\": \"" +
                 (f.size == 0 ? "image/svg+xml" : "image/png") + "\"" +
                 (f.maskable ? ", \"purpose\": \"maskable\"" : "") + "}";
    }
    return icons + "\n";
}

std::string Manifest() {
    const std::string title = JsonString(tavrel::layout::kTitle);
    const std::string black = Hex(tavrel::layout::kBackground);
    return "{\n"
           "  \"id\": \"./\",\n"
           "  \"name\": \"" +
           title +
           "\",\n"
           "  \"short_name\": \"Tavrel\",\n"
           "  \"description\": \"" +
           JsonString(Description()) +
           "\",\n"
           "  \"start_url\": \"./\",\n"
           "  \"scope\": \"./\",\n"
           "  \"display\": \"standalone\",\n"
           "  \"background_color\": \"" +
           black + "\",\n  \"theme_color\": \"" + black +
           "\",\n"
           "  \"icons\": [\n" +
           ManifestIcons() +
           "  ]\n"
           "}\n";
}

// facts.js: what the page must know of the window and the module's numbers, written from the
// C++ that holds them, so that the page never restates them by hand.
std::string Facts() {
    constexpr std::size_t kCount = static_cast<std::size_t>(tavrel::Control::cmdExit) + 1;
    std::string ids[kCount];
    std::string buttons;
    std::size_t result = 0;
    for (const ControlSpec& spec : tavrel::layout::kControls) {
        if (!spec.control) continue;
        const auto number = static_cast<std::size_t>(*spec.control);
        ids[number] = std::string(spec.name);
        if (spec.look == Look::Result) result = number;
        if (tavrel::rules::IsCommandButton(*spec.control)) {
            buttons += (buttons.empty() ? "" : ", ") + std::to_string(number);
        }
    }
    std::string controls;
    for (const std::string& id : ids) controls += (controls.empty() ? "'" : ", '") + id + "'";
    const auto copies = [](tavrel::rules::Copies c) { return std::to_string(static_cast<int>(c)); };
    return "// Made by make-page from the window's table and the module's numbers.\n"
           "// The controls by tavrel::Control's number, and which are command buttons.\n"
           "export const controlIds = [" +
           controls + "];\nexport const commandButtons = [" + buttons +
           "];\n"
           "// The result, where the area is shown.\n"
           "export const result = " +
           std::to_string(result) +
           ";\n"
           "// What Ctrl+C copies (tavrel::rules::Copies).\n"
           "export const Copies = { BoxSelection: " +
           copies(tavrel::rules::Copies::BoxSelection) +
           ", Area: " + copies(tavrel::rules::Copies::Area) +
           ", Nothing: " + copies(tavrel::rules::Copies::Nothing) +
           " };\n"
           "// What tavrel_enter answers (window/web/page_codes.h).\n"
           "export const Enter = { kept: " +
           std::to_string(tavrel::web::kEnterKept) +
           ", takenNothing: " + std::to_string(tavrel::web::kEnterTakenNothing) +
           ", pressesFirst: " + std::to_string(tavrel::web::kEnterPressesFirst) + " };\n" +
           "// The diagram's outline colour.\n"
           "export const outlineColour = '" +
           Hex(tavrel::layout::kShape1.color) +
           "';\n"
           "// A text that tells a face from the generic ones it would fall back to: the first\n"
           "// prompt's caption and the digits.\n"
           "export const faceSample = '" +
           std::string(tavrel::layout::kControls[tavrel::layout::IndexOf("Label1")].text) +
           " 0123456789';\n"
           "// How long an announcement stays before it is taken away, in milliseconds.\n"
           "export const announcementLingers = " +
           std::to_string(tavrel::rules::kAnnouncementLingersMs) + ";\n";
}

// The page as the rules will lay it out where it is not the table's window at the standard size
// (on a touch screen, or narrower than the window), estimated before the module has come, so
// that the window does not jump from the table's places to the column once it has: the controls
// at their table's heights at the page's factor for the standard text, each prompt a line of
// kLine times its size. The module then moves each by a few pixels at most, where a measure
// differs from the estimate.
constexpr double kLine = 1.17;
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}
std::string PagePlacesCss() {
    std::string css;
    for (const bool touch : {false, true}) {
        const tavrel::page::PageScale scale = tavrel::page::ScaleForPage(
            tavrel::rules::kStandardPoints, touch, [](std::size_t, double) {
                return tavrel::rules::PixelSize{0, 0};
            });
        const double promptPoints = tavrel::layout::kPromptPoints * scale.factor;
        std::array<tavrel::rules::PixelSize, tavrel::layout::kControls.size()> sizes{};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (tavrel::layout::kControls[i].look == Look::Prompt) {
                sizes[i] = {0, static_cast<int>(std::ceil(promptPoints * 96 / 72 * kLine))};
            }
        }
        const int window = tavrel::page::PageWindowWidth(scale.factor);
        // Each place in the column is a + b times the room's width: from two rooms, CSS's calc().
        // (Both wide enough for the diagram at the factor, which would otherwise narrow.)
        const int narrow = window - 100, wide = window - 1;
        const auto across = [&](int atNarrow, int atWide) {
            const double slope = static_cast<double>(atWide - atNarrow) / (wide - narrow);
            if (slope == 0) return Px(atNarrow);
            return "calc(" + Number(atNarrow - slope * narrow) + "px + " + Number(slope * 100) +
                   "%)";
        };
        const std::string fonts = ".prompt { font-size: " + Number(promptPoints) +
                                  "pt; } #Form1 input, #Form1 button, #Form1 output { font-size: " +
                                  Number(scale.controlPoints) + "pt; }\n";
        // A touch screen's blocks come after the others' and take over where both apply.
        const std::string coarse = touch ? "(pointer: coarse) and " : "";
        for (const bool column : {true, false}) {
            if (!touch && !column) continue;  // the table's window at 96 dpi, as above
            const tavrel::rules::PixelSize room{column ? narrow : window, 0};
            const tavrel::page::PagePlaces at = tavrel::page::PlacePage(scale.factor, room, sizes);
            const tavrel::page::PagePlaces atWide =
                tavrel::page::PlacePage(scale.factor, {column ? wide : window, 0}, sizes);
            css += "@media " + coarse + "(" + (column ? "max" : "min") +
                   "-width: " + Px(column ? window - 1 : window) + ") {\n" + fonts;
            css += "#Form1 { width: " + (column ? std::string("auto") : Px(at.client.width)) +
                   "; height: " + Px(at.client.height) + "; }\n";
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const ControlSpec& spec = tavrel::layout::kControls[i];
                const tavrel::rules::PixelRect& place = at.controls[i];
                const tavrel::rules::PixelRect& placeWide = atWide.controls[i];
                css += "#" + std::string(spec.name) +
                       " { left: " + across(place.left, placeWide.left) + "; top: " + Px(place.top);
                if (spec.look != Look::Prompt) {
                    css += "; width: " + across(place.width, placeWide.width) +
                           "; height: " + Px(place.height);
                }
                css += "; }\n";
            }
            css += "}\n";
        }
    }
    return css;
}

bool Write(const std::string& path, const std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-page DIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const tavrel::rules::PixelSize client = tavrel::rules::ClientAt(96);

    const std::string black = Hex(tavrel::layout::kBackground);
    std::string css = "/* Made by make-page from the window's table: places at 96 dpi. */\n";
    css += "html, body, #Form1 { background: " + black + "; }\n";
    css += "#Form1 { width: " + Px(client.width) + "; height: " + Px(client.height) + "; }\n";
    // The UI font at the desktops' standard size where the browser's text size is its standard
    // 16 px, and in proportion to any other.
    css += "input, button, output, #uiFont { font-size: " +
           Number(tavrel::rules::kStandardPoints * 96 / 72 / 16) + "rem; }\n";
    css += ".prompt { font-family: " + PromptFaces() +
           "; font-size: " + std::to_string(tavrel::layout::kPromptPoints) +
           "pt; color: " + Hex(tavrel::layout::kPromptText) + "; background: " + black + "; }\n";
    // The result's text from its indent across and down, inside its border, as on the desktop.
    const std::string indent = Px(tavrel::layout::kResultIndent);
    for (const ControlSpec& spec : tavrel::layout::kControls) {
        if (spec.look != Look::Result) continue;
        css += "#" + std::string(spec.name) + " { border-width: " + Px(tavrel::web::kResultBorder) +
               "; padding: " + indent + " 0 0 " + indent + "; }\n";
    }
    std::string body;
    // In the order the eye reads them, which a screen reader's browse mode follows.
    for (const std::size_t i : tavrel::rules::ReadingOrder()) {
        const ControlSpec& spec = tavrel::layout::kControls[i];
        const tavrel::rules::PixelRect place = tavrel::rules::PlaceAt(spec.place, 96);
        css +=
            "#" + std::string(spec.name) + " { left: " + Px(place.left) + "; top: " + Px(place.top);
        if (spec.look != Look::Prompt) {  // a prompt takes the size of its caption
            css += "; width: " + Px(place.width) + "; height: " + Px(place.height);
        }
        css += "; }\n";
        body += "  " + Element(spec) + "\n";
    }
    css += PagePlacesCss();

    const std::string title = Escaped(tavrel::layout::kTitle);
    const std::string html =
        "<!doctype html>\n<html lang=en>\n<head>\n<meta charset=utf-8>\n"
        // The release's name, which the site's build writes in once it has named the release
        // by a digest of its files (cmake/web_service_worker.cmake).
        "<meta name=tavrel-release content=unreleased>\n"
        "<meta name=viewport content=\"width=device-width, initial-scale=1\">\n"
        // Safari takes the bar's colour from the page, not the manifest.
        "<meta name=theme-color content=\"" +
        Hex(tavrel::layout::kBackground) +
        "\">\n"
        "<meta name=description content=\"" +
        Description() +
        "\">\n"
        "<meta http-equiv=Content-Security-Policy content=\"default-src 'self'; script-src "
        "'self' 'wasm-unsafe-eval'; style-src 'self'; object-src 'none'; base-uri 'none'; "
        "form-action 'none'\">\n"
        "<title>" +
        title +
        "</title>\n"
        "<link rel=stylesheet href=tavrel.css>\n<link rel=stylesheet href=layout.css>\n"
        "<link rel=manifest href=manifest.webmanifest>\n<link rel=license href=LICENSE.txt>\n"
        "<link rel=icon href=" +
        std::string(tavrel::icon::kScalableIcon) +
        ">\n<link rel=apple-touch-icon href=" + std::string(tavrel::icon::kHomeScreenIcon) +
        ">\n"
        // The modules it imports are preloaded beside it (cmake/web_site.cmake).
        "<script type=module src=tavrel.js></script>\n"
        "</head>\n<body>\n"
        // Everything in the one landmark, headed by the title a desktop shows as the window's
        // caption: the window, the lines about the page, and the end, which outlives the window.
        "<main aria-labelledby=caption>\n"
        "<h1 id=caption class=unseen>" +
        title +
        "</h1>\n"
        // Where the page cannot run it says so, what is missing and what to use instead: the
        // window drawn by the HTML alone must not pass for a live one. These lines are written
        // here, as without the module there are no rules to give them.
        "<noscript><p class=notice>" +
        title +
        " needs JavaScript, which is off in this browser. Turn it on for this page, or use "
        "the desktop program.</p></noscript>\n"
        "<p id=noWasm class=notice role=alert tabindex=0 hidden>" +
        title +
        " cannot run here: this browser has no WebAssembly. Open the page in a current "
        "browser, or use the desktop program.</p>\n"
        "<p id=noModule class=notice role=alert tabindex=0 hidden>" +
        title +
        " cannot run here: its rules (tavrel.wasm) did not load. Reload the page; if this "
        "stays, tell whoever serves it.</p>\n"
        "<div id=Form1>\n"
        "  <canvas id=Shape1 aria-hidden=true></canvas>\n" +
        body +
        // A description only, never a line of its own: hidden, it still describes the result.
        "  <div id=copyHint hidden>" + Escaped(tavrel::rules::kCopyDescription) +
        "</div>\n</div>\n"
        "<div id=copyMenu role=menu hidden><button id=copyItem role=menuitem type=button>" +
        Escaped(tavrel::rules::kCopyCaption) +
        "</button></div>\n"
        "<p id=update class=notice role=status hidden>A new version of " +
        title +
        " has arrived. <button id=updateReload type=button>Reload</button></p>\n"
        // A Home Screen app on iOS has no reload control: there the line says what to do instead.
        "<p id=ended data-home-screen=\"" +
        title +
        " has ended. Close it and open it again from the Home Screen to start it again.\" "
        "hidden>" +
        title +
        " has ended. Reload the page to start it again.</p>\n"
        // Outside the window, which Exit removes, so that the end, too, is said.
        "<div id=announcer class=unseen aria-live=polite></div>\n"
        "</main>\n<div id=uiFont class=unseen aria-hidden=true>0123456789</div>\n"
        "<dialog id=message aria-labelledby=messageTitle aria-describedby=messageText>\n"
        "  <h1 id=messageTitle>" +
        Escaped(tavrel::rules::kMessageTitle) +
        "</h1>\n"
        "  <p id=messageText aria-hidden=true></p>\n"
        // What a screen reader says of it, once the dialog is there (see showMessage).
        "  <p id=messageSaid class=unseen aria-live=assertive></p>\n  <button id=messageOk "
        "type=button>OK</button>\n"
        "</dialog>\n</body>\n</html>\n";
    if (!Write(dir + "/index.html", html) || !Write(dir + "/layout.css", css) ||
        !Write(dir + "/manifest.webmanifest", Manifest()) || !Write(dir + "/facts.js", Facts())) {
        std::fprintf(stderr, "make-page: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
