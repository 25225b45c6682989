// Benchmarks of the conversion engine on synthetic tables (run: ./build/bench/engine_bench).
// The program's console log is discarded; results go to standard error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/conversion.h"
#include "engine/module_kit.h"

namespace {

// Each column is a four-byte field, so a record is 240 bytes, the record size the benchmark passes
// with the table.
constexpr int kColumns = 60;

struct Table {
  Layout layout;
  std::string tmpl;
  std::string bin;
};

// A table of `records` records of kColumns uint32 fields, half of them with template rows,
// plus text columns the template supplies.
Table make_table(int records) {
  Table t;
  std::string header;
  for (int c = 0; c < kColumns; ++c) {
    const std::string name = "col " + std::to_string(c);
    t.layout.add(name, static_cast<uint32_t>(c * 4), FT_UINT32, 4);
    header += name + "\t";
  }
  header += "text\tnote\r\n";
  t.tmpl = header;
  // Only the first half of the records get a template row; the rest exist in the binary data
  // alone.
  for (int r = 0; r < records / 2; ++r) {
    // Sixty filler cells, then the two text cells, keep each row as wide as the header's 62
    // columns.
    for (int c = 0; c < kColumns; ++c) t.tmpl += "x\t";
    t.tmpl += "row " + std::to_string(r) + "\tsome note text\r\n";
  }
  const uint32_t count = static_cast<uint32_t>(records);
  // The binary data opens with the record count, low byte first: 1000 is stored as E8 03 00 00.
  for (int shift = 0; shift < 32; shift += 8) t.bin += static_cast<char>((count >> shift) & 0xFF);
  for (int r = 0; r < records; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // Values differ between neighbouring cells and records: record 2, column 5 holds 67.
      const uint32_t value = static_cast<uint32_t>(r * 31 + c);
      for (int shift = 0; shift < 32; shift += 8) t.bin += static_cast<char>((value >> shift) & 0xFF);
    }
  }
  return t;
}

void BM_ConvertTable(benchmark::State& state) {
  // Built before the timed loop, so making the table is not measured.
  const Table t = make_table(static_cast<int>(state.range(0)));
  TableCallbacks callbacks;
  callbacks.fill_unlisted_column = record_index_key("text", "tx", KeySource::template_first);
  callbacks.accepted_columns = {"text", "note"};
  std::string out;
  for (auto _ : state) {
    const TableText input{"bench", t.tmpl, t.bin, "bench.txt", "bench.bin", kColumns * 4};
    benchmark::DoNotOptimize(convert_table_text(input, t.layout, &callbacks, out));
  }
  // Throughput counts the input bytes, template plus binary, and not the output.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.tmpl.size() + t.bin.size()));
  state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ConvertTable)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::ConsoleReporter reporter;
  // Standard output now leads to the null device, so both of the reporter's streams must be
  // redirected or the results would be lost.
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
