#pragma once
// Loading a document file the way the window does, measured against a DOM
// parse of the same bytes by pugixml when it is installed (the yardstick,
// used by the benchmarks only).
//
// Counters of a load (machines are shared, so the ratios come from the
// quickest of several runs of each side, each in its own steady state):
//   bytes        the file's size;
//   x_dom        the load's time over the DOM parse's (pugixml builds);
//   x_<base>     the load's time over that of the base size, when both ran
//                (the growth: linear reading gives the ratio of the sizes);
//   peak_x_file  the most heap the load held above what was held before it,
//                over the file's size (the collection keeps the model);
//   rss_x_file   (files of several large documents) the most resident
//                memory a load in a fresh fork took above what it held
//                before, over the file's size: the parser's own buffers,
//                which operator new does not see, included.
//
// The allocator keeps freed memory for the next run (fixed trim and mmap
// thresholds, for both sides): glibc's moving thresholds otherwise make one
// side or the other give its pages back to the kernel after every run and
// clear them again on the next, a cost that follows the sizes of the last
// frees rather than the work measured. VX_BENCH_DEFAULT_MALLOC=1 keeps
// glibc's own behaviour.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#ifdef VX_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include "HeapCounter.h"
#include "rtl/Files.h"

namespace bench {

inline const bool kAllocatorKeepsMemory = [] {
    const char* keep = std::getenv("VX_BENCH_DEFAULT_MALLOC");
    if (keep && *keep == '1') return false;
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

// The files of a benchmark, written once into a folder of this process and
// removed with it.
class SampleFiles {
public:
    ~SampleFiles() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // The file `name`, written with `bytes` when new.
    const std::string& Path(const std::string& name, const std::string& bytes) {
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() / ("vx-load-" + std::to_string(getpid()));
            std::filesystem::create_directories(folder_);
        }
        auto [it, added] = paths_.try_emplace(name);
        if (added) {
            it->second = (folder_ / name).string();
            rtl::WriteFileBytes(it->second, bytes);
        }
        return it->second;
    }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> paths_;
};

inline SampleFiles& Files() {
    static SampleFiles files;
    return files;
}

inline double SecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double QuickestSeconds(const std::function<void()>& run, int runs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) best = std::min(best, SecondsOf(run));
    return best;
}

#ifdef VX_HAVE_PUGIXML
inline bool DomParse(const std::string& bytes) {
    pugi::xml_document document;
    return static_cast<bool>(document.load_buffer(bytes.data(), bytes.size()));
}
#endif

// One load benchmark: `load` clears the collection and loads the file of
// `size` (items, documents) whose bytes are `bytes`, and says whether it read
// what the file holds; `clear` only clears. `family` names the series whose
// quickest loads are kept to compare a size with `base`.
inline void RunLoad(benchmark::State& state, const std::string& family, int size, int base,
                    const std::string& bytes, const std::function<bool()>& load,
                    const std::function<void()>& clear) {
    for (auto _ : state) {
        if (!load()) state.SkipWithError("the load did not read what the file holds");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    const int runs = std::max(10, 25 * base / size);
    const double quickest = QuickestSeconds([&] { load(); }, runs);
    static std::map<std::string, std::map<int, double>> quickestLoads;
    std::map<int, double>& loads = quickestLoads[family];
    loads[size] = quickest;
#ifdef VX_HAVE_PUGIXML
    state.counters["x_dom"] = quickest / QuickestSeconds([&] { benchmark::DoNotOptimize(DomParse(bytes)); }, runs);
#endif
    if (size != base && loads.count(base)) state.counters["x_" + std::to_string(base)] = quickest / loads[base];

    clear();  // the heap the previous load's model held is not the baseline
    std::size_t peak = 0;
    {
        const HeapPeak heap;
        load();
        peak = heap.PeakBytes();
    }
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

}  // namespace bench
