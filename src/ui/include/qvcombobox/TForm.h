// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/FormPublished.h>
#include <qvcombobox/QVExport.h>
#include <qvcombobox/TWinControl.h>

#include <functional>
#include <memory>

namespace qv {

// A top-level window. Left/Top/Width/Height are its outer frame: the client area
// is 8 pixels narrower and 27 lower (a frame of 4 on the left, right and bottom,
// 23 at the top), and the size constraints apply to the same outer size.
// Scaled by its font, the window asks for no more than 8192 pixels a side.
class QV_EXPORT TForm : public TWinControl {
public:
    // A blank form, with no description.
    explicit TForm(TComponent* owner);
    ~TForm() override;
    static constexpr const char* TypeName = "TForm";
    String ClassName() const override { return TypeName; }

    void Show();
    void Hide();
    // Closes the window; closing the application's main form ends the program.
    void Close();
    // Runs once the window has closed (the application ends on its main form's).
    void SetClosedHandler(std::function<void()> handler);

    int ClientWidth() const { return Width() - FrameWidth; }
    int ClientHeight() const { return Height() - FrameHeight; }

    int MinWidth() const;
    int MaxWidth() const;
    int MinHeight() const;
    int MaxHeight() const;
    // 0 means no limit. A maximised or full-screen window takes the size the
    // desktop gives it, as window systems such as Wayland require; the limits
    // hold again once it is restored.
    void SetConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight);

    TNotifyEvent OnCreate;
    // Runs OnCreate inside the error trap.
    void DoCreate();

    double TextScale() const override;

    static constexpr int FrameWidth = 8;
    static constexpr int FrameHeight = 27;

protected:
    // Builds the form's own settings and its controls from a form description.
    void LoadDescription(const String& text);
    // Names the controls and handlers that a description may refer to.
    template <class T> void PublishField(const String& name, T*& field) {
        Published().AddField(name, field);
    }
    void PublishMethod(const String& name, TNotifyEvent method);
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
    void ClientResized(int width, int height);
    void Closed();

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
