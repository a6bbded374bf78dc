// SPDX-License-Identifier: MIT
#pragma once

/// \file
/// How a class says what a form description may set on it: a setter for each
/// property, made from a converter of the description's value and the class's
/// own set function. Every registration uses these, the class library's own
/// controls and any component's.

#include <qvcombobox/FormNode.h>
#include <qvcombobox/QVExport.h>
#include <qvcombobox/TControl.h>

#include <climits>
#include <functional>
#include <vector>

namespace qv {

class TStrings;

/// What a property setter may ask of the form being built.
class QV_EXPORT FormContext {
public:
    virtual ~FormContext();
    /// The form's published method of that name; raises EParserError.
    virtual TNotifyEvent Method(const String& name) const = 0;
};

/// Sets one property of an object from a description's value.
using PropertySetter = std::function<void(TComponent*, const FormValue&, const FormContext&)>;

namespace FormValues {

/// Converters: each gives the description's value as a value of the class
/// library, or raises EParserError for a value of the wrong kind.
QV_EXPORT int ToInt(const FormValue& v);
/// An integer from `min` to `max`; anything else raises EParserError.
QV_EXPORT int ToIntIn(const FormValue& v, int min, int max);
/// A string.
QV_EXPORT String ToString(const FormValue& v);
/// True or False.
QV_EXPORT bool ToBool(const FormValue& v);
/// An identifier (a method's name, a constant's).
QV_EXPORT String ToIdent(const FormValue& v);
/// A colour: a number, or a colour's name (clBtnFace).
QV_EXPORT TColor ToColor(const FormValue& v);
/// A set of anchors: [akLeft, akTop].
QV_EXPORT TAnchors ToAnchors(const FormValue& v);
QV_EXPORT bool ToBold(const FormValue& v); ///< a Font.Style set: [], [fsBold]
/// A list of strings: ('a' 'b').
QV_EXPORT std::vector<String> ToLines(const FormValue& v);

/// The integers a position or a size may take: every sum of them, scaled,
/// stays far inside an int (window systems count pixels in 16 bits). A size is
/// one a screen can show: a window of 8192 x 8192 pixels keeps a backing store
/// of 256 MiB.
struct IntRange {
    int min; ///< The smallest value.
    int max; ///< The largest value.
};
/// A position: Left, Top.
inline constexpr IntRange PositionRange{-32768, 32767};
/// A size: Width, Height, the constraints, ItemHeight.
inline constexpr IntRange ExtentRange{0, 8192};
/// A count: DropDownCount.
inline constexpr IntRange CountRange{0, 32767};
/// A text length: MaxLength.
inline constexpr IntRange TextLengthRange{0, INT_MAX};

/// A setter that calls `set` on the object, as a T, with the converted value.
template <class T, class V>
PropertySetter Setter(V (*convert)(const FormValue&), std::function<void(T*, V)> set) {
    return [convert, set](TComponent* c, const FormValue& v, const FormContext&) {
        set(static_cast<T*>(c), convert(v));
    };
}
/// Setters of one kind of value, calling the class's own set function.
template <class T, class Set> PropertySetter RangedSetter(IntRange range, Set set) {
    return [range, set](TComponent* c, const FormValue& v, const FormContext&) {
        set(static_cast<T*>(c), ToIntIn(v, range.min, range.max));
    };
}
/// An integer property within `range`.
template <class T> PropertySetter IntSetter(void (T::*set)(int), IntRange range) {
    return RangedSetter<T>(range, [set](T* t, int v) { (t->*set)(v); });
}
/// A True/False property.
template <class T> PropertySetter BoolSetter(void (T::*set)(bool)) {
    return Setter<T, bool>(&ToBool, [set](T* t, bool v) { (t->*set)(v); });
}
/// A string property.
template <class T> PropertySetter StringSetter(void (T::*set)(const String&)) {
    return Setter<T, String>(&ToString, [set](T* t, String v) { (t->*set)(v); });
}
/// Items.Strings, Lines.Strings, ...: replaces the lines of the list that
/// `lines` gives.
template <class T, class Get> PropertySetter LinesSetter(Get T::*lines) {
    return Setter<T, std::vector<String>>(
        &ToLines, [lines](T* t, std::vector<String> v) { (t->*lines)()->SetAll(v); });
}
/// OnClick, OnChange, ...: binds the event to the form's method of that name.
template <class T> PropertySetter EventSetter(TNotifyEvent T::*event) {
    return [event](TComponent* c, const FormValue& v, const FormContext& context) {
        static_cast<T*>(c)->*event = context.Method(ToIdent(v));
    };
}
/// A setter that raises "Property is read-only".
QV_EXPORT PropertySetter ReadOnly();
/// A setter for stored settings that the class library accepts and does not need.
QV_EXPORT PropertySetter Ignored();

} // namespace FormValues

} // namespace qv
