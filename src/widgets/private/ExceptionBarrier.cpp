// SPDX-License-Identifier: MIT
#include "private/ExceptionBarrier.h"

#include "private/TextConversions.h"
#include <qvcombobox/Exception.h>

#include <QtGlobal>

#include <exception>
#include <new>

namespace qv {

namespace {

QString MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return ToQString(e.Message());
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is a std::exception too, so its handler has to stand before that one.
        return QString::fromLatin1(Msg::InsertLineError);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

// Call this only from within a catch block: elsewhere std::current_exception() is null, which
// std::rethrow_exception() must not be given.
QString HandledErrorMessage() noexcept {
    try {
        return MessageOf(std::current_exception());
    } catch (...) {
        return {}; // no memory even for the message
    }
}

// Contain() calls this from its own noexcept handler, where anything thrown would end the program.
void WarnHandledError(const char* what) noexcept {
    try {
        qWarning("qv: %s: %s", what, qUtf8Printable(HandledErrorMessage()));
    } catch (...) {
        // no memory to say so
    }
}

} // namespace qv
