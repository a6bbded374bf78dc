// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Stored layouts are drawn for "MS Sans Serif", seldom installed here. An
// installed sans face stands in for it, narrowed where need be, so that the
// captions a layout stores fit the boxes it stores for them.

#include <qvcombobox/Graphics.h>
#include <qvcombobox/SysUtils.h>

#include <string_view>
#include <vector>

namespace qv {

// The face layouts are drawn for.
inline constexpr char DesignFontName[] = "MS Sans Serif";

// A caption in the design font, and the box its layout stores for it.
struct StoredCaption {
    String Text;
    TFont Font;
    int Width = 0;
    int Height = 0;
};

// A first stand-in, until captions choose one: the face whose "Value:" is the
// design font's 30 pixels at 11 pixels high.
void SubstituteDesignFont();
// Chooses the stand-in face and how far it is narrowed by the first captions
// given: the first face of preference whose lines are as tall as the stored
// boxes, narrowed as little as lets each caption, laid out as the form scales
// its text, fit its stored width. Later forms keep that choice, so that every
// window has one look.
void FitDesignFontTo(const std::vector<StoredCaption>& captions);
// How wide a font of `family` is drawn, in percent (QFont::setStretch): 100
// but for the design font's narrowed stand-in.
int DesignFontStretch(std::string_view family);

} // namespace qv
