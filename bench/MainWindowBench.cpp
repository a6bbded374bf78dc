// SPDX-License-Identifier: MIT
// The main window's buttons on a million records: each runs one operation of
// the component and then refreshes both list boxes.

#include "main.h"
#include "private/TextFile.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TListBox.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>

#include <sys/resource.h>

using namespace qv;

namespace {

// The process's peak resident memory so far, in MiB.
double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports KiB, so 2,097,152 becomes 2048 MiB. The mark never drops within a process, so
    // a benchmark also shows the peak of those run before it.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct MainWindow {
    explicit MainWindow(size_t records)
        : folder(std::filesystem::temp_directory_path() / "qv_bench_window") {
        // The folder must exist before it can become the current one. The test file is then
        // written under a relative name, and so lands in it.
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::vector<String> lines;
        lines.reserve(records);
        // For a million records 7919 shares no factor with the count, so each number from 0 to
        // 999999 appears in exactly one name, out of order. Record 1 is "Name7919;1" and record
        // 127 is "Name5713;127".
        for (size_t i = 0; i < records; ++i)
            lines.push_back("Name" + IntToStr(static_cast<int>((i * 7919) % records)) + ";" +
                            IntToStr(static_cast<int>(i)));
        WriteTextFile("test.dat", lines);
        form = new TfmMain(nullptr);
        // The global is pointed at this form for as long as it lives, and the destructor clears it
        // so that it doesn't keep the address of a deleted form.
        fmMain = form;
    }
    ~MainWindow() {
        delete form;
        fmMain = nullptr;
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    TfmMain* form;
};

void BM_LoadButton(benchmark::State& state) {
    MainWindow w(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        w.form->spbtLoadClick(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_LoadButton)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortButton(benchmark::State& state) {
    MainWindow w(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Loading again brings back the file's unsorted order, so that each timed click sorts the
        // same input. The reload itself isn't counted.
        state.PauseTiming();
        w.form->spbtLoadClick(nullptr);
        state.ResumeTiming();
        w.form->spbtSortClick(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortButton)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveButton(benchmark::State& state) {
    MainWindow w(static_cast<size_t>(state.range(0)));
    // Loaded once ahead of the loop, so that each timed save has the full set of records to write.
    w.form->spbtLoadClick(nullptr);
    for (auto _ : state)
        w.form->spbtSaveClick(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveButton)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One line of `range(0)` MB among the seven samples, in the shown window: each
// button runs, then the window paints itself, as a user would wait for.
struct LongLineWindow {
    explicit LongLineWindow(size_t megabytes) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        // The shift multiplies by 1,048,576, so 50 makes a line with 52,428,800 letters. It stands
        // second of the three records, which the click in BM_LongLineButtons relies on.
        WriteTextFile("test.dat",
                      {"Barns;22000", "Long;" + String(megabytes << 20, 'v'), "Coffee;48000"});
        fmMain = form = new TfmMain(nullptr);
        form->Show();
        // Painting before and after the load keeps the first layout and the first drawing of the
        // long line out of the timed loop.
        Paint();
        form->spbtLoadClick(nullptr);
        Paint();
    }
    ~LongLineWindow() {
        delete form;
        fmMain = nullptr;
        std::filesystem::remove_all(folder);
    }
    // Pending events are handled first, so that the picture shows the button's result. The grab
    // draws the widget into a pixmap, and DoNotOptimize keeps that result in use.
    void Paint() {
        QApplication::processEvents();
        benchmark::DoNotOptimize(NativeWidget(form)->grab());
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv_bench_long";
    TfmMain* form = nullptr;
};

void BM_LongLineButtons(benchmark::State& state) {
    LongLineWindow w(static_cast<size_t>(state.range(0)));
    // The position in this array is the benchmark's second argument, so its order must match the
    // numbers listed at the registration below.
    const std::function<void()> buttons[] = {
        [&] { w.form->spbtLoadClick(nullptr); },
        [&] { w.form->spbtSortClick(nullptr); },
        [&] { w.form->spbtSaveClick(nullptr); },
        [&] {
            // Index 1 is the long line, counted from 0 in file order. This case never sorts, so
            // the line is still there.
            w.form->lstbCB1->SetItemIndex(1);
            w.form->lstbCBClick(w.form->lstbCB1);
        },
    };
    for (auto _ : state) {
        // Button and paint are timed together, which makes the figure the wait until the result
        // can be seen.
        buttons[state.range(1)]();
        w.Paint();
    }
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
// range(1): 0 Load, 1 Sort list, 2 Save, 3 a click on the long line
BENCHMARK(BM_LongLineButtons)
    ->ArgsProduct({{1, 50}, {0, 1, 2, 3}})
    ->ArgNames({"MB", "button"})
    ->Unit(benchmark::kMillisecond);

} // namespace
