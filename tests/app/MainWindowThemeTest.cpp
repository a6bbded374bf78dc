// SPDX-License-Identifier: MIT
// The window under the desktop's palettes: every caption drawn on one of the
// window's fixed colours is measured on a screenshot, and must have the contrast
// the WCAG asks of ordinary text (4.5:1); the memos and lists follow the theme.

#include "MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

using namespace qv;

namespace {

struct Theme {
    const char* Name;
    QColor Window, WindowText, Base, Text, Button;
};

// A light desktop (Qt's own), a dark one (as Fusion's dark palettes and qt6ct
// give it), and a high-contrast one with yellow text.
const Theme Themes[] = {
    {"Light", QColor(0xEF, 0xEF, 0xEF), Qt::black, Qt::white, Qt::black, QColor(0xEF, 0xEF, 0xEF)},
    {"Dark", QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2A, 0x2A, 0x2A), Qt::white,
     QColor(0x35, 0x35, 0x35)},
    {"HighContrast", Qt::black, Qt::yellow, Qt::black, Qt::yellow, Qt::black},
};

void PrintTo(const Theme& theme, std::ostream* out) {
    *out << theme.Name;
}

QPalette PaletteOf(const Theme& theme) {
    QPalette palette;
    palette.setColor(QPalette::Window, theme.Window);
    palette.setColor(QPalette::WindowText, theme.WindowText);
    palette.setColor(QPalette::Base, theme.Base);
    palette.setColor(QPalette::AlternateBase, theme.Base);
    palette.setColor(QPalette::Text, theme.Text);
    palette.setColor(QPalette::Button, theme.Button);
    palette.setColor(QPalette::ButtonText, theme.WindowText);
    return palette;
}

double Luminance(QRgb rgb) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On a screenshot of a caption: its background is the commonest colour, its
// text the pixel that stands out most from that (the glyphs' solid strokes).
double CaptionContrast(const QImage& shot) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
    double best = 1;
    for (const auto& [rgb, count] : counts)
        best = std::max(best, Contrast(rgb, background));
    return best;
}

// The palette is the desktop's before the window is made, as a theme is.
class ThemeFirst {
protected:
    explicit ThemeFirst(const Theme& theme) : FSaved(QApplication::palette()) {
        QApplication::setPalette(PaletteOf(theme));
    }
    ~ThemeFirst() { QApplication::setPalette(FSaved); }

private:
    QPalette FSaved;
};

class MainWindowThemeTest : public ::testing::WithParamInterface<Theme>,
                            protected ThemeFirst,
                            public MainWindowFixture {
protected:
    MainWindowThemeTest() : ThemeFirst(GetParam()) {}
};

TEST_P(MainWindowThemeTest, EveryCaptionOnAFixedColourReads) {
    const Theme& theme = GetParam();
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5); // the value panels show text too
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const std::vector<TControl*> captions = {fmMain->lbCombo,  fmMain->lbValue,   fmMain->lbInfo,
                                             fmMain->panInfo,  fmMain->panValue,  fmMain->panInt,
                                             fmMain->spbtAdd,  fmMain->spbtClear, fmMain->spbtLoad,
                                             fmMain->spbtSave, fmMain->spbtSort,  fmMain->spbtExit};
    for (TControl* control : captions) {
        SCOPED_TRACE(control->Name());
        const QRect rect = NativeWidget(control)->geometry().adjusted(2, 2, -2, -2);
        const double contrast = CaptionContrast(shot.copy(rect));
        EXPECT_GE(contrast, 4.5) << "contrast " << contrast << ":1 under " << theme.Name;
    }
    // A theme's text colour that reads is kept as it is.
    const QColor caption = NativeWidget(fmMain->lbValue)->palette().color(QPalette::WindowText);
    if (Contrast(theme.WindowText.rgb(), QColor(0xBB, 0xDC, 0xFD).rgb()) >= 4.5) {
        EXPECT_EQ(caption, theme.WindowText);
    }
    // The memos and the lists are the theme's.
    for (TControl* edit :
         std::vector<TControl*>{fmMain->mem1, fmMain->mem2, fmMain->lstbCB1, fmMain->lstbCB2}) {
        SCOPED_TRACE(edit->Name());
        const QPalette palette = NativeWidget(edit)->palette();
        EXPECT_EQ(palette.color(QPalette::Base), theme.Base);
        EXPECT_EQ(palette.color(QPalette::Text), theme.Text);
    }
}

// Each control that takes the focus shows it plainly: just outside it, on
// every side, the window with the control focused differs from the window
// with another control focused by at least 3:1 (WCAG 2.4.7 and 1.4.11). The
// two lists show the same selection, so only that mark tells them apart.
TEST_P(MainWindowThemeTest, TheFocusedControlStandsOut) {
    const Theme& theme = GetParam();
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    auto shotWithFocusOn = [&](TWinControl* control) {
        control->SetFocus();
        QApplication::processEvents();
        return window->grab().toImage();
    };
    const std::vector<TWinControl*> focusable = {fmMain->mem1, fmMain->mem2, fmMain->lstbCB1,
                                                 fmMain->lstbCB2, fmMain->QVComboBox};
    for (TWinControl* control : focusable) {
        SCOPED_TRACE(control->Name());
        // Focus elsewhere, on a control not beside this one.
        TWinControl* other = control == fmMain->QVComboBox ? static_cast<TWinControl*>(fmMain->mem2)
                                                           : fmMain->QVComboBox;
        const QImage focused = shotWithFocusOn(control), unfocused = shotWithFocusOn(other);
        const QRect r = NativeWidget(control)->geometry();
        const QPoint around[] = {{r.center().x(), r.top() - 1},
                                 {r.center().x(), r.bottom() + 1},
                                 {r.left() - 1, r.center().y()},
                                 {r.right() + 1, r.center().y()}};
        for (const QPoint& at : around) {
            const double contrast = Contrast(focused.pixel(at), unfocused.pixel(at));
            EXPECT_GE(contrast, 3.0) << "at " << at.x() << "," << at.y() << ": " << contrast
                                     << ":1 under " << theme.Name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, MainWindowThemeTest, ::testing::ValuesIn(Themes),
                         [](const ::testing::TestParamInfo<Theme>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
