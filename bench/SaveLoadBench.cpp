// Reading a mission record of many entries and dumping it: both grow linearly with the entries.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreMissionData.h"

namespace {

// Writes the int 1, the entry count, then an int and a bool per entry. The ints count down without
// repeats: 3 entries give (3, true), (2, false), (1, true).
std::string MissionRecord(int entries) {
    cargame::BinaryWriter writer;
    writer.WriteInt(1);
    writer.WriteInt(entries);
    for (int i = 0; i < entries; ++i) {
        writer.WriteInt(entries - i);
        writer.WriteBool(i % 2 == 0);
    }
    return writer.TakeBytes();
}

void BM_LoadMissionRecord(benchmark::State& state) {
    const std::string bytes = MissionRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new record each iteration, so no load meets entries from the previous one; its
        // construction and Init are timed too.
        cargame::StoreMissionData record;
        record.Init();
        record.LoadBytes(bytes);
        benchmark::DoNotOptimize(record.Entries().Size());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LoadMissionRecord)->Arg(1000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
