// What the game trusts the outside with: the folder it reads its files from,
// and the addresses it asks the desktop to open.
#include "Fixture.h"
#include "app/Lumilap.h"
#include "platform/BitBtn.h"
#include "platform/Label.h"
#include "windows/About.h"
#include "windows/Author.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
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
    void onlyTheLinksAskTheDesktop();
    void linkAddressesAreFixedAndPlain_data();
    void linkAddressesAreFixedAndPlain();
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

    // The cue files and the clouds are looked for here.
    QCOMPARE(KatalogGry,
             QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/'));
}

void TrustTest::onlyTheLinksAskTheDesktop() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->Oprogramie1Click();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    // "Reklama" would run the advert modally: the advert is shown on its own
    // below, and its OK, which closes it, goes last. What each link opens is
    // the information windows' test.
    clickEverything(AboutBox,
                    QList<QWidget*>{AboutBox->BitBtn1, AboutBox->Label5, AboutBox->Label6});
    AboutBox->hide();
    FormReklama->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormReklama));
    clickEverything(FormReklama, QList<QWidget*>{FormReklama->BitBtn1, FormReklama->Button1,
                                                 FormReklama->Button2});
    QTest::mouseClick(FormReklama->BitBtn1, Qt::LeftButton);
    QVERIFY(windows.desktop.opened.isEmpty());
}

// The addresses the links are made from: only mail and web, with nothing
// that could carry more than the address itself.
void TrustTest::linkAddressesAreFixedAndPlain_data() {
    QTest::addColumn<QUrl>("address");
    QTest::newRow("mail") << QUrl(QStringLiteral("mailto:") + Author::mail);
    QTest::newRow("first site") << QUrl(QStringLiteral("http://") + Author::firstHost +
                                        Author::freewarePage);
    QTest::newRow("second site") << QUrl(QStringLiteral("http://") + Author::secondHost);
}

void TrustTest::linkAddressesAreFixedAndPlain() {
    QFETCH(QUrl, address);
    QVERIFY(address.isValid());
    QVERIFY(address.scheme() == "mailto" || address.scheme() == "http");
    QVERIFY(!address.hasQuery() && !address.hasFragment() && address.userInfo().isEmpty());
}

QTEST_MAIN(TrustTest)
#include "tst_trust.moc"
