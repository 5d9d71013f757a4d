#pragma once
// Helpers shared by the test executables.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "rtl/FormatSettings.h"

namespace vxtest {

// The shared corpus folder (VX_SHARED_DIR), with a trailing "/"; empty when
// it is not there, in which case tests that need it skip (and fail in CI).
std::string SharedDir();
// True when the environment variable CI is set: there a missing corpus is a
// failure, not a reason to skip.
bool RunningInCi();
// Our own small fixture files (VX_FIXTURES_DIR, else the source tree's
// tests/fixtures), with a trailing "/".
std::string FixturesDir();
// The folder of a fuzz target's regression inputs (fuzz/regressions/<target>/,
// with a trailing "/") and its files, full paths, sorted.
std::string RegressionFolder(const std::string& target);
std::vector<std::string> RegressionInputs(const std::string& target);
// Every file of a folder of the shared sample corpus (e.g. "nfe"), full paths.
std::vector<std::string> SampleFiles(const std::string& kind);
// A fresh empty temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }  // with a trailing "/"
private:
    std::string path_;
};

// Format settings whose separators differ from the display ones: "." decimal,
// "," thousands, "-" date separator, month/day/year order, "." time separator.
rtl::TFormatSettings ForeignSettings();
// Brazilian settings, those in force on every machine: "," decimal, "."
// thousands, "/" and day/month/year.
rtl::TFormatSettings BrazilianSettings();

// The same pseudo-random draws on every machine and run, for tests that make
// up their cases: each call gives a number in 0 .. n - 1.
class TSeededDraw {
public:
    explicit TSeededDraw(std::uint32_t seed) : seed_(seed) {}
    std::uint32_t operator()(std::uint32_t n) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % n;
    }

private:
    std::uint32_t seed_;
};

}  // namespace vxtest

// Skips the test, saying why, when something it needs (the corpus, a tool)
// is missing; under CI, where everything is installed, that is a failure.
// Placed after a test's other checks, it marks the test skipped (or failed)
// once they have run.
#define VX_SKIP_UNLESS(available, reason)                                                   \
    do {                                                                                    \
        if (available) break;                                                               \
        if (::vxtest::RunningInCi()) GTEST_FAIL() << reason << ", and CI is set";           \
        GTEST_SKIP() << reason;                                                             \
    } while (0)

#define VX_SKIP_WITHOUT_SHARED() VX_SKIP_UNLESS(!::vxtest::SharedDir().empty(), "no ../shared corpus")
