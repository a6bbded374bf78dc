// SPDX-License-Identifier: MIT
#include <qvcombobox/TApplication.h>

#include "private/DesignFont.h"
#include "private/QtConversions.h"
#include "private/StartupMessages.h"
#include <qvcombobox/ClassRegistry.h>
#include <qvcombobox/ErrorTrap.h>
#include <qvcombobox/TForm.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

#include <new>

namespace qv {

// Set at the end of the constructor's setup and cleared by the destructor, unless another
// application has taken its place by then.
TApplication* Application = nullptr;

namespace {

// Kept outside the application object because it is read while that object is being made: a
// handler must be set before the constructor runs to have any effect on it.
StartFailureHandler& InstalledStartFailureHandler() {
    static StartFailureHandler handler;
    return handler;
}

// Qt's own texts, a text field's context menu or a message box's buttons, in
// the user's language, as in any Qt program; the program's own stay as they are.
void LoadQtTranslations(QCoreApplication& application) {
    // Installing a translator does not hand it over to Qt; its parent deletes it, or the branch
    // below when there is no translation to load.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// The last line of defence: nothing thrown inside Qt's event processing may
// unwind through the event loop.
class TrappingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        // An event whose handler threw counts as not handled.
        bool result = false;
        Trap([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

} // namespace

struct TApplication::Private {
    // The Qt application: made here, or, inside a Qt program that has its own,
    // that one, adopted as it is and left alive.
    Private(int& argc, char** argv) {
        // Leaves `owned` null, which is how the constructor knows that it runs inside a host
        // program.
        if (QCoreApplication::instance())
            return;
        StartupMessages messages(argc, argv, InstalledStartFailureHandler());
        owned = std::make_unique<TrappingApplication>(argc, argv);
    }

    std::unique_ptr<TrappingApplication> owned;
    TForm* mainForm = nullptr;
    String title;
    ErrorReporter previousReporter;
};

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), d(std::make_unique<Private>(argc, argv)) {
    if (d->owned) { // a host program keeps its own settings, look and translations
        // The program ends when the main form closes, through Terminate, and not when the last
        // window happens to close.
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setStyle("Fusion");
        LoadQtTranslations(*d->owned);
    }
    SubstituteDesignFont();
    RegisterStandardClasses(ClassRegistry::Instance());
    // Needs the Qt application, made or adopted by now in Private; argv[0] serves when the path
    // gives no title.
    d->title = TitleFromPath(FromQString(QCoreApplication::applicationFilePath()));
    if (d->title.empty() && argc > 0)
        d->title = TitleFromPath(argv[0]);
    Application = this;
    // The reporter captures this object, so the destructor has to put the previous one back.
    d->previousReporter =
        SetErrorReporter([this](const String& message) { ShowException(message); });
}

TApplication::~TApplication() {
    // Comes first, so that errors trapped while the forms are destroyed go to the previous
    // reporter and open no message box here.
    SetErrorReporter(std::move(d->previousReporter));
    // Destroyed here rather than left to the base class: ComponentRemoved still needs `d`, and
    // widgets must go before the Qt application that `d` owns.
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetStartFailureHandler(StartFailureHandler handler) {
    InstalledStartFailureHandler() = std::move(handler);
}

TForm* TApplication::MainForm() const {
    return d->mainForm;
}

const String& TApplication::Title() const {
    return d->title;
}

void TApplication::SetTitle(const String& title) {
    d->title = title;
}

void TApplication::Initialize() {
    if (InitProc)
        InitProc();
}

// The first form added becomes the main form, and closing it ends Run. It is recorded before
// DoCreate, so code run from there already finds it in MainForm(); the window too is made before
// DoCreate.
void TApplication::AddForm(TForm* form) {
    if (!d->mainForm) {
        d->mainForm = form;
        form->SetClosedHandler([this] { Terminate(); });
    }
    form->HandleNeeded();
    form->DoCreate();
}

// Keeps Run and MainForm from using a form that is gone. The next form added then becomes the main
// form.
void TApplication::ComponentRemoved(TComponent* component) {
    if (component == d->mainForm)
        d->mainForm = nullptr;
}

void TApplication::Run() {
    if (!d->mainForm)
        return;
    d->mainForm->Show();
    QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::SetIcon(std::initializer_list<String> imageFiles) {
    QIcon icon;
    for (const String& file : imageFiles)
        icon.addFile(ToQString(file));
    QApplication::setWindowIcon(icon);
}

// Cuts the file name at its first dot and lowers all but the first letter: "/opt/MYTOOL.V2.EXE"
// gives "Mytool". The first letter is kept as it is, and a name starting with a dot gives an empty
// title.
String TApplication::TitleFromPath(const String& path) {
    QString name = QFileInfo(ToQString(path)).fileName();
    name = name.left(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return FromQString(name);
}

void TApplication::ShowException(const String& message) {
    // A widget still holding the mouse, as during a drag, would take the clicks meant for the
    // message box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, ToQString(d->title), ToQString(ErrorText(message)),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace qv
