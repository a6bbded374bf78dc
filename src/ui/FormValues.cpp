// SPDX-License-Identifier: MIT
#include <qvcombobox/FormValues.h>

#include <qvcombobox/Exception.h>

#include <map>

namespace qv {

FormContext::~FormContext() = default;

namespace FormValues {

namespace {
// Never returns, so the converters below can read the value right after their check of its kind.
[[noreturn]] void Wrong(const FormValue& v, const char* wanted) {
    throw EParserError(String("Invalid property value: ") + wanted + " expected, " + v.KindName() +
                       " found");
}
} // namespace

int ToInt(const FormValue& v) {
    return ToIntIn(v, INT32_MIN, INT32_MAX);
}

// Both bounds are allowed: with 0..10, 10 passes and 11 raises "11 is not in 0..10". The check
// comes before the cast, so the cast cannot change the number.
int ToIntIn(const FormValue& v, int min, int max) {
    if (v.kind != FormValue::Kind::Integer)
        Wrong(v, "integer");
    if (v.integer < min || v.integer > max)
        throw EParserError("Invalid property value: " + std::to_string(v.integer) + " is not in " +
                           IntToStr(min) + ".." + IntToStr(max));
    return static_cast<int>(v.integer);
}

String ToString(const FormValue& v) {
    if (v.kind != FormValue::Kind::String)
        Wrong(v, "string");
    return v.text;
}

String ToIdent(const FormValue& v) {
    if (v.kind != FormValue::Kind::Ident)
        Wrong(v, "identifier");
    return v.text;
}

// The value must be an identifier, and its case counts: the quoted string 'True' fails in ToIdent,
// the identifier true fails here.
bool ToBool(const FormValue& v) {
    const String text = ToIdent(v);
    if (text == "True")
        return true;
    if (text == "False")
        return false;
    throw EParserError("Invalid property value: True or False expected, '" + text + "' found");
}

// A number is taken as the colour itself, whatever int it is; otherwise the value must be one of
// the names below. A value of another kind is reported by ToIdent as "identifier expected".
TColor ToColor(const FormValue& v) {
    if (v.kind == FormValue::Kind::Integer)
        return ToInt(v);
    static const std::map<String, TColor> named = {
        {"clBlack", clBlack},           {"clNavy", clNavy},
        {"clWhite", clWhite},           {"clWindow", clWindow},
        {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}};
    const auto it = named.find(ToIdent(v));
    if (it == named.end())
        throw EParserError("Invalid property value: unknown colour '" + v.text + "'");
    return it->second;
}

// The items are or-ed together, so order and repeats do not matter: [akLeft, akTop, akLeft] gives
// akLeft | akTop, and [] gives 0.
TAnchors ToAnchors(const FormValue& v) {
    if (v.kind != FormValue::Kind::Set)
        Wrong(v, "set");
    static const std::map<String, TAnchorKind> kinds = {
        {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
    TAnchors anchors = 0;
    for (const String& item : v.items) {
        const auto it = kinds.find(item);
        if (it == kinds.end())
            throw EParserError("Invalid property value: unknown anchor '" + item + "'");
        anchors |= it->second;
    }
    return anchors;
}

// Bold is the one style kept. [fsBold, fsItalic] gives true and [fsItalic] false, the three other
// known styles being accepted without effect; an unknown name raises even after fsBold.
bool ToBold(const FormValue& v) {
    if (v.kind != FormValue::Kind::Set)
        Wrong(v, "set");
    bool bold = false;
    for (const String& item : v.items) {
        if (item == "fsBold")
            bold = true;
        else if (item != "fsItalic" && item != "fsUnderline" && item != "fsStrikeOut")
            throw EParserError("Invalid property value: unknown font style '" + item + "'");
    }
    return bold;
}

// An empty list is valid and gives no lines.
std::vector<String> ToLines(const FormValue& v) {
    if (v.kind != FormValue::Kind::List)
        Wrong(v, "list");
    return v.items;
}

// Making the setter raises nothing; the error comes when a description sets the property.
PropertySetter ReadOnly() {
    return [](TComponent*, const FormValue&, const FormContext&) {
        throw EPropertyError(Msg::PropertyReadOnly);
    };
}

PropertySetter Ignored() {
    return [](TComponent*, const FormValue&, const FormContext&) {};
}

} // namespace FormValues

} // namespace qv
