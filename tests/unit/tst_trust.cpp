// What the game trusts the outside with: the folder it reads its files from,
// and the addresses it asks the desktop to open.
#include "Fixture.h"
#include "app/Lumilap.h"
#include "platform/BitBtn.h"
#include "windows/About.h"
#include "windows/Author.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Clicks the middle of every control of the window that shows, but those
// given: links, buttons, pictures and labels alike.
void clickEverything(QWidget* window, const QList<QWidget*>& except) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isVisibleTo(window) && !except.contains(control))
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
}
}  // namespace

class TrustTest : public QObject {
    Q_OBJECT
private slots:
    void gameFolderIsTheExecutablesWhereverItStarts();
    void desktopOpensOnlyTheThreeAddresses();
};

void TrustTest::gameFolderIsTheExecutablesWhereverItStarts() {
    QTemporaryDir elsewhere;
    const QString startedIn = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const auto goBack = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    FakeSound sound;
    FixedRandom random;
    RecordingBoxes boxes;
    RecordingDesktop desktop;
    CreateForms(Services{random, boxes, sound, desktop});
    const auto destroyForms = qScopeGuard(&DestroyForms);

    const QString executablesFolder =
        QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/');
    QCOMPARE(KatalogGry, executablesFolder);
    for (int kind = 1; kind <= 3; ++kind)
        Form1->Graj(kind);
    QCOMPARE(sound.opened,
             (QStringList{executablesFolder + "Buzka.wav", executablesFolder + "Star.wav",
                          executablesFolder + "Oklaski.wav"}));
}

void TrustTest::desktopOpensOnlyTheThreeAddresses() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->Oprogramie1Click();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    // "Reklama" would run the advert modally: the advert is shown on its own
    // below, and its OK, which closes it, goes last.
    clickEverything(AboutBox, {AboutBox->BitBtn1});
    AboutBox->hide();
    FormReklama->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormReklama));
    clickEverything(FormReklama, {FormReklama->BitBtn1});
    QTest::mouseClick(FormReklama->BitBtn1, Qt::LeftButton);

    const QSet<QUrl> fixedAddresses = {
        QUrl(QStringLiteral("mailto:") + Author::mail),
        QUrl(QStringLiteral("http://") + Author::firstHost + Author::freewarePage),
        QUrl(QStringLiteral("http://") + Author::secondHost)};
    // Four links, one request each, and no other control asks for any.
    const QSet<QUrl> opened(windows.desktop.opened.cbegin(), windows.desktop.opened.cend());
    QCOMPARE(opened, fixedAddresses);
    QCOMPARE(windows.desktop.opened.size(), 4);
    for (const QUrl& address : fixedAddresses) {
        QVERIFY2(address.isValid() && (address.scheme() == "mailto" || address.scheme() == "http"),
                 qPrintable(address.toString()));
        QVERIFY2(!address.hasQuery() && !address.hasFragment() && address.userInfo().isEmpty(),
                 qPrintable(address.toString()));
    }
}

QTEST_MAIN(TrustTest)
#include "tst_trust.moc"
