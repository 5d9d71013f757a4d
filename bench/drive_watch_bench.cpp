// What a folder change costs the window beside a mount table of 20, 2,000
// and 5,000 mounts (a desktop's, a machine running containers, a server
// with many automounted shares): the folder list enters a folder (its
// subfolders read, the mount table read once and handed on to the file list
// and the drive box). A third of the mounts are local drives whose mount
// points are there, a third pseudo file systems, a third network shares
// (asked nothing). The two folders entered in turn hold ten subfolders and
// ten files each. The window is the program's own (not shown), on the
// offscreen platform.
//
// Then a mount event (the table changed: read once, followed by the lists),
// and the mount table alone: read and found in (TMountTable, MountOf of a
// folder), and the drive list's volumes sought in it (once per table).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "app/WebEngineSetup.h"
#include "rtl/Files.h"

namespace {

namespace fs = std::filesystem;

// The folders, and a mount table of each size, written once, removed at exit.
struct Place {
    Place() {
        std::string pattern = (fs::temp_directory_path() / "drive_watch_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        for (const char* folder : {"/home/a", "/home/b"}) {
            for (int i = 0; i < 10; ++i) {
                fs::create_directories(root + folder + "/pasta" + std::to_string(i));
                rtl::WriteFileBytes(root + folder + "/nota" + std::to_string(i) + ".xml", "<a/>");
            }
        }
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    }
    ~Place() { fs::remove_all(root); }
    std::string Table(int mounts) const {
        const std::string path = root + "/mounts-" + std::to_string(mounts);
        if (fs::exists(path)) return path;
        std::string text = "/dev/vda / ext4 rw 0 0\n";
        for (int i = 1; i < mounts; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 3) {
            case 0:
                fs::create_directories(root + "/media/disco" + n);
                text += "/dev/sd" + n + " " + root + "/media/disco" + n + " ext4 rw,relatime 0 0\n";
                break;
            case 1:
                text += "tmpfs /run/container/" + n + " tmpfs rw,nosuid,nodev 0 0\n";
                break;
            default:
                text += "servidor:/export/" + n + " " + root + "/rede/" + n + " nfs4 rw,hard 0 0\n";
            }
        }
        rtl::WriteFileBytes(path, text);
        return path;
    }
    std::string root;
};

const Place& ThePlace() {
    static const Place place;
    return place;
}

void BM_FolderChange(benchmark::State& state) {
    const Place& place = ThePlace();
    app::TDriveList::SetMountTable(QString::fromStdString(place.Table(static_cast<int>(state.range(0)))));
    app::TForm1 form;
    const QString folders[] = {QString::fromStdString(place.root + "/home/a"),
                               QString::fromStdString(place.root + "/home/b")};
    int next = 0;
    for (auto _ : state) {
        form.ListaDir->SetDirectory(folders[next]);
        next = 1 - next;
    }
    if (form.Arquivos->count() != 10 || form.Drive->count() < 1) state.SkipWithError("the lists did not follow");
    app::TDriveList::SetMountTable({});
}
BENCHMARK(BM_FolderChange)->Arg(20)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A mount event: the table changed (one mount more or less, in turn), read
// once and handed to the folder list and the drive list, as the window's
// mount watch does.
void BM_MountEvent(benchmark::State& state) {
    const Place& place = ThePlace();
    const int mounts = static_cast<int>(state.range(0));
    const QString tables[] = {QString::fromStdString(place.Table(mounts)),
                              QString::fromStdString(place.Table(mounts - 1))};
    app::TDriveList::SetMountTable(tables[0]);
    app::TForm1 form;
    form.ListaDir->SetDirectory(QString::fromStdString(place.root + "/home/a"));
    int next = 1;
    for (auto _ : state) {
        app::TDriveList::SetMountTable(tables[next]);
        const app::TMountTable table = app::ReadCurrentMountTable();
        form.ListaDir->FollowMounts(table);
        form.Drive->Refresh(table);
        next = 1 - next;
    }
    app::TDriveList::SetMountTable({});
}
BENCHMARK(BM_MountEvent)->Arg(20)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadAndFind(benchmark::State& state) {
    const Place& place = ThePlace();
    const QString table = QString::fromStdString(place.Table(static_cast<int>(state.range(0))));
    const QString folder = QString::fromStdString(place.root + "/home/a");
    for (auto _ : state) benchmark::DoNotOptimize(app::TMountTable::Read(table).MountOf(folder));
}
BENCHMARK(BM_ReadAndFind)->Arg(20)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Volumes(benchmark::State& state) {
    const Place& place = ThePlace();
    const app::TMountTable table =
        app::TMountTable::Read(QString::fromStdString(place.Table(static_cast<int>(state.range(0)))));
    for (auto _ : state) benchmark::DoNotOptimize(table.Volumes());
}
BENCHMARK(BM_Volumes)->Arg(20)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app::PrepareWebEngine();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
