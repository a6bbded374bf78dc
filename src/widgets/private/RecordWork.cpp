// SPDX-License-Identifier: MIT
#include "private/RecordWork.h"

#include "private/BackgroundWork.h"
#include "private/BoxProgress.h"
#include "private/ListsFormat.h"
#include "private/RecordModel.h"
#include "private/ResponsiveWork.h"
#include "private/ValueLines.h"
#include <qvcombobox/Exception.h>

#include <QEvent>
#include <QWidget>

#include <numeric>
#include <optional>

namespace qv {

namespace {

// Holds back a deleteLater() of the host while its work waits, and asks for it
// again after, so that the work ends whole and the host goes once control is
// back in the event loop: Qt would carry the deletion out in the waiting loop,
// for a deleteLater() asked for within it.
class DeletionHold : public QObject {
public:
    explicit DeletionHold(QObject* held) : FHeld(held) {
        if (held)
            held->installEventFilter(this);
    }
    ~DeletionHold() override {
        if (!FHeld)
            return;
        FHeld->removeEventFilter(this);
        if (FAsked)
            FHeld->deleteLater();
    }
    DeletionHold(const DeletionHold&) = delete;
    DeletionHold& operator=(const DeletionHold&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != FHeld.data() || event->type() != QEvent::DeferredDelete)
            return false;
        FAsked = true;
        return true;
    }

private:
    QPointer<QObject> FHeld;
    bool FAsked = false;
};

// Holds the records against every change while it lives, and the records are
// still there.
class RecordsHold {
public:
    explicit RecordsHold(RecordModel* records) : FRecords(records) { records->Hold(true); }
    ~RecordsHold() {
        if (FRecords)
            FRecords->Hold(false);
    }
    RecordsHold(const RecordsHold&) = delete;
    RecordsHold& operator=(const RecordsHold&) = delete;

private:
    QPointer<RecordModel> FRecords;
};

// The first `count` of `lines`, all of them when they are fewer.
LineList Leading(const LineList& lines, size_t count) {
    if (lines.Count() <= count)
        return lines;
    return OutOfMemoryAsInsertLineError([&] {
        std::vector<uint32_t> first(count);
        std::iota(first.begin(), first.end(), uint32_t(0));
        return LineList::Select32(lines, first);
    });
}

// The work of a load, for any thread: what it reads of `fileName`.
auto LoadOf(const String& fileName) {
    return [fileName](WorkProgress& progress) {
        ListsRecords read = ReadListsFile(fileName, &progress);
        return RecordWork::Outcome{std::move(read.entries), std::move(read.values), nullptr};
    };
}

// The work of a sort, for any thread, of the records as they are now: the
// lines are shared, not copied.
auto SortOf(const RecordModel& records) {
    return [entries = records.Lines(), values = records.Values().Lines()](WorkProgress& progress) {
        RecordWork::Outcome sorted;
        ListsRecords lists = SortRecords(entries, values, &sorted.order, &progress);
        sorted.entries = std::move(lists.entries);
        sorted.values = std::move(lists.values);
        return sorted;
    };
}

// The work of a save, for any thread, of the records as they are now (shared,
// not copied); it gives no records.
auto SaveOf(const RecordModel& records, const String& fileName) {
    return [entries = records.Lines(), values = records.Values().Lines(),
            fileName](WorkProgress& progress) {
        WriteListsFile(fileName, entries, values, &progress);
        return RecordWork::Outcome{};
    };
}

} // namespace

RecordWork::RecordWork(RecordModel& records, QWidget& host, Shown shown, Teller tell)
    : FRecords(&records), FHost(&host), FShown(shown), FTell(std::move(tell)) {}

RecordWork::~RecordWork() = default;

// Everything the wait needs is its own, not this object's: the host, and this
// with it, may be deleted while it waits.
template <class Work> RecordWork::Outcome RecordWork::Waited(const Work& work) {
    FRecords->CheckChangeable(); // held already by work that waits below this
    const QPointer<QWidget> host = FHost;
    const RecordsHold held(FRecords);
    const DeletionHold deletion(host);
    std::optional<Outcome> outcome;
    try {
        WorkProgress progress;
        const auto run = [&] { outcome.emplace(work(progress)); };
        if (FShown == Shown::AlongWindow) {
            ResponsiveWork::Run(host, progress, run);
        } else {
            BoxProgress shown(host, FTell);
            ResponsiveWork::Run(progress, run, [&](double fraction, int elapsedMs) {
                shown.Update(fraction, elapsedMs);
            });
            shown.End();
        }
    } catch (...) {
        if (host)
            throw;
    }
    if (!host)
        throw HostGone{};
    return std::move(*outcome);
}

RecordWork::Outcome RecordWork::Load(const String& fileName) {
    return Waited(LoadOf(fileName));
}

RecordWork::Outcome RecordWork::Sort() {
    return Waited(SortOf(*FRecords));
}

// Records held by other work (one not waited for, or a wait this call is made
// from) are saved here and now, as they are: a wait here would let that work
// end inside it, into records this save holds.
void RecordWork::Save(const String& fileName) {
    FRecords->CheckValuesHaveText();
    const auto save = SaveOf(*FRecords, fileName);
    if (FRecords->Held()) {
        WorkProgress progress;
        save(progress);
        return;
    }
    Waited(save);
}

// The work runs on its thread with what it took (a file's name, shared lines);
// its outcome waits in `outcome` for the end, told here on the GUI thread.
template <class Work> void RecordWork::Started(const Work& work, Finish finish) {
    FRecords->CheckChangeable();
    if (!FBackground)
        FBackground = std::make_unique<BackgroundWork>();
    auto outcome = std::make_shared<std::optional<Outcome>>();
    auto shown =
        std::make_shared<BoxProgress>(FShown == Shown::InHost ? FHost.data() : nullptr, FTell);
    FBackground->Start(
        [work, outcome](WorkProgress& progress) { outcome->emplace(work(progress)); },
        [shown](double fraction, int elapsedMs) { shown->Update(fraction, elapsedMs); },
        [this, outcome, shown, finish = std::move(finish)](std::exception_ptr error) {
            if (FRecords)
                FRecords->Hold(false);
            shown->End();
            finish(error ? nullptr : &**outcome, error);
        });
    FRecords->Hold(true); // once started: the thread works on what it took only
}

void RecordWork::StartLoad(const String& fileName, Finish finish) {
    Started(LoadOf(fileName), std::move(finish));
}

void RecordWork::StartSort(Finish finish) {
    Started(SortOf(*FRecords), std::move(finish));
}

void RecordWork::Apply(const Outcome& outcome, size_t room) const {
    const LineList entries = Leading(outcome.entries, room), values = Leading(outcome.values, room);
    FRecords->ResetRecords(entries, values, outcome.order.get());
}

} // namespace qv
