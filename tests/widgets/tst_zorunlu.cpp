/*
 * Tests the required-field helpers on a small window whose editors each carry an "alan" property
 * and a tooltip. initTestCase marks five TEKLIFLER fields as required in the ALANLAR table.
 * ZorunluAlanlariIsaretle then marks the empty, editable editors of a window for the given table,
 * and ZorunluIsaretliMi reports whether an editor is marked. ZorunluAlanlariDenetle warns about
 * the first marked editor and moves the focus to it. The marks follow the text as it changes, and
 * ZorunluYap sets or clears the requirement on a single editor without the database.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include "testvt.h"
#include "widgets/mesaj.h"
#include "widgets/zorunlu.h"

// A record window in small: four editors bound to TEKLIFLER fields.
struct TKayitPenceresi {
    // Parent of every editor, so all of them are deleted with it and are found under it when &w is
    // passed to the helpers.
    QWidget w;
    QLineEdit* edKonu;
    QLineEdit* edMusteri;
    QLineEdit* edTelefon;
    QPlainTextEdit* edAdres;
    QComboBox* comboIlgili;
    QSpinBox* spin;
    TKayitPenceresi() {
        // Each editor gets the field name in "alan" and a tooltip; the warning uses the tooltip as
        // the field's name, as "Müşteri Adı" shows.
        auto alan = [](QWidget* e, const char* ad, const QString& baslik) {
            e->setProperty("alan", QString::fromLatin1(ad));
            e->setToolTip(baslik);
        };
        edKonu = new QLineEdit(&w);
        alan(edKonu, "TEKLIF_KONU", QStringLiteral("Konu"));
        edMusteri = new QLineEdit(&w);
        alan(edMusteri, "MUSTERI_AD", QStringLiteral("Müşteri Adı"));
        edTelefon = new QLineEdit(&w);
        // With an input mask, the empty editor still holds the mask's literal characters, yet it
        // must still count as empty.
        edTelefon->setInputMask(QStringLiteral("(999) 999 99 99"));
        alan(edTelefon, "MUSTERI_TELEFON1", QStringLiteral("Telefon"));
        edAdres = new QPlainTextEdit(&w);
        alan(edAdres, "MUSTERI_ADRES", QStringLiteral("Adres"));
        comboIlgili = new QComboBox(&w);
        comboIlgili->setEditable(true);
        alan(comboIlgili, "MUSTERI_ILGILI", QStringLiteral("İlgili Kişi"));
        spin = new QSpinBox(&w);  // not one of the four kinds
        alan(spin, "TEKLIF_GECERLILIK", QStringLiteral("Geçerlilik"));
        auto* l = new QVBoxLayout(&w);
        for (QWidget* e : {static_cast<QWidget*>(edKonu), static_cast<QWidget*>(edMusteri),
                           static_cast<QWidget*>(edTelefon), static_cast<QWidget*>(edAdres),
                           static_cast<QWidget*>(comboIlgili), static_cast<QWidget*>(spin)})
            l->addWidget(e);
    }
};

class TstZorunlu : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void isaretleVeDenetle();
    void saltOkunurHicIsaretlenmez();
    void yazdikcaGuncellenir();
    void tabloyaGore();

  private:
    std::unique_ptr<TTestVeritabani> m_vt;
};

void TstZorunlu::initTestCase() {
    m_vt = std::make_unique<TTestVeritabani>();
    QVERIFY2(m_vt->hazir(), qPrintable(m_vt->hata()));
    QVERIFY(dm1);
    // TEKLIF_GECERLILIK, the spin box's field, is left out of this list.
    for (const char* a :
         {"TEKLIF_KONU", "MUSTERI_AD", "MUSTERI_TELEFON1", "MUSTERI_ADRES", "MUSTERI_ILGILI"})
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("UPDATE ALANLAR SET ALAN_ZORUNLU=1 WHERE TABLO_AD=? AND ALAN_AD=?"),
            {QStringLiteral("TEKLIFLER"), QString::fromLatin1(a)}));
}

void TstZorunlu::isaretleVeDenetle() {
    TTestMesajlari mesajlar;
    TKayitPenceresi p;
    p.edKonu->setText(QStringLiteral("Pompa"));
    p.w.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.w));
    // edKonu already holds "Pompa" when marking runs, so it stays unmarked; the other four
    // required editors are empty.
    ZorunluAlanlariIsaretle(QStringLiteral("TEKLIFLER"), &p.w);
    QVERIFY(!ZorunluIsaretliMi(p.edKonu));
    QVERIFY(ZorunluIsaretliMi(p.edMusteri));
    QVERIFY(ZorunluIsaretliMi(p.edTelefon));  // only the mask's own characters
    QVERIFY(ZorunluIsaretliMi(p.edAdres));
    QVERIFY(ZorunluIsaretliMi(p.comboIlgili));
    QVERIFY(!ZorunluIsaretliMi(p.spin));
    // The mark is a red style sheet, accepted under either spelling of red.
    QVERIFY(p.edMusteri->styleSheet().contains(QStringLiteral("red")) ||
            p.edMusteri->styleSheet().contains(QStringLiteral("#ff0000")));
    // Two marked editors: the message names the first in creation order, and the focus goes there.
    QVERIFY(!ZorunluAlanlariDenetle(&p.w));
    QCOMPARE(mesajlar.uyarilar,
             QStringList{QStringLiteral("Lütfen \"Müşteri Adı\" alanını doldurun!")});
    // QTRY waits because the focus may move only after the call has returned.
    QTRY_COMPARE(QApplication::focusWidget(), p.edMusteri);
    p.edMusteri->setText(QStringLiteral("Ankara Yapı"));
    // The phone number is typed key by key through the mask, as a user would fill it in.
    QTest::keyClicks(p.edTelefon, QStringLiteral("3121234567"));
    p.edAdres->setPlainText(QStringLiteral("Kızılay"));
    p.comboIlgili->setEditText(QStringLiteral("Ali Veli"));
    QVERIFY(ZorunluAlanlariDenetle(&p.w));
    // Still a single warning: the check that passed added none.
    QCOMPARE(mesajlar.uyarilar.size(), 1);
    // Emptied again: the original look comes back with the mark.
    p.edKonu->clear();
    // Clearing the text marks edKonu at once, even though it was filled when
    // ZorunluAlanlariIsaretle ran.
    QVERIFY(ZorunluIsaretliMi(p.edKonu));
    p.edKonu->setText(QStringLiteral("x"));
    // Filling it again gives back the empty style sheet that edKonu had before it was marked.
    QCOMPARE(p.edKonu->styleSheet(), QString());
}

void TstZorunlu::saltOkunurHicIsaretlenmez() {
    TTestMesajlari mesajlar;
    TKayitPenceresi p;
    p.edKonu->setText(QStringLiteral("Pompa"));
    // Each of the four required editors is made read-only or disabled in a different way; the
    // combo box is made read-only through its line edit.
    p.edMusteri->setReadOnly(true);
    p.edTelefon->setEnabled(false);
    p.edAdres->setReadOnly(true);
    p.comboIlgili->lineEdit()->setReadOnly(true);
    ZorunluAlanlariIsaretle(QStringLiteral("TEKLIFLER"), &p.w);
    for (QWidget* e : {static_cast<QWidget*>(p.edMusteri), static_cast<QWidget*>(p.edTelefon),
                       static_cast<QWidget*>(p.edAdres), static_cast<QWidget*>(p.comboIlgili)})
        QVERIFY(!ZorunluIsaretliMi(e));
    // With nothing marked, the check passes and shows no message of any kind.
    QVERIFY(ZorunluAlanlariDenetle(&p.w));
    QVERIFY(mesajlar.hepsi().isEmpty());
}

void TstZorunlu::yazdikcaGuncellenir() {
    TKayitPenceresi p;
    // ZorunluYap marks a single editor directly, without going through the ALANLAR table.
    ZorunluYap(p.edKonu, true);
    QVERIFY(ZorunluIsaretliMi(p.edKonu));
    QTest::keyClicks(p.edKonu, QStringLiteral("a"));
    QVERIFY(!ZorunluIsaretliMi(p.edKonu));
    QTest::keyClick(p.edKonu, Qt::Key_Backspace);
    QVERIFY(ZorunluIsaretliMi(p.edKonu));
    // "No trimming": a blank is text.
    p.edKonu->setText(QStringLiteral(" "));
    QVERIFY(!ZorunluIsaretliMi(p.edKonu));
    // Once the requirement is turned off, clearing the text no longer brings the mark back.
    ZorunluYap(p.edKonu, false);
    p.edKonu->clear();
    QVERIFY(!ZorunluIsaretliMi(p.edKonu));
}

void TstZorunlu::tabloyaGore() {
    // The same field names under another table are not required there; unknown pairs neither.
    TKayitPenceresi p;
    ZorunluAlanlariIsaretle(QStringLiteral("URUNLER"), &p.w);
    QVERIFY(!ZorunluIsaretliMi(p.edMusteri));
    // A table name with quotes reaches SQL as a bound value, nothing else.
    ZorunluAlanlariIsaretle(QStringLiteral("TEKLIFLER' OR '1'='1"), &p.w);
    QVERIFY(!ZorunluIsaretliMi(p.edMusteri));
    // Nothing is marked under either table name, so the check passes.
    QVERIFY(ZorunluAlanlariDenetle(&p.w));
}

QTEST_MAIN(TstZorunlu)
#include "tst_zorunlu.moc"
