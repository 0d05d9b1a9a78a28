// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "cli/request.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace tavrel::cli {
namespace {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the first two characters decide, so "-2" and "-.5" pass, and so does "-.x"; the text after
// them is not checked here.
bool StartsLikeNumber(std::string_view arg) {
    return arg.size() >= 2 && arg[0] == '-' && (IsDigit(arg[1]) || arg[1] == '.');
}

UsageError Mistake(std::string why) {
    return {std::move(why) + "; try tavrel-eval --help"};
}

}  // namespace

std::variant<Request, UsageError> ParseArguments(std::span<const std::string_view> args,
                                                 bool windowsHelp) {
    Request request;
    bool modeGiven = false, optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool help = !optionsEnded && windowsHelp && arg == "/?";
        // A lone "-" and an empty argument fail the size test and so count as operands.
        const bool option =
            !optionsEnded && arg.size() > 1 && arg[0] == '-' && !StartsLikeNumber(arg);
        if (!option && !help) {
            // The operand stays a view of the caller's text, which must outlive the request. It
            // does not end the options: a later "--read" still counts as one.
            request.operands.push_back(arg);
            continue;
        }
        // A fresh request drops whatever was gathered so far, but a mistake further left has
        // already returned.
        if (help || arg == "--help" || arg == "-h") return Request{Mode::Help, ".", {}};
        if (arg == "--version" || arg == "-V") return Request{Mode::Version, ".", {}};
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--separator") {
            // The next argument is taken whatever it looks like, so "--separator --" makes "--"
            // the separator and leaves the options open.
            if (++i == args.size()) return Mistake("--separator needs a value");
            if (args[i].empty()) return Mistake("--separator needs a non-empty value");
            request.separator = args[i];
        } else if (arg == "--read" || arg == "--write") {
            const Mode wanted = arg == "--read" ? Mode::Read : Mode::Write;
            // Repeating the same mode is accepted. modeGiven is needed because the mode starts as
            // Calculate, which would differ from either option.
            if (modeGiven && request.mode != wanted) {
                return Mistake("give --read or --write, not both");
            }
            request.mode = wanted;
            modeGiven = true;
        } else {
            return Mistake("unknown option " + Escaped(arg));
        }
    }
    // Counted only after the loop, since the mode may follow the operands.
    const std::size_t n = request.operands.size();
    switch (request.mode) {
        case Mode::Calculate:
            if (n == 1 || n > 2) return Mistake("give both LENGTH and WIDTH, or neither");
            break;
        case Mode::Read:
            if (n > 1) return Mistake("--read takes at most one TEXT");
            break;
        case Mode::Write:
            if (n > 1) return Mistake("--write takes at most one BITS");
            break;
        case Mode::Help:
        case Mode::Version:
            break;
    }
    return request;
}

std::optional<float> SingleFromBits(std::string_view bits) noexcept {
    std::uint32_t pattern = 0;
    // Eight hexadecimal digits fill 32 bits exactly, so the parse below cannot overflow; a shorter
    // text would otherwise be accepted.
    if (bits.size() != 8) return std::nullopt;
    const auto r = std::from_chars(bits.data(), bits.data() + bits.size(), pattern, 16);
    // from_chars stops at the first non-digit without an error, so "3fc0000g" is caught only by
    // the end pointer.
    if (r.ec != std::errc{} || r.ptr != bits.data() + bits.size()) return std::nullopt;
    // For example, "3fc00000" becomes 1.5.
    const auto value = std::bit_cast<float>(pattern);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Escaped(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and index before kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace tavrel::cli
