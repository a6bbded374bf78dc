#pragma once

#include "TForm.h"

class TBevel;
class TLabel;
class TListBox;
class TMemo;
class TPanel;
class TQVComboBox;
class TSpeedButton;

// The demonstration window: the value-list combo box, two memos of sample
// entries and values, buttons that work the component, two list boxes that mirror
// its lists and panels that show the record count and the selected value.
class TfmMain : public TForm {
public:
    explicit TfmMain(TComponent* owner);
    String ClassName() const override { return "TfmMain"; }

    TMemo* mem1 = nullptr;
    TMemo* mem2 = nullptr;
    TPanel* panInfo = nullptr;
    TLabel* lbInfo = nullptr;
    TLabel* lbCombo = nullptr;
    TBevel* Bevel1 = nullptr;
    TSpeedButton* spbtClear = nullptr;
    TPanel* panValue = nullptr;
    TLabel* lbValue = nullptr;
    TListBox* lstbCB1 = nullptr;
    TListBox* lstbCB2 = nullptr;
    TSpeedButton* spbtAdd = nullptr;
    TSpeedButton* spbtLoad = nullptr;
    TSpeedButton* spbtSave = nullptr;
    TSpeedButton* spbtExit = nullptr;
    TSpeedButton* spbtSort = nullptr;
    TPanel* panInt = nullptr;
    TQVComboBox* QVComboBox = nullptr;

    void FormCreate(TObject* sender);
    // Shows the record count and refills both list boxes from the component.
    void InfoPrint();
    // Shows the selected entry's value and that value as an integer.
    void ValuePrint();
    // Aligns both list boxes with the combo box's selection (bound to no event).
    void QVComboBoxChange();
    void lstbCBClick(TObject* sender);
    void spbtClearClick(TObject* sender);
    void spbtAddClick(TObject* sender);
    void spbtLoadClick(TObject* sender);
    void spbtSaveClick(TObject* sender);
    void spbtExitClick(TObject* sender);
    void spbtSortClick(TObject* sender);

private:
    void NameForScreenReaders();
};

extern TfmMain* fmMain;

// The window's form description, embedded at build time.
extern const char* const MainFormText;
