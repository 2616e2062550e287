#include "WindowSystem.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr char platformVariable[] = "QT_QPA_PLATFORM";
bool chosen = false;  // the variable is this program's, not the user's
}  // namespace

void preferX11WhereBothRun() {
    if (qEnvironmentVariableIsSet(platformVariable) || qEnvironmentVariableIsEmpty("DISPLAY") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    // Wayland stays the fallback should the X server not answer.
    qputenv(platformVariable, QByteArrayLiteral("xcb;wayland"));
    chosen = true;
}

void forgetPlatformChoice() {
    if (chosen)
        qunsetenv(platformVariable);
    chosen = false;
}
