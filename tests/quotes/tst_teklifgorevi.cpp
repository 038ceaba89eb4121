// The quote's follow-up task as an iCalendar VTODO, read back with libical, and
// the Linux task adder's three outcomes (taken, no calendar program, opener fails).
#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "quotes/teklifgorevi.h"

namespace {
// The parsed calendar; freed with the object.
struct TTakvim {
    icalcomponent* kok = nullptr;
    explicit TTakvim(const QByteArray& metin) { kok = icalparser_parse_string(metin.constData()); }
    ~TTakvim() {
        if (kok) icalcomponent_free(kok);
    }
    icalcomponent* gorev() const {
        return kok ? icalcomponent_get_first_component(kok, ICAL_VTODO_COMPONENT) : nullptr;
    }
};

QDate tarih(icaltimetype t) {
    return QDate(t.year, t.month, t.day);
}

const QTimeZone kIstanbul("Europe/Istanbul");
const QTimeZone kBerlin("Europe/Berlin");
}  // namespace

class TstTeklifGorevi : public QObject {
    Q_OBJECT
  private slots:
    // Start, due, summary, the three description lines, a sound alarm at 00:00 of
    // the day before the validity date in the user's zone.
    void vtodo_data() {
        QTest::addColumn<QTimeZone>("bolge");
        QTest::addColumn<QString>("eposta");
        QTest::addColumn<QString>("konu");
        QTest::addColumn<QDateTime>("hatirlatmaUtc");
        QTest::newRow("İstanbul") << kIstanbul << QStringLiteral("satis@ornek.com.tr")
                                  << QStringLiteral("Pompa; vana, boru\\bağlantı")
                                  << QDateTime(QDate(2011, 3, 13), QTime(22, 0), Qt::UTC);
        // Summer time in Berlin begins on 27 March 2011: +1 on 14 March.
        QTest::newRow("Berlin, e-posta yok")
            << kBerlin << QString() << QStringLiteral("Kısa")
            << QDateTime(QDate(2011, 3, 13), QTime(23, 0), Qt::UTC);
        // A subject longer than one line is folded and comes back whole.
        QTest::newRow("uzun konu")
            << kIstanbul << QStringLiteral("a@b.c")
            << QStringLiteral("Çok uzun bir konu ").repeated(12) + QStringLiteral("sonu")
            << QDateTime(QDate(2011, 3, 13), QTime(22, 0), Qt::UTC);
    }
    void vtodo() {
        QFETCH(QTimeZone, bolge);
        QFETCH(QString, eposta);
        QFETCH(QString, konu);
        QFETCH(QDateTime, hatirlatmaUtc);
        const TTeklifGorevi g = TeklifGoreviOlustur(
            42, QDate(2011, 3, 1), QDate(2011, 3, 15), konu, QStringLiteral("Işık Makina A.Ş."),
            QStringLiteral("0212 555 00 00"), eposta, bolge);
        const QByteArray metin =
            ICalendarMetni(g, QDateTime(QDate(2011, 3, 1), QTime(9, 0), Qt::UTC));
        for (const QByteArray& satir : metin.split('\n'))
            QVERIFY2(satir.size() <= 76, satir.constData());  // 75 octets + CR
        QVERIFY(metin.endsWith("\r\n"));

        TTakvim t(metin);
        QVERIFY(t.kok);
        icalcomponent* v = t.gorev();
        QVERIFY(v);
        QCOMPARE(tarih(icalcomponent_get_dtstart(v)), QDate(2011, 3, 1));
        QVERIFY(icalcomponent_get_dtstart(v).is_date);
        QCOMPARE(tarih(icalcomponent_get_due(v)), QDate(2011, 3, 15));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(v)),
                 QStringLiteral("TEKLİF: ") + konu);
        // libical unescapes \n to LF; the three lines each end with a break.
        QCOMPARE(QString::fromUtf8(icalcomponent_get_description(v)),
                 QStringLiteral("MÜŞTERİ: Işık Makina A.Ş.\nTELEFON: 0212 555 00 00\nEPOSTA: ") +
                     eposta + QStringLiteral("\n"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(v)), QStringLiteral("teklif-42@dorvanta"));

        icalcomponent* a = icalcomponent_get_first_component(v, ICAL_VALARM_COMPONENT);
        QVERIFY(a);
        icalproperty* eylem = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
        QVERIFY(eylem);
        QCOMPARE(icalproperty_get_action(eylem), ICAL_ACTION_AUDIO);
        icalproperty* tetik = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        QVERIFY(tetik);
        const icaltriggertype tr = icalproperty_get_trigger(tetik);
        QVERIFY(!icaltime_is_null_time(tr.time));
        QVERIFY(icaltime_is_utc(tr.time));
        const QDateTime z(QDate(tr.time.year, tr.time.month, tr.time.day),
                          QTime(tr.time.hour, tr.time.minute, tr.time.second), Qt::UTC);
        QCOMPARE(z, hatirlatmaUtc);
        QCOMPARE(z.toTimeZone(bolge).time(), QTime(0, 0));
        QCOMPARE(z.toTimeZone(bolge).date(), QDate(2011, 3, 14));
    }

    // A validity date before the quote date: the task keeps its due date only.
    void miatTarihtenOnce() {
        const TTeklifGorevi g = TeklifGoreviOlustur(7, QDate(2011, 3, 10), QDate(2011, 3, 5),
                                                    QStringLiteral("x"), {}, {}, {}, kIstanbul);
        TTakvim t(ICalendarMetni(g, QDateTime::currentDateTimeUtc()));
        icalcomponent* v = t.gorev();
        QVERIFY(v);
        QVERIFY(icaltime_is_null_time(icalcomponent_get_dtstart(v)));
        QCOMPARE(tarih(icalcomponent_get_due(v)), QDate(2011, 3, 5));
    }

    // Taken by the calendar program, no program at all, or a program that cannot
    // be started: only the first says it was added, the second writes nothing.
    void ekleyici_data() {
        QTest::addColumn<QString>("isleyici");
        QTest::addColumn<bool>("acilir");
        QTest::addColumn<int>("sonuc");  // 0 added, 1 no handler, 2 error
        QTest::newRow("takvim var") << QStringLiteral("org.gnome.Evolution.desktop") << true << 0;
        QTest::newRow("takvim yok") << QString() << true << 1;
        QTest::newRow("başlatılamadı") << QStringLiteral("x.desktop") << false << 2;
    }
    void ekleyici() {
        QFETCH(QString, isleyici);
        QFETCH(bool, acilir);
        QFETCH(int, sonuc);
        QTemporaryDir d;
        TIcsGorevEkleyici e(d.filePath(QStringLiteral("Gorevler")));
        QStringList acilanlar;
        e.setIsleyiciSorgusu([&] { return isleyici; });
        e.setDosyaAcici([&](const QString& yol) {
            acilanlar << yol;
            return acilir;
        });
        const TTeklifGorevi g = TeklifGoreviOlustur(9, QDate(2011, 3, 1), QDate(2011, 3, 15),
                                                    QStringLiteral("k"), {}, {}, {}, kIstanbul);
        const auto r = e.GorevEkle(g);
        const QString yol = d.filePath(QStringLiteral("Gorevler/teklif-9.ics"));
        switch (sonuc) {
            case 0:
                QVERIFY2(r, qPrintable(r.mesaj()));
                QCOMPARE(*r, TGorevDurumu::Eklendi);
                QCOMPARE(acilanlar, QStringList{yol});
                break;
            case 1:
                QVERIFY(r);
                QCOMPARE(*r, TGorevDurumu::IsleyiciYok);
                QVERIFY(acilanlar.isEmpty());
                QVERIFY(!QFile::exists(yol));
                break;
            default:
                QVERIFY(!r);
                QVERIFY(r.mesaj().contains(yol));
        }
        if (sonuc != 1) {
            QFile f(yol);
            QVERIFY(f.open(QIODevice::ReadOnly));
            TTakvim t(f.readAll());
            QVERIFY(t.gorev());
        }
    }

    // Saving the file where the user chose; an unwritable place is an error.
    void dosyayaYaz() {
        QTemporaryDir d;
        TIcsGorevEkleyici e(d.path());
        const TTeklifGorevi g = TeklifGoreviOlustur(3, QDate(2011, 3, 1), QDate(2011, 3, 15),
                                                    QStringLiteral("k"), {}, {}, {}, kIstanbul);
        QVERIFY(e.DosyayaYaz(g, d.filePath(QStringLiteral("a.ics"))));
        QVERIFY(QFile::exists(d.filePath(QStringLiteral("a.ics"))));
        QVERIFY(!e.DosyayaYaz(g, d.filePath(QStringLiteral("yok/klasor/a.ics"))));
    }
};

QTEST_GUILESS_MAIN(TstTeklifGorevi)
#include "tst_teklifgorevi.moc"
