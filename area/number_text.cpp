// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "area/number_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

// The C library reads and writes the numbers where the build asks for it (TAVREL_NUMBER_TEXT_LIBC)
// or where the standard library does not announce floating-point from_chars and to_chars
// (__cpp_lib_to_chars, from <charconv>): libc++ 14 has none, and a packager's compiler line may
// pick it whatever the presets say.
#if defined(TAVREL_NUMBER_TEXT_LIBC) || !defined(__cpp_lib_to_chars)
#define TAVREL_NUMBERS_THROUGH_LIBC 1
#endif
#if defined(TAVREL_NUMBERS_THROUGH_LIBC) && defined(_WIN32)
// The C library path needs POSIX's uselocale, which Windows lacks.
#error "no floating-point std::from_chars in this standard library, and no uselocale"
#endif
#if defined(TAVREL_NUMBERS_THROUGH_LIBC) && !defined(__wasi__)
#include <locale.h>  // uselocale, newlocale: POSIX
#endif

namespace tavrel {
namespace {

// An invariant that guards memory or a result, checked in every build: no answer is better than a
// wrong one. Failing means a fault here or in the C++ library beneath.
[[noreturn]] void Broken(const char* what) noexcept {
    std::fprintf(stderr, "tavrel: number text: broken invariant: %s\n", what);
    std::abort();
}
void Require(bool holds, const char* what) noexcept {
    if (!holds) [[unlikely]]
        Broken(what);
}

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks a text as if every blank had been removed from it first, without copying it.
class BlankFreeCursor {
  public:
    explicit BlankFreeCursor(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}

    // The next non-blank character, or '\0' at the end. A NUL inside the text also reads as
    // '\0', which ends a number just as the end of the text does.
    char Peek() {
        while (p_ != end_ && IsBlank(*p_)) ++p_;
        return p_ == end_ ? '\0' : *p_;
    }
    void Advance() { ++p_; }  // only after Peek() returned a character
    // Where the character Peek() returned stands in the text.
    const char* Here() const { return p_; }

  private:
    const char* p_;
    const char* end_;
};

// TAVREL_NUMBERS_THROUGH_LIBC reads and writes through the C library instead of <charconv>. The
// WebAssembly toolchain file asks for it (TAVREL_NUMBER_TEXT_LIBC): libc++ 14 has no
// floating-point from_chars, and its float to_chars would bring some 100 KB of tables to the
// page. wasi-libc's strtod and snprintf round correctly; like any C library's, they follow
// LC_NUMERIC, so the C locale is put in force around each call for this thread alone, whatever
// locale the program runs in.
#if defined(TAVREL_NUMBERS_THROUGH_LIBC) && defined(__wasi__)
// wasi-libc has the C locale alone, so there is nothing to put in force; and its newlocale would
// bring in the environment, which the page does not give (its start would end with status 71).
class ClassicNumbers {};
#elif defined(TAVREL_NUMBERS_THROUGH_LIBC)
class ClassicNumbers {
  public:
    ClassicNumbers() : previous_(uselocale(Classic())) {}
    ~ClassicNumbers() { uselocale(previous_); }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

  private:
    static locale_t Classic() {
        static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
        // Without it a German process would read "2.5" as 2: better no answer than that one.
        Require(classic != locale_t{}, "the C locale");
        return classic;
    }
    locale_t previous_;
};
#endif

// std::from_chars for a double, given the characters of a number as the reader leaves them
// (digits, one '.', an exponent, a leading '-'). strtod's ERANGE to zero or infinity is
// from_chars' result_out_of_range (a subnormal is a value).
std::from_chars_result DoubleFromChars(std::string_view text, double& value) {
#if !defined(TAVREL_NUMBERS_THROUGH_LIBC)
    return std::from_chars(text.data(), text.data() + text.size(), value);
#else
    std::array<char, 128> small{};
    std::string heap;
    const char* terminated = small.data();
    if (text.size() < small.size()) {
        std::memcpy(small.data(), text.data(), text.size());
    } else {
        heap.assign(text);
        terminated = heap.c_str();
    }
    char* stop = nullptr;
    errno = 0;
    [[maybe_unused]] const ClassicNumbers classic;
    const double read = std::strtod(terminated, &stop);
    const char* end = text.data() + (stop - terminated);
    if (errno == ERANGE && (read == 0 || std::isinf(read))) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc{}};
#endif
}

// "[-]d.dddddde[+-]xx" for `value` into `out`, as std::to_chars(…, scientific, 6) writes it; the
// C library's snprintf writes the same, rounding the exact value to nearest, ties to even.
std::to_chars_result ScientificSeven(std::array<char, 32>& out, float value) {
#if !defined(TAVREL_NUMBERS_THROUGH_LIBC)
    return std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::scientific,
                         6);
#else
    [[maybe_unused]] const ClassicNumbers classic;
    const int size = std::snprintf(out.data(), out.size(), "%.6e", static_cast<double>(value));
    if (size < 0 || static_cast<std::size_t>(size) >= out.size()) {
        return {out.data(), std::errc::value_too_large};
    }
    return {out.data() + size, std::errc{}};
#endif
}

