// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The product code against the plain second implementation in tests/oracle, on seeded random
// texts and bit patterns. Longer sweeps live in the fuzzer and the exhaustive writing check.
#include "tests/support/oracle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "area/number_text.h"

namespace {

std::string RandomText(std::mt19937_64& rng) {
    // Weighted towards what numbers are made of, with some of everything that ends them.
    static const std::string alphabet = "0123456789012345678900000.....++--eeEE  \t\n&&HhOo\r,x";
    std::uniform_int_distribution<std::size_t> length(0, 24), pick(0, alphabet.size() - 1);
    std::string text(length(rng), ' ');
    for (char& c : text) c = alphabet[pick(rng)];
    return text;
}

TEST(Oracle, ReadingAgreesOnRandomTexts) {
    std::mt19937_64 rng(20261213);
    for (int i = 0; i < 200'000; ++i) {
        const std::string text = RandomText(rng);
        const auto expected = oracle::Read(text);
        const auto actual = tavrel::NumberFromText(text);
        ASSERT_EQ(expected.has_value(), actual.has_value()) << '"' << text << '"';
        if (expected) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*expected),
                      std::bit_cast<std::uint64_t>(*actual))
                << '"' << text << '"';
        }
    }
}

TEST(Oracle, WritingAgreesOnRandomSingles) {
    std::mt19937_64 rng(20261213);
    for (int i = 0; i < 1'000'000; ++i) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(oracle::Write(value, "."), tavrel::TextFromSingle(value, "."))
            << std::bit_cast<std::uint32_t>(value);
    }
    // Where the form switches and digits carry: every single near the powers of ten.
    for (int power = -45; power <= 38; ++power) {
        const float center = std::pow(10.0f, static_cast<float>(power));
        auto bits = std::bit_cast<std::uint32_t>(center);
        for (std::uint32_t b = bits > 300 ? bits - 300 : 0; b < bits + 300; ++b) {
            const auto value = std::bit_cast<float>(b);
            if (!std::isfinite(value)) break;
            ASSERT_EQ(oracle::Write(value, ","), tavrel::TextFromSingle(value, ",")) << b;
        }
    }
}

}  // namespace
