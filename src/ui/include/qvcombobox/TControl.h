// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/Graphics.h>
#include <qvcombobox/QVExport.h>
#include <qvcombobox/TComponent.h>

#include <functional>
#include <memory>
#include <new>

class QWidget;

namespace qv {

class TWinControl;

using TNotifyEvent = std::function<void(TObject* sender)>;

/// A visible control. Its Qt widget is made when the control gets a parent window
/// (or, for a form, when first needed); settings made before then are kept and
/// applied at that moment.
///
/// Ownership: the owner (TComponent) deletes the control; the control deletes
/// its Qt widget, which Qt's tree then takes down with it (its children, its
/// model). A parent control only places it: when the parent's window goes first
/// (or a host widget's), the widget goes with it and the control is told.
///
/// Teardown: TControl's destructor, the last of a control's to run, deletes the
/// widget, and only then the fields every class of the control keeps with
/// KeepFields. Whatever the widget calls back while it goes (a hide, a focus
/// leaving it, its own destructor) finds those fields whole; events fire no
/// more once the control is going.
class QV_EXPORT TControl : public TComponent {
public:
    /// A control owned by `owner`; it has no widget until it has a parent window.
    explicit TControl(TComponent* owner);
    ~TControl() override;
    /// Deleting a control takes its widget down first, while the whole control
    /// is there to hear what the widget says as it goes, and only then runs the
    /// destructors.
    void operator delete(TControl* control, std::destroying_delete_t);
    /// The class name.
    static constexpr const char* TypeName = "TControl";
    String ClassName() const override { return TypeName; }

    /// The control this one is placed in; null when none.
    TWinControl* Parent() const;
    /// Places the control in `parent` (null takes it out); its widget is made there.
    virtual void SetParent(TWinControl* parent);

    /// Puts the control into a widget of a Qt program's own (a QMainWindow's
    /// central widget, a dialog, any QWidget) instead of into a parent control.
    /// Its widget is made at once, as a child of `host` at the control's bounds,
    /// so entries and every other call work straight away; to let a layout place
    /// it, add Handle() to the layout. It takes the host's font and colours
    /// unless it is given its own. The widget goes with whichever goes first, the
    /// control or the host; a control whose host has gone raises, as one without
    /// a parent does, until it is placed again. Null takes it out of the host.
    void SetParentWindow(QWidget* host);
    /// The host widget given to SetParentWindow; null when none.
    QWidget* ParentWindow() const;
    /// The control's Qt widget, made when needed (raising as HandleNeeded does).
    QWidget* Handle();

    /// The position of the left edge in the parent, in stored (unscaled) pixels.
    int Left() const;
    /// The position of the top edge in the parent, in stored pixels.
    int Top() const;
    /// The width, in stored pixels.
    int Width() const;
    /// The height, in stored pixels.
    int Height() const;
    /// Moves the left edge to `v`.
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    /// Moves the top edge to `v`.
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    /// Sets the width to `v`.
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    /// Sets the height to `v`.
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    /// Sets position and size at once.
    virtual void SetBounds(int left, int top, int width, int height);

    /// The edges of the parent that the control keeps its distance to (akLeft | akTop by default).
    TAnchors Anchors() const;
    /// Sets the anchors.
    void SetAnchors(TAnchors anchors);

    /// The control's font.
    const TFont& Font() const;
    /// Gives the control a font of its own.
    void SetFont(const TFont& font);
    /// Whether the control takes its parent's font.
    bool ParentFont() const;
    /// Takes the parent's font (true) or keeps its own.
    void SetParentFont(bool parentFont);

    /// The background colour.
    TColor Color() const;
    /// Gives the control a background colour of its own.
    void SetColor(TColor color);
    /// Whether the control takes its parent's colour.
    bool ParentColor() const;
    /// Takes the parent's colour (true) or keeps its own.
    void SetParentColor(bool parentColor);

    /// The text the control shows (a label's, a button's, a form's title).
    const String& Caption() const;
    /// Sets the caption.
    void SetCaption(const String& caption);

    /// Whether the control is shown.
    bool Visible() const;
    /// Shows or hides the control.
    void SetVisible(bool visible);

    /// The name that screen readers and UI automation give the control: this
    /// where it is set, else what the control shows (its caption, its text), so
    /// that a change of what it shows reaches them. Its widget's object name is
    /// the control's name.
    const String& AccessibleName() const;
    /// Sets the accessible name; "" goes back to what the control shows.
    void SetAccessibleName(const String& name);
    /// What the control is for, read after its name ("Record count").
    const String& AccessibleDescription() const;
    /// Sets the accessible description.
    void SetAccessibleDescription(const String& description);
    void SetName(const String& name) override;

    /// Fired when the user clicks the control (never by a change from code).
    TNotifyEvent OnClick;

    /// Makes the widget if there is none yet; raises EInvalidOperation
    /// "Control '<name>' has no parent window" when there is no window to put it in.
    void HandleNeeded();
    /// Whether the control has its widget.
    bool HandleAllocated() const;

    /// Positions and sizes scale with the form font's text height over 13 pixels.
    virtual double TextScale() const;
    /// A stored position or size in screen pixels, by TextScale.
    int Scaled(int stored) const;

protected:
    /// A top-level control (a form) makes its window without a parent.
    virtual bool IsTopLevel() const { return false; }
    /// Makes the control's widget as a child of `parent` (null for a top-level control).
    virtual QWidget* CreateWidget(QWidget* parent) = 0;
    /// Records a size that the widget already has, without applying it.
    void StoreBounds(int left, int top, int width, int height);
    /// Applies every kept setting to the new widget.
    virtual void InitWidget();
    /// Applies the position and size to the widget.
    virtual void ApplyGeometry();
    /// Applies the font to the widget.
    virtual void ApplyFont();
    /// The control's colour, then its text colour, which depends on it.
    virtual void ApplyColor();
    /// Applies the text colour.
    void ApplyTextColor();
    /// Applies the caption to the widget.
    virtual void ApplyCaption() {}
    /// Applies the object name and the accessible name and description.
    void ApplyNames();
    /// The description given to screen readers: AccessibleDescription, and what
    /// a control adds to it.
    virtual String DescriptionForReaders() const;
    /// Whether the font and text colour are the host widget's (a control in a
    /// host, or in a parent that is, with no font of its own), and whether its
    /// colours are (no colour of its own, or a system one: the host's theme).
    bool FontFromHost() const;
    /// See FontFromHost.
    bool ColorFromHost() const;
    /// Runs `handler` for this control inside the application's error trap.
    void Fire(const TNotifyEvent& handler);
    /// As Fire, for work that may take long (a button's): meanwhile the cursor
    /// shows that the program is busy; it is back on every way out, before an
    /// error is shown.
    void FireWork(const TNotifyEvent& handler);
    /// The widget; null when there is none.
    QWidget* Widget() const;
    /// Keeps a class's fields (its `Private`) until after the widget has gone,
    /// and returns them: each class of a control, in its constructor,
    /// `d(KeepFields(std::make_unique<Private>()))`, and never deletes them or
    /// the widget itself.
    template <class Fields> Fields* KeepFields(std::unique_ptr<Fields> fields) {
        Fields* kept = fields.get();
        Keep(std::shared_ptr<void>(std::move(fields)));
        return kept;
    }

private:
    friend class TWinControl;
    friend class WidgetWatch;
    friend QWidget* NativeWidget(const TControl* control);
    void Keep(std::shared_ptr<void> fields);
    void DeleteWidget();
    void WatchWidget();
    void WidgetDestroyed();
    /// The parent control has gone first.
    void ParentDestroyed();

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
