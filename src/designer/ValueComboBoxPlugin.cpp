// SPDX-License-Identifier: MIT
#include "ValueComboBoxPlugin.h"

#include <qvcombobox/ValueComboBox.h>

#include <QIcon>

namespace qv {

ValueComboBoxPlugin::ValueComboBoxPlugin(QObject* parent) : QObject(parent) {}

QString ValueComboBoxPlugin::name() const {
    return QStringLiteral("qv::ValueComboBox");
}

QString ValueComboBoxPlugin::group() const {
    return QStringLiteral("QV ComboBox");
}

QString ValueComboBoxPlugin::toolTip() const {
    return QStringLiteral("A combo box whose entries each carry a value");
}

QString ValueComboBoxPlugin::whatsThis() const {
    return QStringLiteral("A combo box whose entries each carry a value string as their item "
                          "data. currentValue is the selected entry's value, and "
                          "currentValueChanged tells of each change; loadFromFile and saveToFile "
                          "read and write the entries and values as a lists file.");
}

// The header as a program includes it: only the folder above qvcombobox/ is on
// its include path.
QString ValueComboBoxPlugin::includeFile() const {
    return QStringLiteral("qvcombobox/ValueComboBox.h");
}

QIcon ValueComboBoxPlugin::icon() const {
    return QIcon(QStringLiteral(":/qvcombobox/designer/valuecombobox.png"));
}

bool ValueComboBoxPlugin::isContainer() const {
    return false;
}

// What Designer puts on a form when the class is dropped on it. Naming the
// base class lets Designer treat it as the combo box it is (its entries can be
// edited there, and forms can promote a QComboBox to it).
QString ValueComboBoxPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++">
 <widget class="qv::ValueComboBox" name="valueComboBox"/>
 <customwidgets>
  <customwidget>
   <class>qv::ValueComboBox</class>
   <extends>QComboBox</extends>
  </customwidget>
 </customwidgets>
</ui>
)");
}

QWidget* ValueComboBoxPlugin::createWidget(QWidget* parent) {
    return new ValueComboBox(parent);
}

bool ValueComboBoxPlugin::isInitialized() const {
    return initialized;
}

void ValueComboBoxPlugin::initialize(QDesignerFormEditorInterface*) {
    initialized = true;
}

} // namespace qv
