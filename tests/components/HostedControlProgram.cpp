// SPDX-License-Identifier: MIT
// The component in a Qt program's own window, taken down in the order the
// argument names. Each order must free the control and its widget once (the
// sanitizer build checks it), and a control whose host has gone must raise
// the error of a control without a parent when used, never touch freed memory.
// Exit code 0 when every check held.

#include <qvcombobox/Exception.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>

#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <QPalette>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <string_view>

using namespace qv;

namespace {

int failures = 0;

void Expect(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// A main window whose layout holds the component, filled and selected.
struct Program {
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    TQVComboBox* Box = nullptr;

    explicit Program(TApplication& application) {
        auto* central = new QWidget;
        QFont font = central->font();
        font.setPointSize(17);
        central->setFont(font);
        QPalette palette = central->palette();
        palette.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
        palette.setColor(QPalette::Window, QColor(0x20, 0x30, 0x40));
        central->setPalette(palette);
        auto* layout = new QVBoxLayout(central);
        Box = new TQVComboBox(&application);
        Box->SetParentWindow(central);
        layout->addWidget(Box->Handle());
        Window->setCentralWidget(central);
        Box->Items()->Add("Zorro");
        Box->ValueList()->Add("25000");
        Box->Items()->Add("Coffee");
        Box->ValueList()->Add("48000");
        Box->SetItemIndex(1);
        Expect(Box->Actual() == "48000", "entries work in the host at once");
        Expect(Box->Handle()->parentWidget() == central, "the widget is the host's child");
        Expect(Box->Handle()->font().pointSize() == 17, "the component takes the host's font");
        Expect(Box->Handle()->palette().color(QPalette::Base) == QColor(0x10, 0x20, 0x30) &&
                   Box->Handle()->palette().color(QPalette::Window) == QColor(0x20, 0x30, 0x40),
               "the component takes the host's colours");
        Window->show();
        QApplication::processEvents();
        Expect(Box->Handle()->isVisible(), "the component shows in the host");
    }
};

} // namespace

int main(int argc, char** argv) {
    const std::string_view order = argc > 1 ? argv[1] : "";
    QApplication app(argc, argv);
    auto application = std::make_unique<TApplication>(argc, argv);
    Program program(*application);
    if (order == "window-first") {
        program.Window.reset();
        Expect(program.Box->ParentWindow() == nullptr, "the host is forgotten with its widget");
        bool raised = false;
        try {
            program.Box->Items()->Add("Smith");
        } catch (const EInvalidOperation&) {
            raised = true;
        }
        Expect(raised, "a control whose host has gone raises when used");
        application.reset();
    } else if (order == "application-first") {
        application.reset(); // the component and its widget go; the window stays
        Expect(program.Window->centralWidget()->findChildren<QWidget*>().empty(),
               "the component's widget left the host");
        program.Window.reset();
    } else if (order == "control-first") {
        delete program.Box;
        Expect(program.Window->centralWidget()->findChildren<QWidget*>().empty(),
               "the component's widget left the host");
        program.Window.reset();
        application.reset();
    } else {
        std::fprintf(stderr, "usage: %s window-first|application-first|control-first\n", argv[0]);
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
