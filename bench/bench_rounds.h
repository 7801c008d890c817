// Rounds of ours against a peer on the same work, in turns: each round times both (the one that
// goes first alternating), so that a change in the machine's load falls on both; the ratio of
// each round is ours / peer, and the line printed gives its minimum, median and maximum.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds one call of work takes, on average over enough calls to last about `seconds`.
inline double TimeOf(const std::function<void()>& work, double seconds = 0.05) {
  using Clock = std::chrono::steady_clock;
  work();  // warm
  long calls = 1;
  for (;;) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) work();
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (spent >= seconds) return spent / static_cast<double>(calls);
    calls = spent <= 0
                ? calls * 10
                : std::max(calls + 1,
                           static_cast<long>(static_cast<double>(calls) * seconds / spent * 1.2));
  }
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Result {
  double ours = 0, peer = 0;             // median seconds per call
  double low = 0, middle = 0, high = 0;  // of the ratio
};

inline Result Interleaved(int rounds, const std::function<void()>& ours,
                          const std::function<void()>& peer) {
  std::vector<double> oursTimes, peerTimes, ratios;
  for (int round = 0; round < rounds; ++round) {
    double a = 0, b = 0;
    if (round % 2 == 0) {
      a = TimeOf(ours);
      b = TimeOf(peer);
    } else {
      b = TimeOf(peer);
      a = TimeOf(ours);
    }
    oursTimes.push_back(a);
    peerTimes.push_back(b);
    ratios.push_back(a / b);
  }
  Result result;
  result.ours = Median(oursTimes);
  result.peer = Median(peerTimes);
  result.low = *std::min_element(ratios.begin(), ratios.end());
  result.middle = Median(ratios);
  result.high = *std::max_element(ratios.begin(), ratios.end());
  return result;
}

inline void Print(const std::string& what, const std::string& peer, int rounds,
                  const Result& result) {
  std::printf(
      "%s against %s (%d rounds): ours %.1f us, peer %.1f us; ratio min %.2f, median %.2f, "
      "max %.2f\n",
      what.c_str(), peer.c_str(), rounds, result.ours * 1e6, result.peer * 1e6, result.low,
      result.middle, result.high);
  std::fflush(stdout);
}

inline int Rounds(int argc, char** argv, int otherwise) {
  return argc > 1 ? std::max(1, std::atoi(argv[1])) : otherwise;
}

// Keeps the compiler from dropping writes nobody reads.
inline void Touch(void* memory) { asm volatile("" : : "r"(memory) : "memory"); }

}  // namespace bench
