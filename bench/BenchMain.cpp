// Runs the benchmarks, then prints how our frame compares with Qt's and with the copy and fill floors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "Forms.h"

namespace {

// Passes everything on to the usual console output and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark; without, its one run does.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration && !medians_.count(name)) times_[name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_.insert(name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const double copy = Time("CopyFloor");
    const double fill = Time("MemsetFloor");
    for (const char* view : {"start", "crowded"}) {
      const double ours = Time(std::string("OurFrame/") + view);
      const double qt = Time(std::string("QtPeerFrame/") + view);
      if (ours <= 0) continue;
      std::printf("frame %-8s ours/Qt %s   ours/copy %s   ours/memset %s\n", view, Ratio(ours, qt).c_str(),
                  Ratio(ours, copy).c_str(), Ratio(ours, fill).c_str());
    }
  }

 private:
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }
  static std::string Ratio(double a, double b) {
    if (a <= 0 || b <= 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
  }
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  // The forms go before the front end's own statics do.
  Application->DestroyForms();
  return 0;
}
