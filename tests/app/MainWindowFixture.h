// SPDX-License-Identifier: MIT
#pragma once

#include "Samples.h"
#include "TempDir.h"
#include "main.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TLabel.h>
#include <qvcombobox/TListBox.h>
#include <qvcombobox/TMemo.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TSpeedButton.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>

// The real main window, created as the program creates it, shown offscreen, in
// a fresh working folder. Input goes through simulated mouse and key events.
class MainWindowFixture : public ::testing::Test {
protected:
    // CreateForm sets fmMain, from which the native window is then taken. The window is made
    // active so that keyboard focus works in it. The wait is checked with EXPECT because ASSERT
    // macros do not compile in a constructor.
    MainWindowFixture() {
        qv::Application->CreateForm(fmMain);
        fmMain->Show();
        window = qv::NativeWidget(fmMain);
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The global is set to null so that no pointer to the deleted form outlives the test.
    ~MainWindowFixture() override {
        delete fmMain;
        fmMain = nullptr;
    }

    static void Click(qv::TControl* control) {
        QTest::mouseClick(qv::NativeWidget(control), Qt::LeftButton);
    }
    // visualRect() is in the viewport's coordinates, so the click goes to the viewport and not to
    // the list itself. A row past the end has no valid rect, and the ASSERT then leaves only this
    // helper.
    static void ClickLine(qv::TListBox* list, int row) {
        auto* view = static_cast<QAbstractItemView*>(qv::NativeWidget(list));
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        ASSERT_TRUE(rect.isValid()) << "no line " << row;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static qv::String Shown(qv::TPanel* panel) { return panel->Caption(); }
    static std::vector<qv::String> LinesOf(qv::TListBox* list) { return list->Items()->ToVector(); }
    void ExpectSelected(int index) {
        EXPECT_EQ(fmMain->lstbCB1->ItemIndex(), index);
        EXPECT_EQ(fmMain->lstbCB2->ItemIndex(), index);
        EXPECT_EQ(fmMain->QVComboBox->ItemIndex(), index);
    }

    // Built before the constructor's body runs and destroyed after the destructor's, so the folder
    // outlasts the form.
    TempDir dir;
    QWidget* window = nullptr;
};
