// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"
#include "private/QtConversions.h"
#include <qvcombobox/TBevel.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <map>

using namespace qv;

using MainWindowLayoutTest = MainWindowFixture;

namespace {
// The place Qt gave the widget, in its parent's coordinates. It can differ from the control's
// stored Left() and Top(), as it does when the layout is mirrored.
QRect Rect(TControl* control) {
    return NativeWidget(control)->geometry();
}
// Asks the widget which palette role it paints its background with, as this differs between kinds
// of widget. It reads the palette, not the pixels drawn.
QColor Background(TControl* control) {
    QWidget* w = NativeWidget(control);
    return w->palette().color(w->backgroundRole());
}
} // namespace

// size() leaves out the window's frame, while pos() is the frame's corner. The controls' places
// are relative to the window's inner area.
TEST_F(MainWindowLayoutTest, OpensAtItsStoredPlaceAndSize) {
    EXPECT_EQ(window->size(), QSize(378, 308));
    EXPECT_EQ(window->pos(), QPoint(217, 106));
    EXPECT_EQ(Rect(fmMain->lstbCB1), QRect(14, 142, 93, 152));
    EXPECT_EQ(Rect(fmMain->QVComboBox), QRect(16, 24, 161, 21));
    EXPECT_EQ(Rect(fmMain->spbtExit), QRect(233, 280, 138, 22));
}

// The smallest height is 273, which is 35 less than the 308 the window opens with. Controls
// anchored to top and bottom lose those 35 pixels (the list goes from 152 to 117), and those
// anchored to the bottom alone move up by them (Exit goes from 280 to 245, still 22 high).
TEST_F(MainWindowLayoutTest, OnlyTheHeightChangesAndAnchorsFollowIt) {
    // Both numbers are out of range: the width is held at 378 and the height is raised to 273.
    window->resize(600, 100);
    EXPECT_EQ(window->size(), QSize(378, 273)) << "386 wide, at least 300 high, outer";
    EXPECT_EQ(Rect(fmMain->mem1).height(), 68);
    EXPECT_EQ(Rect(fmMain->mem2).height(), 68);
    EXPECT_EQ(Rect(fmMain->lstbCB1).height(), 117);
    EXPECT_EQ(Rect(fmMain->lstbCB2).height(), 117);
    EXPECT_EQ(Rect(fmMain->Bevel1).height(), 170);
    EXPECT_EQ(Rect(fmMain->spbtLoad).top(), 124);
    EXPECT_EQ(Rect(fmMain->spbtSave).top(), 156);
    EXPECT_EQ(Rect(fmMain->spbtSort).top(), 189);
    EXPECT_EQ(Rect(fmMain->spbtExit).top(), 245);
    EXPECT_EQ(Rect(fmMain->spbtExit).height(), 22);
    EXPECT_EQ(Rect(fmMain->panInfo), QRect(14, 119, 153, 18)) << "not anchored to the bottom";
    EXPECT_FALSE(Rect(fmMain->mem1).intersects(Rect(fmMain->spbtLoad)));
    // Growing again after the smallest height must leave no drift: 408 is 100 more than the
    // opening height, so the list is 152 + 100 = 252 high and Exit stands at 280 + 100 = 380.
    window->resize(378, 408);
    EXPECT_EQ(Rect(fmMain->lstbCB1).height(), 252);
    EXPECT_EQ(Rect(fmMain->spbtExit).top(), 380);
}

