// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/platform_start.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tavrel::qt {
namespace {

// A message and where it came from; Qt's context cannot be copied, its strings are Qt's literals.
struct Held {
    QtMsgType type;
    const char *file, *function, *category;
    int line;
    QString text;
};
// Filled by Hold while the application is constructed, in the order the messages came, and emptied
// by StartApplication.
std::vector<Held> held;
QtMessageHandler previous = nullptr;

[[noreturn]] void Fail(const std::string& line) {
    std::fprintf(stderr, "tavrel: %s\n", line.c_str());
    // _Exit need not flush open streams.
    std::fflush(stderr);
    std::_Exit(1);  // not abort: no core, and nothing half-built to tear down
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::vector<StartMessage> messages;
        for (const Held& message : held) {
            messages.push_back(
                {message.category == nullptr ? "" : message.category, message.text.toStdString()});
        }
        Fail(PlatformFailure(messages));
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

std::optional<std::string> MissingDisplay(std::string_view platform, std::string_view display,
                                          std::string_view waylandDisplay) {
    // An empty value counts as unset.
    if (!platform.empty() || !display.empty() || !waylandDisplay.empty()) return std::nullopt;
    return "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string PlatformFailure(std::span<const StartMessage> messages) {
    constexpr std::string_view kNamed = "platform plugin \"", kLoader = "qt.qpa.plugin";
    std::string line = "cannot show the window: ";
    bool any = false;
    const StartMessage* cause = nullptr;  // the platform's last word so far
    for (const StartMessage& message : messages) {
        const std::string_view text = message.text;
        const std::size_t at = text.find(kNamed);
        const std::size_t end =
            at == std::string_view::npos ? at : text.find('"', at + kNamed.size());
        if (end == std::string_view::npos) {
            if (message.category != kLoader) cause = &message;
            continue;
        }
        if (any) line += "; ";
        any = true;
        line += "the Qt platform plugin \"";
        line += text.substr(at + kNamed.size(), end - at - kNamed.size());
        if (text.starts_with("Could not find")) {
            line += "\" is not installed";
        } else {
            line += "\" failed";
            if (cause != nullptr) line += " (" + cause->text + ")";
        }
        cause = nullptr;  // each cause is its own plugin's
    }
    if (!any) line += "no Qt platform plugin could start";
    // One line: a message's own line ends become spaces.
    for (char& c : line) c = c == '\n' ? ' ' : c;
    return line;
}

// QApplication keeps references to argc and argv, so the caller's must outlive the returned
// object.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        // A string_view cannot be made from getenv's null.
        return std::string_view(value == nullptr ? "" : value);
    };
    if (const auto missing = MissingDisplay(variable("QT_QPA_PLATFORM"), variable("DISPLAY"),
                                            variable("WAYLAND_DISPLAY"))) {
        Fail(*missing);
    }
    // Qt's messages are held back while it starts: a fatal one is the platform failing.
    previous = qInstallMessageHandler(Hold);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The earlier handler goes back before the replay; with Hold still installed, the messages
    // would only be held again.
    qInstallMessageHandler(previous);
    // The exchange moves the list out and leaves held empty.
    for (const Held& message : std::exchange(held, {})) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
    return app;
}

}  // namespace tavrel::qt
