// SPDX-License-Identifier: MIT
// One measurement per process, for bench/run: the main window's buttons and
// the peers they are held against. Each mode prints "<milliseconds> <peak MiB>".
//
//   generate N FILE   writes N seeded, realistic records to FILE
//   family NAME N FILE  writes N records of one of the inputs that are hard to
//                     sort (see Family) to FILE
//   load | sort | save | addsave | sortsave | click   the real window, shown
//                     offscreen, working test.dat in the current folder; each
//                     figure includes the refresh and the repaint that follow
//                     the button (addsave and sortsave: "Save" after "Add
//                     strings" or "Sort list"; click: the median of 21 clicks
//                     on lines of the first list box)
//   pause WORK        the same works but click, test.dat in the current folder
//                     (loaded first for all but load): the button clicked from
//                     inside the running event loop, while a 20 ms timer ticks;
//                     prints the longest gap between its ticks (or from the last
//                     tick to the end of the button's work), and the whole work
//   keys              the real window with test.dat loaded: the slowest of a
//                     type-ahead key that matches no line and End in the first
//                     list box, a first key typed into the combo box, and
//                     opening its drop-down (each with its repaint)
//   sortedkeys        the same after "Sort list"
//   qtface OP FILE    a qv::ValueComboBox in a shown QMainWindow, FILE's records
//                     loaded: OP is one of load (loadFromFile), loadasync
//                     (loadFromFileAsync, until its finished()), add (addRecords
//                     of the same records, the lists made beforehand), sort,
//                     sortasync (sortRecordsAsync, until its finished()),
//                     popup (open the list of a non-editable box), popupedit
//                     (of an editable one), down (the Down key), end (End)
//   component OP FILE the same with a TQVComboBox on a shown form (always
//                     editable), for the OPs load, sort, popupedit, down, end
//   sizehint FILE     the first sizeHint() of a qv::ValueComboBox holding FILE's
//                     records, and of a plain QComboBox holding the same entries
//                     (addItems): prints "<ours ms> <QComboBox's ms>"
//   firstshow FILE    the same boxes, each the only widget of a window: its
//                     first show and paint, where the box measures its entries
//   typing FILE       the same boxes, editable, in shown windows: the slowest
//                     of the keys of "bocefiz" typed into the line edit (the
//                     last matches no entry, and the completer reads them all),
//                     each from the press until the event loop is idle, beside
//                     a plain QComboBox tuned for it (its completer's popup with
//                     uniformItemSizes, where it has one)
//   startup           the real window: created, shown and painted once
//   minimal           a plain Qt window: shown and painted once
//   plainqt FILE      the plain Qt way to show FILE's records: QComboBox::addItems
//                     and two QListWidget::addItems
//   sortedadds N | bulksort N   N seeded records' lines into a TStringList:
//                     one by one in sorted mode, or all at once and then sorted
//   readfloor FILE    read the file once and count its lines
//   writefloor FILE   write its bytes to a new file, fdatasync, rename over an
//                     old file of the same size (made durable 200 ms before),
//                     fsync the folder
//   filesave FILE FOLDER OTHER  the file layer's save of FILE's bytes over
//                     FOLDER/test2.dat and OTHER/test2.dat in turn, 21 times:
//                     prints the median milliseconds of each

#include "main.h"
#include "private/FileIO.h"
#include "private/TextFile.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TListBox.h>
#include <qvcombobox/TSpeedButton.h>
#include <qvcombobox/TStringList.h>
#include <qvcombobox/ValueComboBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace qv;

