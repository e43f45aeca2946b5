// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Micro-benchmarks of the colour model and of the high-byte box's text reader. Each one
// runs beside a baseline that produces the same result the plainest way, so the figure
// that matters is the ratio: the median, over the repetitions, of the function's time
// divided by its baseline's time in the same repetition. With random interleaving the
// repetitions of a pair alternate, so both see the same machine.

#include "Color.h"
#include "ColorNames.h"
#include "SpinEditText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small deterministic generator, so every run measures the same inputs.
class Lcg
{
public:
    std::uint32_t next()
    {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }

private:
    std::uint32_t mState = 12345u;
};

struct ComposeInput
{
    int red, green, blue;
    std::int32_t highByte;
};

std::vector<ComposeInput> composeInputs()
{
    Lcg lcg;
    std::vector<ComposeInput> inputs(256);
    for (ComposeInput &in : inputs) {
        in.red = static_cast<int>(lcg.next() & 0xFF);
        in.green = static_cast<int>(lcg.next() & 0xFF);
        in.blue = static_cast<int>(lcg.next() & 0xFF);
        in.highByte = static_cast<std::int32_t>(lcg.next() % 3);
    }
    return inputs;
}

bool isNamed(TColor value)
{
    return std::any_of(ColorIdentTable.begin(), ColorIdentTable.end(),
                       [value](const TIdentMapEntry &e) { return e.Value == value; });
}

// Values without a name: the whole table is searched before the text is formatted.
std::vector<TColor> unnamedColours()
{
    Lcg lcg;
    std::vector<TColor> values;
    while (values.size() < 256) {
        const auto value = static_cast<TColor>(lcg.next() & 0x02FFFFFFu);
        if (!isNamed(value))
            values.push_back(value);
    }
    return values;
}

// Every value that has a name, each found at its own place in the table.
std::vector<TColor> namedColours()
{
    std::vector<TColor> values;
    for (const TIdentMapEntry &entry : ColorIdentTable)
        values.push_back(entry.Value);
    return values;
}

// Texts a user types into the high-byte box; all of them read as numbers.
const std::vector<std::string> DecimalTexts = {
    "0", "1", "2", "-1", "128", "300", "2147483647", "-2147483648", "007", "-65536", "255", "16"};
const std::vector<std::string> HexTexts = {"$0",  "$2",   "$7F",        "$FFFFFFFF",
                                           "x10", "0x80", "0X7fffffff", "$00000002"};

// Each iteration makes many calls; the report divides by this count to give time per call.
void countCalls(benchmark::State &state, std::size_t calls)
{
    state.counters["calls"] = static_cast<double>(calls);
}

// --- ComposeColor -------------------------------------------------------------------

void composeColor(benchmark::State &state)
{
    const auto inputs = composeInputs();
    for (auto _ : state) {
        for (const ComposeInput &in : inputs)
            benchmark::DoNotOptimize(ComposeColor(in.red, in.green, in.blue, in.highByte));
    }
    countCalls(state, inputs.size());
}

void composeBaseline(benchmark::State &state)
{
    const auto inputs = composeInputs();
    for (auto _ : state) {
        for (const ComposeInput &in : inputs) {
            const std::uint32_t value = static_cast<std::uint32_t>(in.red) |
                                        static_cast<std::uint32_t>(in.green) << 8 |
                                        static_cast<std::uint32_t>(in.blue) << 16 |
                                        static_cast<std::uint32_t>(in.highByte) << 24;
            benchmark::DoNotOptimize(static_cast<TColor>(value));
        }
    }
    countCalls(state, inputs.size());
}

// --- ColorToText --------------------------------------------------------------------

void colorToText(benchmark::State &state, const std::vector<TColor> &values)
{
    for (auto _ : state) {
        for (const TColor value : values) {
            std::string text = ColorToText(value);
            benchmark::DoNotOptimize(text.data());
        }
    }
    countCalls(state, values.size());
}

void colorToTextBaseline(benchmark::State &state, const std::vector<TColor> &values)
{
    for (auto _ : state) {
        for (const TColor value : values) {
            char buffer[10];
            std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<std::uint32_t>(value));
            std::string text(buffer);
            benchmark::DoNotOptimize(text.data());
        }
    }
    countCalls(state, values.size());
}

// --- The high-byte box's text reader ------------------------------------------------

void readSpinEditText(benchmark::State &state, const std::vector<std::string> &texts)
{
    for (auto _ : state) {
        for (const std::string &text : texts)
            benchmark::DoNotOptimize(ParseSpinEditText(text));
    }
    countCalls(state, texts.size());
}

