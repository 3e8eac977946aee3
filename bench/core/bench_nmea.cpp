// MB/s of the NMEA decoder on a multi-GNSS receiver's stream and on random bytes.
#include "core/frame.h"
#include "core/nmea.h"
#include "core/sentence.h"
#include "randombytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr std::size_t kChunkBytes = 2048; // the port's largest chunk

// The bodies below are written without a leading dollar sign, checksum or line end; the line end
// is added here.
std::string line(const std::string &body) {
    return FreeSentence(body) + "\r\n";
}

// Epochs of a GPS+GLONASS receiver, a moving position, the console's $FRCMD reports and now
// and then a framed flash reply, as a tracker on the bench sends them.
const std::string &receiverStream() {
    // Built on the first call and kept, so making the text stays outside the timed loop.
    static const std::string stream = [] {
        std::string s;
        // The spare room takes the last epoch, which may run past the target before the cut below.
        s.reserve(kBufferBytes + 4096);
        for (int epoch = 0; s.size() < kBufferBytes; ++epoch) {
            // Epoch 3725 gives 010205.00; the clock wraps after a day.
            char t[16];
            std::snprintf(t, sizeof t, "%02d%02d%02d.00", epoch / 3600 % 24, epoch / 60 % 60,
                          epoch % 60);
            char pos[64];
            // The offsets keep both fractions at five digits: they run from 11000 to 90999 and
            // from 91000 to 98999, so each sentence keeps its length while its digits change.
            std::snprintf(pos, sizeof pos, "4717.%05d,N,00833.%05d,E", 11000 + epoch % 80000,
                          91000 + epoch % 8000);
            const std::string time = t;
            s += line("GNRMC," + time + ",A," + pos + ",0.004,77.52,091202,,,A");
            s += line("GNGGA," + time + "," + pos + ",1,12,0.9,499.6,M,48.0,M,,");
            s += line("GNGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54,1");
            s += line("GNGSA,A,3,65,66,72,81,,,,,,,,,1.94,1.18,1.54,2");
            s += line("GPGSV,3,1,10,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36");
            s += line("GPGSV,3,2,10,09,22,300,40,18,45,045,43,26,60,200,46,28,15,010,33");
            s += line("GPGSV,3,3,10,31,05,100,,33,30,200,38");
            s += line("GLGSV,2,1,05,65,58,049,33,66,30,317,28,72,59,167,35,81,28,064,30");
            s += line("GLGSV,2,2,05,88,10,120,");
            s += line("GNVTG,77.52,T,,M,0.004,N,0.008,K,A");
            s += line("FRCMD,864000012345678,_SendMessage,,4717.1100,N,00833.9100,E,499.6,0.0,"
                      "77.5,091202,092725.00,1,SosButton=0");
            // Starting with epoch 0, every tenth one adds a frame round 64 bytes of 0xFF, so the
            // decoder also meets data that is not text.
            if (epoch % 10 == 0)
                s += BuildDeviceFrame(std::string(64, '\xFF'));
        }
        // Cut to the exact size of the random input, which may leave the last sentence or frame
        // incomplete.
        s.resize(kBufferBytes);
        return s;
    }();
    return stream;
}

void decodeInChunks(benchmark::State &state, const std::string &input) {
    const std::string_view all(input);
    std::uint64_t sentences = 0;
    for (auto _ : state) {
        // A fresh decoder for each pass, so an unfinished tail can't carry over and each pass does
        // the same work; its construction is timed too.
        NmeaDecoder d;
        // 1 MiB makes exactly 512 chunks.
        for (std::size_t at = 0; at < all.size(); at += kChunkBytes)
            d.feed(all.substr(at, kChunkBytes));
        sentences = d.counters().sentences;
        benchmark::DoNotOptimize(sentences);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    // The count of one pass, not a sum over the iterations, so it can be compared between runs of
    // different length.
    state.counters["sentences"] = double(sentences);
}

void BM_NmeaReceiverStream(benchmark::State &state) {
    decodeInChunks(state, receiverStream());
}

// Noise instead of sentences shows what the decoder costs when it has to search for a start.
void BM_NmeaRandomBytes(benchmark::State &state) {
    decodeInChunks(state, randomBytes());
}

} // namespace

BENCHMARK(BM_NmeaReceiverStream);
BENCHMARK(BM_NmeaRandomBytes);

BENCHMARK_MAIN();
