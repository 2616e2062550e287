/*
 * Test doubles that log each call in public lists and answer from values the test sets beforehand.
 */
#include "Doubles.h"

bool FakeSound::open(const QString& wavPath) {
    opened << wavPath;
    return !failing;
}

void FakeSound::play() {
    // last() needs a non-empty list, so open must have been called first.
    played << opened.last();
}

int FixedRandom::draw(int n) {
    asked << n;
    return draws.isEmpty() ? 0 : draws.takeFirst();
}

void RecordingBoxes::show(QWidget* owner, const QString& text, const QString& caption, Icon icon) {
    shown << Shown{text, caption, icon, owner};
    if (whileOpen)
        whileOpen(shown.last());
    closingWithFocus(owner);  // as a real box, which the player closes
}
