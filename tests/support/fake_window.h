// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// An in-memory window that records every operation the commands make, in order.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "area/commands.h"

namespace testing_support {

// Lets a test set texts, run the commands and then check both the order of the calls, in log, and
// the state they leave. Each operation appends its log line before it touches the state. Ending
// the program just logs and sets a flag, so the test itself runs on.
class RecordingWindow final : public tavrel::WindowOperations {
  public:
    std::map<tavrel::Control, std::string> texts;  // boxes and the caption of lblArea
    tavrel::Control focus = tavrel::Control::txtLength;
    bool ended = false;
    std::vector<std::string> log;  // e.g. "read txtLength", "caption lblArea=12"

    std::string ReadText(tavrel::TextBox box) override {
        log.push_back("read " + Name(ControlOf(box)));
        // operator[] adds an empty entry for a control not yet in the map, so a box the test has
        // not set reads as "".
        return texts[ControlOf(box)];
    }
    void SetText(tavrel::TextBox box, std::string_view text) override {
        log.push_back("text " + Name(ControlOf(box)) + "=" + std::string(text));
        texts[ControlOf(box)] = text;
    }
    void SetCaption(tavrel::Label label, std::string_view text) override {
        log.push_back("caption " + Name(ControlOf(label)) + "=" + std::string(text));
        texts[ControlOf(label)] = text;
    }
    void MoveFocus(tavrel::Control control) override {
        log.push_back("focus " + Name(control));
        focus = control;
    }
    void EndProgram() override {
        log.push_back("end");
        ended = true;
    }

    static std::string Name(tavrel::Control c) {
        switch (c) {
            case tavrel::Control::txtLength:
                return "txtLength";
            case tavrel::Control::txtWidth:
                return "txtWidth";
            case tavrel::Control::lblArea:
                return "lblArea";
            case tavrel::Control::cmdCalculate:
                return "cmdCalculate";
            case tavrel::Control::cmdClear:
                return "cmdClear";
            case tavrel::Control::cmdExit:
                return "cmdExit";
        }
        // The switch has no default, so a compiler can warn when an enumerator is added without a
        // case; a value outside the listed ones ends up here.
        return "?";
    }
};

}  // namespace testing_support
