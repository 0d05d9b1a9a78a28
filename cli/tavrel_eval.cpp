// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// tavrel-eval: runs the real commands and number rules from a shell, one result a line. What
// the command line asks for is cli/request.h's; this file reads, answers and reports.
//
// Lines end at line feeds only: for --read and Calculate a carriage return stays part of the text
// (where the reading rule ends the number), for --write one before the line feed is dropped. Each
// line is answered as soon as it has arrived, so that a script can talk to the program through a
// pipe, one question and one answer at a time. The first read that returns nothing is the end of
// the input, as for every filter: at a terminal, Ctrl+D on an empty line (or twice after an
// unfinished one) ends it.
//
// The exit statuses are the manual page's (packaging/debian/tavrel-eval.1.in); kUsage sums them
// up, and a test keeps both and the documents saying the same.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#endif

#include "area/commands.h"
#include "area/number_text.h"
#include "cli/request.h"
#include "version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/win32/dll_search.h"
#include "platform/win32/utf16.h"
#endif

namespace {

constexpr int kOutputError = 1;
constexpr int kUsageError = 2;
constexpr int kOverflowed = 3;
constexpr std::string_view kVersion = "tavrel-eval " TAVREL_VERSION;
constexpr std::string_view kUsage =
    "usage: tavrel-eval [--separator SEP] [LENGTH WIDTH]\n"
    "       tavrel-eval --read [TEXT]\n"
    "       tavrel-eval [--separator SEP] --write [BITS]\n"
    "       tavrel-eval --help | --version\n"
    "Without LENGTH WIDTH, TEXT or BITS, each line of standard input is one case\n"
    "(LENGTH<TAB>WIDTH for the area), answered as soon as it arrives. BITS: 8 hex\n"
    "digits of a finite single. The separator is \".\" unless --separator SEP.\n"
    "An area or number too large for a single is answered \"overflow\".\n"
    "Exit status: 0 done, 1 output error, 2 usage error, bad BITS or unreadable\n"
    "input, 3 done, but some case overflowed.\n";

// A window that holds the two box texts in memory and records the caption written.
class MemoryWindow final : public tavrel::WindowOperations {
  public:
    MemoryWindow(std::string_view length, std::string_view width)
        : length_(length), width_(width) {}
    std::string ReadText(tavrel::TextBox box) override {
        return std::string(box == tavrel::TextBox::txtLength ? length_ : width_);
    }
    void SetText(tavrel::TextBox, std::string_view) override {}
    void SetCaption(tavrel::Label, std::string_view text) override { caption_ = text; }
    void MoveFocus(tavrel::Control) override {}
    void EndProgram() override {}
    const std::string& Caption() const { return caption_; }

  private:
    std::string_view length_, width_;
    std::string caption_;
};

// Text for a terminal: on Windows a console gets UTF-16 through WriteConsoleW, whatever its code
// page, and a pipe or file the UTF-8 bytes; elsewhere the bytes as they are.
#ifdef _WIN32
// The console behind a stream, or nullptr for a pipe or file; asked once per stream, since a
// stream stays what it is and the question costs a call into the console for every line.
HANDLE ConsoleOf(std::FILE* stream) {
    const auto ask = [](std::FILE* s) -> HANDLE {
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(s)));
        DWORD mode = 0;
        return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    };
    static const HANDLE out = ask(stdout), err = ask(stderr);
    return stream == stdout ? out : err;
}
#endif

bool Write(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
    if (const HANDLE handle = ConsoleOf(stream)) {
        if (std::fflush(stream) != 0) return false;
        const std::wstring wide = tavrel::win32::Utf16(text);
        DWORD written = 0;
        return wide.empty() || (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()),
                                              &written, nullptr) &&
                                written == wide.size());
    }
#endif
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool PrintLine(std::string_view text) {
    return Write(stdout, text) && Write(stdout, "\n");
}

// One line on standard error.
int Complain(std::string_view why, int status = kUsageError) {
    std::string message = "tavrel-eval: ";
    message += why;
    message += '\n';
    Write(stderr, message);
    return status;
}

constexpr std::string_view kOverflow = "overflow";

std::string AreaText(std::string_view length, std::string_view width, std::string_view separator) {
    MemoryWindow window(length, width);
    if (tavrel::Calculate(window, separator) != tavrel::CalculateResult::Shown) {
        return std::string(kOverflow);
    }
    return window.Caption();
}

// C99 hexadecimal float ("0x1.8p+1", "-0x0p+0"), without printf's dependence on the locale.
std::string HexFloat(double value) {
    char digits[64];
    const auto r =
        std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::hex);
    return std::string(std::signbit(value) ? "-0x" : "0x") + std::string(digits, r.ptr);
}

std::string ReadText(std::string_view text) {
    const std::optional<double> value = tavrel::NumberFromText(text);
    return value ? HexFloat(*value) : std::string(kOverflow);
}

std::optional<std::string> WriteBits(std::string_view bits, std::string_view separator) {
    const std::optional<float> value = tavrel::cli::SingleFromBits(bits);
    if (!value) return std::nullopt;
    return tavrel::TextFromSingle(*value, separator);
}

// Standard input line by line, read as it arrives: each read takes what is there (up to a block),
// so that a line typed or written into a pipe is answered before the next one comes; the answers
// so far are flushed before each read that may wait. The buffer holds the unread input and grows
// by realloc, which for a large buffer remaps its pages instead of copying them, so that a line
// of any length costs little more memory than the line itself.
class LineReader {
  public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { std::free(buffer_); }

