// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TForm.h>

#include <gtest/gtest.h>

#include <memory>

// A control of class C on a blank form of its own: the form owns it, and it is
// placed in the form (so that its widget can be made) under `name`.
template <class C> class ControlOnForm : public ::testing::Test {
protected:
    explicit ControlOnForm(const qv::String& name = "")
        : form(new qv::TForm(nullptr)), control(new C(form.get())) {
        if (!name.empty())
            control->SetName(name);
        control->SetParent(form.get());
    }
    // The control's Qt widget as W, made when there is none yet.
    template <class W> W* Native() {
        control->HandleNeeded();
        return static_cast<W*>(qv::NativeWidget(control));
    }

    std::unique_ptr<qv::TForm> form;
    C* const control;
};
