// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Starting Qt where there may be no screen to show the window on: from an ssh session, a cron
// job or a service. Qt's own answer is an abort (a core dump where enabled) with a paragraph about
// reinstalling; Tavrel says in one line what is missing and ends with status 1.
#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrel::qt {

// What is missing before Qt is even asked, from the environment: with no platform chosen
// (QT_QPA_PLATFORM) and neither an X display (DISPLAY) nor a Wayland one (WAYLAND_DISPLAY), no
// plugin can show a window. Nothing when one of them is set; Qt then tries it.
std::optional<std::string> MissingDisplay(std::string_view platform, std::string_view display,
                                          std::string_view waylandDisplay);

// A message Qt gave while it started, with its logging category ("qt.qpa.xcb").
struct StartMessage {
    std::string category;
    std::string text;
};

// The one line for Qt's failure to start a platform, from the messages Qt gave while it tried, in
// order: each plugin it named ("Could not load the Qt platform plugin \"xcb\" …") with, as the
// cause, the last message before it from the platform itself ("could not connect to display :5",
// category qt.qpa.xcb). The plugin loader's own messages (qt.qpa.plugin) are no cause: Qt 6.5 and
// later put a hint there about libxcb-cursor0 after every xcb failure, installed or not.
std::string PlatformFailure(std::span<const StartMessage> messages);

// The application, or, where Qt cannot start a platform to show the window on, MissingDisplay's
// or PlatformFailure's line on standard error and the end of the process with status 1 (no core).
// Qt's other messages while it starts are passed on as they would have been.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace tavrel::qt
