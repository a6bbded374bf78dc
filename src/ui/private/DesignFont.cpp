// SPDX-License-Identifier: MIT
#include "private/DesignFont.h"

#include "private/QtConversions.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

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

// The caption's font with `family` for its face.
TFont InFamily(const TFont& design, const QString& family) {
    TFont font = design;
    font.Name = FromQString(family);
    return font;
}

// The name the design font is looked up by when `family` stands in for it,
// else `family` itself.
QString NameDrawnFor(const QString& family) {
    const QString substitute = QFont::substitute(QString::fromLatin1(DesignFontName));
    return substitute.compare(family, Qt::CaseInsensitive) == 0 ? substitute : family;
}

// The caption's font in `family` at `stretch`, asked for by the name the
// form's text is drawn in: Qt keeps a face's metrics for each name it is
// asked by, so the form finds the ones made here.
QFont AtStretch(const StoredCaption& caption, const QString& family, int stretch) {
    QFont font = ToQFont(InFamily(caption.Font, NameDrawnFor(family)));
    font.setStretch(stretch);
    return font;
}

// How wide `caption` is drawn in `family` at `stretch`, as the form lays it
// out: the form scales a layout by its text height over 13.
double LaidOutWidth(const StoredCaption& caption, const QString& family, int stretch) {
    const QFont drawn = AtStretch(caption, family, stretch);
    const double scale = TextHeight(InFamily(caption.Font, family)) / 13.0;
    return std::ceil(QFontMetrics(drawn).horizontalAdvance(ToDisplayText(caption.Text)) / scale);
}

// The widest stretch at which every caption fits in `family`, or 0. The
// widths at full width tell where to start; the fonts' hinting decides the
// last step.
int WidestFittingStretch(const std::vector<StoredCaption>& captions, const QString& family) {
    double ratio = 1.0;
    for (const StoredCaption& caption : captions)
        if (const double width = LaidOutWidth(caption, family, 100); width > 0)
            ratio = std::min(ratio, caption.Width / width);
    for (int stretch = std::min(100, int(std::floor(ratio * 100))); stretch >= NarrowestStretch;
         --stretch) {
        const bool all = std::all_of(captions.begin(), captions.end(), [&](const StoredCaption& c) {
            return LaidOutWidth(c, family, stretch) <= c.Width;
        });
        if (all)
            return stretch;
    }
    return 0;
}

// Whether a line of each caption's font in `family` is as tall as its stored box.
bool AsTallAsStored(const std::vector<StoredCaption>& captions, const QString& family) {
    return std::all_of(captions.begin(), captions.end(), [&](const StoredCaption& caption) {
        return TextHeight(InFamily(caption.Font, family)) == caption.Height;
    });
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
    // The first face, in the order of preference, whose lines are as tall as
    // the stored ones, so that the layout keeps its stored scale; failing
    // that, the first stand-in. Either narrowed as little as the captions need.
    QString family = Chosen().Family;
    for (const QString& candidate : Candidates())
        if (QFontDatabase::hasFamily(candidate) && AsTallAsStored(captions, candidate)) {
            family = candidate;
            break;
        }
    if (const int stretch = WidestFittingStretch(captions, family); stretch > 0)
        Substitute(family, stretch);
}

int DesignFontStretch(std::string_view family) {
    return family == DesignFontName ? Chosen().Stretch : 100;
}

} // namespace qv
