// SPDX-License-Identifier: MIT
// A control written as docs/design.md says a new one is: its fields in its
// Private, kept by TControl, and no teardown of its own. Its widget calls back
// into those fields as it loses the focus, hides and goes; under
// AddressSanitizer any of them read after they were freed fails the test.

#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TWinControl.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace qv;

namespace {

class TEcho : public TWinControl {
public:
    TEcho(TComponent* owner, std::vector<String>& heard)
        : TWinControl(owner), d(KeepFields(std::make_unique<Private>(heard))) {}

    // What the widget tells: kept in the control's fields, and an event.
    void Heard(const String& what) {
        d->FLast = what;
        d->FHeard.push_back(d->FLast);
        Fire(OnHeard);
    }

    TNotifyEvent OnHeard;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    struct Private {
        explicit Private(std::vector<String>& heard) : FHeard(heard) {}
        std::vector<String>& FHeard;
        String FLast;
    };
    Private* const d;
};

class EchoWidget : public QLineEdit {
public:
    EchoWidget(QWidget* parent, TEcho& control) : QLineEdit(parent), FControl(control) {
        connect(qApp, &QApplication::focusChanged, this, [this, &control](QWidget* old) {
            if (old == this)
                control.Heard("focus out");
        });
    }
    ~EchoWidget() override { FControl.Heard("destroyed"); }

protected:
    void hideEvent(QHideEvent* event) override {
        QLineEdit::hideEvent(event);
        FControl.Heard("hidden");
    }

private:
    TEcho& FControl;
};

QWidget* TEcho::CreateWidget(QWidget* parent) {
    return new EchoWidget(parent, *this);
}

bool Contains(const std::vector<String>& heard, const String& what) {
    return std::find(heard.begin(), heard.end(), what) != heard.end();
}

struct Teardown {
    const char* name;
    bool inPanel; // placed in a panel on the form, else on the form itself
    // Takes the control down, one way or another, on its shown form.
    std::function<void(std::unique_ptr<TForm>& form, TEcho* echo)> takeDown;
    // The times its event fired: only while the control itself was whole.
    int fired;
};

} // namespace

TEST(NewControlTeardown, ItsWidgetCallsBackIntoWholeFieldsAndFiresOnlyWhileItIsWhole) {
    const auto deleteControl = [](std::unique_ptr<TForm>&, TEcho* echo) { delete echo; };
    const auto deleteForm = [](std::unique_ptr<TForm>& form, TEcho*) { form.reset(); };
    const auto hideForm = [](std::unique_ptr<TForm>& form, TEcho*) {
        form->SetVisible(false);
        form.reset();
    };
    const Teardown teardowns[] = {
        {"the control deleted", false, deleteControl, 0},
        {"the control deleted, in a panel", true, deleteControl, 0},
        {"its owner, the form, deleted", false, deleteForm, 3},
        // The form's window goes first, with the control's widget in it, while
        // the control is whole: it hears the focus go, the hide and the end.
        {"its owner deleted, the control in a panel", true, deleteForm, 3},
        {"the form hidden, then deleted", false, hideForm, 3},
    };
    for (const Teardown& teardown : teardowns) {
        SCOPED_TRACE(teardown.name);
        std::vector<String> heard;
        int fired = 0;
        auto form = std::make_unique<TForm>(nullptr);
        auto* echo = new TEcho(form.get(), heard);
        echo->OnHeard = [&](TObject*) { ++fired; };
        if (teardown.inPanel) {
            auto* panel = new TPanel(form.get());
            panel->SetParent(form.get());
            echo->SetParent(panel);
        } else {
            echo->SetParent(form.get());
        }
        form->Show();
        QApplication::setActiveWindow(NativeWidget(form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(NativeWidget(form.get())));
        echo->SetFocus();
        ASSERT_TRUE(echo->Focused());
        fired = 0;
        heard.clear();

        teardown.takeDown(form, echo);
        form.reset();

        EXPECT_TRUE(Contains(heard, "destroyed"));
        EXPECT_EQ(fired, teardown.fired);
    }
}
