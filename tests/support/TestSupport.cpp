/*
 * Locates the folders tests read from, each with a trailing delimiter, and lists their regular
 * files in sorted order. Environment variables override the build-time defaults. Also provides a
 * temporary folder that removes itself and two fixed format settings.
 */
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "rtl/Files.h"

namespace vxtest {

namespace fs = std::filesystem;

std::string SharedDir() {
    const char* env = std::getenv("VX_SHARED_DIR");
    // Test discovery runs without the tests' environment: the corpus beside
    // the project then.
    const char* v = env && *env ? env : VX_DEFAULT_SHARED_DIR;
    // The corpus counts as present only when it has a samples subfolder; otherwise "" tells
    // callers to skip.
    if (!fs::is_directory(fs::path(v) / "samples")) return {};
    return rtl::IncludeTrailingPathDelimiter(v);
}

bool RunningInCi() { return std::getenv("CI") != nullptr; }

std::string FixturesDir() {
    const char* v = std::getenv("VX_FIXTURES_DIR");
    return rtl::IncludeTrailingPathDelimiter(v && *v ? v : VX_DEFAULT_FIXTURES_DIR);
}

namespace {

// directory_iterator throws for a missing folder. Sorting full paths gives the same order on every
// run.
std::vector<std::string> SortedFiles(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> SampleFiles(const std::string& kind) {
    const std::string dir = SharedDir();
    if (dir.empty()) return {};
    return SortedFiles(dir + "samples/" + kind);
}

std::string RegressionFolder(const std::string& target) {
    return rtl::IncludeTrailingPathDelimiter((fs::path(VX_FUZZ_REGRESSIONS_DIR) / target).string());
}

std::vector<std::string> RegressionInputs(const std::string& target) { return SortedFiles(RegressionFolder(target)); }

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "vxtest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so tmpl then names the created folder.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = rtl::IncludeTrailingPathDelimiter(tmpl);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload swallows removal failures, so the destructor never throws.
    fs::remove_all(path_, ec);
}

rtl::TFormatSettings ForeignSettings() {
    rtl::TFormatSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    s.DateSeparator = '-';
    s.TimeSeparator = '.';
    s.ShortDateFormat = "mm/dd/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    s.ShortTimeFormat = "hh:nn";
    return s;
}

// Relies on TFormatSettings' default values.
rtl::TFormatSettings BrazilianSettings() { return {}; }

}  // namespace vxtest
