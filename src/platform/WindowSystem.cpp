#include "WindowSystem.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr char platformVariable[] = "QT_QPA_PLATFORM";
}

bool preferX11WhereBothRun() {
    if (qEnvironmentVariableIsSet(platformVariable) || qEnvironmentVariableIsEmpty("DISPLAY") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // Wayland stays the fallback should the X server not answer.
    qputenv(platformVariable, QByteArrayLiteral("xcb;wayland"));
    return true;
}

void forgetPlatformChoice() {
    qunsetenv(platformVariable);
}
