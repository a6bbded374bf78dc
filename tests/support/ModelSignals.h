// SPDX-License-Identifier: MIT
#pragma once

// The changes a model tells its views, by name, in the order told, while this
// lives: for tests of how many steps a change of the records takes.

#include <QAbstractItemModel>
#include <QStringList>

class ModelSignals {
public:
    explicit ModelSignals(QAbstractItemModel* model) {
        Hear(model, &QAbstractItemModel::modelAboutToBeReset, "modelAboutToBeReset");
        Hear(model, &QAbstractItemModel::modelReset, "modelReset");
        Hear(model, &QAbstractItemModel::dataChanged, "dataChanged");
        Hear(model, &QAbstractItemModel::rowsInserted, "rowsInserted");
        Hear(model, &QAbstractItemModel::rowsRemoved, "rowsRemoved");
        Hear(model, &QAbstractItemModel::layoutChanged, "layoutChanged");
    }
    ~ModelSignals() {
        for (const QMetaObject::Connection& connection : FConnections)
            QObject::disconnect(connection);
    }
    ModelSignals(const ModelSignals&) = delete;
    ModelSignals& operator=(const ModelSignals&) = delete;

    const QStringList& Told() const { return FTold; }
    void Clear() { FTold.clear(); }

    // What one reset tells, and nothing else.
    static QStringList OneReset() { return {"modelAboutToBeReset", "modelReset"}; }

private:
    template <class Signal> void Hear(QAbstractItemModel* model, Signal signal, const char* name) {
        FConnections << QObject::connect(model, signal, [this, name] { FTold << name; });
    }

    QStringList FTold;
    QList<QMetaObject::Connection> FConnections;
};