// The blank-free characters of a number, contiguous for std::from_chars. While they stand
// contiguous in the text itself (no blank among them) they are only viewed there, however long;
// otherwise they are copied, typical numbers into the inline array and only very long ones to the
// heap.
class NumberBuffer {
  public:
    // `at` points at the next character of the number, in the text.
    void Push(const char* at) {
        if (viewing_ && (size_ == 0 || at == view_ + size_)) {
            if (size_ == 0) view_ = at;
            ++size_;
            return;
        }
        if (viewing_) Copy();
        if (heap_.empty() && size_ < inline_.size()) {
            inline_[size_++] = *at;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_.data(), size_);
        heap_.push_back(*at);
        ++size_;
    }
    void Truncate(std::size_t size) {
        size_ = size;
        if (!heap_.empty()) heap_.resize(size);
    }
    std::size_t Size() const { return size_; }
    std::string_view View() const {
        if (viewing_) return {view_ == nullptr ? "" : view_, size_};
        return heap_.empty() ? std::string_view(inline_.data(), size_) : std::string_view(heap_);
    }

  private:
    void Copy() {
        if (size_ <= inline_.size()) {
            std::copy(view_, view_ + size_, inline_.begin());
        } else {
            heap_.assign(view_, size_);
        }
        viewing_ = false;
    }

    bool viewing_ = true;
    const char* view_ = nullptr;
    std::array<char, 64> inline_{};
    std::string heap_;
    std::size_t size_ = 0;
};

constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The cursor stands just after "&H" or "&O".
std::optional<double> ReadRadixInteger(BlankFreeCursor& cursor, unsigned base) {
    std::uint64_t value = 0;
    for (;;) {
        const int digit = HexDigitValue(cursor.Peek());
        if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
        cursor.Advance();
        value = value * base + static_cast<unsigned>(digit);
        // Stop at once: any further digit can only make it larger, and long texts stay linear.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    if (value <= std::numeric_limits<std::uint16_t>::max()) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The cursor stands at the start of the blank-free text, which does not begin with "&".
std::optional<double> ReadDecimal(BlankFreeCursor& cursor) {
    // Besides the text for from_chars, where its leading significant digit stands (its decimal
    // exponent, saturated): from_chars says result_out_of_range at both ends of the range, and
    // only the upper one is an overflow.
    constexpr std::int64_t kSaturate = std::int64_t{1} << 40;
    NumberBuffer number;
    char c = cursor.Peek();
    if (c == '+' || c == '-') {
        if (c == '-') number.Push(cursor.Here());  // from_chars takes no '+'
        cursor.Advance();
        c = cursor.Peek();
    }
    bool anyDigit = false, seenPoint = false, seenNonZero = false;
    std::int64_t integerDigits = 0;  // from the first non-zero one on
    std::int64_t fractionZeros = 0;  // before the first non-zero digit, when the integer part is 0
    for (;; c = cursor.Peek()) {
        if (IsDigit(c)) {
            anyDigit = true;
            if (!seenPoint) {
                seenNonZero = seenNonZero || c != '0';
                if (seenNonZero) integerDigits = std::min(integerDigits + 1, kSaturate);
            } else if (!seenNonZero) {
                seenNonZero = c != '0';
                if (!seenNonZero) fractionZeros = std::min(fractionZeros + 1, kSaturate);
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number.Push(cursor.Here());
        cursor.Advance();
    }
    if (!anyDigit) return 0.0;

    std::int64_t exponent = 0;
    if (c == 'E' || c == 'e') {
        const std::size_t mantissaEnd = number.Size();
        number.Push(cursor.Here());
        cursor.Advance();
        c = cursor.Peek();
        const bool negative = c == '-';
        if (c == '+' || c == '-') {
            number.Push(cursor.Here());
            cursor.Advance();
            c = cursor.Peek();
        }
        bool exponentDigit = false;
        for (; IsDigit(c); c = cursor.Peek()) {
            exponentDigit = true;
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), kSaturate);
            number.Push(cursor.Here());
            cursor.Advance();
        }
        if (negative) exponent = -exponent;
        if (!exponentDigit) number.Truncate(mantissaEnd);  // "1e", "1e+": the number is "1"
    }

    const std::string_view text = number.View();
    double value = 0;
    const auto [end, ec] = DoubleFromChars(text, value);
    Require(end == text.data() + text.size(), "the whole number read");
    if (ec == std::errc::result_out_of_range) {
        const std::int64_t leading =
            (integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1)) + exponent;
        if (leading >= 0) return std::nullopt;
        return text.front() == '-' ? -0.0 : 0.0;
    }
    return value;
}

}  // namespace

