// SPDX-License-Identifier: MIT
// Long work a Qt program does not wait for: loadFromFileAsync() and
// sortRecordsAsync() return at once, the records as they were until
// finished(), and the box shows its progress inside itself only, whichever way
// its work runs.

#include "BoxRecords.h"
#include "FiveRecords.h"
#include "ModelSignals.h"
#include "TempDir.h"
#include <qvcombobox/ValueComboBox.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using qv::ValueComboBox;

namespace {

const QStringList fileEntries = {"Tea", "Milk", "Bread"}, fileValues = {"1", "2", "3"};
constexpr int BigCount = 400000;

// The entry of record i of the big file: in no order, so that its sort works.
QString BigEntry(int i) {
    return QStringLiteral("Name %1").arg((qint64(i) * 7919) % BigCount, 6, 10, QLatin1Char('0'));
}

class ValueComboBoxAsync : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes("test.dat", "Tea;1\r\nMilk;2\r\nBread;3\r\n");
        std::string big;
        for (int i = 0; i < BigCount; ++i)
            big += BigEntry(i).toStdString() + ";" + std::to_string(i) + "\r\n";
        WriteBytes("big.dat", big);
    }

    // A box of the sample records, the last one selected.
    static void Fill(ValueComboBox& box) {
        ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues));
        box.setCurrentIndex(4);
    }

    // Waits for the finished() of work that has started, and gives its `ok`.
    static bool Finished(QSignalSpy& finished) {
        if (finished.isEmpty() && !finished.wait(120000))
            ADD_FAILURE() << "the work never finished";
        EXPECT_EQ(finished.size(), 1) << "one finished() a work";
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    TempDir dir;
};

// The box's two members that run without waiting, each with what it leaves.
struct AsyncWork {
    const char* name;
    std::function<bool(ValueComboBox&)> start;
    QStringList entries, values;
    int selected;           // without a placeholder
    int selectedWithHolder; // with one
};

const AsyncWork asyncWorks[] = {
    {"load", [](ValueComboBox& b) { return b.loadFromFileAsync("test.dat"); }, fileEntries,
     fileValues, 0, -1},
    {"sort", [](ValueComboBox& b) { return b.sortRecordsAsync(); }, sortedEntries, sortedValues, 2,
     2},
};

// Started, each ends in finished(true) with what its waiting twin leaves: the
// load selects the first record (none with a placeholder), the sort keeps the
// selected one; maxCount() holds for the load.
TEST_F(ValueComboBoxAsync, EachEndsInFinishedWithTheRecordsAndTheSelection) {
    for (const AsyncWork& work : asyncWorks)
        for (const bool placeholder : {false, true}) {
            SCOPED_TRACE(std::string(work.name) + (placeholder ? " with a placeholder" : ""));
            ValueComboBox box;
            if (placeholder)
                box.setPlaceholderText("Pick one");
            Fill(box);
            QSignalSpy finished(&box, &ValueComboBox::finished);
            ASSERT_TRUE(work.start(box)) << box.errorString().toStdString();
            EXPECT_TRUE(finished.isEmpty()) << "told only once control is back in the loop";
            EXPECT_TRUE(Finished(finished)) << box.errorString().toStdString();
            EXPECT_EQ(Entries(box), work.entries);
            EXPECT_EQ(Values(box), work.values);
            EXPECT_EQ(box.currentIndex(), placeholder ? work.selectedWithHolder : work.selected);
            EXPECT_EQ(box.errorString(), "");
        }
    ValueComboBox box;
    box.setMaxCount(2);
    QSignalSpy finished(&box, &ValueComboBox::finished);
    ASSERT_TRUE(box.loadFromFileAsync("test.dat"));
    EXPECT_TRUE(Finished(finished));
    EXPECT_EQ(Entries(box), fileEntries.first(2));
}

