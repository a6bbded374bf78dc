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

/// Base of every error the class library raises; carries the message text.
/// Copies share the text, so copying an error never fails.
class QV_EXPORT Exception : public std::exception {
public:
    /// An error whose message is `message`.
    explicit Exception(String message);
    ~Exception() override;
    /// The message text.
    const String& Message() const;
    /// The message text, for code that catches std::exception.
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

/// A list index out of bounds, or a list that cannot be assigned.
QV_DECLARE_ERROR(EStringListError);
/// An object that cannot be copied into another (Assign).
QV_DECLARE_ERROR(EConvertError);
/// No memory for more lines, or more lines than a list can index.
QV_DECLARE_ERROR(EOutOfResources);
/// No memory for the work asked (a save's buffer).
QV_DECLARE_ERROR(EOutOfMemory);
/// An operation the object cannot do now (a control with no parent window).
QV_DECLARE_ERROR(EInvalidOperation);
/// A file that cannot be opened for reading.
QV_DECLARE_ERROR(EFOpenError);
/// A file that cannot be created or replaced.
QV_DECLARE_ERROR(EFCreateError);
/// A write that failed (a full disk, a quota, an I/O error).
QV_DECLARE_ERROR(EWriteError);
/// A read that failed.
QV_DECLARE_ERROR(EReadError);
/// A record that the lists file format cannot hold.
QV_DECLARE_ERROR(ERecordError);
/// A property that cannot be set (a read-only one).
QV_DECLARE_ERROR(EPropertyError);
/// A fault in a form description, with its line.
QV_DECLARE_ERROR(EParserError);

#undef QV_DECLARE_ERROR

/// The message texts, with their placeholders.
namespace Msg {
/// EStringListError: the index.
inline constexpr const char* ListIndexError = "List index out of bounds (%d)";
/// EConvertError: the source's class, then this class.
inline constexpr const char* AssignError = "Cannot assign a %s to a %s";
/// EOutOfResources when lines cannot be added.
inline constexpr const char* InsertLineError = "Unable to insert a line";
/// EOutOfMemory in a save: the file's name.
inline constexpr const char* SaveMemoryError = "Not enough memory to save %s";
/// EInvalidOperation: the control's name.
inline constexpr const char* ParentRequired = "Control '%s' has no parent window";
/// EFOpenError: the file's name.
inline constexpr const char* FOpenError = "Cannot open file %s";
/// EFCreateError: the file's name.
inline constexpr const char* FCreateError = "Cannot create file %s";
/// EWriteError.
inline constexpr const char* WriteError = "Stream write error";
/// EReadError.
inline constexpr const char* ReadError = "Stream read error";
/// EReadError when a file was cut while it was read: the file's name.
inline constexpr const char* FileChangedError = "File %s changed while it was read";
/// ERecordError: the record's index, "entry" or "value", what it holds.
inline constexpr const char* RecordNotHeld = "Cannot save record %d: its %s holds %s";
/// EPropertyError for a read-only property.
inline constexpr const char* PropertyReadOnly = "Property is read-only";
} // namespace Msg

[[noreturn]] QV_EXPORT void RaiseListIndexError(int index);
/// Raises EStringListError "List index out of bounds (<index>)" unless `index`
/// is one of a list's 0..count-1.
QV_EXPORT void CheckListIndex(int index, size_t count);
/// A list indexes its lines with an int: taking `more` lines beside `have` past
/// that raises EOutOfResources "Unable to insert a line".
QV_EXPORT void CheckRoomForLines(size_t have, size_t more);

/// Runs `work`; running out of memory there (std::bad_alloc, or a size past
/// what a string or a vector can hold) raises the error that `makeError` makes
/// instead.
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

/// For work that takes lines into memory (a load, a fill, a sort): running out
/// of memory raises EOutOfResources "Unable to insert a line".
template <class Work> decltype(auto) OutOfMemoryAsInsertLineError(Work&& work) {
    return OutOfMemoryAs([] { return EOutOfResources(Msg::InsertLineError); },
                         std::forward<Work>(work));
}

} // namespace qv
