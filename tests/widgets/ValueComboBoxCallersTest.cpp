// SPDX-License-Identifier: MIT
// The box and the program that uses it: whatever the program's timers, slots
// and memory do while the box works, every member returns true having done
// all it was asked, or false having changed nothing, and no exception reaches
// Qt's code.

#include "BoxRecords.h"
#include "Faults.h"
#include "FiveRecords.h"
#include "TempDir.h"
#include <qvcombobox/ValueComboBox.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringListModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using qv::ValueComboBox;

namespace {

const char* const fileRecords = "Tea;1\r\nMilk;2\r\n";
const QStringList fileEntries = {"Tea", "Milk"}, fileValues = {"1", "2"};

// The warnings told to Qt's message handler while this lives.
class Warnings {
public:
    Warnings() : FPrevious(qInstallMessageHandler(&Hear)) { heard = &FHeard; }
    ~Warnings() {
        qInstallMessageHandler(FPrevious);
        heard = nullptr;
    }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    const QStringList& Heard() const { return FHeard; }

private:
    static void Hear(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg && heard)
            heard->append(message);
    }

    static inline QStringList* heard = nullptr;
    QStringList FHeard;
    QtMessageHandler FPrevious;
};

// The box's three long members, each with the records it leaves.
struct LongWork {
    const char* name;
    std::function<bool(ValueComboBox&)> run;
    QStringList entries, values;
    bool keepsSelected; // the record selected before
};

const LongWork longWorks[] = {
    {"load", [](ValueComboBox& b) { return b.loadFromFile("test.dat"); }, fileEntries, fileValues,
     false},
    {"sort", [](ValueComboBox& b) { return b.sortRecords(); }, sortedEntries, sortedValues, true},
    {"save", [](ValueComboBox& b) { return b.saveToFile("saved.dat"); }, sampleEntries,
     sampleValues, true},
};

class ValueComboBoxCallersTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes("test.dat", fileRecords); }

    // A box of the sample records, the last one selected.
    static void Fill(ValueComboBox& box) {
        ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues));
        box.setCurrentIndex(4);
    }

    TempDir dir;
};

} // namespace

// What a timer or a queued call does while the work waits for its thread: a
// change of the records is refused and the work's result is whole; a
// deleteLater() is carried out after the work, and a box deleted meanwhile is
// never touched again.
TEST_F(ValueComboBoxCallersTest, WhatRunsDuringLongWorkLeavesItWhole) {
    enum class Fate { Stays, GoesAfter, GoesAtOnce };
    struct Case {
        const char* name;
        std::function<void(QPointer<ValueComboBox>&)> meanwhile;
        Fate fate;
    };
    const Case cases[] = {
        {"delete", [](QPointer<ValueComboBox>& b) { delete b.data(); }, Fate::GoesAtOnce},
        {"deleteLater", [](QPointer<ValueComboBox>& b) { b->deleteLater(); }, Fate::GoesAfter},
        {"addRecords",
         [](QPointer<ValueComboBox>& b) {
             EXPECT_FALSE(b->addRecords({"Soup"}, {"3"}));
             EXPECT_EQ(b->errorString(), heldError);
         },
         Fate::Stays},
        {"addItem", [](QPointer<ValueComboBox>& b) { b->addItem("Soup", QStringLiteral("3")); },
         Fate::Stays},
        {"removeItem", [](QPointer<ValueComboBox>& b) { b->removeItem(0); }, Fate::Stays},
        {"setItemData", [](QPointer<ValueComboBox>& b) { b->setItemData(0, QStringLiteral("9")); },
         Fate::Stays},
        {"clear", [](QPointer<ValueComboBox>& b) { b->clear(); }, Fate::Stays},
        {"sortRecords", [](QPointer<ValueComboBox>& b) { EXPECT_FALSE(b->sortRecords()); },
         Fate::Stays},
        {"loadFromFile",
         [](QPointer<ValueComboBox>& b) { EXPECT_FALSE(b->loadFromFile("test.dat")); },
         Fate::Stays},
        {"setModel",
         [](QPointer<ValueComboBox>& b) {
             QStringListModel other({"x"});
             b->setModel(&other);
             EXPECT_EQ(b->model(), b->recordsModel());
         },
         Fate::Stays},
    };
    for (const LongWork& work : longWorks)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(work.name) + " meanwhile " + c.name);
            QPointer<ValueComboBox> box = new ValueComboBox;
            Fill(*box);
            QTimer::singleShot(0, [&] { c.meanwhile(box); });
            const bool done = work.run(*box);
            if (c.fate == Fate::GoesAtOnce) {
                EXPECT_FALSE(done);
                EXPECT_TRUE(box.isNull());
                continue;
            }
            EXPECT_TRUE(done);
            EXPECT_EQ(Entries(*box), work.entries);
            EXPECT_EQ(Values(*box), work.values);
            EXPECT_EQ(box->errorString(), "");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(box.isNull(), c.fate == Fate::GoesAfter);
            delete box.data();
        }
}

