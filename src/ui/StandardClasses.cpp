// SPDX-License-Identifier: MIT
// The form-description names of the class library's own classes.

#include "ClassRegistry.h"
#include "Exception.h"
#include "TBevel.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TSpeedButton.h"

namespace qv {

using namespace FormValues;

namespace {

template <class T> std::function<TComponent*(TComponent*)> Creator() {
    return [](TComponent* owner) { return new T(owner); };
}

// Ranges that keep every sum of positions and sizes, scaled, far inside an int:
// window systems count pixels in 16 bits.
struct IntRange {
    int min, max;
};
constexpr IntRange Position{-32768, 32767};
constexpr IntRange Extent{0, 32767};
constexpr IntRange Count{0, 32767};
constexpr IntRange TextLength{0, INT32_MAX};

template <class T, class Setter> PropertySetter RangedSetter(IntRange range, Setter set) {
    return [range, set](TComponent* c, const FormValue& v, const FormContext&) {
        set(static_cast<T*>(c), IntIn(v, range.min, range.max));
    };
}
template <class T> PropertySetter IntSetter(void (T::*set)(int), IntRange range) {
    return RangedSetter<T>(range, [set](T* t, int v) { (t->*set)(v); });
}
template <class T> PropertySetter BoolSetter(void (T::*set)(bool)) {
    return Setter<T, bool>(&Bool, [set](T* t, bool v) { (t->*set)(v); });
}
template <class T> PropertySetter StrSetter(void (T::*set)(const String&)) {
    return Setter<T, String>(&Str, [set](T* t, String v) { (t->*set)(v); });
}
template <class T> PropertySetter LinesSetter(TStrings* (T::*lines)()) {
    return Setter<T, std::vector<String>>(
        &Lines, [lines](T* t, std::vector<String> v) { (t->*lines)()->SetAll(v); });
}

// Font.Name, Font.Height, ... change one part of the control's font.
template <class V>
PropertySetter FontSetter(V (*convert)(const FormValue&), void (*set)(TFont&, V)) {
    return Setter<TControl, V>(convert, [set](TControl* c, V v) {
        TFont font = c->Font();
        set(font, v);
        c->SetFont(font);
    });
}

int FontHeightValue(const FormValue& v) {
    return IntIn(v, -1000, 1000);
}

// OnClick, OnChange, ...: binds the event to the form's method of that name.
template <class T> PropertySetter Event(TNotifyEvent T::*event) {
    return [event](TComponent* c, const FormValue& v, const FormContext& context) {
        static_cast<T*>(c)->*event = context.Method(Ident(v));
    };
}

void RegisterControl(ClassRegistry& r) {
    r.Register(
        {"TControl",
         "",
         nullptr,
         {{"Left", IntSetter(&TControl::SetLeft, Position)},
          {"Top", IntSetter(&TControl::SetTop, Position)},
          {"Width", IntSetter(&TControl::SetWidth, Extent)},
          {"Height", IntSetter(&TControl::SetHeight, Extent)},
          {"Anchors",
           Setter<TControl, TAnchors>(&Anchors, [](TControl* c, TAnchors a) { c->SetAnchors(a); })},
          {"Caption", StrSetter(&TControl::SetCaption)},
          {"Color",
           Setter<TControl, TColor>(&Color, [](TControl* c, TColor v) { c->SetColor(v); })},
          {"ParentColor", BoolSetter(&TControl::SetParentColor)},
          {"ParentFont", BoolSetter(&TControl::SetParentFont)},
          {"Visible", BoolSetter(&TControl::SetVisible)},
          {"Font.Name", FontSetter<String>(&Str, [](TFont& f, String v) { f.Name = v; })},
          {"Font.Height", FontSetter<int>(&FontHeightValue, [](TFont& f, int v) { f.Height = v; })},
          {"Font.Style", FontSetter<bool>(&Bold, [](TFont& f, bool v) { f.Bold = v; })},
          {"Font.Color", FontSetter<TColor>(&Color, [](TFont& f, TColor v) { f.Color = v; })},
          {"Font.Charset", Ignored()},
          {"OnClick", Event(&TControl::OnClick)}}});
    r.Register({"TWinControl",
                "TControl",
                nullptr,
                {{"TabOrder", IntSetter(&TWinControl::SetTabOrder, IntRange{-1, 32767})},
                 {"TabStop", BoolSetter(&TWinControl::SetTabStop)}}});
}

void RegisterComboBox(ClassRegistry& r) {
    r.Register({"TComboBox",
                "TWinControl",
                Creator<TComboBox>(),
                {{"Text", StrSetter(&TComboBox::SetText)},
                 {"Items.Strings", LinesSetter(&TComboBox::Items)},
                 {"DropDownCount", IntSetter(&TComboBox::SetDropDownCount, Count)},
                 {"MaxLength", IntSetter(&TComboBox::SetMaxLength, TextLength)},
                 {"ItemHeight", IntSetter(&TComboBox::SetItemHeight, Extent)},
                 {"OnChange", Event(&TComboBox::OnChange)}}});
}

TBevelCut BevelCut(const FormValue& v) {
    const String name = Ident(v);
    if (name == "bvNone")
        return TBevelCut::bvNone;
    if (name == "bvLowered")
        return TBevelCut::bvLowered;
    if (name == "bvRaised")
        return TBevelCut::bvRaised;
    throw EParserError("Invalid property value: unknown bevel '" + name + "'");
}

void RegisterControls(ClassRegistry& r) {
    r.Register({"TLabel",
                "TControl",
                Creator<TLabel>(),
                {{"AutoSize", BoolSetter(&TLabel::SetAutoSize)}}});
    r.Register({"TPanel",
                "TWinControl",
                Creator<TPanel>(),
                {{"BevelOuter", Setter<TPanel, TBevelCut>(&BevelCut, [](TPanel* p, TBevelCut b) {
                      p->SetBevelOuter(b);
                  })}}});
    r.Register({"TBevel", "TControl", Creator<TBevel>(), {}});
    r.Register({"TSpeedButton",
                "TControl",
                Creator<TSpeedButton>(),
                {{"Flat", BoolSetter(&TSpeedButton::SetFlat)}}});
    r.Register({"TMemo",
                "TWinControl",
                Creator<TMemo>(),
                {{"Lines.Strings", LinesSetter(&TMemo::Lines)}}});
    r.Register({"TListBox",
                "TWinControl",
                Creator<TListBox>(),
                {{"Items.Strings", LinesSetter(&TListBox::Items)},
                 {"ItemHeight", IntSetter(&TListBox::SetItemHeight, Extent)}}});
}

void RegisterForm(ClassRegistry& r) {
    auto constraint = [](int which) {
        return RangedSetter<TForm>(Extent, [which](TForm* f, int v) {
            int c[4] = {f->MinWidth(), f->MaxWidth(), f->MinHeight(), f->MaxHeight()};
            c[which] = v;
            f->SetConstraints(c[0], c[1], c[2], c[3]);
        });
    };
    r.Register({"TForm",
                "TWinControl",
                nullptr,
                {{"Constraints.MinWidth", constraint(0)},
                 {"Constraints.MaxWidth", constraint(1)},
                 {"Constraints.MinHeight", constraint(2)},
                 {"Constraints.MaxHeight", constraint(3)},
                 {"PixelsPerInch", Ignored()},
                 {"TextHeight", Ignored()},
                 {"OldCreateOrder", Ignored()},
                 {"OnCreate", Event(&TForm::OnCreate)}}});
}

} // namespace

void RegisterStandardClasses(ClassRegistry& registry) {
    RegisterControl(registry);
    RegisterComboBox(registry);
    RegisterControls(registry);
    RegisterForm(registry);
}

} // namespace qv
