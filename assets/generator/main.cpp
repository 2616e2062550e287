// Draws Lumilap's pictures and synthesises its sounds at build time:
//   lumilap-assets --svg <folder> --pictures <folder> --game <folder>
// Exits non-zero with a message when anything cannot be read or written.

#include "Output.h"
#include "Pictures.h"
#include "Sounds.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

struct Folders {
    QString svg;
    QString pictures;
    QString game;
};

std::optional<Folders> parseArguments(const QStringList& arguments) {
    Folders folders;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments[i];
        const QString& value = arguments[i + 1];
        if (option == QLatin1String("--svg")) {
            folders.svg = value;
        } else if (option == QLatin1String("--pictures")) {
            folders.pictures = value;
        } else if (option == QLatin1String("--game")) {
            folders.game = value;
        } else {
            return std::nullopt;
        }
    }
    const bool complete = arguments.size() == 7 && !folders.svg.isEmpty() &&
                          !folders.pictures.isEmpty() && !folders.game.isEmpty();
    return complete ? std::optional(folders) : std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A GUI application gives the painters fonts and the SVG renderer.
    QGuiApplication application(argc, argv);
    const std::optional<Folders> folders = parseArguments(application.arguments());
    if (!folders) {
        std::fputs("usage: lumilap-assets --svg <folder> --pictures <folder> --game <folder>\n",
                   stderr);
        return 2;
    }
    try {
        writeProgramPictures(folders->svg, folders->pictures);
        writeGamePictures(folders->game);
        writeSounds(folders->game);
    } catch (const GeneratorError& error) {
        std::fprintf(stderr, "lumilap-assets: %s\n", error.what());
        return 1;
    }
    return 0;
}
