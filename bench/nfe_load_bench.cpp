// Loading an NF-e file the way the window does (TNotasFiscais::
// LoadDocumentsFromFile: read, decode, cut, read each document into its
// model) with 100, 990 and 3,960 items, against a DOM parse of the same bytes
// by pugixml when it is installed.
//
// Counters of the load (machines are shared, so the ratios come from the
// quickest of several runs of each side):
//   bytes         the file's size;
//   x_dom         the load's time over the DOM parse's (pugixml builds);
//   x_990_items   the load's time over that of the 990-item file, when
//                 both ran;
//   peak_x_file   the most heap the load held above what was held before it,
//                 over the file's size (the collection keeps the model).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#ifdef VX_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include "HeapCounter.h"
#include "NFeSample.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"

#ifndef VX_NFE_READER_SAMPLE
#error "VX_NFE_READER_SAMPLE must name the sample document"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The grown files, written once into a folder of this process.
class SampleFiles {
public:
    ~SampleFiles() {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    // The file with `items` items (written the Windows way when `windows`);
    // its bytes in `bytes`.
    const std::string& Path(int items, std::string& bytes, bool windows = false) {
        if (folder_.empty()) {
            folder_ = fs::temp_directory_path() / ("vx-nfe-load-" + std::to_string(getpid()));
            fs::create_directories(folder_);
        }
        auto [it, added] = paths_.try_emplace(windows ? -items : items);
        const std::string sample = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
        bytes = bench::WithItems(windows ? bench::WindowsStyle(sample) : sample, items);
        if (added) {
            it->second = (folder_ / ("nfe-" + std::to_string(items) + (windows ? "-items-crlf.xml" : "-items.xml")))
                             .string();
            rtl::WriteFileBytes(it->second, bytes);
        }
        return it->second;
    }

private:
    fs::path folder_;
    std::map<int, std::string> paths_;
};

SampleFiles& Files() {
    static SampleFiles files;
    return files;
}

bool LoadOnce(nfe::TOrqaNFe& component, const std::string& path, int items) {
    nfe::TNotasFiscais& documents = component.Documents();
    documents.Clear();
    documents.LoadDocumentsFromFile(path);
    return documents.Count() == 1 && documents.ItemAt(0).Document().Det.Count() == items;
}

#ifdef VX_HAVE_PUGIXML
bool DomParse(const std::string& bytes) {
    pugi::xml_document document;
    return static_cast<bool>(document.load_buffer(bytes.data(), bytes.size()));
}
#endif

double SecondsOf(const std::function<void()>& run) {
    const Clock::time_point start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The quickest of `runs` runs.
double QuickestSeconds(const std::function<void()>& run, int runs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) best = std::min(best, SecondsOf(run));
    return best;
}

// The quickest load, by file style (Windows or not) and item count, of the
// benchmarks run so far.
std::map<bool, std::map<int, double>>& QuickestLoads() {
    static std::map<bool, std::map<int, double>> seconds;
    return seconds;
}

void LoadNFeFile(benchmark::State& state, bool windows) {
    const int items = static_cast<int>(state.range(0));
    std::string bytes;
    const std::string& path = Files().Path(items, bytes, windows);
    nfe::TOrqaNFe component;

    for (auto _ : state) {
        if (!LoadOnce(component, path, items)) state.SkipWithError("wrong document or item count");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // Each side's quickest run in its own steady state, one right after the
    // other.
    const int runs = std::max(5, 8000 / items);
    const double load = QuickestSeconds([&] { LoadOnce(component, path, items); }, runs);
    std::map<int, double>& quickest = QuickestLoads()[windows];
    quickest[items] = load;
#ifdef VX_HAVE_PUGIXML
    state.counters["x_dom"] = load / QuickestSeconds([&] { benchmark::DoNotOptimize(DomParse(bytes)); }, runs);
#endif
    if (items != 990 && quickest.count(990)) state.counters["x_990_items"] = load / quickest[990];

    component.Documents().Clear();
    std::size_t peak = 0;
    {
        const bench::HeapPeak heap;
        LoadOnce(component, path, items);
        peak = heap.PeakBytes();
    }
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
void BM_LoadNFeFile(benchmark::State& state) { LoadNFeFile(state, false); }
BENCHMARK(BM_LoadNFeFile)->Arg(100)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);

// The same files as Windows programs write them (CR LF, an entity per item).
void BM_LoadNFeFileWindowsStyle(benchmark::State& state) { LoadNFeFile(state, true); }
BENCHMARK(BM_LoadNFeFileWindowsStyle)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_PUGIXML
// The yardstick: pugixml's DOM parse of the same bytes, held in memory.
void BM_DomParseNFe(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    std::string bytes;
    Files().Path(items, bytes);
    for (auto _ : state) {
        if (!DomParse(bytes)) state.SkipWithError("not well-formed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DomParseNFe)->Arg(100)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
