// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/SysUtils.h>

#include <cstdint>

namespace qv {

/// A colour as stored in form descriptions: 0x00BBGGRR, or a system colour with the
/// high bit set.
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

/// A control's font. A negative height is the character height in pixels without
/// internal leading.
struct TFont {
    /// The face's name.
    String Name = "MS Sans Serif";
    /// The height: negative, the character height in pixels; positive, the cell height.
    int Height = -11;
    /// Whether the face is bold.
    bool Bold = false;
    /// The text colour.
    TColor Color = clWindowText;

    /// Whether both fonts are the same in every setting.
    bool operator==(const TFont&) const = default;
};

} // namespace qv
