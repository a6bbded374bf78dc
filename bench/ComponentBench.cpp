// SPDX-License-Identifier: MIT
// Speed of the component and its controls on large lists: load, save, sort, and
// the list box refill that the main window does after each of them.

#include "private/ListsFormat.h"
#include "private/TextFile.h"
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/SysUtils.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TListBox.h>

#include <benchmark/benchmark.h>

#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

using namespace qv;

namespace {

// The generator is seeded with 42 on each call, so equal n gives equal lists and different
// benchmarks work on the same names. A shorter list is the beginning of a longer one.
std::vector<String> Names(size_t n) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<String> names(n);
    for (String& name : names) {
        // Subtracting 32 turns an ASCII lower-case letter into its capital, 'a' (97) into 'A'
        // (65). With the seven letters that follow, each name has 8 bytes.
        name.push_back(static_cast<char>(letter(random) - 32));
        for (int i = 0; i < 7; ++i)
            name.push_back(static_cast<char>(letter(random)));
    }
    return names;
}

// Member order matters: the form is declared first and so exists when the box's constructor takes
// it. The box is a plain pointer that this struct doesn't delete.
struct Window {
    Window() : form(new TForm(nullptr)), box(new TQVComboBox(form.get())) {
        box->SetParent(form.get());
    }
    // Both lists get exactly n strings, so that entry i and value i make one record.
    void Fill(size_t n) {
        box->Items()->SetAll(Names(n));
        std::vector<String> values(n);
        // The product is taken in size_t and reduced before the cast, since at a million entries
        // it passes the range of int. Entry 13 gives 102947 and so the value 2947. 7919 shares no
        // factor with 100000, so values repeat only after 100000 entries.
        for (size_t i = 0; i < n; ++i)
            values[i] = IntToStr(static_cast<int>(i * 7919 % 100000));
        box->ValueList()->SetAll(std::move(values));
    }
    std::unique_ptr<TForm> form;
    TQVComboBox* box;
};

String TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SortLists(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        // The refill puts the names back in unsorted order, since from the second pass on the sort
        // would otherwise get its own result as input. Its cost stays off the clock.
        state.PauseTiming();
        w.Fill(static_cast<size_t>(state.range(0)));
        state.ResumeTiming();
        w.box->SortLists();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLists)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveListsToFile(benchmark::State& state) {
    Window w;
    w.Fill(static_cast<size_t>(state.range(0)));
    const String file = TempFile("qv_bench_save.dat");
    for (auto _ : state)
        w.box->SaveListsToFile(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveListsToFile)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LoadListsFromFile(benchmark::State& state) {
    Window w;
    w.Fill(static_cast<size_t>(state.range(0)));
    const String file = TempFile("qv_bench_load.dat");
    // The component writes the file it will read, so the input is in its own format and holds
    // exactly the records counted below.
    w.box->SaveListsToFile(file);
    for (auto _ : state)
        w.box->LoadListsFromFile(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadListsFromFile)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What InfoPrint does: empty a list box and append a whole list to it.
void BM_ListBoxRefill(benchmark::State& state) {
    Window w;
    w.Fill(static_cast<size_t>(state.range(0)));
    auto* list = new TListBox(w.form.get());
    list->SetParent(w.form.get());
    w.form->Show();
    for (auto _ : state) {
        // Clearing belongs to the timed refill, and without it the list would grow by a whole copy
        // on each pass.
        list->Items()->Clear();
        list->Items()->AddStrings(w.box->Items());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListBoxRefill)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Entries appended one at a time, as a caller without a bulk list would.
void BM_ComboAppendEach(benchmark::State& state) {
    // Built ahead of the loop so that making the names isn't timed, only clearing and adding.
    Window w;
    const std::vector<String> names = Names(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        w.box->Items()->Clear();
        for (const String& name : names)
            w.box->Items()->Add(name);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComboAppendEach)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseLists(benchmark::State& state) {
    String text;
    for (const String& name : Names(static_cast<size_t>(state.range(0))))
        text += name + ";12345\r\n";
    // Each pass hands the parser a fresh shared copy of the text, so the time includes that copy.
    // A line takes 16 bytes (8 of name, 6 of ";12345", 2 of line end), which makes 16,000,000
    // bytes for a million records.
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseLists(std::make_shared<const String>(text)));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLists)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StrToIntDef(benchmark::State& state) {
    const String texts[] = {"48000", " -2147483648", "$FFFFFFFF", "12.5", "abc"};
    for (auto _ : state)
        for (const String& t : texts)
            benchmark::DoNotOptimize(StrToIntDef(t, 0));
    // The 5 is the number of strings in texts and has to change with it.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_StrToIntDef);

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is created, so it must be set before
    // that. The last argument 0 keeps a platform the caller has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The application gets a command line of its own, so the benchmark flags in argv go to
    // Initialize alone. Being static, it outlives the application object.
    static int qtArgc = 1;
    static char name[] = "qv_bench";
    static char* qtArgv[] = {name, nullptr};
    TApplication application(qtArgc, qtArgv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