std::optional<std::int32_t> fromChars(std::string_view text, int base)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void decimalBaseline(benchmark::State &state, const std::vector<std::string> &texts)
{
    for (auto _ : state) {
        for (const std::string &text : texts)
            benchmark::DoNotOptimize(fromChars(text, 10));
    }
    countCalls(state, texts.size());
}

void hexBaseline(benchmark::State &state, const std::vector<std::string> &texts)
{
    for (auto _ : state) {
        for (const std::string &text : texts) {
            const std::string_view digits = std::string_view(text).substr(text[0] == '0' ? 2 : 1);
            std::uint32_t value = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            const bool ok = error == std::errc() && end == digits.data() + digits.size();
            benchmark::DoNotOptimize(ok ? static_cast<std::int32_t>(value) : 0);
        }
    }
    countCalls(state, texts.size());
}

// --- Pairs and the ratio report -----------------------------------------------------

// A run that did not measure anything: Google Benchmark up to 1.7 flags it with
// error_occurred, from 1.8 on with skipped (an error, or a skip the benchmark asked for).
template<typename R> bool measuredNothing(const R &run)
{
    if constexpr (requires { run.skipped; })
        return run.skipped != decltype(run.skipped){};
    else
        return run.error_occurred;
}

struct Pair
{
    std::string name;
    std::string baseline;
};

// Shows the usual context header, keeps every run quiet, and prints one line per pair at
// the end: both medians and the median of the per-repetition ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::vector<Pair> pairs) : mPairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || measuredNothing(run))
                continue;
            auto &times = mTimes[run.run_name.function_name];
            const auto index =
                static_cast<std::size_t>(std::max<std::int64_t>(run.repetition_index, 0));
            if (times.size() <= index)
                times.resize(index + 1, -1.0);
            const auto calls = run.counters.find("calls");
            const double perCall = calls == run.counters.end() ? 1.0 : calls->second.value;
            times[index] = run.GetAdjustedCPUTime() / perCall;
        }
    }

    void Finalize() override
    {
        std::printf("\n%-28s %14s %14s %8s %6s\n", "benchmark", "ns/call", "baseline ns", "ratio",
                    "pairs");
        for (const Pair &pair : mPairs) {
            const std::vector<double> &times = mTimes[pair.name];
            const std::vector<double> &base = mTimes[pair.baseline];
            std::vector<double> ratios;
            for (std::size_t i = 0; i < std::min(times.size(), base.size()); ++i) {
                if (times[i] > 0 && base[i] > 0)
                    ratios.push_back(times[i] / base[i]);
            }
            if (ratios.empty()) {
                std::printf("%-28s (not run)\n", pair.name.c_str());
                continue;
            }
            std::printf("%-28s %14.2f %14.2f %7.2fx %6zu\n", pair.name.c_str(), median(times),
                        median(base), median(ratios), ratios.size());
        }
        std::fflush(stdout);
    }

private:
    static double median(std::vector<double> values)
    {
        values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v <= 0; }),
                     values.end());
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }

    std::vector<Pair> mPairs;
    std::map<std::string, std::vector<double>> mTimes;
};

} // namespace

int main(int argc, char **argv)
{
    static const auto unnamed = unnamedColours();
    static const auto named = namedColours();

    const auto add = [](const char *name, auto &&fn) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kNanosecond);
    };
    add("ComposeColor", composeColor);
    add("ComposeColor/baseline", composeBaseline);
    add("ColorToText.unnamed", [](benchmark::State &s) { colorToText(s, unnamed); });
    add("ColorToText.unnamed/baseline",
        [](benchmark::State &s) { colorToTextBaseline(s, unnamed); });
    add("ColorToText.named", [](benchmark::State &s) { colorToText(s, named); });
    add("ColorToText.named/baseline", [](benchmark::State &s) { colorToTextBaseline(s, named); });
    add("ParseSpinEditText.decimal",
        [](benchmark::State &s) { readSpinEditText(s, DecimalTexts); });
    add("ParseSpinEditText.decimal/baseline",
        [](benchmark::State &s) { decimalBaseline(s, DecimalTexts); });
    add("ParseSpinEditText.hex", [](benchmark::State &s) { readSpinEditText(s, HexTexts); });
    add("ParseSpinEditText.hex/baseline", [](benchmark::State &s) { hexBaseline(s, HexTexts); });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter({
        {"ComposeColor", "ComposeColor/baseline"},
        {"ColorToText.unnamed", "ColorToText.unnamed/baseline"},
        {"ColorToText.named", "ColorToText.named/baseline"},
        {"ParseSpinEditText.decimal", "ParseSpinEditText.decimal/baseline"},
        {"ParseSpinEditText.hex", "ParseSpinEditText.hex/baseline"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