TEST_F(MainWindowLayoutTest, ColoursAndFonts) {
    EXPECT_EQ(Background(fmMain), QColor(0xBB, 0xDC, 0xFD));
    for (TPanel* panel : {fmMain->panInfo, fmMain->panValue, fmMain->panInt}) {
        EXPECT_EQ(Background(panel), QColor(0xF4, 0xFA, 0xFF));
        EXPECT_EQ(NativeWidget(panel)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        auto* label = static_cast<QLabel*>(NativeWidget(panel));
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    EXPECT_FALSE(NativeWidget(fmMain->spbtClear)->font().bold());
    EXPECT_FALSE(NativeWidget(fmMain->spbtExit)->font().bold());
    for (TSpeedButton* b : {fmMain->spbtAdd, fmMain->spbtLoad, fmMain->spbtSave, fmMain->spbtSort})
        EXPECT_TRUE(NativeWidget(b)->font().bold()) << b->Name();
    EXPECT_TRUE(NativeWidget(fmMain->lbCombo)->font().bold());
    EXPECT_EQ(NativeWidget(fmMain->mem1)->font().pixelSize(), 11);
    EXPECT_EQ(TextHeight(fmMain->mem1->Font()), 13);
    // QFontInfo tells the family that is really used, where font().family() would only repeat the
    // one asked for. The pixel widths and heights expected in these tests depend on it.
    EXPECT_EQ(QFontInfo(NativeWidget(fmMain->mem1)->font()).family(), "Liberation Sans")
        << "the stand-in for the design font, by its widths";
    EXPECT_EQ(fmMain->lbInfo->Caption(), "ComboBox  details");
    EXPECT_EQ(fmMain->spbtLoad->Caption(), "Load lists from file \"test.dat\"");
    EXPECT_EQ(fmMain->spbtSave->Caption(), "Save lists to file \"test2.dat\"");
}

// Each caption is measured in its own button's font, so the bold ones count at their bold width.
// Clear and Exit are not bold but are held to the same limit.
TEST_F(MainWindowLayoutTest, BoldCaptionsFitTheirButtons) {
    for (TSpeedButton* b : {fmMain->spbtAdd, fmMain->spbtLoad, fmMain->spbtSave, fmMain->spbtSort,
                            fmMain->spbtClear, fmMain->spbtExit}) {
        const QWidget* w = NativeWidget(b);
        EXPECT_LT(QFontMetrics(w->font()).horizontalAdvance(QString::fromStdString(b->Caption())),
                  w->width())
            << b->Name();
    }
}

// The labels that size themselves to their captions, drawn in the design
// font's stand-in, take no more than the boxes the layout stores for them
// (main.dfm), and are as tall as a line of the form's text, as stored.
TEST_F(MainWindowLayoutTest, EveryLabelsCaptionFitsItsStoredBox) {
    // The stored boxes are written out as numbers, because a label that sizes itself has a width
    // that follows its caption.
    const std::pair<TLabel*, QSize> stored[] = {
        {fmMain->lbInfo, {87, 13}}, {fmMain->lbCombo, {82, 13}}, {fmMain->lbValue, {30, 13}}};
    for (const auto& [label, box] : stored) {
        const QWidget* w = NativeWidget(label);
        const int advance =
            QFontMetrics(w->font()).horizontalAdvance(QString::fromStdString(label->Caption()));
        // The widget's width is held from both sides: no less than the caption's advance, so
        // nothing is cut off, and no more than the stored box, for lbCombo 82 pixels. The height
        // must match exactly.
        EXPECT_LE(advance, w->width()) << label->Name() << ": the caption is shown whole";
        EXPECT_LE(w->width(), box.width()) << label->Name();
        EXPECT_EQ(w->height(), box.height()) << label->Name();
    }
}

// Every caption fits its stored box: no two controls overlap on screen where
// their stored boxes do not (an auto-sized label grows with its caption).
TEST_F(MainWindowLayoutTest, NoControlsOverlapThatTheLayoutKeepsApart) {
    std::vector<TControl*> controls;
    for (int i = 0; i < fmMain->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(fmMain->Components(i)))
            controls.push_back(control);
    // Without this count, a form with few or no controls would pass, as there would be no pairs to
    // compare.
    ASSERT_EQ(controls.size(), 18u);
    auto stored = [](const TControl* c) {
        return QRect(c->Left(), c->Top(), c->Width(), c->Height());
    };
    for (const TControl* a : controls)
        for (const TControl* b : controls) {
            // Comparing the addresses takes each pair once and no control with itself: 18 controls
            // make 153 pairs. Pairs whose stored boxes already intersect are meant to overlap and
            // are left out.
            if (a >= b || stored(a).intersects(stored(b)))
                continue;
            EXPECT_FALSE(NativeWidget(a)->geometry().intersects(NativeWidget(b)->geometry()))
                << a->Name() << " overlaps " << b->Name();
        }
}

// All eighteen controls stand where the layout stores them; labels size
// themselves to their captions, so only their place is fixed.
TEST_F(MainWindowLayoutTest, EveryControlHasItsStoredGeometry) {
    // Counts the controls compared, so that one missing from the form's components fails the test
    // instead of being passed over.
    int checked = 0;
    for (int i = 0; i < fmMain->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(fmMain->Components(i));
        if (!control)
            continue;
        const QRect shown = NativeWidget(control)->geometry();
        EXPECT_EQ(shown.topLeft(), QPoint(control->Left(), control->Top())) << control->Name();
        if (!dynamic_cast<TLabel*>(control)) {
            EXPECT_EQ(shown.size(), QSize(control->Width(), control->Height())) << control->Name();
        }
        ++checked;
    }
    EXPECT_EQ(checked, 18);
    // The loop compares each widget only with its own control, and would not notice if both were
    // wrong alike. These two are held to fixed numbers.
    EXPECT_EQ(Rect(fmMain->mem2), QRect(315, 46, 56, 103));
    EXPECT_EQ(Rect(fmMain->panInt), QRect(40, 72, 137, 18));
}

// Right to left (-reverse, or a right-to-left language's translation, which
// turns the direction once the program runs), the whole layout mirrors as a
// Qt layout does: every place is taken from the right edge. Each caption's
// quoted file name keeps its quotes. Back left to right, all is as stored.
TEST_F(MainWindowLayoutTest, RightToLeftTheLayoutMirrorsAndQuotedNamesStayWhole) {
    // Left() keeps its stored value in both directions; only the widget moves. The mirrored place
    // takes off the width as shown, not as stored, because a label's width follows its caption.
    // For the combo box that is 378 - 16 - 161 = 201.
    auto expectPlaces = [&](bool mirrored) {
        for (int i = 0; i < fmMain->ComponentCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(fmMain->Components(i));
            if (!control)
                continue;
            const QRect shown = NativeWidget(control)->geometry();
            const int left =
                mirrored ? window->width() - control->Left() - shown.width() : control->Left();
            EXPECT_EQ(shown.topLeft(), QPoint(left, control->Top())) << control->Name();
        }
    };
    // U+2068 and U+2069 are Unicode's isolate marks: the text between them is ordered on its own,
    // so right-to-left text around it cannot pull the quotes away from the name.
    const QString isolatedName = QString(QChar(0x2068)) + "\"test.dat\"" + QChar(0x2069);
    auto* load = static_cast<QAbstractButton*>(NativeWidget(fmMain->spbtLoad));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Lets events still waiting after the change of direction be handled before places and
    // captions are read.
    QApplication::processEvents();
    expectPlaces(true);
    EXPECT_EQ(Rect(fmMain->QVComboBox), QRect(378 - 16 - 161, 24, 161, 21));
    EXPECT_EQ(load->text(), "Load lists from file " + isolatedName);
    // The marks go into the button's text alone; the caption the program reads must come back
    // without them.
    EXPECT_EQ(fmMain->spbtLoad->Caption(), "Load lists from file \"test.dat\"") << "kept as it is";
    // The direction belongs to the whole application, so besides being tested here, turning it
    // back keeps later tests in this process from running mirrored.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::processEvents();
    expectPlaces(false);
    EXPECT_EQ(load->text(), "Load lists from file \"test.dat\"");
}

// Starts in mem1 and ends there, so the fifth Tab also proves that the order wraps round. A memo
// must pass Tab on and not take it as text, or the focus would stay where it is.
TEST_F(MainWindowLayoutTest, TabMovesThroughTheFocusableControlsInOrder) {
    NativeWidget(fmMain->mem1)->setFocus();
    const std::vector<TWinControl*> order = {fmMain->mem2, fmMain->lstbCB1, fmMain->lstbCB2,
                                             fmMain->QVComboBox, fmMain->mem1};
    for (TWinControl* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QWidget* expected = NativeWidget(next);
        // A control made of several widgets may give the focus to one inside it, such as a combo
        // box's edit field, so a descendant counts as well.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus)) << next->Name();
    }
    // The casts give both pointers one type, which the loop's braced list needs. Controls that
    // refuse focus cannot become stops in the Tab order.
    for (TControl* never :
         {static_cast<TControl*>(fmMain->panInfo), static_cast<TControl*>(fmMain->spbtAdd)})
        EXPECT_EQ(NativeWidget(never)->focusPolicy(), Qt::NoFocus) << never->Name();
}

TEST_F(MainWindowLayoutTest, MemosWrapWithoutScrollBars) {
    auto* memo = static_cast<QPlainTextEdit*>(NativeWidget(fmMain->mem1));
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Lines() must count lines as the text has them, not as they are drawn. A count that followed
    // the wrapping would change with the memo's width.
    fmMain->mem1->SetText("A very long line that wraps on screen");
    EXPECT_EQ(fmMain->mem1->Lines()->Count(), 1) << "a wrapped line is one line";
}

// What screen readers and UI automation see: every control by its component
// name, each with a role, a name a user understands and what it is for, the
// panels by what they show, the labels naming the controls beside them, and no
// decoration.
TEST_F(MainWindowLayoutTest, ScreenReadersSeeEveryControlByName) {
    // Seventeen rows for eighteen controls: Bevel1 is decoration and has none. The expected names
    // hold for a form just opened, with no records and both value panels empty.
    const struct {
        TControl* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
    } cases[] = {
        {fmMain->mem1, QAccessible::EditableText, "Sample entries", ""},
        {fmMain->mem2, QAccessible::EditableText, "Sample values", ""},
        {fmMain->lstbCB1, QAccessible::List, "Entries", ""},
        {fmMain->lstbCB2, QAccessible::List, "Values", ""},
        // Empty, the value panel is named by its label; the others by their text.
        {fmMain->panValue, QAccessible::StaticText, "Value:", "Value"},
        {fmMain->panInt, QAccessible::StaticText, "", "Value as integer"},
        {fmMain->panInfo, QAccessible::StaticText, "Number of records: 0", "Record count"},
        {fmMain->QVComboBox, QAccessible::ComboBox, "Entries with values", "Entries with values"},
        {fmMain->lbCombo, QAccessible::StaticText, "QV_ComboBox", ""},
        {fmMain->lbValue, QAccessible::StaticText, "Value:", ""},
        {fmMain->lbInfo, QAccessible::StaticText, "ComboBox  details", ""},
        {fmMain->spbtAdd, QAccessible::Button, "Add strings", "Shortcut: Ctrl+I"},
        {fmMain->spbtClear, QAccessible::Button, "Clear", "Shortcut: Ctrl+L"},
        {fmMain->spbtLoad, QAccessible::Button, "Load lists from file \"test.dat\"",
         "Shortcut: Ctrl+O"},
        {fmMain->spbtSave, QAccessible::Button, "Save lists to file \"test2.dat\"",
         "Shortcut: Ctrl+S"},
        {fmMain->spbtSort, QAccessible::Button, "Sort list", "Shortcut: Ctrl+T"},
        {fmMain->spbtExit, QAccessible::Button, "Exit", "Shortcut: Ctrl+Q"},
    };
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    // Keyed by the object behind each child, so that a control's native widget finds its interface
    // whatever the order of the tree.
    std::map<QObject*, QAccessibleInterface*> children;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i)) {
            children[child->object()] = child;
            // Looking up a child must give back the index it was fetched with, as assistive tools
            // walk the tree in both directions.
            EXPECT_EQ(root->indexOfChild(child), i);
        }
    EXPECT_EQ(children.count(NativeWidget(fmMain->Bevel1)), 0u) << "decoration is not read";
    // With the lookup of every row below, equal counts mean that the tree holds these controls and
    // nothing else.
    EXPECT_EQ(children.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name());
        QWidget* widget = NativeWidget(c.control);
        EXPECT_EQ(widget->objectName().toStdString(), c.control->Name());
        // This must stop the test: on a missing key, children[widget] would insert a null pointer,
        // and the next line would call through it.
        ASSERT_TRUE(children.count(widget)) << "not in the window's tree";
        EXPECT_EQ(children[widget]->role(), c.role);
        // On Linux, Qt names an editable combo box by its text and its label;
        // its own accessible name is still there for automation.
        const QString name = c.control == fmMain->QVComboBox
                                 ? widget->accessibleName()
                                 : children[widget]->text(QAccessible::Name);
        EXPECT_EQ(name.toStdString(), c.name);
        EXPECT_EQ(children[widget]->text(QAccessible::Description).toStdString(), c.description);
    }
    // The link read from the other end: the combo box must name exactly one label, and the count
    // is asserted before the first is read.
    const auto labelledBy =
        children[NativeWidget(fmMain->QVComboBox)]->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy[0].first->text(QAccessible::Name), "QV_ComboBox");
    // The buddy is the label's own side of the link. For lbValue it is a panel that takes no
    // focus, so there the link serves to name the panel while it is empty.
    EXPECT_EQ(static_cast<QLabel*>(NativeWidget(fmMain->lbCombo))->buddy(),
              NativeWidget(fmMain->QVComboBox));
    EXPECT_EQ(static_cast<QLabel*>(NativeWidget(fmMain->lbValue))->buddy(),
              NativeWidget(fmMain->panValue));
}
