// SPDX-License-Identifier: MIT
#include "private/StartupMessages.h"

#include "private/QtConversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace qv {

namespace {

// The value of one of Qt's own options (Qt reads "--name" as "-name"), or of
// the variable that stands in for it when the option is not given.
QString QtOption(int argc, char** argv, const char* name, const char* variable) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* word = argv[i];
        if (word[0] == '-' && word[1] == '-')
            ++word;
        if (word[0] == '-' && std::strcmp(word + 1, name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString::fromLocal8Bit(std::getenv(variable));
}

// The platforms a request names, in the order Qt tries them: "wayland;xcb",
// each name perhaps with its options after a colon ("vnc:size=800x600").
QStringList PlatformNames(const QString& request) {
    QStringList names;
    for (const QString& platform : request.split(u';', Qt::SkipEmptyParts))
        names << platform.section(u':', 0, 0).toLower();
    return names;
}

// The loader's own lines: one for each platform it could not find or load.
bool FromTheLoader(const std::string& category) {
    return category == "qt.qpa.plugin";
}

// The names a platform plugin's metadata gives, read without loading it.
QStringList PluginKeys(const QJsonObject& metaData) {
    QStringList keys;
    if (!metaData.value(QStringLiteral("IID"))
             .toString()
             .contains(QStringLiteral("QPlatformIntegrationFactoryInterface")))
        return keys;
    for (const QJsonValue key : metaData.value(QStringLiteral("MetaData"))
                                    .toObject()
                                    .value(QStringLiteral("Keys"))
                                    .toArray())
        keys << key.toString().toLower();
    return keys;
}

// Every platform there is: the plugins built in, those in the folder named for
// platforms, and those in the platforms folder of each of Qt's plugin folders.
QStringList AvailablePlatforms(const QString& pluginPath) {
    QStringList folders;
    if (!pluginPath.isEmpty())
        folders << pluginPath;
    for (const QString& folder : QCoreApplication::libraryPaths())
        folders << folder + QStringLiteral("/platforms");
    QStringList platforms;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        platforms << PluginKeys(plugin.metaData());
    for (const QString& folder : folders)
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            platforms << PluginKeys(QPluginLoader(folder + u'/' + file).metaData());
    platforms.removeDuplicates();
    platforms.sort();
    return platforms;
}

} // namespace

StartupMessages::StartupMessages(int argc, char** argv, StartFailureHandler handler)
    : platforms(PlatformNames(QtOption(argc, argv, "platform", "QT_QPA_PLATFORM"))),
      display(FromQString(QtOption(argc, argv, "display", "DISPLAY"))),
      pluginPath(QtOption(argc, argv, "platformpluginpath", "QT_QPA_PLATFORM_PLUGIN_PATH")),
      handler(std::move(handler)) {
    Self = this;
    previous = qInstallMessageHandler(&StartupMessages::Handle);
}

StartupMessages::~StartupMessages() {
    qInstallMessageHandler(previous);
    Self = nullptr;
    PassOn();
}

void StartupMessages::Handle(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    Self->held.push_back({type, context.category ? context.category : "", text});
    if (type != QtFatalMsg)
        return;
    if (Self->handler)
        Self->handler(Self->Failure());
    qInstallMessageHandler(Self->previous);
    Self->PassOn(); // Qt aborts once the last of them is out
}

// The messages held so far, to the handler there was before.
void StartupMessages::PassOn() {
    for (const Held& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        if (previous)
            previous(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    }
    held.clear();
}

// What Qt said went wrong, in its own words. The loader's lines only say that
// a platform would not load, so they stand only when nothing else was said.
// The loader ends with a fatal line of its own; a fatal line with no loader's
// line before it is a plugin's own reason for stopping.
String StartupMessages::Reason() const {
    QStringList said, loader;
    bool loaderSpoke = false;
    for (const Held& message : held) {
        loaderSpoke = loaderSpoke || FromTheLoader(message.category);
        if (message.type == QtFatalMsg && loaderSpoke)
            continue;
        (FromTheLoader(message.category) ? loader : said) << message.text.trimmed();
    }
    return FromQString((said.isEmpty() ? loader : said).join(QStringLiteral("; ")));
}

// The platforms there are, when one that was asked for is not among them.
String StartupMessages::PlatformsHere() const {
    const QStringList here = AvailablePlatforms(pluginPath);
    for (const QString& platform : platforms)
        if (!here.contains(platform))
            return FromQString(here.join(QStringLiteral(", ")));
    return String();
}

StartFailure StartupMessages::Failure() const {
    StartFailure failure;
    failure.Platform = FromQString(platforms.join(u';'));
    const bool x11 = platforms.isEmpty() || platforms.contains(QStringLiteral("xcb"));
    failure.Display = x11 ? display : String();
    failure.Reason = Reason();
    failure.PlatformsHere = PlatformsHere();
    return failure;
}

} // namespace qv
