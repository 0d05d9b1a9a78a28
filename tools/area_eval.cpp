// area-eval: runs the real commands and number rules from a shell, one result a line.
//
//   area-eval [--separator SEP] LENGTH WIDTH   Calculate on an in-memory window: the area or
//   "overflow" area-eval [--separator SEP]                the same for each stdin line
//   LENGTH<TAB>WIDTH area-eval --read [TEXT]                    NumberFromText as a hexadecimal
//   float, or "overflow" area-eval [--separator SEP] --write [BITS] TextFromSingle of the single
//   with these IEEE bits
//
// Without TEXT or BITS, --read and --write take one operand per stdin line. Lines end at line
// feeds only, so a carriage return stays part of the text. Exit status: 0 ran, 2 usage error.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "number_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "utf16.h"
#endif

namespace {

constexpr int kUsageError = 2;

// A window that holds the two box texts in memory and records the caption written.
class MemoryWindow final : public tavrel::WindowOperations {
  public:
    MemoryWindow(std::string length, std::string width)
        : length_(std::move(length)), width_(std::move(width)) {}
    std::string ReadText(tavrel::Control box) override {
        return box == tavrel::Control::txtLength ? length_ : width_;
    }
    void SetText(tavrel::Control box, std::string_view text) override {
        (box == tavrel::Control::txtLength ? length_ : width_) = text;
    }
    void SetCaption(tavrel::Control, std::string_view text) override { caption_ = text; }
    void MoveFocus(tavrel::Control) override {}
    void EndProgram() override {}
    const std::string& Caption() const { return caption_; }

  private:
    std::string length_, width_, caption_;
};

void PrintLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

std::string AreaText(std::string length, std::string width, std::string_view separator) {
    MemoryWindow window(std::move(length), std::move(width));
    if (tavrel::Calculate(window, separator) != tavrel::CalculateResult::Shown) return "overflow";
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
    return value ? HexFloat(*value) : "overflow";
}

std::optional<std::string> WriteBits(std::string_view bits, std::string_view separator) {
    std::uint32_t pattern = 0;
    const auto r = std::from_chars(bits.data(), bits.data() + bits.size(), pattern, 16);
    if (bits.size() != 8 || r.ec != std::errc{} || r.ptr != bits.data() + bits.size()) {
        return std::nullopt;
    }
    const auto value = std::bit_cast<float>(pattern);
    if (!std::isfinite(value)) return std::nullopt;
    return tavrel::TextFromSingle(value, separator);
}

bool ReadLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
    return c != EOF || !line.empty();
}

int Usage(std::string_view why) {
    std::cerr << "area-eval: " << why << "\n"
              << "usage: area-eval [--separator SEP] [LENGTH WIDTH]\n"
              << "       area-eval --read [TEXT]\n"
              << "       area-eval [--separator SEP] --write [BITS]   (BITS: 8 hex digits of a "
                 "finite single)\n";
    return kUsageError;
}

int Run(const std::vector<std::string_view>& args) {
    std::string separator = ".";
    enum class Mode { Calculate, Read, Write } mode = Mode::Calculate;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--separator") {
            if (++i == args.size()) return Usage("--separator needs a value");
            separator = args[i];
        } else if (args[i] == "--read") {
            mode = Mode::Read;
        } else if (args[i] == "--write") {
            mode = Mode::Write;
        } else if (args[i] == "--") {
            ++i;
            break;
        } else {
            break;
        }
        if (mode != Mode::Calculate) {
            ++i;
            break;
        }
    }
    const std::vector<std::string_view> operands(args.begin() + static_cast<std::ptrdiff_t>(i),
                                                 args.end());
    std::string line;
    switch (mode) {
        case Mode::Calculate:
            if (operands.size() == 2) {
                PrintLine(AreaText(std::string(operands[0]), std::string(operands[1]), separator));
            } else if (operands.empty()) {
                while (ReadLine(line)) {
                    const std::size_t tab = line.find('\t');
                    const std::string width = tab == std::string::npos ? "" : line.substr(tab + 1);
                    PrintLine(AreaText(line.substr(0, tab), width, separator));
                }
            } else {
                return Usage("give both LENGTH and WIDTH, or neither");
            }
            break;
        case Mode::Read:
            if (operands.size() == 1) {
                PrintLine(ReadText(operands[0]));
            } else if (operands.empty()) {
                while (ReadLine(line)) PrintLine(ReadText(line));
            } else {
                return Usage("--read takes at most one TEXT");
            }
            break;
        case Mode::Write:
            if (operands.size() > 1) return Usage("--write takes at most one BITS");
            if (operands.size() == 1) {
                const auto text = WriteBits(operands[0], separator);
                if (!text)
                    return Usage("not the bits of a finite single: " + std::string(operands[0]));
                PrintLine(*text);
            } else {
                while (ReadLine(line)) {
                    const auto text = WriteBits(line, separator);
                    if (!text) return Usage("not the bits of a finite single: " + line);
                    PrintLine(*text);
                }
            }
            break;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
// Windows hands a program its arguments in UTF-16: they become UTF-8, as every text here is. The
// standard streams are binary, so that a carriage return or a Ctrl+Z byte is a character like any
// other and a line ends in a line feed alone.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(tavrel::win32::Utf8(argv[i]));
    return Run(std::vector<std::string_view>(args.begin(), args.end()));
}
#else
int main(int argc, char** argv) {
    return Run(std::vector<std::string_view>(argv + 1, argv + argc));
}
#endif
