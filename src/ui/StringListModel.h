#pragma once

// The storage behind a combo box's entries and a list box's lines: String bytes in
// a vector, shown through Qt's model/view. Changes are made in bulk where they can
// be, so a fill of a million lines resets or extends the model once.

#include "SysUtils.h"

#include <QAbstractListModel>

#include <vector>

class StringListModel : public QAbstractListModel {
public:
    explicit StringListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const { return static_cast<int>(FLines.size()); }
    const String& At(int index) const { return FLines[index]; }
    const std::vector<String>& Lines() const { return FLines; }

    // Each raises EOutOfResources "Unable to insert a line", leaving the model
    // unchanged, when the lines cannot be taken. The lines are taken by value, so
    // a caller's copy is made before the model changes.
    int Append(const String& line);
    void AppendAll(std::vector<String> lines);
    void Reset(std::vector<String> lines);

    void Replace(int index, const String& line);
    void Clear() { Reset({}); }

private:
    void ReserveFor(size_t more);

    std::vector<String> FLines;
};
