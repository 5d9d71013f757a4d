// NF-e files loaded the way the window loads them (TNotasFiscais::
// LoadDocumentsFromFile: read, decode, cut, read each document into its
// model): a real one-item NF-e grown to 100, 990 and 3,960 items, also as
// Windows programs write it; then files of several large documents.
// Counters: bench/LoadBench.h.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "LoadBench.h"
#include "Samples.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"

#ifndef VX_NFE_READER_SAMPLE
#error "VX_NFE_READER_SAMPLE must name the sample document"
#endif

namespace {

void LoadNFeFile(benchmark::State& state, bool windows) {
    const int items = static_cast<int>(state.range(0));
    const std::string sample = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
    const std::string bytes = bench::WithItems(windows ? bench::WindowsStyle(sample) : sample, items);
    const std::string& path =
        bench::Files().Path("nfe-" + std::to_string(items) + (windows ? "-crlf.xml" : ".xml"), bytes);
    nfe::TOrqaNFe component;
    nfe::TNotasFiscais& documents = component.Documents();
    bench::RunLoad(
        state, windows ? "nfe-crlf" : "nfe", items, 990, bytes,
        [&] {
            documents.Clear();
            documents.LoadDocumentsFromFile(path);
            return documents.Count() == 1 && documents.ItemAt(0).Document().Det.Count() == items;
        },
        [&] { documents.Clear(); });
}

void BM_LoadNFeFile(benchmark::State& state) { LoadNFeFile(state, false); }
BENCHMARK(BM_LoadNFeFile)->Arg(100)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);

// The same files as Windows programs write them (CR LF, an entity per item).
void BM_LoadNFeFileWindowsStyle(benchmark::State& state) { LoadNFeFile(state, true); }
BENCHMARK(BM_LoadNFeFileWindowsStyle)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);

// Kibibytes of the process's resident memory now ("VmRSS") or at its most
// ("VmHWM"), from /proc/self/status.
long ResidentKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The most resident memory a load of `path` took above what the process
// held before it, in a process of its own (a fork, whose freed memory is
// given back first and whose peak is set to what it holds): unlike the heap
// peak, it counts what the parser allocates itself. -1 when it cannot be
// measured.
double ResidentPeakOfALoad(const std::string& path, int documents) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        malloc_trim(0);
        const long before = ResidentKiB("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak is what the process holds now
        nfe::TOrqaNFe component;
        component.Documents().LoadDocumentsFromFile(path);
        double peak = component.Documents().Count() == documents ? (ResidentKiB("VmHWM") - before) * 1024.0 : -1;
        if (write(pipeEnds[1], &peak, sizeof peak) != sizeof peak) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    double peak = -1;
    if (child < 0 || read(pipeEnds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return peak;
}

// Files of several large documents one after another: 600 NF-e of about
// 80 KB (47 MB) and two of about 33 MB (67 MB), each the real NF-e grown.
// Counters: the file's size, the load's peak heap over it (peak_x_file) and
// the peak resident memory of a load in a fresh process over it
// (rss_x_file, the parser's own buffers included).
void BM_LoadFileOfLargeDocuments(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const std::size_t documentBytes = static_cast<std::size_t>(state.range(1)) * 1024;
    const std::string sample = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
    const std::size_t itemBytes = (bench::WithItems(sample, 101).size() - bench::WithItems(sample, 1).size()) / 100;
    const int items = static_cast<int>((documentBytes - std::min(documentBytes, sample.size())) / itemBytes) + 1;
    const std::string document = bench::WithItems(sample, items);
    std::string bytes;
    bytes.reserve(document.size() * static_cast<std::size_t>(documents));
    for (int d = 0; d < documents; ++d) bytes += document;
    const std::string& path = bench::Files().Path(
        "nfe-" + std::to_string(documents) + "x" + std::to_string(state.range(1)) + "k.xml", bytes);
    const double residentPeak = ResidentPeakOfALoad(path, documents);
    nfe::TOrqaNFe component;
    nfe::TNotasFiscais& loaded = component.Documents();
    for (auto _ : state) {
        loaded.Clear();
        loaded.LoadDocumentsFromFile(path);
        if (loaded.Count() != documents) state.SkipWithError("the load did not read every document");
    }
    loaded.Clear();
    std::size_t heapPeak = 0;
    {
        const bench::HeapPeak heap;
        loaded.LoadDocumentsFromFile(path);
        heapPeak = heap.PeakBytes();
    }
    const double size = static_cast<double>(bytes.size());
    state.counters["bytes"] = size;
    state.counters["peak_x_file"] = static_cast<double>(heapPeak) / size;
    state.counters["rss_x_file"] = residentPeak / size;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadFileOfLargeDocuments)
    ->Args({600, 80})
    ->Args({2, 33 * 1024})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_PUGIXML
// The yardstick: pugixml's DOM parse of the same bytes, held in memory.
void BM_DomParseNFe(benchmark::State& state) {
    const std::string bytes =
        bench::WithItems(rtl::ReadFileBytes(VX_NFE_READER_SAMPLE), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!bench::DomParse(bytes)) state.SkipWithError("not well-formed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DomParseNFe)->Arg(100)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