namespace {

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int Report(double ms) {
    std::printf("%.2f %.1f\n", ms, PeakMiB());
    return 0;
}

// Names in mixed case with accents, a fifth of them repeated, and values of
// varied length: numbers, words, now and then a ";" inside.
String Records(size_t n) {
    std::mt19937 random(20261216);
    const char* const syllables[] = {"ar", "Bo", "ce", "DA", "é",  "fi", "Gö", "ha", "ñu",
                                     "Ja", "ko", "Lé", "mi", "no", "Ør", "pa", "qu", "Ri",
                                     "sa", "To", "ü",  "va", "We", "xi", "Yo", "zu"};
    auto pick = [&](size_t count) { return size_t(random() % count); };
    std::vector<String> pool;
    String text;
    text.reserve(n * 18);
    for (size_t i = 0; i < n; ++i) {
        String name;
        if (!pool.empty() && pick(5) == 0) {
            name = pool[pick(pool.size())];
        } else {
            for (size_t k = 2 + pick(3); k > 0; --k)
                name += syllables[pick(std::size(syllables))];
            if (pick(4) == 0)
                name.append(" ").append(syllables[pick(std::size(syllables))]);
            pool.push_back(name);
        }
        String value = IntToStr(int(random() % 100000));
        if (pick(10) == 0)
            value.insert(0, syllables[pick(std::size(syllables))]);
        if (pick(50) == 0)
            value.append(";").append(IntToStr(int(pick(100))));
        text.append(name).append(";").append(value).append("\r\n");
    }
    return text;
}

// Inputs that defeat an ordering by key prefixes: "tied" (two records of 1 MB
// equal but for their last letter; N is ignored), "shared" (records of 10 kB
// sharing their first 9,990 bytes), "head" (paths under one 100-byte folder),
// "accents" (case and accents deciding after a 60-byte head), "repeated" (one
// record N times), "ordered" and "reversed" (input already in order, or in
// reverse order), "joined" (two runs in order), "added" (records in order,
// then 1% more in no order) and "numbered" ("record 12345678" in no order).
String Family(const String& name, size_t n) {
    std::mt19937 random(20261216);
    const char* const words[] = {"r\xc3\xa9sum\xc3\xa9", "Resume", "R\xc3\x89SUM\xc3\x89", "resume",
                                 "r\xc3\xa9sume",        "RESUME", "Ol\xc3\xa9",           "ole"};
    auto number = [&] { return IntToStr(int(random() % 1000000)); };
    String text;
    auto add = [&](const String& entry, const String& value) {
        text.append(entry).append(";").append(value).append("\r\n");
    };
    if (name == "tied") {
        add(String(1 << 20, 'a') + "z", "1");
        add(String(1 << 20, 'a') + "b", "2");
    } else if (name == "shared") {
        const String head(9990, 'k');
        for (size_t i = 0; i < n; ++i)
            add(head + number(), number());
    } else if (name == "head") {
        const String head = "https://files.example.org/" + String(73, 'd') + "/";
        for (size_t i = 0; i < n; ++i)
            add(head + words[random() % 8] + "/" + number(), number());
    } else if (name == "accents") {
        const String head(60, 'h');
        for (size_t i = 0; i < n; ++i)
            add(head + words[random() % 8] + number(), number());
    } else if (name == "repeated") {
        for (size_t i = 0; i < n; ++i)
            add("Smith", "34000");
    } else if (name == "ordered" || name == "reversed") {
        for (size_t i = 0; i < n; ++i) {
            const size_t k = name == "ordered" ? i : n - 1 - i;
            add("record " + IntToStr(int(10000000 + k)), IntToStr(int(k)));
        }
    } else if (name == "numbered") { // numbered records in no order, tied past "record 1"
        for (size_t i = 0; i < n; ++i)
            add("record " + IntToStr(int(10000000 + random() % 90000000)), number());
    } else if (name == "joined") { // two files of records in order, one after the other
        for (size_t half = 0; half < 2; ++half)
            for (size_t i = half; i < n; i += 2)
                add("record " + IntToStr(int(10000000 + i)), IntToStr(int(i)));
    } else if (name == "added") { // records in order, then 1% more in no order
        for (size_t i = 0; i < n - n / 100; ++i)
            add("record " + IntToStr(int(10000000 + 2 * i)), IntToStr(int(i)));
        for (size_t i = 0; i < n / 100; ++i)
            add("record " + IntToStr(int(10000000 + random() % (2 * n))), number());
    } else {
        std::fprintf(stderr, "qv_compare: unknown family '%s'\n", name.c_str());
        std::exit(2);
    }
    return text;
}

struct ShownWindow {
    ShownWindow() {
        Application->CreateForm(fmMain);
        fmMain->Show();
        Paint();
    }
    static void Paint() {
        QApplication::processEvents();
        NativeWidget(fmMain)->repaint();
    }
};

double TimedButton(const std::function<void(TfmMain*)>& press) {
    ShownWindow window;
    return Milliseconds([&] {
        press(fmMain);
        ShownWindow::Paint();
    });
}

// The work of `op` on a shown combo box `combo` holding FILE's records, with
// its repaint: the operations both faces share.
// FILE's records as a Qt program reads them: the whole file as a QString,
// split into lines and each at its first ";".
void SplitTheQtWay(const char* file, QStringList& entries, QStringList& values) {
    const String bytes = ReadWholeFile(file);
    for (const QString& line : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype semicolon = line.indexOf(';');
        entries << (semicolon < 0 ? line : line.left(semicolon));
        values << (semicolon < 0 ? line : line.mid(semicolon + 1));
    }
}

void Repaint(QWidget* window) {
    QApplication::processEvents();
    window->repaint();
}

double ComboOpMs(const String& op, QComboBox* combo, const std::function<void()>& sort) {
    combo->window()->show();
    combo->setFocus();
    Repaint(combo->window());
    combo->setCurrentIndex(combo->count() / 2);
    QApplication::processEvents();
    const auto repaint = [&] { Repaint(combo->window()); };
    if (op == "sort")
        return Milliseconds([&] {
            sort();
            repaint();
        });
    if (op == "popup" || op == "popupedit")
        return Milliseconds([&] {
            combo->showPopup();
            repaint();
        });
    if (op == "down" || op == "end")
        return Milliseconds([&] {
            QTest::keyClick(combo, op == "down" ? Qt::Key_Down : Qt::Key_End);
            repaint();
        });
    std::fprintf(stderr, "qv_compare: unknown operation '%s'\n", op.c_str());
    std::exit(2);
}

double QtFaceMs(const String& op, const char* file) {
    QMainWindow window;
    auto* combo = new ValueComboBox;
    window.setCentralWidget(new QWidget);
    (new QVBoxLayout(window.centralWidget()))->addWidget(combo);
    window.resize(378, 308);
    combo->setEditable(op == "popupedit" || op == "add");
    // The asynchronous members' work, until its end is told.
    const auto untilFinished = [&](const std::function<bool()>& start) {
        bool done = false;
        QObject::connect(combo, &ValueComboBox::finished, [&] { done = true; });
        if (!start())
            std::exit(1);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    if (op == "load" || op == "loadasync" || op == "add") {
        window.show();
        Repaint(&window);
    }
    if (op == "load")
        return Milliseconds([&] {
            combo->loadFromFile(QString::fromLocal8Bit(file));
            Repaint(&window);
        });
    if (op == "loadasync")
        return Milliseconds([&] {
            untilFinished([&] { return combo->loadFromFileAsync(QString::fromLocal8Bit(file)); });
            Repaint(&window);
        });
    if (op == "add") {
        QStringList texts, values;
        SplitTheQtWay(file, texts, values);
        return Milliseconds([&] {
            combo->addRecords(texts, values);
            Repaint(&window);
        });
    }
    if (!combo->loadFromFile(QString::fromLocal8Bit(file)))
        std::exit(1);
    if (op == "sortasync")
        return ComboOpMs("sort", combo,
                         [&] { untilFinished([&] { return combo->sortRecordsAsync(); }); });
    return ComboOpMs(op, combo, [&] { combo->sortRecords(); });
}

// The Qt face and a plain QComboBox side by side, FILE's entries in each.
enum class Face { Ours, Plain };

// A box of `face` holding FILE's records, the only widget of a window.
struct BoxWindow {
    BoxWindow(Face face, const char* file) {
        if (face == Face::Ours) {
            auto* ours = new ValueComboBox;
            if (!ours->loadFromFile(QString::fromLocal8Bit(file)))
                std::exit(1);
            box = ours;
        } else {
            QStringList entries, values;
            SplitTheQtWay(file, entries, values);
            box = new QComboBox;
            box->addItems(entries);
        }
        (new QVBoxLayout(&window))->addWidget(box);
    }
    QWidget window;
    QComboBox* box;
};

// Until the event loop has nothing left to do.
void Idle() {
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

double SizeHintMs(Face face, const char* file) {
    BoxWindow shown(face, file);
    int width = 0;
    const double ms = Milliseconds([&] { width = shown.box->sizeHint().width(); });
    std::fprintf(stderr, "sizeHint width %d\n", width);
    return ms;
}

double FirstShowMs(Face face, const char* file) {
    BoxWindow shown(face, file);
    const double ms = Milliseconds([&] {
        shown.window.show();
        Idle();
        shown.window.repaint();
    });
    std::fprintf(stderr, "shown width %d\n", shown.box->width());
    return ms;
}

// The slowest of the keys typed into an editable box's line edit.
double TypingMs(Face face, const char* file) {
    BoxWindow shown(face, file);
    shown.box->setEditable(true);
    if (face == Face::Plain) // what a Qt program tunes for a long list, where there is a popup
        if (auto* popup = qobject_cast<QListView*>(shown.box->completer()->popup()))
            popup->setUniformItemSizes(true);
    shown.window.show();
    Idle();
    QLineEdit* edit = shown.box->lineEdit();
    edit->setFocus();
    edit->clear();
    Idle();
    std::vector<double> keys;
    for (const Qt::Key key :
         {Qt::Key_B, Qt::Key_O, Qt::Key_C, Qt::Key_E, Qt::Key_F, Qt::Key_I, Qt::Key_Z})
        keys.push_back(Milliseconds([&] {
            QTest::keyClick(edit, key);
            Idle();
        }));
    std::fprintf(stderr, "typed \"%s\", %d completions:", qPrintable(edit->text()),
                 shown.box->completer()->completionCount());
    for (const double ms : keys)
        std::fprintf(stderr, " %.2f", ms);
    std::fprintf(stderr, "\n");
    return *std::max_element(keys.begin(), keys.end());
}

// "<ours ms> <QComboBox's ms>" of `measure`, ours first, in one process.
int SideBySideOfFaces(double (*measure)(Face, const char*), const char* file) {
    const double ours = measure(Face::Ours, file);
    const double plain = measure(Face::Plain, file);
    std::printf("%.2f %.2f\n", ours, plain);
    return 0;
}

double ComponentMs(const String& op, const char* file) {
    TForm form(nullptr);
    auto* box = new TQVComboBox(&form);
    box->SetParent(&form);
    if (op == "load") {
        QWidget* window = box->Handle()->window();
        window->show();
        Repaint(window);
        return Milliseconds([&] {
            box->LoadListsFromFile(file);
            Repaint(window);
        });
    }
    box->LoadListsFromFile(file);
    return ComboOpMs(op, static_cast<QComboBox*>(box->Handle()), [&] { box->SortLists(); });
}

// The event loop's longest pause while `button` is clicked from inside it: the
// longest gap of a 20 ms timer's ticks, up to the end of the click's work.
// Prints "<longest gap ms> <whole work ms>".
int LongestPause(TControl* button) {
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0, work = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        ticker.start(20);
        clock.start();
        static_cast<QAbstractButton*>(NativeWidget(button))->click();
        tick();
        work = clock.nsecsElapsed();
        loop.quit();
    });
    loop.exec();
    std::printf("%.2f %.2f\n", double(longest) / 1e6, double(work) / 1e6);
    return 0;
}

// The window made ready for a work: loaded first, for every work but "load";
// then sorted ("sortsave") or given "Add strings" ("addsave"). Gives the
// button that does the work itself.
TControl* Prepared(const String& work) {
    if (work != "load")
        fmMain->spbtLoadClick(nullptr);
    if (work == "sortsave")
        fmMain->spbtSortClick(nullptr);
    if (work == "addsave")
        fmMain->spbtAddClick(nullptr);
    ShownWindow::Paint();
    if (work == "load")
        return fmMain->spbtLoad;
    return work == "sort" ? fmMain->spbtSort : fmMain->spbtSave;
}

bool Prepares(const String& work) {
    return work == "load" || work == "sort" || work == "save" || work == "sortsave" ||
           work == "addsave";
}

int Run(const String& mode, int argc, char** argv) {
    if (mode == "pause" && argc > 2 && Prepares(argv[2])) {
        ShownWindow window;
        return LongestPause(Prepared(argv[2]));
    }
    if (mode == "load")
        return Report(TimedButton([](TfmMain* f) { f->spbtLoadClick(nullptr); }));
    if (mode != "load" && Prepares(mode)) {
        ShownWindow window;
        TControl* const button = Prepared(mode);
        return Report(Milliseconds([&] {
            static_cast<QAbstractButton*>(NativeWidget(button))->click();
            ShownWindow::Paint();
        }));
    }
    if (mode == "click") { // the median of 21 clicks on lines around the middle
        ShownWindow window;
        fmMain->spbtLoadClick(nullptr);
        ShownWindow::Paint();
        const int middle = fmMain->lstbCB1->Items()->Count() / 2;
        std::vector<double> clicks;
        for (int k = 0; k < 21; ++k)
            clicks.push_back(Milliseconds([&] {
                fmMain->lstbCB1->SetItemIndex(middle + k % 5);
                fmMain->lstbCBClick(fmMain->lstbCB1);
                ShownWindow::Paint();
            }));
        std::nth_element(clicks.begin(), clicks.begin() + 10, clicks.end());
        return Report(clicks[10]);
    }
    if (mode == "keys" || mode == "sortedkeys") {
        ShownWindow window;
        fmMain->spbtLoadClick(nullptr);
        if (mode == "sortedkeys")
            fmMain->spbtSortClick(nullptr);
        ShownWindow::Paint();
        QWidget* list = NativeWidget(fmMain->lstbCB1);
        auto* combo = static_cast<QComboBox*>(NativeWidget(fmMain->QVComboBox));
        auto timed = [&](QWidget* target, const std::function<void()>& input) {
            target->setFocus();
            QApplication::processEvents();
            const double ms = Milliseconds([&] {
                input();
                ShownWindow::Paint();
            });
            std::fprintf(stderr, "%.2f ", ms);
            return ms;
        };
        const double slowest = std::max({timed(list, [&] { QTest::keyClick(list, Qt::Key_I); }),
                                         timed(list, [&] { QTest::keyClick(list, Qt::Key_End); }),
                                         timed(combo, [&] { QTest::keyClick(combo, Qt::Key_A); }),
                                         timed(combo, [&] { combo->showPopup(); })});
        combo->hidePopup();
        std::fprintf(stderr, "\n");
        return Report(slowest);
    }
    if ((mode == "qtface" || mode == "component") && argc > 3)
        return Report(mode == "qtface" ? QtFaceMs(argv[2], argv[3])
                                       : ComponentMs(argv[2], argv[3]));
    if (mode == "sizehint" && argc > 2)
        return SideBySideOfFaces(SizeHintMs, argv[2]);
    if (mode == "firstshow" && argc > 2)
        return SideBySideOfFaces(FirstShowMs, argv[2]);
    if (mode == "typing" && argc > 2)
        return SideBySideOfFaces(TypingMs, argv[2]);
    if (mode == "plainqt" && argc > 2) {
        return Report(Milliseconds([&] {
            QStringList entries, values;
            SplitTheQtWay(argv[2], entries, values);
            auto* window = new QWidget;
            auto* combo = new QComboBox(window);
            combo->setEditable(true);
            combo->addItems(entries);
            (new QListWidget(window))->addItems(entries);
            (new QListWidget(window))->addItems(values);
            window->show();
            QApplication::processEvents();
            window->repaint();
        }));
    }
    std::fprintf(stderr, "qv_compare: unknown mode '%s'\n", mode.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const String mode = argc > 1 ? argv[1] : "";
    if (mode == "generate" && argc > 3) {
        const String text = Records(std::strtoul(argv[2], nullptr, 10));
        ReplaceFile(argv[3], text.data(), text.size());
        return 0;
    }
    if (mode == "family" && argc > 4) {
        const String text = Family(argv[2], std::strtoul(argv[3], nullptr, 10));
        ReplaceFile(argv[4], text.data(), text.size());
        return 0;
    }
    if ((mode == "sortedadds" || mode == "bulksort") && argc > 2) {
        const std::vector<String> lines =
            SplitTextLines(
                std::make_shared<const String>(Records(std::strtoul(argv[2], nullptr, 10))))
                .ToVector();
        TStringList list;
        const double ms = Milliseconds([&] {
            if (mode == "bulksort") {
                list.SetAll(lines);
                list.SetSorted(true);
                return;
            }
            list.SetSorted(true);
            for (const String& line : lines)
                list.Add(line);
            list.Strings(0); // every line in its place
        });
        return list.Count() == int(lines.size()) ? Report(ms) : 1;
    }
    if (mode == "readfloor" && argc > 2) {
        size_t lines = 0;
        const double ms = Milliseconds([&] {
            const String bytes = ReadWholeFile(argv[2]);
            lines = size_t(std::count(bytes.begin(), bytes.end(), '\n'));
        });
        return lines > 0 || ms >= 0 ? Report(ms) : 1;
    }
    if (mode == "writefloor" && argc > 2) {
        const String bytes = ReadWholeFile(argv[2]);
        const String target = String(argv[2]) + ".floor";
        ReplaceFile(target, bytes.data(), bytes.size()); // an old file to rename over
        // A user's save comes well after the disk's last write, as the window's
        // does after its start and load; a save just after one is about half as
        // dear (at 1k records 0.7-0.9 ms against 1.2-1.5 ms 200 ms later).
        usleep(200 * 1000);
        const double ms = Milliseconds([&] {
            const String temporary = target + ".new";
            const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
                fdatasync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), target.c_str()))
                std::exit(1);
            const size_t slash = target.rfind('/');
            const String folderName = slash == String::npos ? "." : target.substr(0, slash + 1);
            const int folder = open(folderName.c_str(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || fsync(folder) != 0 || close(folder) != 0)
                std::exit(1);
        });
        unlink(target.c_str());
        return Report(ms);
    }
    if (mode == "filesave" && argc > 4) {
        const String bytes = ReadWholeFile(argv[2]);
        const String targets[] = {String(argv[3]) + "/test2.dat", String(argv[4]) + "/test2.dat"};
        std::vector<double> times[2];
        for (const String& target : targets)
            ReplaceFile(target, bytes.data(), bytes.size()); // an old file to replace
        for (int i = 0; i < 21; ++i)
            for (int t = 0; t < 2; ++t)
                times[t].push_back(
                    Milliseconds([&] { ReplaceFile(targets[t], bytes.data(), bytes.size()); }));
        for (int t = 0; t < 2; ++t) {
            std::nth_element(times[t].begin(), times[t].begin() + 10, times[t].end());
            unlink(targets[t].c_str());
        }
        std::printf("%.3f %.3f\n", times[0][10], times[1][10]);
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (mode == "minimal") {
        const auto start = std::chrono::steady_clock::now();
        QApplication app(argc, argv);
        QWidget window;
        window.resize(378, 308);
        window.show();
        QApplication::processEvents();
        window.repaint();
        return Report(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    const auto start = std::chrono::steady_clock::now();
    TApplication application(argc, argv);
    if (mode == "startup") {
        ShownWindow window;
        return Report(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return Run(mode, argc, argv);
}