// A file that cannot be read ends in finished(false), the records as they
// were, errorString() what loadFromFile() says.
TEST_F(ValueComboBoxAsync, AMissingFileEndsInFinishedFalse) {
    ValueComboBox box;
    Fill(box);
    ASSERT_FALSE(box.loadFromFile("missing.dat"));
    const QString waitedError = box.errorString();
    ASSERT_FALSE(waitedError.isEmpty());
    QSignalSpy finished(&box, &ValueComboBox::finished);
    ASSERT_TRUE(box.loadFromFileAsync("missing.dat"));
    EXPECT_FALSE(Finished(finished));
    EXPECT_EQ(box.errorString(), waitedError);
    EXPECT_EQ(Entries(box), sampleEntries);
    EXPECT_EQ(box.currentIndex(), 4);
    EXPECT_TRUE(box.addRecords({"Tea"}, {"1"})) << "the records are held no more";
}

// While a work runs, every other work and change of the records is refused
// with errorString() saying why, and the running one ends whole, told once.
TEST_F(ValueComboBoxAsync, ASecondCallWhileOneRunsIsRefused) {
    const std::vector<std::pair<const char*, std::function<bool(ValueComboBox&)>>> seconds = {
        {"loadFromFileAsync", [](ValueComboBox& b) { return b.loadFromFileAsync("test.dat"); }},
        {"sortRecordsAsync", [](ValueComboBox& b) { return b.sortRecordsAsync(); }},
        {"loadFromFile", [](ValueComboBox& b) { return b.loadFromFile("test.dat"); }},
        {"sortRecords", [](ValueComboBox& b) { return b.sortRecords(); }},
        {"addRecords", [](ValueComboBox& b) { return b.addRecords({"Tea"}, {"1"}); }},
    };
    ValueComboBox box;
    Fill(box);
    QSignalSpy finished(&box, &ValueComboBox::finished);
    ASSERT_TRUE(box.loadFromFileAsync("big.dat"));
    for (const auto& [name, second] : seconds) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(second(box));
        EXPECT_EQ(box.errorString(), heldError);
        EXPECT_EQ(Entries(box), sampleEntries);
    }
    EXPECT_TRUE(box.saveToFile("saved.dat")) << "the records as they are";
    EXPECT_TRUE(Finished(finished)) << box.errorString().toStdString();
    EXPECT_EQ(box.count(), BigCount);
    EXPECT_EQ(box.itemText(1), BigEntry(1));
    EXPECT_EQ(box.itemData(1).toString(), "1");
    EXPECT_EQ(finished.size(), 1) << "the refused calls tell nothing";
}

// The records are as they were, and held, until finished(): a call queued
// before the load starts runs before its end is told, and a timer's slot
// meanwhile sees them unchanged.
TEST_F(ValueComboBoxAsync, TheRecordsAreUnchangedUntilFinished) {
    for (const AsyncWork& work : asyncWorks) {
        SCOPED_TRACE(work.name);
        ValueComboBox box;
        Fill(box);
        bool done = false;
        int seen = 0, unchanged = 0;
        const auto look = [&] {
            if (done)
                return;
            ++seen;
            if (Entries(box) == sampleEntries && Values(box) == sampleValues &&
                box.currentIndex() == 4 && !box.addRecords({"Tea"}, {"1"}))
                ++unchanged;
        };
        QMetaObject::invokeMethod(&box, look, Qt::QueuedConnection);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, look);
        timer.start(0);
        QObject::connect(&box, &ValueComboBox::finished, [&] { done = true; });
        QSignalSpy finished(&box, &ValueComboBox::finished);
        ASSERT_TRUE(work.start(box));
        EXPECT_TRUE(Finished(finished));
        EXPECT_GE(seen, 1);
        EXPECT_EQ(unchanged, seen);
        EXPECT_EQ(Entries(box), work.entries);
    }
}

