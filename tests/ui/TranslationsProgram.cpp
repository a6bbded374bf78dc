// SPDX-License-Identifier: MIT
// Prints Qt's own texts as the class library's application shows them in the
// locale it runs in: the first entry of a memo's context menu and the button of
// an error box. Then the program's own caption, which no locale changes.

#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TMemo.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace qv;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    TForm form(nullptr);
    form.SetCaption("Load lists from file");
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    auto* edit = qobject_cast<QPlainTextEdit*>(memo->Handle());
    if (!edit)
        return 1;
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QMessageBox box(QMessageBox::Critical, "qvdemo", "Cannot open file", QMessageBox::Ok);
    std::printf("%s\n%s\n%s\n", menu->actions().value(0)->text().toUtf8().constData(),
                box.button(QMessageBox::Ok)->text().toUtf8().constData(),
                NativeWidget(&form)->windowTitle().toUtf8().constData());
    return 0;
}
