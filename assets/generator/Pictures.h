#pragma once

#include <QString>

// The pictures built into the program, drawn into pictureFolder; the
// hand-drawn SVGs are read from svgFolder.
void writeProgramPictures(const QString& svgFolder, const QString& pictureFolder);

// The cloud picture that lies beside the executable.
void writeGamePictures(const QString& gameFolder);
