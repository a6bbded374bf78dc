// SPDX-License-Identifier: MIT
#include <qvcombobox/TApplication.h>

#include "private/DesignFont.h"
#include "private/QtConversions.h"
#include <qvcombobox/ClassRegistry.h>
#include <qvcombobox/ErrorTrap.h>
#include <qvcombobox/TForm.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace qv {

TApplication* Application = nullptr;

namespace {

StartFailureHandler& InstalledStartFailureHandler() {
    static StartFailureHandler handler;
    return handler;
}

// Qt's messages while it opens the display. When it cannot (no display, one
// that refuses the connection, a platform plugin that is missing or fails) Qt
// prints several lines and aborts: the program's start-failure handler hears
// first what failed, with Qt's reason. Otherwise the messages go on, as they
// would have, once the application stands.
class StartupMessages {
public:
    explicit StartupMessages(const char* display) : FDisplay(display ? display : "") {
        Self = this;
        FPrevious = qInstallMessageHandler(&StartupMessages::Handle);
    }
    ~StartupMessages() {
        qInstallMessageHandler(FPrevious);
        Self = nullptr;
        PassOn();
    }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

private:
    struct Held {
        QtMsgType Type;
        std::string Category;
        QString Text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        Self->FHeld.push_back({type, context.category ? context.category : "", text});
        if (type != QtFatalMsg)
            return;
        if (const StartFailureHandler& handler = InstalledStartFailureHandler())
            handler(Self->Failure(text));
        qInstallMessageHandler(Self->FPrevious);
        Self->PassOn(); // Qt aborts once the last of them is out
    }

    // The messages held so far, to the handler there was before.
    void PassOn() {
        for (const Held& message : FHeld) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
            if (FPrevious)
                FPrevious(message.Type, context, message.Text);
            else
                std::fprintf(stderr, "%s\n", qPrintable(message.Text));
        }
        FHeld.clear();
    }

    // The platform Qt tried, as its plugin loader names it.
    QString Platform() const {
        static const QRegularExpression plugin(
            QStringLiteral("the Qt platform plugin \"([^\"]*)\""));
        for (const Held& message : FHeld)
            if (const QRegularExpressionMatch match = plugin.match(message.Text); match.hasMatch())
                return match.captured(1);
        return QStringLiteral("xcb");
    }

    // What Qt said went wrong: its messages before the fatal one, without the
    // loader's closing "Could not load ... even though it was found" when
    // something said more.
    QString Reason() const {
        QStringList said, loader;
        for (const Held& message : FHeld)
            if (message.Type != QtFatalMsg)
                (message.Text.contains(QStringLiteral("even though it was found")) ? loader : said)
                    << message.Text.trimmed();
        return (said.isEmpty() ? loader : said).join(QStringLiteral("; "));
    }

    StartFailure Failure(const QString& fatal) const {
        StartFailure failure;
        failure.Platform = FromQString(Platform());
        failure.Display = failure.Platform == "xcb" ? FDisplay : String();
        failure.Reason = FromQString(Reason());
        static const QRegularExpression available(
            QStringLiteral("Available platform plugins are: ([^\n]*?)\\.?\n*$"));
        if (const QRegularExpressionMatch match = available.match(fatal);
            match.hasMatch() && failure.Reason.find("Could not find") != String::npos)
            failure.PlatformsHere = FromQString(match.captured(1));
        return failure;
    }

    static inline StartupMessages* Self = nullptr;
    String FDisplay;
    QtMessageHandler FPrevious = nullptr;
    std::vector<Held> FHeld;
};

// The X display Qt will open: the one named by a -display option, or DISPLAY.
const char* DisplayName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            return argv[i + 1];
    return std::getenv("DISPLAY");
}

// Qt's own texts, a text field's context menu or a message box's buttons, in
// the user's language, as in any Qt program; the program's own stay as they are.
void LoadQtTranslations(QCoreApplication& application) {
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
        if (QCoreApplication::instance())
            return;
        StartupMessages messages(DisplayName(argc, argv));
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
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setStyle("Fusion");
        LoadQtTranslations(*d->owned);
    }
    SubstituteDesignFont();
    RegisterStandardClasses(ClassRegistry::Instance());
    d->title = TitleFromPath(FromQString(QCoreApplication::applicationFilePath()));
    if (d->title.empty() && argc > 0)
        d->title = TitleFromPath(argv[0]);
    Application = this;
    d->previousReporter =
        SetErrorReporter([this](const String& message) { ShowException(message); });
}

TApplication::~TApplication() {
    SetErrorReporter(std::move(d->previousReporter));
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

void TApplication::AddForm(TForm* form) {
    if (!d->mainForm) {
        d->mainForm = form;
        form->SetClosedHandler([this] { Terminate(); });
    }
    form->HandleNeeded();
    form->DoCreate();
}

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

String TApplication::TitleFromPath(const String& path) {
    QString name = QFileInfo(ToQString(path)).fileName();
    name = name.left(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return FromQString(name);
}

void TApplication::ShowException(const String& message) {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, ToQString(d->title), ToQString(ErrorText(message)),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace qv
