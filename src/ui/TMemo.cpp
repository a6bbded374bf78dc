#include "TMemo.h"

#include "Exception.h"
#include "QtSupport.h"

#include <QPlainTextEdit>

class TMemo::Strings : public TStrings {
public:
    explicit Strings(TMemo& memo) : FMemo(memo) {}
    String ClassName() const override { return "TMemoStrings"; }

    int Count() const override { return static_cast<int>(ToVector().size()); }
    int Add(const String& s) override {
        std::vector<String> lines = ToVector();
        lines.push_back(s);
        SetAll(lines);
        return static_cast<int>(lines.size()) - 1;
    }
    void Clear() override { FMemo.SetText(""); }

    std::vector<String> ToVector() const override {
        const String text = FMemo.Text();
        std::vector<String> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            if (end == String::npos) {
                lines.push_back(text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    void AddAll(std::vector<String> more) override {
        std::vector<String> lines = ToVector();
        lines.insert(lines.end(), more.begin(), more.end());
        SetAll(lines);
    }
    void SetAll(std::vector<String> lines) override {
        String text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        FMemo.SetText(text);
    }

protected:
    String Get(int index) const override {
        const std::vector<String> lines = ToVector();
        if (index < 0 || index >= static_cast<int>(lines.size()))
            RaiseListIndexError(index);
        return lines[index];
    }
    void Put(int index, const String& s) override {
        std::vector<String> lines = ToVector();
        if (index < 0 || index >= static_cast<int>(lines.size()))
            RaiseListIndexError(index);
        lines[index] = s;
        SetAll(lines);
    }

private:
    TMemo& FMemo;
};

TMemo::TMemo(TComponent* owner) : TWinControl(owner), FLines(std::make_unique<Strings>(*this)) {
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() {
    return FLines.get();
}

QWidget* TMemo::CreateWidget(QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    edit->document()->setDocumentMargin(1);
    edit->setPlainText(ToQString(FText));
    return edit;
}

String TMemo::Text() {
    if (auto* edit = static_cast<QPlainTextEdit*>(Widget()))
        FText = FromQString(edit->toPlainText());
    return FText;
}

void TMemo::SetText(const String& text) {
    FText = text;
    if (auto* edit = static_cast<QPlainTextEdit*>(Widget()))
        edit->setPlainText(ToQString(text));
}
