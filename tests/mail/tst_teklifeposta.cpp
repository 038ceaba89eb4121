// A stored quote sent by e-mail: the draft from the templates, the message that
// reaches a real SMTP server on 127.0.0.1 read back by Python's mail parser, the
// attached PDF against `quote pdf`, what a sent quote records and what a failed
// one leaves alone; the same through dorvanta-cli, with its settings and history.
#include <QtTest>

#include "core/ayardosyasi.h"
#include "mail/epostaayarlari.h"
#include "mail/teklifeposta.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"
#include "smtptest.h"
#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"

using namespace SmtpTest;

namespace {
// The subject the default template gives for the quote made in init. taslak, gonderilir and
// postaProgramina all compare against it.
const QString kKonu = QStringLiteral("Teklif 2026-00301 – Kompresör teklifi, Işık Lojistik A.Ş.");

// Folds each CRLF into LF so that a parsed body matches text written with LF.
QString crlfsiz(QString s) {
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
// The printout's footer carries the moment it was drawn.
QString anSiz(QString s) {
    // Replaces every dd.mm.yyyy hh:mm:ss stamp with <an>, so two printouts drawn at different
    // moments compare equal. The expression is static and built once.
    static const QRegularExpression an(
        QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    return s.replace(an, QStringLiteral("<an>"));
}
}  // namespace

// Each test starts from a fresh database holding one twelve-line draft quote. The command line
// program is pointed at the same embedded database, so both sides see one set of rows.
class TstTeklifEposta : public QObject {
    Q_OBJECT
    std::unique_ptr<TSertifikalar> sertifikalar;
    std::unique_ptr<TTestVeritabani> vt;
    QTemporaryDir klasor;
    // The path of the command line program's copy in klasor. The .ini file beside that copy is the
    // one komutSatiri writes and ayarlarKomutSatiri reads back.
    QString program;
    int anahtar = 0;

    // Reads the status straight from the quote table, bypassing the repository, so the value
    // checked is the one actually stored.
    int durum() {
        return vtTamsayi(
            vt->dm(),
            QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
            {anahtar});
    }
    // Counts the quote's history rows with the event EPOSTA. A failed send, or a hand-off to a
    // mail program, must leave this count unchanged.
    int epostaSatirlari() {
        return vtTamsayi(
            vt->dm(),
            QStringLiteral("SELECT COUNT(*) FROM TEKLIF_GECMISI WHERE PK_TEKLIFLER = ? "
                           "AND OLAY = 'EPOSTA'"),
            {anahtar});
    }
    // The shared settings of the test's own program and of the command line copy.
    void ayarla(TAyarDosyasi& ini, const QString& sunucu, int port, const QString& guvenlik,
                const QString& kullanici = {}) {
        // Subject and body are not set, so drafts use the default templates. If the write fails,
        // QVERIFY2 records the failure but only returns from this helper; the calling test goes
        // on.
        TEpostaAyarlari a;
        a.sunucu = sunucu;
        a.port = port;
        a.guvenlik = guvenlik;
        a.kullanici = kullanici;
        a.gonderenAd = QStringLiteral("Dorvanta Satış");
        a.gonderenAdres = QStringLiteral("satis@dorvanta.com.tr");
        const TSonuc s = a.Yaz(ini);
        QVERIFY2(s, qPrintable(s.mesaj()));
    }
    // Every command runs against the test's database as an embedded one; the caller's arguments
    // come after those options.
    TProgramSonucu cli(const QStringList& a) {
        return CliCalistir(*vt, program,
                           QStringList{"--embedded", "--database", vt->bilgi().veritabani} + a);
    }

  private slots:
    // Skips the class without pdftotext, because gonderilir compares the text of two PDFs through
    // PdfMetni.
    void initTestCase() {
        if (const QString e = EksikAraclar(); !e.isEmpty()) QSKIP(qPrintable(e));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) yok; scripts/setup kurar");
        sertifikalar = std::make_unique<TSertifikalar>();
        QVERIFY2(sertifikalar->hazir, qPrintable(sertifikalar->hata));
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        // Copies the built program from the build's binary directory. QFile::copy fails if the
        // program is missing or if a file with that name already exists.
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
    }

    // Twelve lines with quantities 1 to 12 and prices from 1235.5 to 1246.5, named with Turkish
    // letters and a dash. ToplamlariHesapla runs after the in-memory totals. The saved quote must
    // start as Taslak, which every later status check depends on.
    void init() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        TTeklif& t = b.teklif;
        t.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Işık Lojistik A.Ş."));
        t.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Kompresör teklifi"));
        t.setDeger(Teklifler::MUSTERI_ILGILI, QStringLiteral("Ayşe Işık"));
        t.setDeger(Teklifler::MUSTERI_EPOSTA, QStringLiteral("ayse@isiklojistik.com.tr"));
        b.setNumaraElle(QStringLiteral("2026-00301"));
        for (int i = 1; i <= 12; ++i) {
            TTeklifSatiri s;
            s.urunAd = QStringLiteral("Vidalı kompresör parçası %1 – ğüşiöç").arg(i);
            s.urunSatisBirim = QStringLiteral("Ad.");
            s.teklifMiktar = i;
            s.teklifFiyat = 1234.5 + i;
            s.urunSatisKdvOran = 20;
            b.SatirEkle(s);
        }
        b.TumunuHesapla();
        QVERIFY(depo.ToplamlariHesapla(b));
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        anahtar = b.teklif.anahtar();
        QCOMPARE(durum(), TeklifDurumu::Taslak);
    }
    void cleanup() { vt.reset(); }

