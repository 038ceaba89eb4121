/*
 * Checks that ArayuzuTurkcelestir installs Turkish texts for a Turkish locale and returns false
 * for an English one, leaving the English texts in place. The texts are checked in several places:
 * the grid's filter entries, the operator names from IslecMetni, Qt's own dialog buttons, the file
 * filter of the export dialog, and the sentence a TGridFiltre builds from its conditions.
 */
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include "grid/gridfiltre.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

// The translators are process-wide, so the English case runs first.
class TstTurkce : public QObject {
    Q_OBJECT
  private slots:
    void ingilizceKalir();
    void turkce();
};

void TstTurkce::ingilizceKalir() {
    QVERIFY(!ArayuzuTurkcelestir(QLocale(QLocale::English, QLocale::UnitedStates)));
    QCOMPARE(QCoreApplication::translate("TGrid", "(All)"), QStringLiteral("(All)"));
    QCOMPARE(IslecMetni(TIslec::IleBaslayan), QStringLiteral("begins with"));
    QDialogButtonBox b(QDialogButtonBox::Cancel);
    // Mnemonic ampersands are removed before the comparison, because a button text may carry one.
    QCOMPARE(b.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Cancel"));
}

void TstTurkce::turkce() {
    QVERIFY(ArayuzuTurkcelestir(QLocale(QLocale::Turkish, QLocale::Turkey)));
    QVERIFY(ArayuzuTurkcelestir(QLocale(QLocale::Turkish, QLocale::Turkey)));  // twice is harmless
    QCOMPARE(QCoreApplication::translate("TGrid", "(All)"), QStringLiteral("(Hepsi)"));
    QCOMPARE(QCoreApplication::translate("TGrid", "(Blanks)"), QStringLiteral("(Boş olanlar)"));
    QCOMPARE(QCoreApplication::translate("TGrid", "(NonBlanks)"),
             QStringLiteral("(Boş olmayanlar)"));
    QCOMPARE(QCoreApplication::translate("TGrid", "(Custom...)"), QStringLiteral("(Özel...)"));
    QCOMPARE(IslecMetni(TIslec::IleBaslayan), QStringLiteral("ile başlayan"));
    // Qt's own dialogs: every Cancel reads "İptal".
    QDialogButtonBox b(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    // A box holding both Cancel and Ok shows that Qt's own translations are loaded, not only this
    // program's.
    QCOMPARE(b.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("İptal"));
    QCOMPARE(b.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')),
             QStringLiteral("Tamam"));
    // The export dialog's filter follows the Excel format.
    TTestMesajlari mesajlar;
    QStandardItemModel m(1, 1);
    TGrid grid;
    grid.setModel(&m);
    // GridDisariAktar returns false here; the test checks only the file filter that TTestMesajlari
    // recorded for the dialog.
    QVERIFY(!GridDisariAktar(QStringLiteral("EXCEL"), &grid));
    QCOMPARE(mesajlar.dosyaFiltreleri, QStringList{QStringLiteral("Excel Dosyası (*.xlsx)")});
    // The filter bar in words.
    TGridFiltre f;
    f.setKodFiltresi(
        {false,
         {TKosul{QStringLiteral("A"), TIslec::Esit, 1, QStringLiteral("Beklemede"), false, 0},
          TKosul{QStringLiteral("B"), TIslec::Kucuk, {}, {}, true, 0}}});
    // The two conditions are joined by "VE". The second one has its flag set and no value, and it
    // reads as "bugün".
    QCOMPARE(f.metin(), QStringLiteral("A = Beklemede VE B < bugün"));
}

QTEST_MAIN(TstTurkce)
#include "tst_turkce.moc"
