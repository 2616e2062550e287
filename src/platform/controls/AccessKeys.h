#pragma once

#include <QStringList>

// Gives every caption without an access key the first free letter of its own.
QStringList withAccessKeys(const QStringList& captions);