// progressChanged() rises from 0 to 100 and tells 100 last, before finished(),
// for the work waited for as for the other.
TEST_F(ValueComboBoxAsync, ProgressRisesAndEndsAtAHundred) {
    const std::vector<std::pair<const char*, std::function<void(ValueComboBox&)>>> loads = {
        {"loadFromFile", [](ValueComboBox& b) { EXPECT_TRUE(b.loadFromFile("big.dat")); }},
        {"loadFromFileAsync",
         [](ValueComboBox& b) {
             QSignalSpy finished(&b, &ValueComboBox::finished);
             ASSERT_TRUE(b.loadFromFileAsync("big.dat"));
             EXPECT_TRUE(Finished(finished));
         }},
        {"sortRecordsAsync",
         [](ValueComboBox& b) {
             QSignalSpy finished(&b, &ValueComboBox::finished);
             ASSERT_TRUE(b.sortRecordsAsync());
             EXPECT_TRUE(Finished(finished));
         }},
    };
    ValueComboBox box;
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        QList<int> told;
        bool finishedAfterAHundred = true; // when finished() is told
        const auto heard = QObject::connect(&box, &ValueComboBox::progressChanged,
                                            [&](int percent) { told << percent; });
        const auto ended = QObject::connect(&box, &ValueComboBox::finished, [&] {
            finishedAfterAHundred = !told.isEmpty() && told.last() == 100;
        });
        load(box);
        QObject::disconnect(heard);
        QObject::disconnect(ended);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last(), 100);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_GE(told.first(), 0);
        EXPECT_EQ(told.count(100), 1);
        EXPECT_TRUE(finishedAfterAHundred);
    }
}

// User input is served while the work runs: a key queued before a sort starts
// picks the next record before the sort ends, and that record stays selected.
TEST_F(ValueComboBoxAsync, UserInputIsServedMeanwhile) {
    ValueComboBox box;
    Fill(box);
    box.setCurrentIndex(0); // Barns; the next is Arnold
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QApplication::postEvent(&box, new QKeyEvent(type, Qt::Key_Down, Qt::NoModifier));
    QSignalSpy finished(&box, &ValueComboBox::finished);
    ASSERT_TRUE(box.sortRecordsAsync());
    EXPECT_TRUE(Finished(finished));
    EXPECT_EQ(box.currentText(), "Arnold");
    EXPECT_EQ(box.currentIndex(), 0);
}

// A box deleted while its work runs lets the work go: nothing is told to it,
// and the work's thread ends on its own.
TEST_F(ValueComboBoxAsync, ABoxDeletedWhileItWorksIsSafe) {
    int told = 0;
    for (const auto& start : {std::function<bool(ValueComboBox&)>(
                                  [](ValueComboBox& b) { return b.loadFromFileAsync("big.dat"); }),
                              std::function<bool(ValueComboBox&)>(
                                  [](ValueComboBox& b) { return b.sortRecordsAsync(); })}) {
        auto* box = new ValueComboBox;
        ASSERT_TRUE(box->loadFromFile("big.dat"));
        QObject::connect(box, &ValueComboBox::finished, [&] { ++told; });
        QObject::connect(box, &ValueComboBox::progressChanged, [&] { ++told; });
        ASSERT_TRUE(start(*box));
        delete box;
    }
    // As long again as the work, the events of its end served meanwhile.
    ValueComboBox other;
    QSignalSpy finished(&other, &ValueComboBox::finished);
    ASSERT_TRUE(other.loadFromFileAsync("big.dat"));
    EXPECT_TRUE(Finished(finished));
    ASSERT_TRUE(other.sortRecordsAsync());
    finished.clear();
    EXPECT_TRUE(Finished(finished));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
}

// A box deleted by a slot of its finished() goes whole, as does one deleted
// later by deleteLater() from there.
TEST_F(ValueComboBoxAsync, ABoxDeletedFromItsFinishedGoesWhole) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "deleteLater" : "delete");
        QPointer<ValueComboBox> box = new ValueComboBox;
        QObject::connect(box, &ValueComboBox::finished, [&] {
            if (later)
                box->deleteLater();
            else
                delete box.data();
        });
        QSignalSpy destroyed(box.data(), &QObject::destroyed);
        ASSERT_TRUE(box->loadFromFileAsync("test.dat"));
        EXPECT_TRUE(destroyed.wait(120000));
        EXPECT_TRUE(box.isNull());
    }
}

// The widgets shown while `work` runs.
QList<QPointer<QWidget>> ShownDuring(const std::function<void()>& work) {
    class Watch : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->isWidgetType())
                shown << static_cast<QWidget*>(watched);
            return false;
        }
        QList<QPointer<QWidget>> shown;
    } watch;
    qApp->installEventFilter(&watch);
    work();
    qApp->removeEventFilter(&watch);
    return watch.shown;
}

