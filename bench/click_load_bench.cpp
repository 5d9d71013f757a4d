// What a click on a file loads in the window, without the window: the file
// into the NF-e, CT-e and NFC-e collections and the memo, and its model code
// (app::LoadClickedFile), the window's components holding the previous
// click's documents. Files: an NF-e of 990 and of 3,960 items, a CT-e of
// 4,000 originating NF-e. Counters: the file's size and the peak heap of
// one click on fresh components, over the file's size, both of the loading
// alone and of the whole click (with the pane's files).
//
// Then the rest of a click, what the pane shows (app::WritePaneFiles: the
// text as UTF-8 into temp.xml, the pane's page into temp.html), as a whole
// and step by step: the memo taking the file's bytes, the text encoded as
// UTF-8, the page built (with its text for select all), the two files
// written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeapCounter.h"
#include "Samples.h"
#include "app/MainWindow.h"
#include "app/MemoText.h"
#include "app/XmlPage.h"
#include "cte/OrqaCTe.h"
#include "framework/Util.h"
#include "framework/xml/XmlText.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"

namespace {

// The files, written once into a folder of their own, removed at exit.
struct Files {
    Files() {
        std::string pattern = (std::filesystem::temp_directory_path() / "click_load_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        const std::string nfe = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
        const std::string cte = rtl::ReadFileBytes(VX_CTE_READER_SAMPLE);
        const std::string texts[] = {bench::WithItems(nfe, 990), bench::WithItems(nfe, 3960),
                                     bench::WithOriginatingNFe(cte, 4000)};
        const char* names[] = {"/nfe-990.xml", "/nfe-3960.xml", "/cte-4000.xml"};
        for (int i = 0; i < 3; ++i) rtl::WriteFileBytes(paths[i] = folder + names[i], texts[i]);
    }
    ~Files() { std::filesystem::remove_all(folder); }
    std::string folder;
    std::string paths[3];
};

const std::string& FilePath(int which) {
    static const Files files;
    return files.paths[which];
}

struct Components {
    nfe::TOrqaNFe nfe;
    cte::TOrqaCTe cte;
    nfe::TOrqaNFe nfce;
    app::TMemoText memo;
};

std::string XmlPath() { return FilePath(0) + ".temp.xml"; }
std::string PagePath() { return FilePath(0) + ".temp.html"; }

std::string Click(Components& c, const std::string& path) {
    return app::LoadClickedFile(path, c.nfe, c.cte, c.nfce, c.memo).model;
}

void BM_ClickLoad(benchmark::State& state) {
    const std::string& path = FilePath(static_cast<int>(state.range(0)));
    const double size = static_cast<double>(rtl::ReadFileBytes(path).size());
    {
        Components fresh;
        const bench::HeapPeak heap;
        benchmark::DoNotOptimize(Click(fresh, path));
        state.counters["peak_x_file"] = static_cast<double>(heap.PeakBytes()) / size;
    }
    {
        Components fresh;
        const bench::HeapPeak heap;
        benchmark::DoNotOptimize(Click(fresh, path));
        benchmark::DoNotOptimize(app::WritePaneFiles(fresh.memo.Text(), XmlPath(), PagePath()));
        state.counters["click_peak_x_file"] = static_cast<double>(heap.PeakBytes()) / size;
    }
    Components components;
    for (auto _ : state) benchmark::DoNotOptimize(Click(components, path));
    state.counters["bytes"] = size;
}

}  // namespace

BENCHMARK(BM_ClickLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

namespace {

void BM_ClickPane(benchmark::State& state) {
    app::TMemoText memo;
    memo.LoadFromFile(FilePath(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(app::WritePaneFiles(memo.Text(), XmlPath(), PagePath()));
    state.counters["bytes"] = static_cast<double>(memo.Text().size());
}

enum Step { kMemo, kEncode, kPage, kWrite };

void BM_ClickPaneStep(benchmark::State& state) {
    const std::string bytes = rtl::ReadFileBytes(FilePath(static_cast<int>(state.range(0))));
    app::TMemoText memo;
    memo.LoadFromBytes(bytes);
    const std::string encoded = framework::EncodeXmlAsUtf8(memo.Text());
    const std::string html = app::BuildXmlPage(encoded).html;
    for (auto _ : state) {
        switch (state.range(1)) {
            case kMemo: memo.LoadFromBytes(bytes); break;
            case kEncode: benchmark::DoNotOptimize(framework::EncodeXmlAsUtf8(memo.Text())); break;
            case kPage: benchmark::DoNotOptimize(app::BuildXmlPage(encoded)); break;
            case kWrite:
                framework::WriteTextToFile(XmlPath(), encoded, false, false);
                framework::WriteTextToFile(PagePath(), html, false, false);
                break;
        }
    }
}

}  // namespace

BENCHMARK(BM_ClickPane)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickPaneStep)
    ->ArgsProduct({{0, 1, 2}, {kMemo, kEncode, kPage, kWrite}})
    ->ArgNames({"file", "step"})
    ->Unit(benchmark::kMillisecond);
