// SPDX-License-Identifier: MIT
#include "ClassRegistry.h"

#include "Exception.h"

namespace qv {

struct ClassRegistry::Private {
    std::map<String, ClassInfo> FClasses;
};

ClassRegistry::ClassRegistry() : d(std::make_unique<Private>()) {}

ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::Instance() {
    // Never destroyed: classes register from static initializers of any
    // library, and forms may be built until the very end of the program, after
    // any function-local static would be gone.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

void ClassRegistry::Register(ClassInfo info) {
    const String name = info.name;
    d->FClasses[name] = std::move(info);
}

const ClassInfo* ClassRegistry::Find(const String& className) const {
    const auto it = d->FClasses.find(className);
    return it == d->FClasses.end() ? nullptr : &it->second;
}

const PropertySetter* ClassRegistry::FindProperty(const String& className,
                                                  const String& property) const {
    for (const ClassInfo* info = Find(className); info; info = Find(info->parent)) {
        const auto it = info->properties.find(property);
        if (it != info->properties.end())
            return &it->second;
    }
    return nullptr;
}

namespace FormValues {

namespace {
[[noreturn]] void Wrong(const FormValue& v, const char* wanted) {
    throw EParserError(String("Invalid property value: ") + wanted + " expected, " + v.KindName() +
                       " found");
}
} // namespace

int Int(const FormValue& v) {
    return IntIn(v, INT32_MIN, INT32_MAX);
}

int IntIn(const FormValue& v, int min, int max) {
    if (v.kind != FormValue::Kind::Integer)
        Wrong(v, "integer");
    if (v.integer < min || v.integer > max)
        throw EParserError("Invalid property value: " + std::to_string(v.integer) + " is not in " +
                           IntToStr(min) + ".." + IntToStr(max));
    return static_cast<int>(v.integer);
}

String Str(const FormValue& v) {
    if (v.kind != FormValue::Kind::String)
        Wrong(v, "string");
    return v.text;
}

String Ident(const FormValue& v) {
    if (v.kind != FormValue::Kind::Ident)
        Wrong(v, "identifier");
    return v.text;
}

bool Bool(const FormValue& v) {
    const String text = Ident(v);
    if (text == "True")
        return true;
    if (text == "False")
        return false;
    throw EParserError("Invalid property value: True or False expected, '" + text + "' found");
}

TColor Color(const FormValue& v) {
    if (v.kind == FormValue::Kind::Integer)
        return Int(v);
    static const std::map<String, TColor> named = {
        {"clBlack", clBlack},           {"clNavy", clNavy},
        {"clWhite", clWhite},           {"clWindow", clWindow},
        {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}};
    const auto it = named.find(Ident(v));
    if (it == named.end())
        throw EParserError("Invalid property value: unknown colour '" + v.text + "'");
    return it->second;
}

TAnchors Anchors(const FormValue& v) {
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

bool Bold(const FormValue& v) {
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

std::vector<String> Lines(const FormValue& v) {
    if (v.kind != FormValue::Kind::List)
        Wrong(v, "list");
    return v.items;
}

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
