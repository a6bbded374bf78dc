// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TControl.h>

#include <memory>

namespace qv {

/// A flat button worked with the mouse: no border until the pointer is over it, a
/// raised edge then, a sunken edge with the caption one pixel right and down while
/// pressed. OnClick fires when the left button, pressed over it, is released over
/// it, or at once, with the button shown down, at each press of its shortcut (a
/// key held down is one press). It never takes the focus.
class QV_EXPORT TSpeedButton : public TControl {
public:
    /// A speed button owned by `owner`.
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;
    /// The class name.
    static constexpr const char* TypeName = "TSpeedButton";
    String ClassName() const override { return TypeName; }
    /// Whether the button shows its frame only under the mouse.
    bool Flat() const;
    /// Makes the button flat (true) or raised.
    void SetFlat(bool flat);
    /// The visual state, for tests and screenshots.
    enum class State { Up, Hot, Down };
    /// The state the button is drawn in.
    State ButtonState() const;

    /// A key that clicks the button from anywhere in its window, in Qt's portable
    /// text ("Ctrl+O"; empty for none). The tooltip shows it after the caption,
    /// and screen readers get it as the button's key binding and description.
    const String& ShortCut() const;
    /// Sets the shortcut ("Ctrl+S"; "" for none).
    void SetShortCut(const String& keys);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void ApplyCaption() override;
    String DescriptionForReaders() const override;

private:
    void ApplyShortCut();
    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
