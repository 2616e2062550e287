/*
 * Maps Qt's key codes to virtual key codes: a switch for the named keys, then a range test for
 * digits and letters, with 0xFF for the rest.
 */
#include "VirtualKeys.h"

#include <QKeyEvent>

quint16 virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Left:
            return Vk::Left;
        case Qt::Key_Up:
            return Vk::Up;
        case Qt::Key_Right:
            return Vk::Right;
        case Qt::Key_Down:
            return Vk::Down;
        // Qt reports Shift+Tab as Backtab; both give 9.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return Vk::Tab;
        // Return is the main key, Enter the keypad's.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        default:
            break;
    }
    // Qt names a letter key by its capital, with or without Shift: A gives 65 either way.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<quint16>(key);  // the same codes as the ASCII digits and capitals
    return 0xFF;                           // any other key
}