    // The settings have an empty server name, yet the draft is still prepared, so building a draft
    // needs no server. A key 999 above the stored one has no quote and must fail.
    void taslak() {
        ayarla(vt->dm().ayarlar().ortak(), QString(), 587, QStringLiteral("starttls"));
        const TDegerSonucu<TEpostaTaslagi> t = TaslakHazirla(anahtar);
        QVERIFY2(t, qPrintable(t.mesaj()));
        QCOMPARE(t->konu, kKonu);
        QCOMPARE(t->alicilar, QStringList{"ayse@isiklojistik.com.tr"});
        // The greeting uses the contact from MUSTERI_ILGILI, and the text names the quote number;
        // both come from the default body template.
        QVERIFY2(t->metin.startsWith(QStringLiteral("Sayın Ayşe Işık,")), qPrintable(t->metin));
        QVERIFY(t->metin.contains(QStringLiteral("2026-00301 numaralı")));
        QCOMPARE(t->ekAdi(), QStringLiteral("2026-00301.pdf"));
        QVERIFY(!TaslakHazirla(anahtar + 999));
    }

    // One row sends plain to a local relay with only the PDF; the other uses STARTTLS with login
    // and attaches the spreadsheet as well.
    void gonderilir_data() {
        QTest::addColumn<int>("mod");
        QTest::addColumn<bool>("xlsx");
        QTest::newRow("yerel aktarıcı") << int(TSunucu::Mod::Plain) << false;
        QTest::newRow("STARTTLS, giriş, Excel de") << int(TSunucu::Mod::StartTls) << true;
    }
    void gonderilir() {
        QFETCH(int, mod);
        QFETCH(bool, xlsx);
        const bool tls = mod == int(TSunucu::Mod::StartTls);
        TSunucu sunucu(TSunucu::Mod(mod), sertifikalar.get(),
                       tls ? QStringLiteral("satis") : QString(), QStringLiteral("Parola-9"));
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        TAyarDosyasi& ini = vt->dm().ayarlar().ortak();
        ayarla(ini, tls ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"), sunucu.port(),
               tls ? QStringLiteral("starttls") : QStringLiteral("yok"),
               tls ? QStringLiteral("satis") : QString());
        // The password goes into the protected store only for the login row; the plain row sends
        // without one.
        if (tls)
            QVERIFY(TEpostaAyarlari::ParolaYaz(ini, vt->dm().ayarlar().korunan(),
                                               QStringLiteral("Parola-9")));

        // The draft is edited the way a user would edit it: a Cc added, the body replaced, and the
        // spreadsheet option set. IsHazirla then turns it into a send job.
        TEpostaTaslagi t = *TaslakHazirla(anahtar);
        t.bilgi = {QStringLiteral("muhasebe@isiklojistik.com.tr")};
        t.metin = QStringLiteral("Sayın Ayşe Hanım,\n\nKompresör teklifimiz ektedir.\n\nÇağrı");
        t.xlsxEkle = xlsx;
        TDegerSonucu<TGonderimIsi> is = IsHazirla(t);
        QVERIFY2(is, qPrintable(is.mesaj()));
        TGonderimIsi i = is.deger();
        // The CA is set on the prepared job, because the settings that ayarla writes carry no CA
        // path.
        i.smtp.caDosyasi = sertifikalar->ca;
        const TDegerSonucu<TGonderimSonucu> r = Gonder(i);
        QVERIFY2(r, qPrintable(r.mesaj()));
        TTeklifDeposu depo;
        // Recording is a separate step after the send; the status and history checks below depend
        // on it.
        QVERIFY(GonderildiKaydet(depo, t, r.deger()));

        QCOMPARE(sunucu.iletiler().size(), 1);
        QCOMPARE(sunucu.zarf(1)[u"rcpt_tos"].toArray().toVariantList(),
                 (QVariantList{"ayse@isiklojistik.com.tr", "muhasebe@isiklojistik.com.tr"}));
        QTemporaryDir ekler;
        const QJsonObject j = IletiyiOku(sunucu.iletiler().constFirst(), ekler.path());
        QCOMPARE(j[u"subject"].toString(), kKonu);
        QCOMPARE(crlfsiz(j[u"body"].toString()), t.metin);
        QCOMPARE(j[u"from_name"].toString(), QStringLiteral("Dorvanta Satış"));
        QCOMPARE(j[u"to"].toArray().toVariantList(), QVariantList{"ayse@isiklojistik.com.tr"});
        QCOMPARE(j[u"cc"].toArray().toVariantList(), QVariantList{"muhasebe@isiklojistik.com.tr"});
        const QJsonArray ek = j[u"attachments"].toArray();
        QCOMPARE(ek.size(), xlsx ? 2 : 1);
        QCOMPARE(ek[0][u"filename"].toString(), QStringLiteral("2026-00301.pdf"));
        QCOMPARE(ek[0][u"content_type"].toString(), QStringLiteral("application/pdf"));
        if (xlsx) {
            QCOMPARE(ek[1][u"filename"].toString(), QStringLiteral("2026-00301.xlsx"));
            // A spreadsheet file is a zip archive.
            QFile x(ekler.filePath(QStringLiteral("2026-00301.xlsx")));
            QVERIFY(x.open(QIODevice::ReadOnly));
            QCOMPARE(x.read(2), QByteArray("PK"));
        }

        // The PDF says what `quote pdf` writes for the same quote.
        const QString pdf = klasor.filePath(QStringLiteral("cli.pdf"));
        // The command line program draws the same quote into cli.pdf. Its text, with time stamps
        // masked, must equal the text of the attached PDF. This export also adds a history row.
        const TProgramSonucu p = cli({"quote", "pdf", QString::number(anahtar), "--out", pdf});
        QVERIFY2(p.kod == 0, qPrintable(p.err));
        const QString beklenen = PdfMetni(pdf);
        QVERIFY(beklenen.contains(QStringLiteral("Kompresör teklifi")));
        QCOMPARE(anSiz(PdfMetni(ekler.filePath(QStringLiteral("2026-00301.pdf")))),
                 anSiz(beklenen));

        // Recorded: the message id the recipient sees, the draft now pending.
        QCOMPARE(durum(), TeklifDurumu::Beklemede);
        const auto g = depo.Gecmis(anahtar);
        QVERIFY(g);
        // The export of `quote pdf` above is the fourth row.
        QCOMPARE(g->size(), 4);
        // The rows in order are creation, the send, the status change and the export. The send's
        // detail lists both recipients and the Message-ID that the reader found.
        QCOMPARE(g->at(1).olay, TGecmisOlayi::EpostaGonderildi);
        QVERIFY(g->at(1).ayrinti.contains(
            QStringLiteral("ayse@isiklojistik.com.tr, muhasebe@isiklojistik.com.tr")));
        QVERIFY(g->at(1).ayrinti.contains(j[u"message_id"].toString()));
        QCOMPARE(g->at(2).olay, TGecmisOlayi::DurumDegisti);
        QCOMPARE(g->at(3).olay, TGecmisOlayi::DisaAktarildi);
    }

