// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace qv {

// Base of every error the class library raises; carries the message text.
// Copies share the text, so copying an error never fails.
class QV_EXPORT Exception : public std::exception {
public:
    explicit Exception(String message);
    ~Exception() override;
    const String& Message() const;
    const char* what() const noexcept override;

private:
    struct Private;
    std::shared_ptr<const Private> d;
};

#define QV_DECLARE_ERROR(Name)                                                                     \
    class QV_EXPORT Name : public Exception {                                                      \
    public:                                                                                        \
        using Exception::Exception;                                                                \
        ~Name() override;                                                                          \
    }

QV_DECLARE_ERROR(EStringListError);
QV_DECLARE_ERROR(EConvertError);
QV_DECLARE_ERROR(EOutOfResources);
QV_DECLARE_ERROR(EOutOfMemory);
QV_DECLARE_ERROR(EInvalidOperation);
QV_DECLARE_ERROR(EFOpenError);
QV_DECLARE_ERROR(EFCreateError);
QV_DECLARE_ERROR(EWriteError);
QV_DECLARE_ERROR(EReadError);
QV_DECLARE_ERROR(ERecordError);
QV_DECLARE_ERROR(EPropertyError);
QV_DECLARE_ERROR(EParserError);

#undef QV_DECLARE_ERROR

// The message texts, with their placeholders.
namespace Msg {
inline constexpr const char* ListIndexError = "List index out of bounds (%d)";
inline constexpr const char* AssignError = "Cannot assign a %s to a %s";
inline constexpr const char* InsertLineError = "Unable to insert a line";
inline constexpr const char* SaveMemoryError = "Not enough memory to save %s";
inline constexpr const char* ParentRequired = "Control '%s' has no parent window";
inline constexpr const char* FOpenError = "Cannot open file %s";
inline constexpr const char* FCreateError = "Cannot create file %s";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* RecordNotHeld = "Cannot save record %d: its %s holds %s";
inline constexpr const char* PropertyReadOnly = "Property is read-only";
} // namespace Msg

[[noreturn]] QV_EXPORT void RaiseListIndexError(int index);
// Raises EStringListError "List index out of bounds (<index>)" unless `index`
// is one of a list's 0..count-1.
QV_EXPORT void CheckListIndex(int index, size_t count);
// A list indexes its lines with an int: taking `more` lines beside `have` past
// that raises EOutOfResources "Unable to insert a line".
QV_EXPORT void CheckRoomForLines(size_t have, size_t more);

// Runs `work`; running out of memory there (std::bad_alloc, or a size past
// what a string or a vector can hold) raises the error that `makeError` makes
// instead.
template <class MakeError, class Work>
decltype(auto) OutOfMemoryAs(MakeError&& makeError, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw makeError();
    } catch (const std::length_error&) {
        throw makeError();
    }
}

// For work that takes lines into memory (a load, a fill, a sort): running out
// of memory raises EOutOfResources "Unable to insert a line".
template <class Work> decltype(auto) OutOfMemoryAsInsertLineError(Work&& work) {
    return OutOfMemoryAs([] { return EOutOfResources(Msg::InsertLineError); },
                         std::forward<Work>(work));
}

} // namespace qv
