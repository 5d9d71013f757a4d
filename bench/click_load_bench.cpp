// What a click on a file loads in the window, without the window: the file
// into the NF-e, CT-e and NFC-e collections and the memo, and its model code
// (app::LoadClickedFile), against the same done the way each of them loads a
// file by itself (three LoadDocumentsFromFile, the memo's LoadFromFile and
// ModelCodeOf of its text). Files: an NF-e of 990 and of 3,960 items, a
// CT-e of 4,000 originating NF-e. Counters: the file's size and the peak
// heap of one click on fresh components, over the file's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeapCounter.h"
#include "Samples.h"
#include "app/MainWindow.h"
#include "app/MemoText.h"
#include "cte/OrqaCTe.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"

namespace {

// The files, written once into a folder of their own.
const std::string& FilePath(int which) {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "click_load_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const std::string paths[] = {
        [] {
            const std::string path = folder + "/nfe-990.xml";
            rtl::WriteFileBytes(path, bench::WithItems(rtl::ReadFileBytes(VX_NFE_READER_SAMPLE), 990));
            return path;
        }(),
        [] {
            const std::string path = folder + "/nfe-3960.xml";
            rtl::WriteFileBytes(path, bench::WithItems(rtl::ReadFileBytes(VX_NFE_READER_SAMPLE), 3960));
            return path;
        }(),
        [] {
            const std::string path = folder + "/cte-4000.xml";
            rtl::WriteFileBytes(path, bench::WithOriginatingNFe(rtl::ReadFileBytes(VX_CTE_READER_SAMPLE), 4000));
            return path;
        }(),
    };
    return paths[which];
}

struct Components {
    nfe::TOrqaNFe nfe;
    cte::TOrqaCTe cte;
    nfe::TOrqaNFe nfce;
    app::TMemoText memo;
};

std::string ClickOnce(Components& c, const std::string& path) {
    return app::LoadClickedFile(path, c.nfe, c.cte, c.nfce, c.memo);
}

std::string ClickSeparately(Components& c, const std::string& path) {
    c.nfe.Documents().Clear();
    c.nfe.Documents().LoadDocumentsFromFile(path);
    c.cte.Documents().Clear();
    c.cte.Documents().LoadDocumentsFromFile(path);
    c.nfce.Documents().Clear();
    c.nfce.Documents().LoadDocumentsFromFile(path);
    c.memo.LoadFromFile(path);
    return app::ModelCodeOf(c.memo.Text());
}

template <std::string (*Click)(Components&, const std::string&)>
void BM_Click(benchmark::State& state) {
    const std::string& path = FilePath(static_cast<int>(state.range(0)));
    const double size = static_cast<double>(rtl::ReadFileBytes(path).size());
    {
        Components fresh;
        const bench::HeapPeak heap;
        benchmark::DoNotOptimize(Click(fresh, path));
        state.counters["peak_x_file"] = static_cast<double>(heap.PeakBytes()) / size;
    }
    Components components;
    for (auto _ : state) benchmark::DoNotOptimize(Click(components, path));
    state.counters["bytes"] = size;
}

}  // namespace

BENCHMARK(BM_Click<ClickOnce>)->Name("ClickLoad/once")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Click<ClickSeparately>)->Name("ClickLoad/separately")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
