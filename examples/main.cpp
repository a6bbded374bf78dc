// SPDX-License-Identifier: MIT
// A small program with the value list combo box: fills it, reads a value, sorts,
// saves and loads its lists, then shows the window until it is closed.
// Run with --no-window, it ends after the checks instead (as the tests run it).

#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TForm.h>

#include <cstdio>
#include <cstring>

using namespace qv;

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TForm* form = nullptr;
    application.CreateForm(form);      // owned by the application; the main form
    auto* box = new TQVComboBox(form); // the form owns the component
    box->SetParent(form);              // entries need a parent window
    box->SetBounds(16, 24, 161, 21);
    box->Items()->Add("Zorro");     // entry 0 ...
    box->ValueList()->Add("25000"); // ... and its value
    box->Items()->Add("Coffee");
    box->ValueList()->Add("48000");
    box->SetItemIndex(1);
    String value = box->Actual();  // "48000", cached for ActualInt
    int number = box->ActualInt(); // 48000
    form->SetCaption(value + " is " + IntToStr(number));
    box->SortLists();                  // records sorted together, case-insensitively
    box->SaveListsToFile("lists.dat"); // "Coffee;48000\r\nZorro;25000\r\n"
    box->LoadListsFromFile("lists.dat");
    std::printf("%s; first entry %s\n", form->Caption().c_str(), box->Items()->Strings(0).c_str());
    if (argc > 1 && std::strcmp(argv[1], "--no-window") == 0)
        return 0;
    application.Run(); // shows the main form until it closes
    return 0;
}
