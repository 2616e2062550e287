#pragma once

#include <QtGlobal>

class QKeyEvent;

// Virtual key codes of the keys the game tells apart.
namespace Vk {
constexpr quint16 Tab = 9;
constexpr quint16 Left = 37;
constexpr quint16 Up = 38;
constexpr quint16 Right = 39;
constexpr quint16 Down = 40;
}  // namespace Vk

// The virtual key code of a pressed key, as the rules compare them.
quint16 virtualKeyOf(const QKeyEvent& event);
