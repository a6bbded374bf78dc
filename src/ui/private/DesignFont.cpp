// SPDX-License-Identifier: MIT
#include "DesignFont.h"

#include "QtConversions.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace qv {

namespace {

// Sans faces of the design font's proportions, in the order they are preferred.
const QStringList& Candidates() {
    static const QStringList candidates = {"Liberation Sans", "Arimo",    "Arial",      "Helvetica",
                                           "Nimbus Sans",     "FreeSans", "DejaVu Sans"};
    return candidates;
}

// The narrowest a stand-in is drawn, in percent of its width.
constexpr int NarrowestStretch = 80;

struct StandIn {
    QString Family; // empty while the design font is installed
    int Stretch = 100;
    bool FittedToCaptions = false;
};

StandIn& Chosen() {
    static StandIn chosen;
    return chosen;
}

QFont FontIn(const QString& family, const TFont& design, int stretch) {
    TFont font = design;
    font.Name = FromQString(family);
    QFont result = ToQFont(font);
    result.setStretch(stretch);
    return result;
}

// Whether `caption`, drawn in `family` at `stretch`, fits its stored width as
// the form lays it out: the form scales a layout by its text height over 13.
bool Fits(const StoredCaption& caption, const QString& family, int stretch) {
    const QFont font = FontIn(family, caption.Font, stretch);
    TFont measured = caption.Font;
    measured.Name = FromQString(family);
    const double scale = TextHeight(measured) / 13.0;
    const int advance = QFontMetrics(font).horizontalAdvance(ToDisplayText(caption.Text));
    return std::ceil(advance / scale) <= caption.Width;
}

// The widest stretch at which every caption fits in `family`, or 0.
int WidestFittingStretch(const std::vector<StoredCaption>& captions, const QString& family) {
    for (int stretch = 100; stretch >= NarrowestStretch; --stretch) {
        bool all = true;
        for (const StoredCaption& caption : captions)
            all = all && Fits(caption, family, stretch);
        if (all)
            return stretch;
    }
    return 0;
}

// Whether a line of each caption's font in `family` is as tall as its stored box.
bool AsTallAsStored(const std::vector<StoredCaption>& captions, const QString& family) {
    for (const StoredCaption& caption : captions) {
        TFont font = caption.Font;
        font.Name = FromQString(family);
        if (TextHeight(font) != caption.Height)
            return false;
    }
    return true;
}

void Substitute(const QString& family, int stretch) {
    QFont::insertSubstitution(QString::fromLatin1(DesignFontName), family);
    Chosen().Family = family;
    Chosen().Stretch = stretch;
}

} // namespace

void SubstituteDesignFont() {
    if (QFontDatabase::hasFamily(QString::fromLatin1(DesignFontName)) || !Chosen().Family.isEmpty())
        return;
    QString best;
    int bestMiss = INT_MAX;
    for (const QString& family : Candidates()) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        QFont font(family);
        font.setPixelSize(11);
        const int miss = std::abs(QFontMetrics(font).horizontalAdvance("Value:") - 30);
        if (miss < bestMiss) {
            best = family;
            bestMiss = miss;
        }
        if (bestMiss == 0)
            break;
    }
    if (!best.isEmpty())
        Substitute(best, 100);
}

void FitDesignFontTo(const std::vector<StoredCaption>& captions) {
    if (captions.empty() || Chosen().Family.isEmpty() || Chosen().FittedToCaptions)
        return;
    Chosen().FittedToCaptions = true;
    // A face whose lines are as tall as the stored ones leaves the layout at
    // its stored scale; of those, the one narrowed least.
    QString best;
    std::pair<bool, int> bestFit{false, 0};
    for (const QString& family : Candidates()) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        const std::pair<bool, int> fit{AsTallAsStored(captions, family),
                                       WidestFittingStretch(captions, family)};
        if (fit.second > 0 && fit > bestFit) {
            best = family;
            bestFit = fit;
        }
    }
    if (!best.isEmpty())
        Substitute(best, bestFit.second);
}

int DesignFontStretch(std::string_view family) {
    return family == DesignFontName ? Chosen().Stretch : 100;
}

} // namespace qv
