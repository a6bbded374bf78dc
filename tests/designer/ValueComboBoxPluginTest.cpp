// SPDX-License-Identifier: MIT
// The Designer plugin, loaded as Qt Designer loads it: a QPluginLoader on the
// shared object, its instance taken as a collection of custom widgets or as one
// custom widget, and the widget it makes put on a form. QV_DESIGNER_PLUGIN in
// the environment names another copy of the plugin (an installed one).

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QComboBox>
#include <QIcon>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString PluginFile() {
    const QString given = qEnvironmentVariable("QV_DESIGNER_PLUGIN");
    return given.isEmpty() ? QStringLiteral(QV_DESIGNER_PLUGIN) : given;
}

// The custom widgets of a plugin's instance, as Designer asks for them.
QList<QDesignerCustomWidgetInterface*> CustomWidgets(QObject* instance) {
    if (auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance))
        return collection->customWidgets();
    if (auto* widget = qobject_cast<QDesignerCustomWidgetInterface*>(instance))
        return {widget};
    return {};
}

QDesignerCustomWidgetInterface* Named(const QList<QDesignerCustomWidgetInterface*>& widgets,
                                      const QString& name) {
    for (auto* widget : widgets)
        if (widget->name() == name)
            return widget;
    return nullptr;
}

class ValueComboBoxPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader.setFileName(PluginFile());
        instance = loader.instance();
        ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
        plugin = Named(CustomWidgets(instance), QStringLiteral("qv::ValueComboBox"));
        ASSERT_NE(plugin, nullptr);
        if (!plugin->isInitialized())
            plugin->initialize(nullptr); // Designer passes its core, which the plugin needs not
    }

    QPluginLoader loader;
    QObject* instance = nullptr;
    QDesignerCustomWidgetInterface* plugin = nullptr;
};

TEST_F(ValueComboBoxPluginTest, DeclaresTheInterfaceDesignerLooksFor) {
    EXPECT_EQ(loader.metaData().value("IID").toString(),
              "org.qt-project.Qt.QDesignerCustomWidgetInterface");
}

TEST_F(ValueComboBoxPluginTest, ListsTheClassInAGroupOfItsOwn) {
    EXPECT_EQ(plugin->name(), "qv::ValueComboBox");
    EXPECT_EQ(plugin->group(), "QV ComboBox");
    EXPECT_FALSE(plugin->toolTip().isEmpty());
    EXPECT_FALSE(plugin->whatsThis().isEmpty());
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_TRUE(plugin->isInitialized());
}

TEST_F(ValueComboBoxPluginTest, FormsIncludeTheInstalledHeader) {
    EXPECT_EQ(plugin->includeFile(), "qvcombobox/ValueComboBox.h");
}

TEST_F(ValueComboBoxPluginTest, HasItsIconAtTheWidgetBoxSize) {
    const QIcon icon = plugin->icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(QSize(22, 22)).size(), QSize(22, 22));
    EXPECT_FALSE(icon.pixmap(QSize(22, 22)).toImage().allGray()); // drawn, not blank
}

TEST_F(ValueComboBoxPluginTest, DropsOneValueComboBoxOnAForm) {
    const QString xml = plugin->domXml();
    EXPECT_TRUE(xml.contains(R"(<widget class="qv::ValueComboBox" name="valueComboBox")"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<extends>QComboBox</extends>")) << xml.toStdString();
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

TEST_F(ValueComboBoxPluginTest, MakesAValueComboBoxOnTheForm) {
    QWidget form;
    QWidget* widget = plugin->createWidget(&form);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &form);
    // The plugin holds its own copy of a static library, so the class is
    // checked by its meta-object's name rather than by a cast.
    EXPECT_STREQ(widget->metaObject()->className(), "qv::ValueComboBox");
    EXPECT_TRUE(widget->inherits("qv::ValueComboBox"));
    auto* box = qobject_cast<QComboBox*>(widget);
    ASSERT_NE(box, nullptr);

    QSignalSpy changes(widget, SIGNAL(currentValueChanged(QString)));
    ASSERT_TRUE(changes.isValid());
    box->addItem("Zorro", "25000");
    box->addItem("Coffee", "48000");
    box->setCurrentIndex(1);
    EXPECT_EQ(widget->property("currentValue").toString(), "48000");
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().at(0).toString(), "48000");
}

// Designer gives a new widget its size hint where the XML names no geometry:
// a box dropped on a form is as wide as a QComboBox with the same entries.
TEST_F(ValueComboBoxPluginTest, DropsABoxOfAQComboBoxsSize) {
    EXPECT_FALSE(plugin->domXml().contains("geometry")) << plugin->domXml().toStdString();
    QWidget form;
    auto* box = qobject_cast<QComboBox*>(plugin->createWidget(&form));
    ASSERT_NE(box, nullptr);
    QComboBox plain(&form);
    for (QComboBox* each : {box, &plain})
        each->addItems({"Zorro", "Marshall of the Realm", "Coffee"});
    EXPECT_EQ(box->sizeHint(), plain.sizeHint());
    EXPECT_EQ(box->minimumSizeHint(), plain.minimumSizeHint());
    EXPECT_EQ(box->sizePolicy(), plain.sizePolicy());
}

} // namespace
