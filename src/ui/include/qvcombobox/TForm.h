// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/FormPublished.h>
#include <qvcombobox/QVExport.h>
#include <qvcombobox/TWinControl.h>

#include <functional>
#include <memory>

namespace qv {

/// A top-level window. Left/Top/Width/Height are its outer frame: the client area
/// is 8 pixels narrower and 27 lower (a frame of 4 on the left, right and bottom,
/// 23 at the top), and the size constraints apply to the same outer size.
/// Scaled by its font, the window asks for no more than 8192 pixels a side.
class QV_EXPORT TForm : public TWinControl {
public:
    /// A blank form, with no description.
    explicit TForm(TComponent* owner);
    ~TForm() override;
    /// The class name.
    static constexpr const char* TypeName = "TForm";
    String ClassName() const override { return TypeName; }

    /// Shows the form's window.
    void Show();
    /// Hides the form's window.
    void Hide();
    /// Closes the window; closing the application's main form ends the program.
    void Close();
    /// Tells screen readers `text` at once, wherever the focus is: the window
    /// shows them a notification named by it. For what changes away from the
    /// focus, such as the outcome of a key that presses a button.
    void Announce(const String& text);
    /// Runs once the window has closed (the application ends on its main form's).
    void SetClosedHandler(std::function<void()> handler);

    /// The width of the client area (inside the frame).
    int ClientWidth() const { return Width() - FrameWidth; }
    /// The height of the client area (inside the frame).
    int ClientHeight() const { return Height() - FrameHeight; }

    /// The smallest width the user may size the form to (0: none).
    int MinWidth() const;
    /// The largest width (0: none).
    int MaxWidth() const;
    /// The smallest height (0: none).
    int MinHeight() const;
    /// The largest height (0: none).
    int MaxHeight() const;
    /// 0 means no limit. A maximised or full-screen window takes the size the
    /// desktop gives it, as window systems such as Wayland require; the limits
    /// hold again once it is restored.
    void SetConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight);

    /// Fired once the form is created (by DoCreate).
    TNotifyEvent OnCreate;
    /// Runs OnCreate inside the error trap.
    void DoCreate();

    double TextScale() const override;

    /// The nominal frame's width: 4 pixels left and right.
    static constexpr int FrameWidth = 8;
    /// The nominal frame's height: 23 pixels at the top, 4 at the bottom.
    static constexpr int FrameHeight = 27;

protected:
    /// Builds the form's own settings and its controls from a form description.
    void LoadDescription(const String& text);
    /// Names the controls and handlers that a description may refer to.
    template <class T> void PublishField(const String& name, T*& field) {
        Published().AddField(name, field);
    }
    /// Publishes `method` under `name`, for the events of the description.
    void PublishMethod(const String& name, TNotifyEvent method);
    /// What the form publishes to its description.
    FormPublished& Published();

    bool IsTopLevel() const override { return true; }
    QWidget* CreateWidget(QWidget* parent) override;
    void InitWidget() override;
    void ApplyGeometry() override;
    void ApplyCaption() override;

private:
    friend class FormWidget;
    void ApplyConstraints();
    bool FillsScreen() const;
    bool ShownNormal() const;
    void KeepNormalGeometry();
    void ReturnToNormalGeometry();
    void WindowStateChanged();
    void FramePlaced();
    void ClientResized(int width, int height);
    void Closed();

    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
