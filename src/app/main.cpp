// SPDX-License-Identifier: MIT
#include "main.h"

#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TBevel.h>
#include <qvcombobox/TLabel.h>
#include <qvcombobox/TListBox.h>
#include <qvcombobox/TMemo.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TSpeedButton.h>

using namespace qv;

TfmMain* fmMain = nullptr;

namespace {

// Line `index` of `lines`, or nothing where the lines are shorter.
String LineOrNothing(TStrings* lines, int index) {
    return index >= 0 && index < lines->Count() ? lines->Strings(index) : String();
}

} // namespace

TfmMain::TfmMain(TComponent* owner) : TForm(owner) {
#define QV_PUBLISH_FIELD(Class, name) PublishField(#name, name);
    TFMMAIN_FIELDS(QV_PUBLISH_FIELD)
#undef QV_PUBLISH_FIELD
    auto handler = [this](void (TfmMain::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };
#define QV_PUBLISH_HANDLER(name) PublishMethod(#name, handler(&TfmMain::name));
    TFMMAIN_HANDLERS(QV_PUBLISH_HANDLER)
#undef QV_PUBLISH_HANDLER

    LoadDescription(MainFormText);
    NameForScreenReaders();
    GiveShortCuts();
}

// The buttons take no focus; these keys press them from anywhere in the window.
// None is a key the memos, lists or combo box use for editing.
void TfmMain::GiveShortCuts() {
    spbtAdd->SetShortCut("Ctrl+I");
    spbtClear->SetShortCut("Ctrl+L");
    spbtLoad->SetShortCut("Ctrl+O");
    spbtSave->SetShortCut("Ctrl+S");
    spbtSort->SetShortCut("Ctrl+T");
    spbtExit->SetShortCut("Ctrl+Q");
}

// Controls without a caption get names that a screen reader user understands,
// the panels say what they show, and the labels name the controls beside them
// (on Linux a screen reader names the combo box by its label).
void TfmMain::NameForScreenReaders() {
    mem1->SetAccessibleName("Sample entries");
    mem2->SetAccessibleName("Sample values");
    lstbCB1->SetAccessibleName("Entries");
    lstbCB2->SetAccessibleName("Values");
    // The panels' names are what they show, so that each change is read out.
    panValue->SetAccessibleDescription("Value");
    panInt->SetAccessibleDescription("Value as integer");
    panInfo->SetAccessibleDescription("Record count");
    QVComboBox->SetAccessibleName("Entries with values");
    QVComboBox->SetAccessibleDescription("Entries with values");
    lbCombo->SetFocusControl(QVComboBox);
    lbValue->SetFocusControl(panValue);
    lbInfo->SetFocusControl(panInfo);
    // A line of either list is read with its partner in the other: an entry
    // with its value, a value with its entry.
    lstbCB1->SetLineDescriber([this](int i) { return LineOrNothing(QVComboBox->ValueList(), i); });
    lstbCB2->SetLineDescriber([this](int i) { return LineOrNothing(QVComboBox->Items(), i); });
}

void TfmMain::FormCreate(TObject*) {
    InfoPrint();
}

void TfmMain::InfoPrint() {
    panInfo->SetCaption("Number of records: " + IntToStr(QVComboBox->Count()));
    lstbCB1->Items()->Clear();
    lstbCB2->Items()->Clear();
    lstbCB1->Items()->AddStrings(QVComboBox->Items());
    lstbCB2->Items()->AddStrings(QVComboBox->ValueList());
}

// The buttons are pressed by keys while the focus stays where it is, so what
// they change is told to screen readers as well as shown.
void TfmMain::ListsChanged() {
    InfoPrint();
    Announce(panInfo->Caption());
}

void TfmMain::ValuePrint() {
    panValue->SetCaption(QVComboBox->Actual());
    panInt->SetCaption("as integer: " + IntToStr(QVComboBox->ActualInt()));
}

void TfmMain::QVComboBoxChange() {
    lstbCB1->SetItemIndex(QVComboBox->ItemIndex());
    lstbCB2->SetItemIndex(QVComboBox->ItemIndex());
    ValuePrint();
}

void TfmMain::lstbCBClick(TObject* sender) {
    auto* list = dynamic_cast<TListBox*>(sender);
    if (!list)
        return;
    lstbCB1->SetItemIndex(list->ItemIndex());
    lstbCB2->SetItemIndex(list->ItemIndex());
    QVComboBox->SetItemIndex(list->ItemIndex());
    ValuePrint();
}

void TfmMain::spbtClearClick(TObject*) {
    QVComboBox->ClearLists();
    ListsChanged();
}

void TfmMain::spbtAddClick(TObject*) {
    QVComboBox->Items()->AddStrings(mem1->Lines());
    QVComboBox->ValueList()->AddStrings(mem2->Lines());
    ListsChanged();
}

void TfmMain::spbtLoadClick(TObject*) {
    QVComboBox->LoadListsFromFile("test.dat");
    ListsChanged();
}

void TfmMain::spbtSaveClick(TObject*) {
    QVComboBox->SaveListsToFile("test2.dat");
    Announce("Lists saved to file test2.dat");
}

void TfmMain::spbtExitClick(TObject*) {
    fmMain->Close();
}

void TfmMain::spbtSortClick(TObject*) {
    QVComboBox->SortLists();
    ListsChanged();
}
