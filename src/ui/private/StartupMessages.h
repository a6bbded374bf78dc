// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Qt's messages while it opens the window system. When it cannot (no display,
// one that refuses the connection, a platform plugin that is missing or fails)
// Qt prints several lines and aborts: the program's start-failure handler
// hears first what failed, with Qt's reason. Otherwise the messages go on, as
// they would have, once the application stands.
//
// Nothing here reads the meaning out of Qt's words, which are Qt's to change:
// the platform is the one the user asked for, as Qt reads the request; the
// loader's own lines are known by their logging category; the platforms there
// are come from the plugins' metadata.

#include <qvcombobox/TApplication.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>
#include <vector>

namespace qv {

class StartupMessages {
public:
    // Holds Qt's messages from now on; a failure to start goes to the handler.
    StartupMessages(int argc, char** argv, StartFailureHandler handler);
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void PassOn();
    String Reason() const;
    String PlatformsHere() const;
    StartFailure Failure() const;

    static inline StartupMessages* Self = nullptr;
    QStringList platforms; // as asked for; empty where Qt chooses its own
    String display;
    QString pluginPath;
    StartFailureHandler handler;
    QtMessageHandler previous = nullptr;
    std::vector<Held> held;
};

} // namespace qv
