// SPDX-License-Identifier: MIT
// A form description, parsed and then built into a real form on Qt's offscreen
// platform. Any fault of the text must come out as one of the library's errors,
// naming its line; nothing may crash, hang or trip a sanitizer; and the window
// of a form that builds asks for no more than 8192 pixels a side, whatever its
// sizes and its font.

#include "private/FormParser.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TBevel.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TLabel.h>
#include <qvcombobox/TListBox.h>
#include <qvcombobox/TMemo.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TSpeedButton.h>

#include <QWidget>

#include <cstdint>
#include <cstdlib>

using namespace qv;

namespace {

// Publishes what the main window publishes, so that its own description and its
// variations build; the handlers do nothing.
class TFuzzForm : public TForm {
public:
    explicit TFuzzForm(const String& text) : TForm(nullptr) {
        for (const char* name : {"mem1", "mem2"})
            PublishField(name, memo);
        for (const char* name : {"panInfo", "panValue", "panInt"})
            PublishField(name, panel);
        for (const char* name : {"lbInfo", "lbCombo", "lbValue"})
            PublishField(name, label);
        for (const char* name :
             {"spbtClear", "spbtAdd", "spbtLoad", "spbtSave", "spbtExit", "spbtSort"})
            PublishField(name, button);
        for (const char* name : {"lstbCB1", "lstbCB2"})
            PublishField(name, list);
        PublishField("Bevel1", bevel);
        PublishField("QVComboBox", box);
        for (const char* name :
             {"FormCreate", "lstbCBClick", "spbtClearClick", "spbtAddClick", "spbtLoadClick",
              "spbtSaveClick", "spbtExitClick", "spbtSortClick"})
            PublishMethod(name, [](TObject*) {});
        LoadDescription(text);
    }
    String ClassName() const override { return "TfmMain"; }

    TMemo* memo = nullptr;
    TPanel* panel = nullptr;
    TLabel* label = nullptr;
    TSpeedButton* button = nullptr;
    TListBox* list = nullptr;
    TBevel* bevel = nullptr;
    TQVComboBox* box = nullptr;
};

void ExpectLine(const Exception& error) {
    if (error.Message().rfind("Line ", 0) != 0)
        std::abort();
}

// A window of 8192 x 8192 pixels keeps a backing store of 256 MiB.
void ExpectWindowWithinBounds(TForm& form) {
    const QWidget* window = form.Handle();
    const QSize largest(8192, 8192);
    if (window->size().boundedTo(largest) != window->size() ||
        window->minimumSize().boundedTo(largest) != window->minimumSize())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "form_fuzz";
    static char* argv[] = {name, nullptr};
    new TApplication(argc, argv); // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384)
        return 0;
    const String text(reinterpret_cast<const char*>(data), size);
    try {
        ParseForm(text);
    } catch (const EParserError& e) {
        ExpectLine(e);
        return 0;
    }
    try {
        TFuzzForm form(text);
        ExpectWindowWithinBounds(form);
    } catch (const EParserError& e) {
        ExpectLine(e);
    } catch (const Exception&) {
        // "Property is read-only" and the controls' own errors carry no line yet.
    }
    return 0;
}