    // A refused login and an unreachable server: a clear message, nothing recorded,
    // the draft stays a draft.
    void basarisiz_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("giriş reddedildi") << "parola"
                                          << "parolayı kabul etmedi";
        QTest::newRow("ulaşılamayan") << "kapali"
                                      << "bağlanılamadı";
    }
    // Both rows store the wrong password yanlis. In the kapali row the connection itself fails.
    // Either way, the message must never repeat the password.
    void basarisiz() {
        QFETCH(QString, durum);
        QFETCH(QString, beklenen);
        TSunucu sunucu(TSunucu::Mod::StartTls, sertifikalar.get(), QStringLiteral("satis"),
                       QStringLiteral("dogru"));
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        TAyarDosyasi& ini = vt->dm().ayarlar().ortak();
        ayarla(ini, QStringLiteral("localhost"),
               durum == QLatin1String("kapali") ? BosPort() : sunucu.port(),
               QStringLiteral("starttls"), QStringLiteral("satis"));
        QVERIFY(TEpostaAyarlari::ParolaYaz(ini, vt->dm().ayarlar().korunan(),
                                           QStringLiteral("yanlis")));
        // The job is built from the stored settings, so it carries the wrong password written
        // above.
        const TEpostaTaslagi t = *TaslakHazirla(anahtar);
        TGonderimIsi i = *IsHazirla(t);
        i.smtp.caDosyasi = sertifikalar->ca;
        const TDegerSonucu<TGonderimSonucu> r = Gonder(i);
        QVERIFY(!r);
        QVERIFY2(r.mesaj().contains(beklenen), qPrintable(r.mesaj()));
        QVERIFY(!r.mesaj().contains(QLatin1String("yanlis")));
        QCOMPARE(sunucu.iletiler().size(), 0);
        // this-> is needed because the local QString durum hides the member function durum.
        QCOMPARE(this->durum(), TeklifDurumu::Taslak);
        QCOMPARE(epostaSatirlari(), 0);
    }

    // Without a server the message goes to the user's mail program, with the PDF.
    void postaProgramina() {
        // With an empty server name the message goes to a mail program instead; here that is a
        // shell script set on the job.
        ayarla(vt->dm().ayarlar().ortak(), QString(), 587, QStringLiteral("starttls"));
        // A stand-in for xdg-email that writes down what it was given.
        const QString kayit = klasor.filePath(QStringLiteral("xdg-argumanlar.txt"));
        const QString sahte = klasor.filePath(QStringLiteral("sahte-eposta"));
        QFile f(sahte);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line into a .tmp file and renames the file at
        // the end, so the test never reads a half-written list. %1 is the path of the record file.
        f.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                           "mv '%1.tmp' '%1'\n")
                .arg(kayit)
                .toUtf8());
        f.close();
        // Owner read, write and execute, so the job can run the script as a program.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        TEpostaTaslagi t = *TaslakHazirla(anahtar);
        TGonderimIsi i = *IsHazirla(t);
        i.epostaProgrami = sahte;
        QTemporaryDir ekKlasoru;
        i.ekKlasoru = ekKlasoru.path();
        const TDegerSonucu<TGonderimSonucu> r = Gonder(i);
        QVERIFY2(r, qPrintable(r.mesaj()));
        QVERIFY(r->programaAktarildi);
        QVERIFY(SonucMetni(t, *r).contains(QStringLiteral("e-posta programınıza aktarıldı")));
        // The program may still be running after Gonder returns, so QTRY waits for the record file
        // to appear.
        QTRY_VERIFY(QFile::exists(kayit));
        QFile k(kayit);
        QVERIFY(k.open(QIODevice::ReadOnly));
        const QString pdf = ekKlasoru.filePath(QStringLiteral("2026-00301.pdf"));
        // The first four arguments are --subject, the subject, --body and the body. Only the
        // body's first line is compared, because the script writes a body with several lines over
        // several record lines.
        QCOMPARE(
            QString::fromUtf8(k.readAll()).split(QLatin1Char('\n')).mid(0, 4),
            (QStringList{"--subject", kKonu, "--body", t.metin.section(QLatin1Char('\n'), 0, 0)}));
        // The PDF is written into the job's ekKlasoru; a size over 1000 bytes shows it is not
        // empty.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // Nothing is known to be sent: nothing recorded.
        TTeklifDeposu depo;
        // GonderildiKaydet still succeeds here, but because programaAktarildi is set it changes
        // neither the status nor the history.
        QVERIFY(GonderildiKaydet(depo, t, *r));
        QCOMPARE(durum(), TeklifDurumu::Taslak);
        QCOMPARE(epostaSatirlari(), 0);
    }

    // Drives the command line program through one successful send, its history, four wrong calls
    // and a send to a closed port. Each time it checks the exit code and that the output is one
    // line.
    void komutSatiri() {
        TSunucu sunucu(TSunucu::Mod::Plain);
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        // This is the settings file beside the program's copy, not the shared settings of the
        // test's own database object.
        TAyarDosyasi ini(klasor.filePath(QStringLiteral("Dorvanta.ini")));
        ayarla(ini, QStringLiteral("127.0.0.1"), sunucu.port(), QStringLiteral("yok"));
        const QString govde = klasor.filePath(QStringLiteral("govde.txt"));
        QFile g(govde);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(QStringLiteral("Merhaba,\nteklif ektedir. Işık\n").toUtf8());
        g.close();

        const TProgramSonucu s =
            cli({"quote", "mail", QString::number(anahtar), "--to", "a@x.com,b@y.com", "--cc",
                 "c@z.com", "--subject", "Özel konu – İŞ", "--body-file", govde});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Success prints exactly one line, with the quote number and all recipients, To addresses
        // before Cc.
        QCOMPARE(s.out.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY2(s.out.startsWith(QStringLiteral("Teklif 2026-00301 gönderildi: a@x.com, b@y.com, "
                                                 "c@z.com")),
                 qPrintable(s.out));
        QCOMPARE(sunucu.iletiler().size(), 1);
        QTemporaryDir ekler;
        const QJsonObject j = IletiyiOku(sunucu.iletiler().constFirst(), ekler.path());
        QCOMPARE(j[u"subject"].toString(), QStringLiteral("Özel konu – İŞ"));
        QCOMPARE(crlfsiz(j[u"body"].toString()),
                 QStringLiteral("Merhaba,\nteklif ektedir. Işık\n"));
        QCOMPARE(durum(), TeklifDurumu::Beklemede);

        const TProgramSonucu h = cli({"quote", "history", QString::number(anahtar)});
        QVERIFY2(h.kod == 0, qPrintable(h.err));
        const QStringList satirlar = h.out.trimmed().split(QLatin1Char('\n'));
        // Three history lines: creation, the send by the command line program with the Message-ID,
        // and the status change.
        QCOMPARE(satirlar.size(), 3);
        QVERIFY(satirlar[0].contains(QStringLiteral("Oluşturuldu")));
        QVERIFY(satirlar[1].contains(QStringLiteral("dorvanta-cli  E-posta ile gönderildi")));
        QVERIFY(satirlar[1].contains(j[u"message_id"].toString()));
        QVERIFY(satirlar[2].contains(QStringLiteral("Durum değişti  Taslak → Beklemede")));

        // Wrong use: exit 2 and one line; a server that is gone: exit 1, nothing sent.
        for (const QStringList& a :
             {QStringList{"quote", "mail", QString::number(anahtar)},
              QStringList{"quote", "mail", QString::number(anahtar), "--to", "yanlis-adres"},
              QStringList{"quote", "mail", "x", "--to", "a@x.com"},
              QStringList{"quote", "history"}}) {
            // The four calls are: no --to, an invalid address, a quote key that is not a number,
            // and history without a key. Each must exit with 2 and print a one-line error.
            const TProgramSonucu y = cli(a);
            QVERIFY2(y.kod == 2, qPrintable(a.join(' ') + QLatin1Char(' ') + y.err));
            QCOMPARE(y.err.trimmed().count(QLatin1Char('\n')), 0);
        }
        // Rewrites the settings to a port where nothing listens. The send must exit with 1 and the
        // connection error, and the history still holds only the first send.
        ayarla(ini, QStringLiteral("127.0.0.1"), BosPort(), QStringLiteral("yok"));
        const TProgramSonucu k =
            cli({"quote", "mail", QString::number(anahtar), "--to", "a@x.com"});
        QCOMPARE(k.kod, 1);
        QVERIFY2(k.err.contains(QStringLiteral("bağlanılamadı")), qPrintable(k.err));
        QCOMPARE(k.err.trimmed().count(QLatin1Char('\n')), 0);
        QCOMPARE(epostaSatirlari(), 1);
    }

    void ayarlarKomutSatiri() {
        // Every settings call goes through the settings command; one set call can carry several
        // key and value pairs.
        auto ayar = [&](const QStringList& a) { return cli(QStringList{"settings"} + a); };
        TProgramSonucu s = ayar({"set", "EPOSTA/Sunucu", "smtp.example.com", "EPOSTA/Port", "465",
                                 "EPOSTA/Guvenlik", "ssl", "EPOSTA/GonderenAdres", "satis@x.com",
                                 "EPOSTA/Konu", "Teklif %NUMARA%"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        s = ayar({"show"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Each line is matched together with its newline, so a value cannot pass as the start of a
        // longer one.
        for (const char* satir : {"EPOSTA/Sunucu=smtp.example.com", "EPOSTA/Port=465",
                                  "EPOSTA/Guvenlik=ssl", "EPOSTA/Konu=Teklif %NUMARA%"})
            QVERIFY2(s.out.contains(QString::fromUtf8(satir) + QLatin1Char('\n')), satir);
        // No encryption only for a relay on this computer; nothing is stored then.
        s = ayar({"set", "EPOSTA/Guvenlik", "yok"});
        QCOMPARE(s.kod, 2);
        QVERIFY2(s.err.contains(QStringLiteral("yalnızca bu bilgisayardaki")), qPrintable(s.err));
        // A port that is not a number, an unknown security value, the password key, an unknown key
        // and an address without @ are each refused with exit code 2. The check after the loop
        // shows that none of them changed the stored security.
        for (const QStringList& yanlis :
             {QStringList{"set", "EPOSTA/Port", "abc"},
              QStringList{"set", "EPOSTA/Guvenlik", "tls"},
              QStringList{"set", "EPOSTA/Parola", "x"}, QStringList{"set", "EPOSTA/Yok", "x"},
              QStringList{"set", "EPOSTA/GonderenAdres", "satis"}}) {
            s = ayar(yanlis);
            QVERIFY2(s.kod == 2, qPrintable(yanlis.join(' ')));
        }
        QVERIFY(ayar({"show"}).out.contains(QStringLiteral("EPOSTA/Guvenlik=ssl\n")));
        // Each local name, including the IPv6 loopback, accepts no encryption when both are set in
        // the same call.
        for (const char* yerel : {"localhost", "127.0.0.1", "::1"}) {
            s = ayar({"set", "EPOSTA/Sunucu", yerel, "EPOSTA/Guvenlik", "yok"});
            QVERIFY2(s.kod == 0, qPrintable(s.err));
        }

        // The password from standard input, sealed; never shown.
        s = ProgramCalistir(program, {"config", "set-mail-password"}, "Çok-Gizli-42\n");
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        QFile f(klasor.filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        QVERIFY(!metin.contains(QStringLiteral("Çok-Gizli-42")));
        QVERIFY(metin.contains(QStringLiteral("Parola=sb1:")));
        TKorunanAyarlar korunan(klasor.filePath(QStringLiteral("Dorvanta.gizli")));
        TAyarDosyasi ini(f.fileName());
        QCOMPARE(TEpostaAyarlari::ParolaOku(ini, korunan), QStringLiteral("Çok-Gizli-42"));
        QVERIFY(!ayar({"show"}).out.contains(QStringLiteral("Çok-Gizli-42")));
        // An empty line on standard input is refused with exit code 1 and leaves the stored
        // password as it was.
        QCOMPARE(ProgramCalistir(program, {"config", "set-mail-password"}, "\n").kod, 1);
        QCOMPARE(TEpostaAyarlari::ParolaOku(ini, korunan), QStringLiteral("Çok-Gizli-42"));
    }
};

QTEST_MAIN(TstTeklifEposta)
#include "tst_teklifeposta.moc"