std::optional<double> NumberFromText(std::string_view text) noexcept {
    BlankFreeCursor cursor(text);
    if (cursor.Peek() == '&') {
        cursor.Advance();
        const char kind = cursor.Peek();
        if (kind == 'H' || kind == 'h' || kind == 'O' || kind == 'o') {
            cursor.Advance();
            return ReadRadixInteger(cursor, kind == 'H' || kind == 'h' ? 16U : 8U);
        }
        return 0.0;
    }
    // Only the rare number of over 64 characters allocates; running out of memory there is
    // as fatal as anywhere else in the program.
    return ReadDecimal(cursor);
}

std::optional<float> NarrowToSingle(double value) noexcept {
    // Halfway between the largest single and 2^128: from here on, rounding gives infinity. The
    // check comes first because converting an out-of-range double is undefined behaviour.
    constexpr double kFirstInfinite = 0x1.ffffffp+127;
    if (!(std::fabs(value) < kFirstInfinite)) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<float> MultiplySingles(float a, float b) noexcept {
    // The product of two singles is exact in a double (48 significant bits, exponents within
    // range), so narrowing it rounds exactly once, whatever the compiler's float evaluation.
    return NarrowToSingle(static_cast<double>(a) * static_cast<double>(b));
}

std::string TextFromSingle(float value, std::string_view decimalSeparator) {
    Require(std::isfinite(value), "a finite value to write");
    if (value == 0) return "0";  // also negative zero

    // "[-]d.dddddde[+-]xx": the exact binary value rounded to seven digits, ties to even.
    std::array<char, 32> sci{};
    const auto written = ScientificSeven(sci, value);
    Require(written.ec == std::errc{} && written.ptr - sci.data() >= 12, "seven digits written");
    const char* p = sci.data();
    const bool negative = *p == '-';
    if (negative) ++p;
    std::array<char, 7> digits{};
    digits[0] = p[0];
    std::memcpy(&digits[1], p + 2, 6);
    p += 8;  // "d.dddddd"
    Require(*p == 'e', "an exponent after seven digits");
    ++p;
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    std::from_chars(p + 1, written.ptr, exponent);
    if (negativeExponent) exponent = -exponent;

    std::size_t count = digits.size();
    while (count > 1 && digits[count - 1] == '0') --count;
    const std::string_view significant(digits.data(), count);

    std::string out;
    out.reserve(16 + decimalSeparator.size());
    if (negative) out += '-';
    if (exponent >= -4 && exponent <= 6) {
        if (exponent >= 0) {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (count <= integerDigits) {
                out += significant;
                out.append(integerDigits - count, '0');
            } else {
                out += significant.substr(0, integerDigits);
                out += decimalSeparator;
                out += significant.substr(integerDigits);
            }
        } else {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += significant;
        }
        return out;
    }
    out += significant.front();
    if (count > 1) {
        out += decimalSeparator;
        out += significant.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    std::array<char, 4> exponentDigits{};
    const auto e = std::to_chars(exponentDigits.data(), exponentDigits.data() + 4, magnitude);
    out.append(exponentDigits.data(), e.ptr);
    return out;
}

}  // namespace tavrel