// A slot of the program's that raises: one told before a change refuses it
// (false, nothing changed, the slot's message); one told of a change made goes
// no further than a warning, and the change is whole, the selection with it.
// The box's own signals are tried with the box's own members only: QComboBox's
// members tell from QComboBox's code, which Qt does not make to be unwound.
TEST_F(ValueComboBoxCallersTest, ASlotThatRaisesRefusesAChangeOrLetsItStandWhole) {
    using Connect = std::function<void(ValueComboBox&, const std::function<void()>&)>;
    struct Case {
        const char* name;
        Connect connect;
        bool refuses; // the change, told before it is made
        bool boxs;    // a signal of the box, not of its model
    };
    const auto onModel = [](auto signal) {
        return [signal](ValueComboBox& b, const std::function<void()>& slot) {
            QObject::connect(b.model(), signal, &b, slot);
        };
    };
    const auto onBox = [](auto signal) {
        return [signal](ValueComboBox& b, const std::function<void()>& slot) {
            QObject::connect(&b, signal, &b, slot);
        };
    };
    const Case cases[] = {
        {"currentValueChanged", onBox(&ValueComboBox::currentValueChanged), false, true},
        {"currentIndexChanged", onBox(&QComboBox::currentIndexChanged), false, true},
        {"currentTextChanged", onBox(&QComboBox::currentTextChanged), false, true},
        {"modelAboutToBeReset", onModel(&QAbstractItemModel::modelAboutToBeReset), false, false},
        {"modelReset", onModel(&QAbstractItemModel::modelReset), false, false},
        {"rowsAboutToBeInserted", onModel(&QAbstractItemModel::rowsAboutToBeInserted), true, false},
        {"rowsInserted", onModel(&QAbstractItemModel::rowsInserted), false, false},
        {"rowsAboutToBeRemoved", onModel(&QAbstractItemModel::rowsAboutToBeRemoved), true, false},
        {"rowsRemoved", onModel(&QAbstractItemModel::rowsRemoved), false, false},
    };
    struct Change {
        LongWork work;
        bool comboBoxs; // a member of QComboBox's
        bool fromEmpty; // made to an empty box, whose first record is then selected
    };
    std::vector<Change> changes;
    for (const LongWork& work : longWorks)
        changes.push_back({work, false, false});
    changes.push_back(
        {{"addRecords", [](ValueComboBox& b) { return b.addRecords(sampleEntries, sampleValues); },
          sampleEntries, sampleValues, false},
         false,
         true});
    changes.push_back({{"addItem",
                        [](ValueComboBox& b) {
                            b.addItem("Tea", QStringLiteral("1"));
                            return b.count() == 6;
                        },
                        sampleEntries + QStringList{"Tea"}, sampleValues + QStringList{"1"}, true},
                       true,
                       false});
    changes.push_back({{"removeItem",
                        [](ValueComboBox& b) {
                            b.removeItem(0);
                            return b.count() == 4;
                        },
                        sampleEntries.mid(1), sampleValues.mid(1), true},
                       true,
                       false});
    for (const Change& change : changes)
        for (const Case& c : cases) {
            if (c.boxs && change.comboBoxs)
                continue;
            const LongWork& work = change.work;
            SCOPED_TRACE(std::string(work.name) + " with a slot on " + c.name + " that raises");
            ValueComboBox box;
            if (!change.fromEmpty)
                Fill(box);
            const QStringList entries = Entries(box), values = Values(box);
            const QString selected = box.currentText();
            bool raised = false;
            c.connect(box, [&] {
                raised = true;
                throw std::runtime_error("The slot failed");
            });
            const Warnings warnings;
            const bool done = work.run(box);
            if (raised && c.refuses) {
                EXPECT_FALSE(done);
                EXPECT_EQ(Entries(box), entries);
                EXPECT_EQ(Values(box), values);
                if (!change.comboBoxs) {
                    EXPECT_EQ(box.errorString(), "The slot failed");
                }
                continue;
            }
            EXPECT_TRUE(done);
            EXPECT_EQ(Entries(box), work.entries);
            EXPECT_EQ(Values(box), work.values);
            EXPECT_EQ(box.currentValue(), box.itemData(box.currentIndex()).toString());
            if (work.keepsSelected) {
                EXPECT_EQ(box.currentText(), selected);
            }
            EXPECT_EQ(warnings.Heard().isEmpty(), !raised)
                << warnings.Heard().join("\n").toStdString();
        }
}

