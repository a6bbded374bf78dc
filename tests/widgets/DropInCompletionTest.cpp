// SPDX-License-Identifier: MIT
// The completions of an editable qv::ValueComboBox in place of a QComboBox's:
// each case fills a plain QComboBox and a qv::ValueComboBox with the same
// entries, shows both, types the same keys into each line edit, and expects
// the same of both after each key: the text in the edit (with its inline
// completion), the completer's completionCount() and its first completions.

#include <qvcombobox/ValueComboBox.h>

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using qv::ValueComboBox;

namespace {

const QStringList names = {
    "Barns", "barley", "Arnold",           "BARNES",     "Zorro", "Ørsted", "Émile",    "émigré",
    "",      "Kelvin", "\u212Aelvin sign", "\u017Fmall", "small", "Smith",  "İstanbul", "istanbul"};

// Entries past the length from which a long list keeps the heads of its lines.
QStringList Many() {
    QStringList entries = names;
    for (int i = 0; i < 30000; ++i)
        entries << QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0'));
    return entries;
}

struct Case {
    const char* name;
    QStringList entries;
    bool added = false; // added with addRecords (the box) in one step, not with addItems
    std::function<void(QCompleter&)> tune;
    std::vector<QString> typed; // the keys, a string of them each; "\b" a backspace
};

// What a box shows after each key.
struct Seen {
    QString text;
    int count = 0;
    QStringList first;
    bool operator==(const Seen& other) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << '"' << seen.text.toStdString() << "\" " << seen.count << " ["
         << seen.first.join(", ").toStdString() << "]";
}

// Types `keys` as a keyboard would, one key a character (QTest's own key
// names are ASCII only).
void Type(QLineEdit* edit, const QString& keys) {
    for (const QChar key : keys) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key.isLetter() ? int(key.toUpper().unicode()) : Qt::Key_unknown,
                            Qt::NoModifier, QString(key));
            QApplication::sendEvent(edit, &event);
        }
    }
}

std::vector<Seen> Typed(QComboBox* box, const Case& c) {
    QWidget window;
    box->setParent(&window);
    if (auto* valued = qobject_cast<ValueComboBox*>(box); valued && c.added)
        valued->addRecords(c.entries, QStringList(c.entries.size(), QString()));
    else
        box->addItems(c.entries);
    box->setEditable(true);
    if (c.tune)
        c.tune(*box->completer());
    window.show();
    QApplication::processEvents();
    QLineEdit* edit = box->lineEdit();
    edit->setFocus();
    edit->clear();
    std::vector<Seen> seen;
    for (const QString& keys : c.typed) {
        if (keys == "\b")
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            Type(edit, keys);
        QApplication::processEvents();
        QCompleter* completer = box->completer();
        Seen now{edit->text(), completer->completionCount(), {}};
        for (int i = 0; i < std::min(5, now.count); ++i)
            now.first << completer->completionModel()->index(i, 0).data().toString();
        seen.push_back(now);
    }
    return seen;
}

const std::vector<QString> someKeys = {"b", "a", "r", "\b", "\b", "z", "k", "\b", "s"};

const Case cases[] = {
    {"QComboBox's completer, case aside", names, false, {}, someKeys},
    {"accents, the Kelvin sign, the long s and the dotted capital I",
     names,
     false,
     {},
     {"é", "\b", "k", "e", "\b", "\b", "s", "m", "\b", "\b", "i", "s"}},
    {"a completer that tells case apart", names, false,
     [](QCompleter& c) { c.setCaseSensitivity(Qt::CaseSensitive); }, someKeys},
    {"a completer in a popup", names, false,
     [](QCompleter& c) { c.setCompletionMode(QCompleter::PopupCompletion); }, someKeys},
    {"a completer matching within the entries",
     names,
     false,
     [](QCompleter& c) {
         c.setCompletionMode(QCompleter::PopupCompletion);
         c.setFilterMode(Qt::MatchContains);
     },
     {"r", "n", "\b", "l"}},
    {"a long list added one by one", Many(), false, {}, {"e", "n", "t", "r", "y", " 0123", "x"}},
    {"a long list added at once, its heads made",
     Many(),
     true,
     {},
     {"E", "n", "t", "r", "y", " 2999", "9", "\b", "x", "\b", "\b", "b"}},
};

} // namespace

TEST(ValueComboBoxDropInCompletion, EachCaseCompletesInAValueComboBoxAsInAQComboBox) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Seen> plain = Typed(new QComboBox, c);
        const std::vector<Seen> valued = Typed(new ValueComboBox, c);
        ASSERT_EQ(valued.size(), plain.size());
        for (size_t key = 0; key < plain.size(); ++key) {
            SCOPED_TRACE(key);
            EXPECT_EQ(valued[key], plain[key]);
        }
    }
}
