// SPDX-License-Identifier: MIT
#include "private/StringListModel.h"

#include <gtest/gtest.h>

#include <QObject>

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

} // namespace

// The searches a view or a combo box makes as the user types are answered on
// the lines' bytes; every answer is the one Qt's own search of the shown texts
// gives, for lines of every kind (case, accents, invalid bytes, a Kelvin sign
// that folds to "k", lines past the 4096 bytes shown, empty lines).
TEST(StringListModel, SearchesFindWhatQtsOwnSearchFinds) {
    QObject owner;
    StringListModel model(&owner);
    const String longLine = "Ko" + String(5000, 'x');
    model.Reset(TLines(std::vector<String>{"Coffee", "coffee", "",
                                           "\xe2\x84\xaa"
                                           "ilo",
                                           "kilo", "\xc3\x89mile", "\xc3\xa9mile",
                                           "\xff\xfe"
                                           "bad",
                                           longLine, "Smith;Jr", "Zorro", "COFFEE bean"}));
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
                                "\u00e9",
                                "\u00c9MILE",
                                "\ufffd",
                                "",
                                "Ko" + QString(100, 'x'),
                                "zorro",
                                "Smith;Jr",
                                "q"};
    for (const Qt::MatchFlags flags : flagSets) {
        for (const QString& search : searches) {
            for (const int startRow : {0, 4, 11}) {
                for (const int hits : {1, -1}) {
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
    EXPECT_TRUE(model.match(model.index(0), Qt::UserRole, QString("Coffee"), 1, Qt::MatchExactly)
                    .isEmpty());
}
