// SPDX-License-Identifier: MIT
#include "private/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qv {

namespace {

// Screen readers see a notification, named by what it says.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncerAccessibleFactory(const QString&, QObject* object) {
    auto* announcer = dynamic_cast<Announcer*>(object);
    return announcer ? new AnnouncerAccessible(announcer) : nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window) : QWidget(window) {
    static const bool readersSeeAnnouncers =
        (QAccessible::installFactory(&AnnouncerAccessibleFactory), true);
    (void)readersSeeAnnouncers;
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

// Hidden and shown again, so that a reader hears a text repeated as well.
void Announcer::Announce(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
}

} // namespace qv
