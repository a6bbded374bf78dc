// SPDX-License-Identifier: MIT
#pragma once

// The Qt Designer plugin for qv::ValueComboBox: Designer lists the class in a
// group of its own, places it on forms, and writes forms that uic turns into
// code including <qvcombobox/ValueComboBox.h>.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace qv {

class ValueComboBoxPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit ValueComboBoxPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    bool initialized = false;
};

} // namespace qv
