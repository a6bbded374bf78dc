// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/ErrorTrap.h>
#include <qvcombobox/QVExport.h>
#include <qvcombobox/TComponent.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

namespace qv {

class TForm;

/// What kept a new application from reaching the window system (no display, a
/// display that refuses the connection, a platform plugin that is missing or
/// fails), as Qt said it.
struct StartFailure {
    /// The platforms asked for (-platform, or QT_QPA_PLATFORM), as Qt tries
    /// them: "xcb" (X11), "wayland", "wayland;xcb"; empty where Qt chose its own
    /// (X11 on a desktop).
    String Platform;
    String Display; ///< the X display it was to open, if X11 was tried; empty when none is named
    String Reason;  ///< Qt's own words, "" when it gave none
    String PlatformsHere; ///< the platforms there are, when one asked for is missing
};
using StartFailureHandler = std::function<void(const StartFailure& failure)>;

/// The application object: owns the Qt application (or, in a Qt program that has
/// made its own, adopts that one and leaves it alive) and the forms, runs the
/// event loop, and shows the errors that escape event handlers.
class QV_EXPORT TApplication : public TComponent {
public:
    /// Makes the Qt application from the program's arguments, or adopts the one the program has
    /// made.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    /// Qt cannot go on once the window system is out of reach: the handler
    /// hears why, before Qt's own messages, and may end the program its own
    /// way (a program prints one line and exits). When it returns, or none is
    /// set, Qt prints its messages and aborts, as in any Qt program; the class
    /// library never ends a program itself. Set before the application is made.
    static void SetStartFailureHandler(StartFailureHandler handler);
    /// The class name.
    static constexpr const char* TypeName = "TApplication";
    String ClassName() const override { return TypeName; }

    /// Runs InitProc when one is set.
    void Initialize();
    /// Run by Initialize when set.
    std::function<void()> InitProc;

    /// Creates a form owned by the application, stores it in `reference`, then
    /// runs its creation handler. The first form created is the main form.
    template <class T> void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        AddForm(form);
    }

    /// Shows the main form and runs the event loop until Terminate.
    void Run();
    /// Ends the event loop; Run returns.
    void Terminate();
    /// The first form created; null before.
    TForm* MainForm() const;

    /// The icon of every window: one image file for each size (Qt resource names
    /// such as ":/icons/app-32.png" too).
    void SetIcon(std::initializer_list<String> imageFiles);

    /// The program file's name without folder, cut before its first ".", with every
    /// character after the first in lower case.
    const String& Title() const;
    /// The title Title() gives a program file at `path`.
    static String TitleFromPath(const String& path);
    /// Sets the title.
    void SetTitle(const String& title);

    /// Shows `message` in the modal error box (title = Title(), an error icon and
    /// one OK button), with a "." appended by ErrorText's rule. The application
    /// is the error trap's reporter while it lives.
    void ShowException(const String& message);

protected:
    void ComponentRemoved(TComponent* component) override;

private:
    void AddForm(TForm* form);

    struct Private;
    const std::unique_ptr<Private> d;
};

extern QV_EXPORT TApplication* Application;

} // namespace qv
