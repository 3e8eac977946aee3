// MB/s of input for the receive renderings, the hex transmit encoding and the CRC-16.
#include "core/icrc.h"
#include "core/render.h"
#include "core/txencode.h"
#include "randombytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// The port hands over at most this much per chunk, so the receive path renders in these steps.
constexpr std::size_t kChunkBytes = 2048;

// Hex digits, spaces and line breaks, as a user would paste into the transmit pane.
const std::string &hexPaneText() {
    static const std::string text = [] {
        constexpr char digits[] = "0123456789ABCDEFabcdef";
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> digit(0, 21);
        std::string t;
        t.reserve(kBufferBytes);
        while (t.size() + 3 <= kBufferBytes) {
            t += digits[digit(rng)];
            t += digits[digit(rng)];
            t += (t.size() % 48 == 2) ? "\r\n" : " ";
        }
        return t;
    }();
    return text;
}

void renderChunks(benchmark::State &state, bool rxHex, bool hex2Asc) {
    const std::string &input = randomBytes();
    const std::string_view all(input);
    std::string out;
    out.reserve(3 * kBufferBytes);
    for (auto _ : state) {
        out.clear();
        for (std::size_t at = 0; at < all.size(); at += kChunkBytes)
            RenderChunkInto(out, all.substr(at, kChunkBytes), rxHex, hex2Asc);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_RenderChunkHex(benchmark::State &state) {
    renderChunks(state, true, false);
}
void BM_RenderChunkTextWithHex(benchmark::State &state) {
    renderChunks(state, false, true);
}
void BM_RenderChunkPlain(benchmark::State &state) {
    renderChunks(state, false, false);
}

void BM_EncodeTxTextHex(benchmark::State &state) {
    const std::string &text = hexPaneText();
    for (auto _ : state) {
        std::string bytes = EncodeTxText(text, true);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Crc16Update(benchmark::State &state) {
    const std::string &input = randomBytes();
    for (auto _ : state) {
        std::uint16_t crc = 0xFFFF;
        for (char c : input)
            crc = Crc16Update(crc, static_cast<std::uint8_t>(c));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The whole-buffer form that the frame builder uses.
void BM_Crc16(benchmark::State &state) {
    const std::string &input = randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc16(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

} // namespace

BENCHMARK(BM_RenderChunkHex);
BENCHMARK(BM_RenderChunkTextWithHex);
BENCHMARK(BM_RenderChunkPlain);
BENCHMARK(BM_EncodeTxTextHex);
BENCHMARK(BM_Crc16Update);
BENCHMARK(BM_Crc16);

BENCHMARK_MAIN();
