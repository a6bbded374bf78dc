// SPDX-License-Identifier: MIT
#pragma once

#include "Graphics.h"
#include "TComponent.h"

#include <functional>

class QWidget;

namespace qv {

class TWinControl;

using TNotifyEvent = std::function<void(TObject* sender)>;

// A visible control. Its Qt widget is made when the control gets a parent window
// (or, for a form, when first needed); settings made before then are kept and
// applied at that moment.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    String ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    // Puts the control into a widget of a Qt program's own (a QMainWindow's
    // central widget, a dialog, any QWidget) instead of into a parent control.
    // Its widget is made at once, as a child of `host` at the control's bounds,
    // so entries and every other call work straight away; to let a layout place
    // it, add Handle() to the layout. It takes the host's font and colours
    // unless it is given its own. The widget goes with whichever goes first, the
    // control or the host; a control whose host has gone raises, as one without
    // a parent does, until it is placed again. Null takes it out of the host.
    void SetParentWindow(QWidget* host);
    QWidget* ParentWindow() const { return FParentWindow; }
    // The control's Qt widget, made when needed (raising as HandleNeeded does).
    QWidget* Handle();

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors) { FAnchors = anchors; }

    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& caption);

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    // The name that screen readers and UI automation give the control: this
    // where it is set, else what the control shows (its caption, its text), so
    // that a change of what it shows reaches them. Its widget's object name is
    // the control's name.
    const String& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const String& name);
    // What the control is for, read after its name ("Record count").
    const String& AccessibleDescription() const { return FAccessibleDescription; }
    void SetAccessibleDescription(const String& description);
    void SetName(const String& name) override;

    TNotifyEvent OnClick;

    // Makes the widget if there is none yet; raises EInvalidOperation
    // "Control '<name>' has no parent window" when there is no window to put it in.
    void HandleNeeded();
    bool HandleAllocated() const { return FWidget != nullptr; }

    // Positions and sizes scale with the form font's text height over 13 pixels.
    virtual double TextScale() const;
    // A stored position or size in screen pixels, by TextScale.
    int Scaled(int stored) const;

protected:
    // A top-level control (a form) makes its window without a parent.
    virtual bool IsTopLevel() const { return false; }
    virtual QWidget* CreateWidget(QWidget* parent) = 0;
    // Records a size that the widget already has, without applying it.
    void StoreBounds(int left, int top, int width, int height);
    // Applies every kept setting to the new widget.
    virtual void InitWidget();
    virtual void ApplyGeometry();
    virtual void ApplyFont();
    // The control's colour, then its text colour, which depends on it.
    virtual void ApplyColor();
    void ApplyTextColor();
    virtual void ApplyCaption() {}
    void ApplyNames();
    // The description given to screen readers: AccessibleDescription, and what
    // a control adds to it.
    virtual String DescriptionForReaders() const { return FAccessibleDescription; }
    // Whether the font and text colour are the host widget's (a control in a
    // host, or in a parent that is, with no font of its own), and whether its
    // colours are (no colour of its own, or a system one: the host's theme).
    bool FontFromHost() const;
    bool ColorFromHost() const;
    // Runs `handler` for this control inside the application's error trap.
    void Fire(const TNotifyEvent& handler);
    // As Fire, for work that may take long (a button's): meanwhile the cursor
    // shows that the program is busy; it is back on every way out, before an
    // error is shown.
    void FireWork(const TNotifyEvent& handler);
    QWidget* Widget() const { return FWidget; }

private:
    friend class TWinControl;
    friend class WidgetWatch;
    friend QWidget* NativeWidget(const TControl* control);
    void WatchWidget();
    void WidgetDestroyed();

    TWinControl* FParent = nullptr;
    QWidget* FParentWindow = nullptr;
    QWidget* FWidget = nullptr;
    class WidgetWatch* FWatch = nullptr; // a child of FWidget that tells when it goes
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAnchors FAnchors = akLeft | akTop;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    String FCaption;
    String FAccessibleName;
    String FAccessibleDescription;
    bool FVisible = true;
};

} // namespace qv
