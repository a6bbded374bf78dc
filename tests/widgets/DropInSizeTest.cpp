// SPDX-License-Identifier: MIT
// qv::ValueComboBox's size in place of a QComboBox's: each case fills a plain
// QComboBox and a qv::ValueComboBox alike, lays each out in a shown
// window beside a stretch, and expects the same of both: the size hint, the
// minimum size hint, the size policy and the width the layout gives.

#include <qvcombobox/ValueComboBox.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>

using qv::ValueComboBox;

// GoogleTest finds a PrintTo by the namespace of its argument's type. QSize is in the global one,
// so this has to stay outside the unnamed namespace below; a failed comparison then reads as, say,
// 120x24.
void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

namespace {

const QStringList shortEntries = {"Barns", "Arnold", "Zorro", "Smith", "Coffee"};

// A QPixmap needs the running application, so the table below calls this only from inside its
// functions and never while the table itself is built.
QIcon Square(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::darkCyan);
    return QIcon(pixmap);
}

// Entries of one length, "Entry 00000" on: ties that no bound tells apart.
QStringList Numbered(int count) {
    // The number is padded with zeros to five digits: 42 gives "Entry 00042". Lengths stay equal
    // up to 99999.
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0'));
    return entries;
}

// A box in a shown window, laid out beside a stretch.
class Hosted {
public:
    // Adding the box to the layout makes the window its parent, so the window deletes it. The box
    // must come from new, and the caller must not delete it or use it after this object is gone.
    explicit Hosted(QComboBox* box) : FBox(box) {
        auto* layout = new QHBoxLayout(&FWindow);
        layout->addWidget(box);
        // The stretch takes the room the box does not ask for. Without it the box would fill the
        // 900 pixels, and its width would tell nothing of its hint.
        layout->addStretch();
        FWindow.resize(900, 60);
    }
    void Show() {
        FWindow.show();
        Settle();
    }
    // Until the layout and QComboBox's own timer that resizes the box are done.
    static void Settle() {
        // The first call delivers what is already posted, the wait lets short timers fire, and the
        // last call handles what those timers posted in turn.
        QApplication::processEvents();
        QTest::qWait(50);
        QApplication::processEvents();
    }
    QComboBox& Box() { return *FBox; }

private:
    QWidget FWindow;
    QComboBox* FBox;
};

struct Sizes {
    QSize hint, minimum;
    QSizePolicy policy;
    int laidOut = 0;
};

// `before` is called unconditionally, so a case with nothing to do there passes `none`; `after`
// may be left empty and is then skipped.
struct Case {
    const char* name;
    std::function<void(QComboBox&)> before; // before the window is shown
    std::function<void(QComboBox&)> after;  // once it is
};

// Takes over `box`: it dies with `hosted` on return, so the sizes are handed back as copies, read
// while the window still stands.
Sizes Measure(QComboBox* box, const Case& c) {
    Hosted hosted(box);
    c.before(*box);
    hosted.Show();
    if (c.after) {
        c.after(*box);
        // A change made in a shown window reaches the laid out width only once the event loop has
        // run.
        Hosted::Settle();
    }
    return {box->sizeHint(), box->minimumSizeHint(), box->sizePolicy(), box->width()};
}

const auto none = [](QComboBox&) {};
const auto shortOnes = [](QComboBox& b) { b.addItems(shortEntries); };
const auto adjusting = [](QComboBox& b) {
    b.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    b.addItems(shortEntries);
};

