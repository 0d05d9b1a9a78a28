// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// write-all-singles: writes every finite single with TextFromSingle and compares each text with
// the oracle's, on all cores. Stops at the first difference and prints its bit pattern.
//   write-all-singles [FIRST LAST]   (hex bit patterns; default the whole range)
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "area/number_text.h"
#include "tests/support/oracle.h"

namespace {
// Both separators, every other single: a multi-byte one exercises the joining as well.
const char* SeparatorFor(std::uint64_t bits) {
    return (bits & 1) ? "." : "\xD9\xAB";
}
}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 0, last = 0xFFFFFFFF;
    if (argc == 3) {
        first = std::strtoull(argv[1], nullptr, 16);
        last = std::strtoull(argv[2], nullptr, 16);
    }
    constexpr std::uint64_t kChunk = 1 << 20;
    std::atomic<std::uint64_t> next{first}, checked{0};
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> mismatch{~std::uint64_t{0}};
    const auto start = std::chrono::steady_clock::now();

    auto work = [&] {
        std::uint64_t mine = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            const std::uint64_t begin = next.fetch_add(kChunk);
            if (begin > last) break;
            const std::uint64_t end = std::min(begin + kChunk - 1, last);
            for (std::uint64_t b = begin; b <= end; ++b) {
                const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(b));
                if (!std::isfinite(value)) continue;
                const char* separator = SeparatorFor(b);
                if (tavrel::TextFromSingle(value, separator) != oracle::Write(value, separator)) {
                    std::uint64_t expected = ~std::uint64_t{0};
                    mismatch.compare_exchange_strong(expected, b);
                    stop = true;
                    break;
                }
                ++mine;
            }
        }
        checked += mine;
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        threads.emplace_back(work);
    for (auto& t : threads) t.join();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("checked %llu finite singles in %.0f s on %zu threads\n",
                static_cast<unsigned long long>(checked.load()), seconds, threads.size());
    if (mismatch != ~std::uint64_t{0}) {
        // Shown with the separator the sweep used for it, so that the message is the mismatch.
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(mismatch.load()));
        const char* separator = SeparatorFor(mismatch.load());
        std::printf("MISMATCH at %08llx: ours \"%s\", oracle \"%s\"\n",
                    static_cast<unsigned long long>(mismatch.load()),
                    tavrel::TextFromSingle(value, separator).c_str(),
                    oracle::Write(value, separator).c_str());
        return 1;
    }
    std::printf("no difference\n");
    return 0;
}
