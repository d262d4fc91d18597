// Side-by-side timing for the benchmark programs: two operations run in
// alternating blocks, many times, so that the noise of a shared machine
// falls on both alike; each side reports its minimum and median time per
// operation, and a ratio line reads "ratio NAME X.XX (goal G)".
#pragma once

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Options {
  bool quick = false;  // a short run for the test command
  int pinCpu = -1;     // every thread of the program on this processor
  int rounds = 31;     // blocks per side
  Clock::duration block = std::chrono::milliseconds(100);
  std::string only;    // measure only the figures whose names contain this

  bool wants(const std::string& name) const { return name.find(only) != std::string::npos; }
};

// --quick: few short blocks; --pin[=CPU]: all threads on one processor (the
// current one when no number is given); --rounds=N, --block-ms=N;
// --only=TEXT: only the figures whose names contain TEXT.
// Pinning is done here, before any thread starts, so every thread inherits it.
inline Options parseOptions(int argc, char** argv, const char* usage) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--quick") == 0) {
      o.quick = true;
      o.rounds = 5;
      o.block = std::chrono::milliseconds(20);
    } else if (std::strcmp(a, "--pin") == 0) {
      o.pinCpu = sched_getcpu();
    } else if (std::strncmp(a, "--pin=", 6) == 0) {
      o.pinCpu = std::atoi(a + 6);
    } else if (std::strncmp(a, "--rounds=", 9) == 0) {
      o.rounds = std::max(1, std::atoi(a + 9));
    } else if (std::strncmp(a, "--only=", 7) == 0) {
      o.only = a + 7;
    } else if (std::strncmp(a, "--block-ms=", 11) == 0) {
      o.block = std::chrono::milliseconds(std::max(1, std::atoi(a + 11)));
    } else {
      std::fprintf(stderr, "usage: %s [--quick] [--pin[=CPU]] [--rounds=N] [--block-ms=N] [--only=TEXT]%s%s\n",
                   argv[0], usage && *usage ? "\n" : "", usage ? usage : "");
      std::exit(2);
    }
  }
  if (o.pinCpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(o.pinCpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) {
      std::perror("sched_setaffinity");
      std::exit(2);
    }
    std::printf("pinned to processor %d\n", o.pinCpu);
  }
  return o;
}

// Seconds per operation of each block of one side.
struct Side {
  std::vector<double> perOp;

  double min() const { return perOp.empty() ? 0 : *std::min_element(perOp.begin(), perOp.end()); }
  double median() const {
    if (perOp.empty()) return 0;
    std::vector<double> v = perOp;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
};

// Runs op for one block: at least once, until the block time has passed.
inline double timeBlock(const std::function<void()>& op, Clock::duration block) {
  long n = 0;
  auto start = Clock::now();
  auto now = start;
  do {
    op();
    ++n;
    now = Clock::now();
  } while (now - start < block);
  return std::chrono::duration<double>(now - start).count() / double(n);
}

struct Pair {
  Side a, b;
  // Median of a over median of b.
  double ratio() const { return b.median() > 0 ? a.median() / b.median() : 0; }
};

// Alternates blocks of a and b (a first, then b first in the next round);
// beforeA and beforeB, when given, run untimed before each block of theirs.
inline Pair alternate(const std::function<void()>& a, const std::function<void()>& b,
                      const Options& o, const std::function<void()>& beforeA = {},
                      const std::function<void()>& beforeB = {}) {
  Pair p;
  auto blockA = [&](Clock::duration d) {
    if (beforeA) beforeA();
    return timeBlock(a, d);
  };
  auto blockB = [&](Clock::duration d) {
    if (beforeB) beforeB();
    return timeBlock(b, d);
  };
  blockA(o.block / 4);  // warm up both
  blockB(o.block / 4);
  for (int r = 0; r < o.rounds; ++r) {
    if (r % 2 == 0) {
      p.a.perOp.push_back(blockA(o.block));
      p.b.perOp.push_back(blockB(o.block));
    } else {
      p.b.perOp.push_back(blockB(o.block));
      p.a.perOp.push_back(blockA(o.block));
    }
  }
  return p;
}

inline void printSide(const std::string& label, const Side& s) {
  std::printf("  %-28s min %10.2f us  median %10.2f us  (%zu blocks)\n", label.c_str(),
              s.min() * 1e6, s.median() * 1e6, s.perOp.size());
}

inline void printRatio(const std::string& name, double ratio, double goal) {
  std::printf("ratio %s %.2f (goal %g)\n", name.c_str(), ratio, goal);
  std::fflush(stdout);
}

}  // namespace bench
