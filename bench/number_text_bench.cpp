// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The number rules beside a C-library baseline in the same run: strtod and snprintf in the "C"
// locale. The baselines do less (no blank removal, no &H, no seven-digit form), so they are a
// floor to compare against, not a competitor.
#include <benchmark/benchmark.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "area/commands.h"
#include "area/number_text.h"

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

const std::vector<std::string> kTypical = {"3",  "12.5",  "1615",   "3.5cm",
                                           "-2", "2.5E3", "0.0001", "12345"};
const std::vector<std::string> kSpaced = {" 1 615 ", "  12  ", "1 2 3 4 5 . 6 7", "\t3\t.\t5\n",
                                          " - 7 e 3 "};

// Seconds per character, which the report prints with an SI prefix ("3.2n" is 3.2 ns).
void PerChar(benchmark::State& state, double chars) {
    state.counters["s/char"] =
        benchmark::Counter(chars, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Texts(benchmark::State& state, const std::vector<std::string>& texts, bool baseline) {
    std::size_t i = 0, chars = 0;
    for (auto _ : state) {
        const std::string& t = texts[i++ % texts.size()];
        chars += t.size();
        if (baseline) {
            benchmark::DoNotOptimize(strtod_l(t.c_str(), nullptr, CLocale()));
        } else {
            benchmark::DoNotOptimize(tavrel::NumberFromText(t));
        }
    }
    PerChar(state, static_cast<double>(chars));
}

void BM_NumberFromText_Typical(benchmark::State& s) {
    Texts(s, kTypical, false);
}
void BM_Strtod_Typical(benchmark::State& s) {
    Texts(s, kTypical, true);
}
void BM_NumberFromText_ManyBlanks(benchmark::State& s) {
    Texts(s, kSpaced, false);
}
void BM_Strtod_ManyBlanks(benchmark::State& s) {
    Texts(s, kSpaced, true);
}

// One long text, read whole: time per character shows whether reading stays linear.
std::string LongText(long kind, std::size_t size) {
    switch (kind) {
        case 0:
            return "1." + std::string(size - 2, '3');  // all digits
        case 1:
            return std::string(size - 1, ' ') + "7";  // all blanks
        default: {                                    // blank-digit pairs
            std::string t;
            while (t.size() + 2 <= size) t += "5 ";
            return t;
        }
    }
}
void BM_NumberFromText_Long(benchmark::State& state) {
    const std::string text = LongText(state.range(0), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(tavrel::NumberFromText(text));
    PerChar(state, static_cast<double>(state.iterations()) * static_cast<double>(state.range(1)));
    state.SetLabel(state.range(0) == 0   ? "digits"
                   : state.range(0) == 1 ? "blanks"
                                         : "digit-blank pairs");
}
void BM_Strtod_LongDigits(benchmark::State& state) {
    const std::string text = LongText(0, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(strtod_l(text.c_str(), nullptr, CLocale()));
    PerChar(state, static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)));
}

// Singles from 1E-40 to 1E+38, spread evenly over the exponents. Only finite ones: the writing
// rule is given no other (an overflow is told before it), and 9.9999999E+38 is past the largest.
std::vector<float> Magnitudes() {
    std::vector<float> v;
    for (int e = -40; e <= 38; ++e) {
        for (float m : {1.0f, 1.2345678f, 3.3333333f, 9.9999999f}) {
            const float value = m * std::pow(10.0f, static_cast<float>(e));
            if (std::isfinite(value)) v.push_back(value);
        }
    }
    return v;
}
void BM_TextFromSingle(benchmark::State& state) {
    const auto values = Magnitudes();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrel::TextFromSingle(values[i++ % values.size()]));
}
void BM_Snprintf_6e(benchmark::State& state) {
    const auto values = Magnitudes();
    std::size_t i = 0;
    char buffer[32];
    const locale_t previous = uselocale(CLocale());
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.6e",
                                               static_cast<double>(values[i++ % values.size()])));
    }
    uselocale(previous);
}

// Calculate end to end on an in-memory window that keeps the caption.
class BenchWindow final : public tavrel::WindowOperations {
  public:
    std::string length = "12345", width = "6789", caption;
    std::string ReadText(tavrel::TextBox box) override {
        return box == tavrel::TextBox::txtLength ? length : width;
    }
    void SetText(tavrel::TextBox, std::string_view) override {}
    void SetCaption(tavrel::Label, std::string_view text) override { caption = text; }
    void MoveFocus(tavrel::Control) override {}
    void EndProgram() override {}
};
void BM_Calculate(benchmark::State& state) {
    BenchWindow window;
    for (auto _ : state) benchmark::DoNotOptimize(tavrel::Calculate(window, "."));
}
void BM_StrtodMultiplySnprintf(benchmark::State& state) {
    const std::string length = "12345", width = "6789";
    std::string caption;
    char buffer[32];
    const locale_t previous = uselocale(CLocale());
    for (auto _ : state) {
        const float area = static_cast<float>(strtod_l(length.c_str(), nullptr, CLocale())) *
                           static_cast<float>(strtod_l(width.c_str(), nullptr, CLocale()));
        std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(area));
        caption = buffer;
        benchmark::DoNotOptimize(caption);
    }
    uselocale(previous);
}

}  // namespace

BENCHMARK(BM_NumberFromText_Typical);
BENCHMARK(BM_Strtod_Typical);
BENCHMARK(BM_NumberFromText_ManyBlanks);
BENCHMARK(BM_Strtod_ManyBlanks);
BENCHMARK(BM_NumberFromText_Long)
    ->ArgsProduct({{0, 1, 2}, {1'000, 1'000'000}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Strtod_LongDigits)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextFromSingle);
BENCHMARK(BM_Snprintf_6e);
BENCHMARK(BM_Calculate);
BENCHMARK(BM_StrtodMultiplySnprintf);
BENCHMARK_MAIN();
