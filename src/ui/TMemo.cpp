// SPDX-License-Identifier: MIT
#include <qvcombobox/TMemo.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"
#include "private/TextFile.h"
#include <qvcombobox/Exception.h>

#include <QPlainTextEdit>

#include <algorithm>
#include <memory>

namespace qv {

// The memo's lines are the lines of its text, read afresh each time.
class TMemo::Strings : public TStrings {
public:
    explicit Strings(TMemo& memo) : FMemo(memo) {}
    String ClassName() const override { return "TMemoStrings"; }

    int Count() const override { return static_cast<int>(AllLines().Count()); }
    // The whole text is split, extended and joined again. Adding "c" to "a\nb" gives "a\nb\nc" and
    // returns 2.
    int Add(const String& s) override {
        LineList lines = AllLines();
        lines.Add(s);
        SetAll(lines);
        return static_cast<int>(lines.Count()) - 1;
    }
    void Clear() override { FMemo.SetText(""); }

    LineList AllLines() const override {
        // The list is split from its own copy of the text, so later edits to the memo do not alter
        // a list already handed out.
        return SplitTextLines(std::make_shared<const String>(FMemo.Text()));
    }
    // Splits and joins once for the whole batch, where calling Add for each line would do so every
    // time.
    void AddAll(const LineList& more) override {
        LineList lines = AllLines();
        lines.AddAll(more);
        SetAll(lines);
    }
    // Add, AddAll and Put all end here. Line breaks go only between lines, so "a" and "b" become
    // "a\nb". With a window, SetText replaces the whole document, which also resets its undo
    // history.
    void SetAll(const LineList& lines) override {
        String text;
        for (size_t i = 0; i < lines.Count(); ++i) {
            if (i > 0)
                text += '\n';
            text += lines[i];
        }
        FMemo.SetText(text);
    }

protected:
    String Get(int index) const override {
        const LineList lines = AllLines();
        // Checked before the cast to size_t, which would turn -1 into a huge index.
        CheckListIndex(index, lines.Count());
        return String(lines[size_t(index)]);
    }
    void Put(int index, const String& s) override {
        LineList lines = AllLines();
        CheckListIndex(index, lines.Count());
        lines.Set(size_t(index), s);
        SetAll(lines);
    }

private:
    TMemo& FMemo;
};

struct TMemo::Private {
    explicit Private(TMemo& memo) : lines(memo) {}

    Strings lines;
    String text;
    int textRevision = -1; // the document's revision that text holds
};

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner), d(KeepFields(std::make_unique<Private>(*this))) {
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() {
    return &d->lines;
}

QWidget* TMemo::CreateWidget(QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing a tab character.
    edit->setTabChangesFocus(true);
    edit->document()->setDocumentMargin(1);
    edit->setPlainText(ToQString(d->text));
    // Filling the document changes its revision, so it is read afterwards; otherwise Text() would
    // take this fill for an edit by the user.
    d->textRevision = edit->document()->revision();
    return edit;
}

// Until the user edits it, the memo's text is the bytes it was given, whatever
// they are. After an edit it is the document's raw text: unlike toPlainText(),
// that keeps a no-break space, and only the paragraph separators between its
// lines become line breaks.
String TMemo::Text() {
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    // Without a window, or with no edit since the last look, the stored text is returned as it is.
    // The document is converted once for each new revision.
    if (edit && edit->document()->revision() != d->textRevision) {
        QString text = edit->document()->toRawText();
        // Line separators become breaks too, so a soft break typed with Shift+Enter also starts a
        // new entry in Lines().
        text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        d->text = FromQString(text);
        d->textRevision = edit->document()->revision();
    }
    return d->text;
}

void TMemo::SetText(const String& text) {
    // The given bytes are kept beside the document, which does not preserve them all: "\r\n" comes
    // back from Text() unchanged until the user edits, and as "\n" after that.
    d->text = text;
    if (auto* edit = static_cast<QPlainTextEdit*>(Widget())) {
        edit->setPlainText(ToQString(text));
        d->textRevision = edit->document()->revision();
    }
}

template <> void RegisterClass<TMemo>(ClassRegistry& r) {
    r.Register<TMemo, TWinControl>({{"Lines.Strings", FormValues::LinesSetter(&TMemo::Lines)}});
}

} // namespace qv
