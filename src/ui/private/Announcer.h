// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// A window's voice for what happens away from the focus. Screen readers read
// the object that has the focus, and changes elsewhere only when they are
// made to notice them: a notification that appears is read out at once, by
// Orca among others. The announcer is that notification, drawn nowhere: each
// text it is given makes it appear anew, named by the text.

#include <QString>
#include <QWidget>

namespace qv {

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window);

    void Announce(const QString& text);
};

} // namespace qv
