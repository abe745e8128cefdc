// The cost of decoding one answer datagram, by its shape. A datagram that
// any host can send must not hold the finder's event loop for long: each
// hostile shape, at the largest size a datagram can have, should decode in
// well under 5 ms, and an ordinary answer in about a microsecond.
//
//   Decode/<shape>  json::parse of the datagram's text (its bytes read one
//                   per character, as the finder reads them)
//   Answer/<shape>  the finder's whole handling of the datagram with 20
//                   panels listed: text, decode, list update
//
// Then, for each hostile shape, one second of the finder's loop doing
// nothing but answers: a hostile datagram every 100 ms and ordinary answers
// from 20 panels in between, as fast as they are handled. The count is the
// rate of ordinary answers the finder keeps up with under that attack (goal:
// 1,000 a second or more), beside the share of the loop and the longest
// stretch that the hostile datagrams hold it (input waits that long); the
// frames that the screen draws come on top (list_frame_bench measures them).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/hostile_answer_shapes.h"
#include "panel_finder/panel_answer.h"
#include "platform/json/json_parse.h"

namespace {

void decode(benchmark::State& s, const std::string& bytes) {
  const std::string text = json::latin1ToUtf8(bytes);
  for (auto _ : s) {
    try {
      benchmark::DoNotOptimize(json::parse(text));
    } catch (const json::ParseError&) {
    }
  }
  s.counters["bytes"] = static_cast<double>(bytes.size());
}

void answer(benchmark::State& s, const std::string& bytes) {
  std::vector<std::string> addresses, names;
  for (int panel = 1; panel <= 20; ++panel) app::applyAnswer({addresses, names}, bench::ordinaryAnswer(panel, 0), "10.0.0.9");
  const size_t listed = addresses.size();
  for (auto _ : s) {
    app::applyAnswer({addresses, names}, bytes, "10.0.0.9");
    if (addresses.size() > listed) {  // a fallback entry: keep the list as it was
      addresses.resize(listed);
      names.resize(listed);
    }
  }
}

const bool registered = [] {
  static const std::vector<bench::Shape> shapes = [] {
    auto all = bench::hostileShapes();
    all.insert(all.begin(), {"ordinary answer", bench::ordinaryAnswer(12, 3)});
    return all;
  }();
  for (const auto& shape : shapes) {
    benchmark::RegisterBenchmark((std::string("Decode/") + shape.name).c_str(), decode, shape.bytes)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const auto& shape : shapes) {
    benchmark::RegisterBenchmark((std::string("Answer/") + shape.name).c_str(), answer, shape.bytes)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

struct UnderAttack {
  long ordinaryHandled = 0;        // in the one second
  double heldByHostile = 0;        // share of the second spent on the hostile datagrams
  double longestHold = 0;          // ms, the longest the loop was held by one of them
};

// One second of answers while `hostile` arrives every 100 ms.
UnderAttack ordinaryAnswersKeptUpWith(const std::string& hostile) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::string> addresses, names;
  std::vector<std::string> ordinary;
  for (int panel = 1; panel <= 20; ++panel) ordinary.push_back(bench::ordinaryAnswer(panel, panel));
  UnderAttack result;
  const auto start = Clock::now();
  auto nextHostile = start;
  Clock::duration hostileTime{};
  for (auto now = start; now - start < std::chrono::seconds(1); now = Clock::now()) {
    if (now >= nextHostile) {
      app::applyAnswer({addresses, names}, hostile, "10.0.0.66");
      const auto held = Clock::now() - now;
      hostileTime += held;
      result.longestHold = std::max(result.longestHold, std::chrono::duration<double, std::milli>(held).count());
      nextHostile += std::chrono::milliseconds(100);
    } else {
      app::applyAnswer({addresses, names}, ordinary[static_cast<size_t>(result.ordinaryHandled % 20)], "10.0.0.9");
      ++result.ordinaryHandled;
    }
  }
  result.heldByHostile = std::chrono::duration<double>(hostileTime).count() / std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nOne second of answers while a hostile datagram arrives every 100 ms\n");
  std::printf("%-32s %16s %14s %18s\n", "hostile shape", "ordinary ans/s", "loop held", "longest hold (ms)");
  for (const auto& shape : bench::hostileShapes()) {
    const UnderAttack r = ordinaryAnswersKeptUpWith(shape.bytes);
    std::printf("%-32s %16ld %13.1f%% %18.2f\n", shape.name, r.ordinaryHandled, 100 * r.heldByHostile, r.longestHold);
  }
  return 0;
}
