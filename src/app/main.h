// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/TForm.h>

namespace qv {
class TBevel;
class TLabel;
class TListBox;
class TMemo;
class TPanel;
class TQVComboBox;
class TSpeedButton;
} // namespace qv

// The demonstration window: the value-list combo box, two memos of sample
// entries and values, buttons that work the component, two list boxes that mirror
// its lists and panels that show the record count and the selected value.
class TfmMain : public qv::TForm {
public:
    explicit TfmMain(qv::TComponent* owner);
    static constexpr const char* TypeName = "TfmMain";
    qv::String ClassName() const override { return TypeName; }

    qv::TMemo* mem1 = nullptr;
    qv::TMemo* mem2 = nullptr;
    qv::TPanel* panInfo = nullptr;
    qv::TLabel* lbInfo = nullptr;
    qv::TLabel* lbCombo = nullptr;
    qv::TBevel* Bevel1 = nullptr;
    qv::TSpeedButton* spbtClear = nullptr;
    qv::TPanel* panValue = nullptr;
    qv::TLabel* lbValue = nullptr;
    qv::TListBox* lstbCB1 = nullptr;
    qv::TListBox* lstbCB2 = nullptr;
    qv::TSpeedButton* spbtAdd = nullptr;
    qv::TSpeedButton* spbtLoad = nullptr;
    qv::TSpeedButton* spbtSave = nullptr;
    qv::TSpeedButton* spbtExit = nullptr;
    qv::TSpeedButton* spbtSort = nullptr;
    qv::TPanel* panInt = nullptr;
    qv::TQVComboBox* QVComboBox = nullptr;

    void FormCreate(qv::TObject* sender);
    // Shows the record count and refills both list boxes from the component.
    void InfoPrint();
    // InfoPrint after a button's work, with the new count told to screen readers.
    void ListsChanged();
    // Shows the selected entry's value and that value as an integer.
    void ValuePrint();
    // Aligns both list boxes with the combo box's selection (bound to no event).
    void QVComboBoxChange();
    void lstbCBClick(qv::TObject* sender);
    void spbtClearClick(qv::TObject* sender);
    void spbtAddClick(qv::TObject* sender);
    void spbtLoadClick(qv::TObject* sender);
    void spbtSaveClick(qv::TObject* sender);
    void spbtExitClick(qv::TObject* sender);
    void spbtSortClick(qv::TObject* sender);

private:
    void NameForScreenReaders();
    void GiveShortCuts();
};

extern TfmMain* fmMain;

// The window's form description, embedded at build time.
extern const char* const MainFormText;