// The functions take a QComboBox&, so calls that are not virtual, such as addItem, run QComboBox's
// own code on both boxes, while sizeHint and minimumSizeHint go by the box's real type.
const Case cases[] = {
    {"an empty box", none, {}},
    {"short entries", shortOnes, {}},
    {"one long entry among short ones",
     [](QComboBox& b) {
         b.addItems(shortEntries);
         b.insertItem(2, "Marshall of the Realm, Keeper of the Seals");
     },
     {}},
    {"an editable box", [](QComboBox& b) { shortOnes(b), b.setEditable(true); }, {}},
    {"a placeholder wider than the entries",
     [](QComboBox& b) { shortOnes(b), b.setPlaceholderText("Choose one employee of the company"); },
     {}},
    {"icons on short entries, the longest without one",
     [](QComboBox& b) {
         // The longest text has no icon and the shorter ones do, so adding an icon's width to the
         // longest text would give another size than weighing each entry with its own icon.
         b.addItem(Square(16), "Ash");
         b.addItem("Hornbeam and Maple");
         b.addItem(Square(16), "Birch");
     },
     {}},
    {"an icon on the longest entry",
     [](QComboBox& b) {
         b.addItem("Ash");
         b.addItem(Square(16), "Hornbeam and Maple");
     },
     {}},
    {"icons larger than the font, set before the entries",
     [](QComboBox& b) {
         b.setIconSize(QSize(40, 40));
         b.addItem(Square(40), "Ash");
         b.addItems(shortEntries);
     },
     {}},
    {"entries added after the show, by default (the size of the first show stays)", shortOnes,
     [](QComboBox& b) { b.addItem("Marshall of the Realm, Keeper of the Seals"); }},
    {"entries added after the show under AdjustToContents", adjusting,
     [](QComboBox& b) {
         b.addItem("Marshall of the Realm, Keeper of the Seals");
         // Inserting at 0 moves the long entry just added from index 5 to 6, so a widest entry
         // remembered by its index has to move too.
         b.insertItem(0, Square(16), "Hornbeam and Maple, Ash and Birch");
     }},
    {"the widest entry removed under AdjustToContents",
     [](QComboBox& b) { adjusting(b), b.addItem("Marshall of the Realm, Keeper of the Seals"); },
     [](QComboBox& b) { b.removeItem(b.count() - 1); }},
    {"the widest entry's text changed under AdjustToContents",
     [](QComboBox& b) { adjusting(b), b.addItem("Marshall of the Realm, Keeper of the Seals"); },
     [](QComboBox& b) { b.setItemText(b.count() - 1, "Marshall"); }},
    {"an icon given to an entry under AdjustToContents", adjusting,
     [](QComboBox& b) { b.setItemIcon(3, Square(16)); }},
    {"a font set under AdjustToContents", adjusting,
     [](QComboBox& b) {
         // No entry changes here, yet each text width measured with the old font is out of date.
         QFont font = b.font();
         font.setPointSize(font.pointSize() * 2);
         b.setFont(font);
     }},
    {"the box cleared under AdjustToContents", adjusting, [](QComboBox& b) { b.clear(); }},
    {"minimumContentsLength set, by default",
     [](QComboBox& b) { shortOnes(b), b.setMinimumContentsLength(20); },
     {}},
    {"minimumContentsLength set, under AdjustToContents, with an icon",
     [](QComboBox& b) {
         // Three characters are fewer than any of the entries has (five or six), so the entries
         // still count beside the minimum.
         adjusting(b), b.setMinimumContentsLength(3), b.setItemIcon(1, Square(16));
     },
     {}},
    {"minimumContentsLength set under AdjustToMinimumContentsLengthWithIcon",
     [](QComboBox& b) {
         shortOnes(b);
         b.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
         b.setMinimumContentsLength(12);
     },
     {}},
    {"AdjustToMinimumContentsLengthWithIcon and no minimumContentsLength",
     [](QComboBox& b) {
         shortOnes(b), b.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
     },
     {}},
    {"twenty thousand entries of one length, a wider one among them",
     [](QComboBox& b) {
         b.addItems(Numbered(20000));
         // The wider entry lands mid-list, just before "Entry 12345", where looking at only the
         // first or last entries would miss it.
         b.insertItem(12345, "Entry 12345 and more");
     },
     {}},
    {"accents, other scripts and a long line",
     [](QComboBox& b) {
         b.addItems({"Gödel", "Ørsted", "Ñuñez", "Чайковский", "東京都", "Ἀριστοτέλης",
                     QString(1000, QLatin1Char('m'))});
     },
     {}},
};

} // namespace

