// SPDX-License-Identifier: MIT
#include "private/StringListModel.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTest>

using namespace qv;
using namespace std::string_literals;

namespace {

// The rows a search finds, as numbers.
std::vector<int> Rows(const QModelIndexList& found) {
    std::vector<int> rows;
    for (const QModelIndex& index : found)
        rows.push_back(index.row());
    return rows;
}

// Lines of every kind (case, accents, invalid bytes, a Kelvin sign that folds
// to "k" and a long s that folds to "s", as many of them as a line can have
// more bytes than the text it matches, lines past the 4096 bytes shown and
// past the 255 bytes a head holds the size of, short and empty lines), then
// `filler` lines more.
LineList SearchedLines(int filler) {
    const String longLine = "Ko" + String(5000, 'x');
    std::vector<String> lines = {"Coffee",
                                 "coffee",
                                 "",
                                 "\xe2\x84\xaa"
                                 "ilo",
                                 "kilo",
                                 "\xc3\x89mile",
                                 "\xc3\xa9mile",
                                 "\xff\xfe"
                                 "bad",
                                 longLine,
                                 "Smith;Jr",
                                 "Zorro",
                                 "COFFEE bean",
                                 "\xc5\xbf"
                                 "tar",
                                 "k",
                                 "\xe2\x84\xaa",
                                 "St",
                                 "s\xc3\xa9",
                                 "ki\xc5\xbf",
                                 "\xe2\x84\xaa"
                                 "i\xc5\xbf\xc5\xbf",
                                 "kiss",
                                 String(255, 'y'),
                                 String(300, 'y')};
    for (int i = 0; i < filler; ++i)
        lines.push_back("filler " + IntToStr(i));
    return LineList(lines);
}

// Every search of `model` from each of `starts` gives the answer Qt's own
// search of the shown texts gives.
void ExpectSearchesAsQts(const StringListModel& model, std::initializer_list<int> starts,
                         std::initializer_list<int> hitCounts) {
    const Qt::MatchFlags flagSets[] = {
        Qt::MatchStartsWith | Qt::MatchWrap,       // a view's type-ahead
        Qt::MatchExactly | Qt::MatchCaseSensitive, // a combo box's findText
        Qt::MatchStartsWith | Qt::MatchCaseSensitive,
        Qt::MatchFixedString,
        Qt::MatchFixedString | Qt::MatchCaseSensitive,
        Qt::MatchExactly,
        Qt::MatchContains, // the base's, as it is
    };
    const QString searches[] = {"co",
                                "C",
                                "coffee",
                                "K",
                                "k",
                                "\u212a",
                                "KI",
                                "\u212aI",
                                "\u00e9",
                                "\u00c9MILE",
                                "\ufffd",
                                "",
                                "Ko" + QString(100, 'x'),
                                "Ko" + QString(4094, 'x'),
                                "KO" + QString(4094, 'X'),
                                "zorro",
                                "Smith;Jr",
                                "q",
                                "s",
                                "ST",
                                "sta",
                                "\u017ftar",
                                "x",
                                "f",
                                "FILLER 300",
                                "KISS",
                                "kis",
                                QString(254, 'y'),
                                QString(255, 'Y'),
                                QString(300, 'y')};
    for (const Qt::MatchFlags flags : flagSets) {
        for (const QString& search : searches) {
            for (const int startRow : starts) {
                for (const int hits : hitCounts) {
                    SCOPED_TRACE(::testing::Message()
                                 << "search \"" << search.toStdString() << "\" flags " << int(flags)
                                 << " from " << startRow << " hits " << hits);
                    const QModelIndex start = model.index(startRow);
                    EXPECT_EQ(Rows(model.match(start, Qt::DisplayRole, search, hits, flags)),
                              Rows(model.QAbstractListModel::match(start, Qt::DisplayRole, search,
                                                                   hits, flags)));
                }
            }
        }
    }
}

} // namespace

// The searches a view or a combo box makes as the user types are answered on
// the lines' bytes; every answer is the one Qt's own search of the shown texts
// gives.
TEST(StringListModel, SearchesFindWhatQtsOwnSearchFinds) {
    QObject owner;
    StringListModel model(&owner);
    model.Reset(SearchedLines(0));
    ExpectSearchesAsQts(model, {0, 4, 11}, {1, -1});
    EXPECT_TRUE(model.match(model.index(0), Qt::UserRole, QString("Coffee"), 1, Qt::MatchExactly)
                    .isEmpty());
}

// In a long list a search reads the heads of the lines made after a change:
// its answers are still Qt's own, once the heads are there and after the
// lines change again.
TEST(StringListModel, SearchesOfALongListFindWhatQtsOwnSearchFinds) {
    QObject owner;
    StringListModel model(&owner);
    model.Reset(SearchedLines(StringListModel::HeadsFrom));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.HeadsReady(); }, 10000));
    ExpectSearchesAsQts(model, {0, 11, 300}, {-1, 70});
    model.Replace(13, "Kiwi"); // drops the heads, made again at the next search
    EXPECT_FALSE(model.HeadsReady());
    ExpectSearchesAsQts(model, {0}, {-1});
}

// Lists of the same lines (a combo box's entries and the list box that
// mirrors them) share one making of their heads; a change of one drops its
// share alone, and each goes on finding what Qt's own search finds.
TEST(StringListModel, ModelsOfTheSameLinesShareTheirHeads) {
    QObject owner;
    auto* first = new StringListModel(&owner);
    StringListModel second(&owner), third(&owner);
    const LineList lines = SearchedLines(StringListModel::HeadsFrom);
    first->Reset(lines);
    second.Reset(lines);
    third.Reset(SearchedLines(StringListModel::HeadsFrom)); // the same text, lines of its own
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->HeadsReady(); }, 10000));
    EXPECT_TRUE(second.HeadsReady());
    first->Replace(0, "Kiwi");
    EXPECT_FALSE(first->HeadsReady());
    EXPECT_TRUE(second.HeadsReady());
    ExpectSearchesAsQts(*first, {0}, {-1});
    delete first;
    ExpectSearchesAsQts(second, {0}, {-1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return third.HeadsReady(); }, 10000));
    ExpectSearchesAsQts(third, {0}, {-1});
}
