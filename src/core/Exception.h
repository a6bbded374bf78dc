// SPDX-License-Identifier: MIT
#pragma once

#include "SysUtils.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace qv {

// Base of every error the class library raises; carries the message text.
class Exception : public std::exception {
public:
    explicit Exception(String message) : FMessage(std::move(message)) {}
    const String& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    String FMessage;
};

#define QV_DECLARE_ERROR(Name)                                                                     \
    class Name : public Exception {                                                                \
    public:                                                                                        \
        using Exception::Exception;                                                                \
    }

QV_DECLARE_ERROR(EStringListError);
QV_DECLARE_ERROR(EConvertError);
QV_DECLARE_ERROR(EOutOfResources);
QV_DECLARE_ERROR(EInvalidOperation);
QV_DECLARE_ERROR(EFOpenError);
QV_DECLARE_ERROR(EFCreateError);
QV_DECLARE_ERROR(EWriteError);
QV_DECLARE_ERROR(EReadError);
QV_DECLARE_ERROR(ERecordError);
QV_DECLARE_ERROR(EPropertyError);
QV_DECLARE_ERROR(EParserError);
QV_DECLARE_ERROR(EMethodNotFound);

#undef QV_DECLARE_ERROR

// The message texts, with their placeholders.
namespace Msg {
inline constexpr const char* ListIndexError = "List index out of bounds (%d)";
inline constexpr const char* AssignError = "Cannot assign a %s to a %s";
inline constexpr const char* InsertLineError = "Unable to insert a line";
inline constexpr const char* ParentRequired = "Control '%s' has no parent window";
inline constexpr const char* FOpenError = "Cannot open file %s";
inline constexpr const char* FCreateError = "Cannot create file %s";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* RecordNotHeld = "Cannot save record %d: its %s holds %s";
inline constexpr const char* PropertyReadOnly = "Property is read-only";
} // namespace Msg

[[noreturn]] void RaiseListIndexError(int index);
// A list indexes its lines with an int: taking `more` lines beside `have` past
// that raises EOutOfResources "Unable to insert a line".
void CheckRoomForLines(size_t have, size_t more);

// Runs `work`, which takes lines into memory; running out of memory there raises
// EOutOfResources "Unable to insert a line" instead of escaping as std::bad_alloc.
template <class Work> decltype(auto) TakingLines(Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw EOutOfResources(Msg::InsertLineError);
    } catch (const std::length_error&) {
        throw EOutOfResources(Msg::InsertLineError);
    }
}

} // namespace qv
