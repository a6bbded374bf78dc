// SPDX-License-Identifier: MIT
// The form-description names of the class library's own classes.

#include <qvcombobox/ClassRegistry.h>
#include <qvcombobox/Exception.h>
#include <qvcombobox/TBevel.h>
#include <qvcombobox/TComboBox.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TLabel.h>
#include <qvcombobox/TListBox.h>
#include <qvcombobox/TMemo.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TSpeedButton.h>

namespace qv {

using namespace FormValues;

namespace {

using Creation = ClassRegistry::Creation;

// Font.Name, Font.Height, ... change one part of the control's font.
template <class V>
PropertySetter FontSetter(V (*convert)(const FormValue&), void (*set)(TFont&, V)) {
    // Works on a copy of the whole font and hands it back through SetFont, so the parts not named
    // stay as they were: setting Font.Height keeps Font.Name and Font.Color, in whatever order the
    // description lists them.
    return Setter<TControl, V>(convert, [set](TControl* c, V v) {
        TFont font = c->Font();
        set(font, v);
        c->SetFont(font);
    });
}

// Characters up to a few hundred pixels high: a screen shows a few lines of
// them.
constexpr IntRange FontHeightRange{-500, 500};

// A converter of its own because FontSetter takes a plain function of the value, with no place for
// a range. The bounds are included: -500 and 500 pass, 501 raises EParserError.
int ToFontHeight(const FormValue& v) {
    return ToIntIn(v, FontHeightRange.min, FontHeightRange.max);
}

// The properties that the other classes here share. They are entered once, under TControl or
// TWinControl, and found by climbing the parents: Left of a TPanel is looked for in TPanel, then
// TWinControl, then TControl. A name entered for a derived class as well would be found there
// first and hide the shared one.
void RegisterControl(ClassRegistry& r) {
    r.Register<TControl>(
        {{"Left", IntSetter(&TControl::SetLeft, PositionRange)},
         {"Top", IntSetter(&TControl::SetTop, PositionRange)},
         {"Width", IntSetter(&TControl::SetWidth, ExtentRange)},
         {"Height", IntSetter(&TControl::SetHeight, ExtentRange)},
         {"Anchors", Setter<TControl, TAnchors>(&ToAnchors,
                                                [](TControl* c, TAnchors a) { c->SetAnchors(a); })},
         {"Caption", StringSetter(&TControl::SetCaption)},
         {"Color",
          Setter<TControl, TColor>(&ToColor, [](TControl* c, TColor v) { c->SetColor(v); })},
         {"ParentColor", BoolSetter(&TControl::SetParentColor)},
         {"ParentFont", BoolSetter(&TControl::SetParentFont)},
         {"Visible", BoolSetter(&TControl::SetVisible)},
         {"Font.Name", FontSetter<String>(&ToString, [](TFont& f, String v) { f.Name = v; })},
         {"Font.Height", FontSetter<int>(&ToFontHeight, [](TFont& f, int v) { f.Height = v; })},
         {"Font.Style", FontSetter<bool>(&ToBold, [](TFont& f, bool v) { f.Bold = v; })},
         {"Font.Color", FontSetter<TColor>(&ToColor, [](TFont& f, TColor v) { f.Color = v; })},
         {"Font.Charset", Ignored()},
         {"OnClick", EventSetter(&TControl::OnClick)}});
    r.Register<TWinControl, TControl>(
        {{"TabOrder", IntSetter(&TWinControl::SetTabOrder, IntRange{-1, 32767})},
         {"TabStop", BoolSetter(&TWinControl::SetTabStop)}});
}

// Items.Strings is given the accessor of the list, not a setter like the other properties, since
// the lines go into the TStrings that the control already has.
void RegisterComboBox(ClassRegistry& r) {
    r.Register<TComboBox, TWinControl>(
        {{"Text", StringSetter(&TComboBox::SetText)},
         {"Items.Strings", LinesSetter(&TComboBox::Items)},
         {"DropDownCount", IntSetter(&TComboBox::SetDropDownCount, CountRange)},
         {"MaxLength", IntSetter(&TComboBox::SetMaxLength, TextLengthRange)},
         {"ItemHeight", IntSetter(&TComboBox::SetItemHeight, ExtentRange)},
         {"OnChange", EventSetter(&TComboBox::OnChange)}});
}

// Names must match exactly. An unknown one raises EParserError, to which the form builder adds the
// line of the property.
TBevelCut ToBevelCut(const FormValue& v) {
    const String name = ToIdent(v);
    if (name == "bvNone")
        return TBevelCut::bvNone;
    if (name == "bvLowered")
        return TBevelCut::bvLowered;
    if (name == "bvRaised")
        return TBevelCut::bvRaised;
    throw EParserError("Invalid property value: unknown bevel '" + name + "'");
}

void RegisterControls(ClassRegistry& r) {
    r.Register<TLabel, TControl>({{"AutoSize", BoolSetter(&TLabel::SetAutoSize)}});
    r.Register<TPanel, TWinControl>(
        {{"BevelOuter", Setter<TPanel, TBevelCut>(
                            &ToBevelCut, [](TPanel* p, TBevelCut b) { p->SetBevelOuter(b); })}});
    // No properties of its own, but the entry is still needed: without it a description naming
    // TBevel would fail with "Class TBevel not found".
    r.Register<TBevel, TControl>({});
    r.Register<TSpeedButton, TControl>({{"Flat", BoolSetter(&TSpeedButton::SetFlat)}});
    r.Register<TMemo, TWinControl>({{"Lines.Strings", LinesSetter(&TMemo::Lines)}});
    // TListBox has TWinControl as its parent, not TComboBox, so it needs its own Items.Strings and
    // ItemHeight although the names are the same.
    r.Register<TListBox, TWinControl>(
        {{"Items.Strings", LinesSetter(&TListBox::Items)},
         {"ItemHeight", IntSetter(&TListBox::SetItemHeight, ExtentRange)}});
}

void RegisterForm(ClassRegistry& r) {
    // Makes the setter for one of the four constraints. SetConstraints takes them all at once, so
    // the setter reads the current four, replaces the one at `which` and passes them back. With
    // 300, 0, 200, 0 in place, constraint(1) given 800 sets 300, 800, 200, 0. The indexes used
    // below must follow the order of the array: minimum width, maximum width, minimum height,
    // maximum height.
    auto constraint = [](int which) {
        return RangedSetter<TForm>(ExtentRange, [which](TForm* f, int v) {
            int c[4] = {f->MinWidth(), f->MaxWidth(), f->MinHeight(), f->MaxHeight()};
            c[which] = v;
            f->SetConstraints(c[0], c[1], c[2], c[3]);
        });
    };
    // Creation::Never because a form is the root of a description, made by the program before its
    // properties are set, and not a child to be created by name. The ignored settings must be
    // listed all the same: a property without a setter stops the build as unknown.
    r.Register<TForm, TWinControl>({{"Constraints.MinWidth", constraint(0)},
                                    {"Constraints.MaxWidth", constraint(1)},
                                    {"Constraints.MinHeight", constraint(2)},
                                    {"Constraints.MaxHeight", constraint(3)},
                                    {"PixelsPerInch", Ignored()},
                                    {"TextHeight", Ignored()},
                                    {"OldCreateOrder", Ignored()},
                                    {"OnCreate", EventSetter(&TForm::OnCreate)}},
                                   Creation::Never);
}

} // namespace

// The order of these calls does not matter to lookups: a parent is kept as a name and searched for
// only when a property is looked up.
void RegisterStandardClasses(ClassRegistry& registry) {
    RegisterControl(registry);
    RegisterComboBox(registry);
    RegisterControls(registry);
    RegisterForm(registry);
}

} // namespace qv
