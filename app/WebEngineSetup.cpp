#include "app/WebEngineSetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <unistd.h>

namespace app {

void PrepareWebEngine(const char* extraEngineFlags) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) flags = "--log-level=3";
    if (*extraEngineFlags) flags += QByteArray(" ") + extraEngineFlags;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // The engine reports its set-up (and our own choice of no sandbox) as
    // information messages, and the console of its own pages as "js"; our
    // pages run no script. Warnings and errors of the program still show.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false\njs=false"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace app
