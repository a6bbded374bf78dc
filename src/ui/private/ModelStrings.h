// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The lines of a list control (a combo box's entries, a list box's lines): the
// one piece that both controls use for their lines. It keeps the lines in a
// StringListModel, shows them in the control's Qt view at a fixed line height,
// and is the TStrings that the class library sees. Every change goes through
// the control, which keeps its selection and edit text the way it promises.

#include <qvcombobox/TStrings.h>

#include <QPointer>

#include <functional>

class QAbstractItemView;
class QObject;
class QWidget;

namespace qv {

class FixedHeightDelegate;
class StringListModel;

class ModelStrings : public TStrings {
public:
    // What reading outside the lines does.
    enum class OutsideRead { GivesEmpty, Raises };
    // What a change does with the control's selection.
    enum class Selection { Kept, Cleared };

    class Host {
    public:
        virtual ~Host() = default;
        // The control's widget, made if there is none (raising when it cannot):
        // the one whose redrawing a bulk change suspends.
        virtual QWidget* NeedWidget() = 0;
        virtual void Change(const std::function<void()>& change, Selection selection) = 0;
        // A stored size in screen pixels, as the control scales it.
        virtual int Scaled(int stored) const = 0;
    };

    ModelStrings(String className, Host& host, OutsideRead outsideRead)
        : FClassName(std::move(className)), FHost(host), FOutsideRead(outsideRead) {}

    // For the control's new widget: the model that holds the lines (owned by
    // `parent`), and the view that shows them, LineHeight() stored pixels a line.
    StringListModel* MakeModel(QObject* parent);
    // Or the model that the control's new widget holds its lines in already.
    void Adopt(StringListModel* model);
    void ShowIn(QAbstractItemView* view);
    // The control's ItemHeight, in stored pixels.
    int LineHeight() const { return FLineHeight; }
    void SetLineHeight(int lineHeight);
    // The model, once the control's widget is made (made here when needed).
    StringListModel* Model() const;

    String ClassName() const override { return FClassName; }
    int Count() const override;
    int Add(const String& s) override;
    void Clear() override;
    LineList AllLines() const override;
    void AddAll(const LineList& lines) override;
    void SetAll(const LineList& lines) override;

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    void SetUpdateState(bool updating) override;

private:
    String FClassName;
    Host& FHost;
    OutsideRead FOutsideRead;
    int FLineHeight = 16;
    // Owned by the control's widget, and gone with it.
    QPointer<StringListModel> FModel;
    QPointer<FixedHeightDelegate> FDelegate;
};

} // namespace qv