    // The next line without its line feed; false at the end of the input. A last line without a
    // line feed still counts; an empty input has no line.
    bool Next(std::string_view& line) {
        std::size_t searched = begin_;
        for (;;) {
            const void* feed =
                end_ > searched ? std::memchr(buffer_ + searched, '\n', end_ - searched) : nullptr;
            if (feed != nullptr) {
                const auto at = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer_);
                line = std::string_view(buffer_ + begin_, at - begin_);
                begin_ = at + 1;
                return true;
            }
            searched = end_ - begin_;  // where the search goes on once Fill moved the input
            if (!Fill()) break;
        }
        line = std::string_view(buffer_ + begin_, end_ - begin_);
        begin_ = end_;
        return !line.empty();
    }
    bool Failed() const { return failed_; }

  private:
    // Moves the unread input to the front and reads one more block after it; false once the
    // input has ended, and never a read after that: a terminal would wait for more.
    bool Fill() {
        if (ended_) return false;
        if (begin_ > 0) {
            std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (capacity_ - end_ < kBlock) {
            const std::size_t capacity = std::max(end_ + kBlock, capacity_ + capacity_ / 4);
            char* grown = static_cast<char*>(std::realloc(buffer_, capacity));
            if (grown == nullptr) {
                failed_ = true;
                return false;
            }
            buffer_ = grown;
            capacity_ = capacity;
        }
        std::fflush(stdout);  // a failure stays in stdout's error flag, which Run reads
        const std::size_t room = std::min<std::size_t>(capacity_ - end_, 1u << 30);
#ifdef _WIN32
        const int got = _read(0, buffer_ + end_, static_cast<unsigned>(room));
#else
        ssize_t got;
        do {
            got = read(0, buffer_ + end_, room);
        } while (got < 0 && errno == EINTR);
#endif
        if (got < 0) failed_ = true;
        if (got <= 0) {
            ended_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        return true;
    }
    static constexpr std::size_t kBlock = 1 << 16;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0, end_ = 0;  // the unread input
    bool ended_ = false, failed_ = false;
};

int Run(std::span<const std::string_view> args, bool windowsHelp) {
    const auto parsed = tavrel::cli::ParseArguments(args, windowsHelp);
    if (const auto* mistake = std::get_if<tavrel::cli::UsageError>(&parsed)) {
        return Complain(mistake->why);
    }
    const auto& request = std::get<tavrel::cli::Request>(parsed);
    const std::vector<std::string_view>& operands = request.operands;
    const std::string& separator = request.separator;
    const auto finish = [](bool written) {
        if (!written || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            return Complain("could not write the output", kOutputError);
        }
        return 0;
    };
    LineReader input;
    std::string_view line;
    bool written = true, overflowed = false;
    const auto answer = [&](const std::string& text) {
        overflowed = overflowed || text == kOverflow;
        written = PrintLine(text);
    };
    switch (request.mode) {
        case tavrel::cli::Mode::Help:
            return finish(PrintLine(kUsage.substr(0, kUsage.size() - 1)));
        case tavrel::cli::Mode::Version:
            return finish(PrintLine(kVersion));
        case tavrel::cli::Mode::Calculate:
            if (operands.size() == 2) {
                answer(AreaText(operands[0], operands[1], separator));
            } else {
                while (written && input.Next(line)) {
                    const std::size_t tab = line.find('\t');
                    const std::string_view width =
                        tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
                    answer(AreaText(line.substr(0, tab), width, separator));
                }
            }
            break;
        case tavrel::cli::Mode::Read:
            if (operands.size() == 1) {
                answer(ReadText(operands[0]));
            } else {
                while (written && input.Next(line)) answer(ReadText(line));
            }
            break;
        case tavrel::cli::Mode::Write:
            if (operands.size() == 1) {
                const auto text = WriteBits(operands[0], separator);
                if (!text) {
                    return Complain("not the bits of a finite single: " +
                                    tavrel::cli::Escaped(operands[0]));
                }
                written = PrintLine(*text);
            } else {
                while (written && input.Next(line)) {
                    // A file written on Windows ends its lines in CR LF.
                    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                    const auto text = WriteBits(line, separator);
                    if (!text) {
                        if (finish(true) != 0) return kOutputError;
                        return Complain("not the bits of a finite single: " +
                                        tavrel::cli::Escaped(line));
                    }
                    written = PrintLine(*text);
                }
            }
            break;
    }
    if (const int status = finish(written); status != 0) return status;
    if (input.Failed()) return Complain("could not read standard input");
    return overflowed ? kOverflowed : 0;
}

}  // namespace

#ifdef _WIN32
// Windows hands a program its arguments in UTF-16: they become UTF-8, as every text here is. The
// standard streams are binary, so that a carriage return or a Ctrl+Z byte is a character like any
// other and a line ends in a line feed alone.
int wmain(int argc, wchar_t** argv) {
    tavrel::win32::RestrictDllSearch();
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(tavrel::win32::Utf8(argv[i]));
    return Run(std::vector<std::string_view>(args.begin(), args.end()), true);
}
#else
int main(int argc, char** argv) {
    return Run(std::vector<std::string_view>(argv + 1, argv + argc), false);
}
#endif
