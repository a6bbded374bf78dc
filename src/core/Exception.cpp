// SPDX-License-Identifier: MIT
#include <qvcombobox/Exception.h>

#include <climits>

namespace qv {

// The errors' destructors are their classes' key functions: their type
// information lives in this library alone, so that a program catches an error
// by its class whichever library raised it.
struct Exception::Private {
    String message;
};

Exception::Exception(String message)
    : d(std::make_shared<const Private>(Private{std::move(message)})) {}

Exception::~Exception() = default;

const String& Exception::Message() const {
    return d->message;
}

const char* Exception::what() const noexcept {
    return d->message.c_str();
}

EStringListError::~EStringListError() = default;
EConvertError::~EConvertError() = default;
EOutOfResources::~EOutOfResources() = default;
EOutOfMemory::~EOutOfMemory() = default;
EInvalidOperation::~EInvalidOperation() = default;
EFOpenError::~EFOpenError() = default;
EFCreateError::~EFCreateError() = default;
EWriteError::~EWriteError() = default;
EReadError::~EReadError() = default;
ERecordError::~ERecordError() = default;
EPropertyError::~EPropertyError() = default;
EParserError::~EParserError() = default;

void RaiseListIndexError(int index) {
    throw EStringListError(Format(Msg::ListIndexError, {IntToStr(index)}));
}

void CheckListIndex(int index, size_t count) {
    if (index < 0 || size_t(index) >= count)
        RaiseListIndexError(index);
}

void CheckRoomForLines(size_t have, size_t more) {
    if (have > size_t(INT_MAX) || more > size_t(INT_MAX) - have)
        throw EOutOfResources(Msg::InsertLineError);
}

} // namespace qv
