// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "tests/support/oracle.h"

#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>

// A float product evaluated in float, not in a wider type, for Multiply.
static_assert(FLT_EVAL_METHOD == 0);

namespace oracle {
namespace {

// Created on first use and kept for the life of the process. Initialization of a local static is
// thread-safe, so concurrent callers share one locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

std::optional<double> ReadRadix(const std::string& digits, int base) {
    std::uint64_t value = 0;
    static const std::string kDigits = "0123456789abcdef";
    for (char c : digits) {
        const auto found =
            kDigits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        // The first character that is not a digit of the base ends the number: "18" in base 8
        // gives 1, and no digits at all give 0.
        if (c == '\0' || found == std::string::npos || found >= static_cast<std::size_t>(base))
            break;
        const int d = static_cast<int>(found);
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next step and the
        // 64-bit arithmetic cannot wrap.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // The size of the value, not the count of digits, picks 16 or 32 bits of two's complement:
    // FFFF and 0000FFFF both give -1, 10000 gives 65536, 80000000 gives -2147483648.
    if (value <= 0xFFFF)
        return value >= 0x8000 ? static_cast<double>(value) - 65536.0 : static_cast<double>(value);
    return value >= 0x80000000u ? static_cast<double>(value) - 4294967296.0
                                : static_cast<double>(value);
}

}  // namespace

std::optional<double> Read(std::string_view text) {
    std::string s;
    for (char c : text) {
        // These blanks go wherever they stand, so "1 2" reads as 12; '\r' stays and ends the
        // number.
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h'))
        return ReadRadix(s.substr(2), 16);
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'O' || s[1] == 'o'))
        return ReadRadix(s.substr(2), 8);

    static const std::regex number(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    std::smatch match;
    // match_continuous ties the match to the start, so "x1" gives 0. "1e" gives 1, because an
    // exponent without digits is left out of the match.
    if (!std::regex_search(s, match, number, std::regex_constants::match_continuous)) return 0.0;
    const std::string found = match.str();
    errno = 0;
    char* end = nullptr;
    const double value = strtod_l(found.c_str(), &end, CLocale());
    if (end != found.c_str() + found.size()) std::abort();  // the oracle itself is wrong
    // ERANGE can also mean underflow, so infinity is tested too: 1e400 has no result, while 1e-400
    // gives 0.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

std::optional<float> Narrow(double value) {
    char hex[64];
    // snprintf takes no locale argument, so the calling thread's locale is switched and then put
    // back; other threads keep theirs.
    const locale_t previous = uselocale(CLocale());
    std::snprintf(hex, sizeof hex, "%a", value);  // every double exactly
    uselocale(previous);
    const float narrowed = strtof_l(hex, nullptr, CLocale());  // rounded once, ties to even
    if (std::isinf(narrowed)) return std::nullopt;
    return narrowed;
}

std::optional<float> Multiply(float a, float b) {
    // IEEE single multiplication: the exact product rounded once to a single (SSE arithmetic on
    // x86-64, where float expressions are evaluated in float).
    const volatile float product = a * b;
    if (std::isinf(product)) return std::nullopt;
    return product;
}

std::string Write(float value, std::string_view separator) {
    // Also true for negative zero, which is therefore written without a sign.
    if (value == 0) return "0";
    const locale_t previous = uselocale(CLocale());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    uselocale(previous);

    // buffer: [-]D.DDDDDDe[+-]XX
    std::string text(buffer);
    std::string sign;
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    std::string digits = text.substr(0, 1) + text.substr(2, 6);
    // With the sign gone the exponent starts at offset 9: "1.234500e+01" gives exponent 1, and its
    // digits 1234500 are then trimmed to 12345.
    const int exponent = std::atoi(text.c_str() + 9);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    // The exponent is taken after rounding to seven digits: 1234567 has exponent 6 and stays
    // plain, 10000000 has 7 and becomes 1E+07.
    if (exponent < -4 || exponent > 6) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += std::string(separator) + digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + e;
    }
    // Plain: place the point among the digits, padding with zeros on whichever side needs it.
    std::string all =
        exponent < 0 ? std::string(static_cast<std::size_t>(-exponent), '0') + digits : digits;
    // For 0.0125 the digits are 125 and the exponent -2, so all is 00125 and is split after its
    // first zero. For 100 the digit 1 with exponent 2 is padded to three places.
    const std::size_t integerLength = exponent < 0 ? 1 : static_cast<std::size_t>(exponent) + 1;
    if (all.size() < integerLength) all.append(integerLength - all.size(), '0');
    std::string out = sign + all.substr(0, integerLength);
    if (all.size() > integerLength) out += std::string(separator) + all.substr(integerLength);
    return out;
}

}  // namespace oracle
