#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts parec on the monitor of the sound server's sink: raw 16-bit mono at
// `rate`, in blocks of `latencyMs`, on standard output.
inline void startRecordingSink(QProcess& parec, const QString& sink, int rate, int latencyMs) {
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("--device=%1.monitor").arg(sink), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                 QStringLiteral("--rate=%1").arg(rate),
                 QStringLiteral("--latency-msec=%1").arg(latencyMs)});
}
