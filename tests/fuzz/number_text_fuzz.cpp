// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// libFuzzer target: arbitrary bytes through every number rule, each result checked against the
// oracle. The input is split at its first '|' into the length and width texts ('|' can never
// be part of a number); the first four bytes also serve as the bits of a single to write.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "area/number_text.h"
#include "tests/support/oracle.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "MISMATCH in %s for input of %zu bytes\n", what, input.size());
    std::abort();
}

template <class T>
bool Same(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    return std::bit_cast<Bits>(*a) == std::bit_cast<Bits>(*b);
}

std::optional<float> ReadSingle(std::string_view text, bool useOracle) {
    const auto number = useOracle ? oracle::Read(text) : tavrel::NumberFromText(text);
    if (!number) return std::nullopt;
    return useOracle ? oracle::Narrow(*number) : tavrel::NarrowToSingle(*number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t bar = input.find('|');
    const std::string_view length = input.substr(0, bar);
    const std::string_view width =
        bar == std::string_view::npos ? std::string_view() : input.substr(bar + 1);

    for (std::string_view text : {length, width}) {
        if (!Same(tavrel::NumberFromText(text), oracle::Read(text))) Fail("NumberFromText", input);
    }
    const auto l = ReadSingle(length, false), w = ReadSingle(width, false);
    if (!Same(l, ReadSingle(length, true)) || !Same(w, ReadSingle(width, true)))
        Fail("narrowing", input);
    if (l && w) {
        const auto area = tavrel::MultiplySingles(*l, *w);
        if (!Same(area, oracle::Multiply(*l, *w))) Fail("MultiplySingles", input);
        if (area && tavrel::TextFromSingle(*area, ",") != oracle::Write(*area, ","))
            Fail("TextFromSingle", input);
    }
    if (size >= 4) {
        std::uint32_t bits;
        std::memcpy(&bits, data, 4);
        const auto value = std::bit_cast<float>(bits);
        if (std::isfinite(value) && tavrel::TextFromSingle(value) != oracle::Write(value, ".")) {
            Fail("TextFromSingle of raw bits", input);
        }
    }
    return 0;
}
