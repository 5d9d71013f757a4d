// One load in a fresh process, for the figures a steady-state benchmark
// cannot give: the CPU time (user + system, so the page faults of a heap
// that starts empty are counted) and the minor page faults of loading a
// file through a collection, or of pugixml's DOM parse of it (the
// yardstick), measured around that one operation.
//
//   load_once write FOLDER          writes nfe-990.xml, nfe-3960.xml,
//                                   cte-1000.xml and cte-4000.xml there
//   load_once nfe|cte|dom FILE      loads FILE once and prints
//                                   "cpu_ms minor_faults peak_x_file"
//   load_once steps-nfe|steps-cte FILE
//                                   prints "read_ms canonical_ms fill_ms":
//                                   the three steps every load takes
//                                   whatever its readers do, each timed on
//                                   its own: reading the file into memory,
//                                   the one pass that makes its canonical
//                                   text, and filling the model, timed as a
//                                   copy of the documents a load gave (the
//                                   same heap filled with the same values,
//                                   with nothing to find or convert)
//
// Run each case in many processes and compare the medians
// (scripts/fresh-load.sh does).
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "HeapCounter.h"
#include "Samples.h"
#include "cte/CTeModel.h"
#include "cte/OrqaCTe.h"
#include "framework/xml/CanonicalXml.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"

#ifdef VX_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

struct Usage {
    double cpuMs = 0;
    long minorFaults = 0;
};

Usage Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(u.ru_utime) + ms(u.ru_stime), u.ru_minflt};
}

int Write(const std::string& folder) {
    const std::string nfe = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
    const std::string cte = rtl::ReadFileBytes(VX_CTE_READER_SAMPLE);
    for (const int items : {990, 3960})
        rtl::WriteFileBytes(folder + "/nfe-" + std::to_string(items) + ".xml", bench::WithItems(nfe, items));
    for (const int count : {1000, 4000})
        rtl::WriteFileBytes(folder + "/cte-" + std::to_string(count) + ".xml",
                            bench::WithOriginatingNFe(cte, count));
    return 0;
}

// The steps every load takes, in one fresh process: the file's reading and
// its canonical pass on a heap that starts empty, then (after a load that is
// not timed) a copy of each document's model.
template <class Component>
int Steps(const std::string& path) {
    const Usage start = Now();
    const std::string bytes = rtl::ReadFileBytes(path);
    const Usage read = Now();
    const framework::TCanonicalXml canonical = framework::CanonicalXmlOfBytes(bytes);
    const Usage canonicalDone = Now();
    Component component;
    component.Documents().LoadDocumentsFromFile(path);
    using Model = std::remove_cvref_t<decltype(component.Documents().ItemAt(0).Document())>;
    std::vector<std::unique_ptr<Model>> copies;
    const Usage fillStart = Now();
    for (int i = 0; i < component.Documents().Count(); ++i)
        copies.emplace_back(std::make_unique<Model>())->Assign(component.Documents().ItemAt(i).Document());
    const Usage fillEnd = Now();
    std::printf("%.2f %.2f %.2f %zu\n", read.cpuMs - start.cpuMs, canonicalDone.cpuMs - read.cpuMs,
                fillEnd.cpuMs - fillStart.cpuMs, canonical.text.size() + copies.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: load_once write PASTA | load_once nfe|cte|dom|steps-nfe|steps-cte ARQUIVO\n");
        return 2;
    }
    const std::string what = argv[1], path = argv[2];
    if (what == "write") return Write(path);
    if (what == "steps-nfe") return Steps<nfe::TOrqaNFe>(path);
    if (what == "steps-cte") return Steps<cte::TOrqaCTe>(path);
    std::size_t fileSize = 0;
    std::size_t peak = 0;
    int count = -1;
    Usage before{}, after{};
    if (what == "nfe") {
        nfe::TOrqaNFe component;
        const bench::HeapPeak heap;
        before = Now();
        component.Documents().LoadDocumentsFromFile(path);
        after = Now();
        peak = heap.PeakBytes();
        count = component.Documents().Count() ? component.Documents().ItemAt(0).Document().Det.Count() : -1;
    } else if (what == "cte") {
        cte::TOrqaCTe component;
        const bench::HeapPeak heap;
        before = Now();
        component.Documents().LoadDocumentsFromFile(path);
        after = Now();
        peak = heap.PeakBytes();
        count = component.Documents().Count()
                    ? component.Documents().ItemAt(0).Document().infCTeNorm.infDoc.infNFe.Count()
                    : -1;
#ifdef VX_HAVE_PUGIXML
    } else if (what == "dom") {
        before = Now();
        pugi::xml_document document;
        const bool ok = static_cast<bool>(document.load_file(path.c_str()));
        after = Now();
        count = ok ? 1 : -1;
#endif
    } else {
        std::fprintf(stderr, "caso desconhecido: %s\n", what.c_str());
        return 2;
    }
    fileSize = rtl::ReadFileBytes(path).size();
    std::printf("%.2f %ld %.3f %d\n", after.cpuMs - before.cpuMs, after.minorFaults - before.minorFaults,
                static_cast<double>(peak) / static_cast<double>(fileSize), count);
    return 0;
}