TEST(ValueComboBoxDropInSize, EachCaseSizesAValueComboBoxAsAQComboBox) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sizes plain = Measure(new QComboBox, c);
        const Sizes valued = Measure(new ValueComboBox, c);
        EXPECT_EQ(valued.hint, plain.hint);
        EXPECT_EQ(valued.minimum, plain.minimum);
        EXPECT_EQ(valued.policy, plain.policy);
        EXPECT_EQ(valued.laidOut, plain.laidOut);
    }
}

// The records' own members change the records in one step each.
TEST(ValueComboBoxDropInSize, TheBoxsOwnChangesResizeItUnderAdjustToContents) {
    // `hosted` owns the box and deletes it at the end of the test; `box` is only a handle to it.
    auto* made = new ValueComboBox;
    ValueComboBox& box = *made;
    Hosted hosted(made);
    box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box.addItems(shortEntries);
    hosted.Show();
    const int before = box.width();
    ASSERT_TRUE(box.addRecords({"Marshall of the Realm, Keeper of the Seals"}, {"1"}));
    Hosted::Settle();
    const int wider = box.width();
    // This also gives the check after the sort its meaning: a box that never resized would pass
    // that one.
    EXPECT_GT(wider, before);
    ASSERT_TRUE(box.sortRecords());
    Hosted::Settle();
    // Sorting only reorders the entries, so the widest one, and the width with it, stays.
    EXPECT_EQ(box.width(), wider);
    QComboBox plain;
    plain.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 0; i < box.count(); ++i)
        plain.addItem(box.itemText(i));
    // `plain` is in no layout, so the hints are compared and not the widths.
    EXPECT_EQ(box.sizeHint(), plain.sizeHint());
}

// The widest entries are kept through every kind of change, each weighed as
// it comes: after each of a seeded run of changes, both boxes ask for the
// same size.
TEST(ValueComboBoxDropInSize, ASeededRunOfChangesKeepsTheSizeOfAQComboBox) {
    QComboBox plain;
    ValueComboBox valued;
    // The fixed seed repeats the same changes on each run of a build, so a failing step can be
    // reached again.
    std::mt19937 random(20261218);
    // The lower bound of 1 keeps the remainder from dividing by zero: pick(0) gives 0.
    const auto pick = [&](int count) { return int(random() % unsigned(std::max(count, 1))); };
    // One character repeated 0 to 29 times: the text may be empty, and a short run of W can be
    // wider than a longer run of i.
    const auto text = [&] { return QString(pick(30), QLatin1Char("Wil.m é"[pick(7)])); };
    for (QComboBox* box : {static_cast<QComboBox*>(&plain), static_cast<QComboBox*>(&valued)})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int step = 0; step < 300; ++step) {
        // `at` may equal the count, which appends on insert. The other kinds need an existing
        // index, hence the remainder below: with 4 entries, 4 becomes 0.
        const int kind = pick(5), at = pick(plain.count() + 1);
        // Drawn once before the inner loop, as `kind` and `at` are; drawing per box would give the
        // two different changes.
        const QString entry = text();
        for (QComboBox* box : {static_cast<QComboBox*>(&plain), static_cast<QComboBox*>(&valued)}) {
            // Two kinds in five insert and one removes, so the list tends to grow. An empty box
            // always gets an insert, as the other branches take a remainder by its count.
            if (kind <= 1 || box->count() == 0)
                box->insertItem(at, entry);
            else if (kind == 2)
                box->removeItem(at % box->count());
            else if (kind == 3)
                box->setItemText(at % box->count(), entry);
            else
                box->setItemIcon(at % box->count(), entry.size() % 2 ? Square(16) : QIcon());
        }
        SCOPED_TRACE(step);
        // Asked after each step, so a wrong size shows at the change that caused it; the assertion
        // ends the run there.
        ASSERT_EQ(valued.sizeHint(), plain.sizeHint());
    }
}
