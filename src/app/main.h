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

// The window's controls, by class and name, as its form description names
// them, and the handlers its events name: each is declared from these lists and
// published to the description by them, so a name is written once here.
#define TFMMAIN_FIELDS(X)                                                                          \
    X(TMemo, mem1)                                                                                 \
    X(TMemo, mem2)                                                                                 \
    X(TPanel, panInfo)                                                                             \
    X(TLabel, lbInfo)                                                                              \
    X(TLabel, lbCombo)                                                                             \
    X(TBevel, Bevel1)                                                                              \
    X(TSpeedButton, spbtClear)                                                                     \
    X(TPanel, panValue)                                                                            \
    X(TLabel, lbValue)                                                                             \
    X(TListBox, lstbCB1)                                                                           \
    X(TListBox, lstbCB2)                                                                           \
    X(TSpeedButton, spbtAdd)                                                                       \
    X(TSpeedButton, spbtLoad)                                                                      \
    X(TSpeedButton, spbtSave)                                                                      \
    X(TSpeedButton, spbtExit)                                                                      \
    X(TSpeedButton, spbtSort)                                                                      \
    X(TPanel, panInt)                                                                              \
    X(TQVComboBox, QVComboBox)
#define TFMMAIN_HANDLERS(X)                                                                        \
    X(FormCreate)                                                                                  \
    X(lstbCBClick)                                                                                 \
    X(spbtClearClick)                                                                              \
    X(spbtAddClick)                                                                                \
    X(spbtLoadClick)                                                                               \
    X(spbtSaveClick)                                                                               \
    X(spbtExitClick)                                                                               \
    X(spbtSortClick)

// The demonstration window: the value-list combo box, two memos of sample
// entries and values, buttons that work the component, two list boxes that mirror
// its lists and panels that show the record count and the selected value.
class TfmMain : public qv::TForm {
public:
    explicit TfmMain(qv::TComponent* owner);
    static constexpr const char* TypeName = "TfmMain";
    qv::String ClassName() const override { return TypeName; }

#define QV_DECLARE_FIELD(Class, name) qv::Class* name = nullptr;
    TFMMAIN_FIELDS(QV_DECLARE_FIELD)
#undef QV_DECLARE_FIELD

    // Shows the record count and refills both list boxes from the component.
    void InfoPrint();
    // InfoPrint after a button's work, with the new count told to screen readers.
    void ListsChanged();
    // Shows the selected entry's value and that value as an integer.
    void ValuePrint();
    // Aligns both list boxes with the combo box's selection (bound to no event).
    void QVComboBoxChange();
#define QV_DECLARE_HANDLER(name) void name(qv::TObject* sender);
    TFMMAIN_HANDLERS(QV_DECLARE_HANDLER)
#undef QV_DECLARE_HANDLER

private:
    void NameForScreenReaders();
    void GiveShortCuts();
};

extern TfmMain* fmMain;

// The window's form description, embedded at build time.
extern const char* const MainFormText;
