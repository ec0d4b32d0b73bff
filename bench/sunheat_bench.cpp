// Benchmarks of the parts of a run that are not system calls.
//
// RealText at width 23 is timed side by side with the two general-purpose
// converters a user would otherwise reach for, on the same values: the 157,800
// values of a whole run, and a random set covering every double exponent.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "app/simulation_run.h"
#include "model/model_hour.h"
#include "model/run_loop.h"
#include "numeric/extended.h"
#include "output/io_status.h"
#include "text/real_text.h"
#include "text/field_text.h"
#include "output/text_channel.h"

namespace {

// The six reported values of every hour, as the run hands them over.
using numeric::Extended;

const std::vector<Extended>& RunValues() {
  static const std::vector<Extended> values = [] {
    numeric::LoadRunEnvironment();
    std::vector<Extended> v;
    SimulationState s{};
    InitialiseState(s);
    struct Kept {
      std::vector<Extended>& values;
      bool AfterTerms(const SimulationState&) { return true; }
      void BeforeHour(int32_t) {}
      bool AfterHour(int32_t, const SimulationState& state) {
        for (double d : ReportedValuesOf(state).of) values.push_back(numeric::Widen(d));
        return true;
      }
    } kept{v};
    RunModelHours(s, kExactRun, SineSource::Processor, kept);
    return v;
  }();
  return values;
}

// Random finite doubles from random bit patterns: every exponent equally.
const std::vector<Extended>& RandomValues() {
  static const std::vector<Extended> values = [] {
    std::mt19937_64 random(7);
    std::vector<Extended> v;
    while (v.size() < 157800) {
      const uint64_t bits = random();
      double d;
      std::memcpy(&d, &bits, 8);
      if (std::isfinite(d)) v.push_back(numeric::Widen(d));
    }
    return v;
  }();
  return values;
}

const std::vector<Extended>& Values(const benchmark::State& state) {
  return state.range(0) == 0 ? RunValues() : RandomValues();
}

void SetLabel(benchmark::State& state, size_t count) {
  state.SetLabel(state.range(0) == 0 ? "run values" : "random doubles");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

void BM_RealText(benchmark::State& state) {
  const auto& values = Values(state);
  numeric::LoadRunEnvironment();
  char text[kRealTextMax];
  for (auto _ : state) {
    for (Extended v : values) {
      benchmark::DoNotOptimize(RealText(v, 23, text));
      benchmark::ClobberMemory();
    }
  }
  SetLabel(state, values.size());
}
BENCHMARK(BM_RealText)->Arg(0)->Arg(1);

// The table field's short path alone, the same values: what the run uses.
void BM_FieldText(benchmark::State& state) {
  const auto& values = Values(state);
  numeric::LoadRunEnvironment();
  char text[kRealTextMax];
  for (auto _ : state) {
    for (Extended v : values) {
      FieldText(v, text);
      benchmark::DoNotOptimize(text);
      benchmark::ClobberMemory();
    }
  }
  SetLabel(state, values.size());
}
BENCHMARK(BM_FieldText)->Arg(0)->Arg(1);

// The same values six at a time, as a row lays them out.
void BM_FieldRowTexts(benchmark::State& state) {
  const auto& values = Values(state);
  numeric::LoadRunEnvironment();
  char row[kFieldTextsAtOnce * (kFieldWidth + 1)];
  for (auto _ : state) {
    for (size_t i = 0; i + kFieldTextsAtOnce <= values.size(); i += kFieldTextsAtOnce) {
      const Extended* const six[kFieldTextsAtOnce] = {&values[i],     &values[i + 1], &values[i + 2],
                                                       &values[i + 3], &values[i + 4], &values[i + 5]};
      FieldTexts(six, row, kFieldWidth + 1);
      benchmark::ClobberMemory();
    }
  }
  SetLabel(state, values.size());
}
BENCHMARK(BM_FieldRowTexts)->Arg(0)->Arg(1);

void BM_SnprintfLongDouble(benchmark::State& state) {
  const auto& values = Values(state);
  char text[64];
  for (auto _ : state) {
    for (Extended v : values) {
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.14E", numeric::Narrow(v)));
      benchmark::ClobberMemory();
    }
  }
  SetLabel(state, values.size());
}
BENCHMARK(BM_SnprintfLongDouble)->Arg(0)->Arg(1);

void BM_ToCharsDouble(benchmark::State& state) {
  const auto& values = Values(state);
  char text[64];
  for (auto _ : state) {
    for (Extended v : values) {
      benchmark::DoNotOptimize(
          std::to_chars(text, text + sizeof text, numeric::Narrow(v), std::chars_format::scientific, 14));
      benchmark::ClobberMemory();
    }
  }
  SetLabel(state, values.size());
}
BENCHMARK(BM_ToCharsDouble)->Arg(0)->Arg(1);

// One pass of the model.
void BM_ModelPass(benchmark::State& state) {
  numeric::LoadRunEnvironment();
  SimulationState s{};
  InitialiseState(s);
  const RunTerms terms = RunTermsOf(s, kExactRun, SineSource::Processor);
  int32_t hour = 0;
  for (auto _ : state) {
    ModelHour(s, terms, hour);
    benchmark::DoNotOptimize(s);
    if (++hour == kRunHours) {
      hour = 0;
      s = SimulationState{};
      InitialiseState(s);
    }
  }
}
BENCHMARK(BM_ModelPass);

// The whole table into a standard output that discards the bytes.
void BM_WholeTableNoSystemCalls(benchmark::State& state) {
  numeric::LoadRunEnvironment();
  static SimulationState simulation;
  for (auto _ : state) {
    standardOutput = TextChannel{};
    (void)TakeIoStatus();
    simulation = SimulationState{};
    InitialiseState(simulation);
    RunTable(simulation);
    CloseChannel();
  }
  state.SetItemsProcessed(state.iterations() * kRunHours);
  state.SetLabel("items = rows");
}
BENCHMARK(BM_WholeTableNoSystemCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