// The box shows the progress of its long work inside itself alone: nothing is
// shown over the label and the status bar below it in its window, while a
// load or a sort of a long list runs, waited for or not.
TEST_F(ValueComboBoxAsync, ProgressIsShownInsideTheBoxOnly) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new ValueComboBox;
    auto* label = new QLabel("Below the box");
    auto* status = new QStatusBar;
    layout->addWidget(box);
    layout->addWidget(label);
    layout->addWidget(status);
    window.resize(300, 200);
    window.show();
    const std::vector<std::pair<const char*, std::function<void()>>> works = {
        {"loadFromFile", [&] { EXPECT_TRUE(box->loadFromFile("big.dat")); }},
        {"sortRecords", [&] { EXPECT_TRUE(box->sortRecords()); }},
        {"loadFromFileAsync",
         [&] {
             QSignalSpy finished(box, &ValueComboBox::finished);
             ASSERT_TRUE(box->loadFromFileAsync("big.dat"));
             EXPECT_TRUE(Finished(finished));
         }},
        {"sortRecordsAsync",
         [&] {
             ASSERT_TRUE(box->loadFromFile("big.dat"));
             QSignalSpy finished(box, &ValueComboBox::finished);
             ASSERT_TRUE(box->sortRecordsAsync());
             EXPECT_TRUE(Finished(finished));
         }},
    };
    const QRect boxArea(box->mapTo(&window, QPoint(0, 0)), box->size());
    for (const auto& [name, work] : works) {
        SCOPED_TRACE(name);
        const QList<QWidget*> before = window.findChildren<QWidget*>();
        for (const QPointer<QWidget>& shown : ShownDuring(work)) {
            if (!shown || shown->window() != &window || shown == box || shown == &window)
                continue;
            EXPECT_TRUE(box->isAncestorOf(shown)) << shown->metaObject()->className();
            EXPECT_TRUE(
                boxArea.contains(QRect(shown->mapTo(&window, QPoint(0, 0)), shown->size())));
        }
        EXPECT_EQ(window.findChildren<QWidget*>(), before) << "nothing is left of the work";
    }
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(status->isVisible());
}

// A load reaches the model in one reset, the values with the entries, waited
// for or not.
TEST_F(ValueComboBoxAsync, ALoadReachesTheModelInOneReset) {
    ValueComboBox box;
    Fill(box);
    const ModelSignals told(box.model());
    ASSERT_TRUE(box.loadFromFile("test.dat"));
    EXPECT_EQ(told.Told(), ModelSignals::OneReset()) << "loadFromFile";
    QSignalSpy finished(&box, &ValueComboBox::finished);
    ASSERT_TRUE(box.loadFromFileAsync("test.dat"));
    EXPECT_TRUE(Finished(finished));
    EXPECT_EQ(told.Told(), ModelSignals::OneReset() + ModelSignals::OneReset())
        << "loadFromFileAsync";
    EXPECT_EQ(Values(box), fileValues);
}

} // namespace

// A model of the program's own: its sort, which is the model's, is done at
// once and told by finished() from the event loop, as any async work's end;
// a load, which would fill the box's own records, does not start.
TEST_F(ValueComboBoxAsync, AProgramsModelSortsAtOnceAndIsNotLoaded) {
    QStandardItemModel model;
    for (const char* name : {"Zorro", "Barns", "Coffee"})
        model.appendRow(new QStandardItem(name));
    ValueComboBox box;
    box.setModel(&model);
    box.setCurrentIndex(2);
    QSignalSpy finished(&box, &ValueComboBox::finished);
    ASSERT_TRUE(box.sortRecordsAsync());
    EXPECT_EQ(box.itemText(0), "Barns") << "sorted by the model, here and now";
    EXPECT_EQ(box.currentText(), "Coffee");
    EXPECT_TRUE(finished.isEmpty()) << "told from the event loop, not from inside the call";
    EXPECT_TRUE(Finished(finished));

    EXPECT_FALSE(box.loadFromFileAsync("test.dat"));
    EXPECT_EQ(box.errorString(),
              "The combo box shows a model of the program's own, which it does not fill");
    QApplication::processEvents();
    EXPECT_EQ(finished.size(), 1) << "a load that did not start tells nothing";
    EXPECT_EQ(model.rowCount(), 3);
}