// Memory runs out in a change: the box stays as it was, and a member of
// QComboBox's that cannot return false warns.
TEST_F(ValueComboBoxCallersTest, AChangeThatRunsOutOfMemoryLeavesTheBoxAsItWas) {
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own reservations defeat an address-space limit";
    {
        // Beyond what the C library keeps at hand, as the text is.
        std::string many;
        for (int i = 0; i < 2000000; ++i)
            many += "an entry of some length;" + std::to_string(i) + "\r\n";
        WriteBytes("many.dat", many);
    }
    // Its bytes are more than the C library serves from memory it keeps at
    // hand, freed by the tests before: they need room of their own.
    const QString big(40 << 20, QChar('x'));
    struct Case {
        const char* name;
        std::function<bool(ValueComboBox&)> change; // false: refused
    };
    const Case cases[] = {
        {"addItem", [&](ValueComboBox& b) { return b.addItem(big), false; }},
        {"addItem with a value", [&](ValueComboBox& b) { return b.addItem("Tea", big), false; }},
        {"insertItem", [&](ValueComboBox& b) { return b.insertItem(0, big), false; }},
        {"setItemText", [&](ValueComboBox& b) { return b.setItemText(1, big), false; }},
        {"setItemData", [&](ValueComboBox& b) { return b.setItemData(1, big), false; }},
        {"addRecords", [&](ValueComboBox& b) { return b.addRecords({big}, {"1"}); }},
        {"loadFromFile", [&](ValueComboBox& b) { return b.loadFromFile("many.dat"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueComboBox box;
        Fill(box);
        const int code = InChild([&] {
            const Warnings warnings;
            LimitAddressSpaceGrowth(8 << 20);
            const bool changed = c.change(box);
            LiftAddressSpaceLimit();
            if (changed)
                return 1;
            if (Entries(box) != sampleEntries || Values(box) != sampleValues ||
                box.currentIndex() != 4)
                return 2;
            return box.errorString() == "Unable to insert a line" || !warnings.Heard().isEmpty()
                       ? 0
                       : 3;
        });
        EXPECT_EQ(code, 0);
    }
}

// The selected record's value is made into text only for one who asks for it:
// a long line loads within room for its bytes and little more (its text would
// take twice as many bytes again).
TEST_F(ValueComboBoxCallersTest, ALongValueIsNotMadeIntoTextUnasked) {
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own reservations defeat an address-space limit";
    constexpr size_t bytes = 48 << 20;
    WriteBytes("long.dat", std::string(bytes, 'v'));
    const int code = InChild([&] {
        ValueComboBox box;
        LimitAddressSpaceGrowth(2 * bytes + (64 << 20));
        if (!box.loadFromFile("long.dat"))
            return 1;
        LiftAddressSpaceLimit();
        return box.count() == 1 && box.currentValue().size() == qsizetype(bytes) ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
}
