// The message as the mail standards want it, read back by Python's mail parser,
// and the SMTP sending against a real server on 127.0.0.1 (plain, STARTTLS and
// SMTPS with a certificate authority of the test's own, login).
#include <QtTest>

#include "mail/mime.h"
#include "mail/smtp.h"
#include "mail/teklifeposta.h"
#include "quotes/teklifsutunlari.h"
#include "smtptest.h"

using namespace SmtpTest;

namespace {
// Turns every CRLF pair into LF so that a body read back from its wire form can be compared with
// text typed with LF alone. A lone CR is left as it is.
QString crlfsiz(QString s) {
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Builds one complete message: a sender name and subject with Turkish letters, one To and one Cc
// address, and one PDF attachment. Each test changes only the fields it is about on a copy of it.
TEpostaMesaji ornekMesaj() {
    TEpostaMesaji m;
    m.gonderenAd = QStringLiteral("Çağrı Öztürk");
    m.gonderenAdres = QStringLiteral("satis@dorvanta.com.tr");
    m.alicilar = {QStringLiteral("ayse@isiklojistik.com.tr")};
    m.bilgi = {QStringLiteral("muhasebe@isiklojistik.com.tr")};
    m.konu = QStringLiteral("Teklif 2026-00301 – Kompresör teklifi, Işık Lojistik A.Ş.");
    m.metin = QStringLiteral("Sayın Ayşe Işık,\n\nTeklifimiz ektedir.\n\nSaygılarımızla");
    // sizeof kPdf - 1 leaves out the literal's terminating NUL, so the attachment holds exactly
    // the literal's bytes. Because some of those bytes are not text, the round trip also checks
    // that binary data survives the encoding.
    static const char kPdf[] = "%PDF-1.4\n\x01\x02\xff ikili veri";
    m.ekler << TEpostaEki{QStringLiteral("2026-00301.pdf"), "application/pdf",
                          QByteArray(kPdf, sizeof kPdf - 1)};
    return m;
}
}  // namespace

// Every test writes what the mail modules produce and checks it either through the external reader
// or through a local SMTP server from SmtpTest. The temporary folder and the certificates last for
// the whole run and are shared by all tests.
class TstEposta : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    // Created once in initTestCase. Its ca path lets the client trust the TLS servers of the
    // STARTTLS and SMTPS rows, and gonderir and hatalar pass the raw pointer to each server they
    // start.
    std::unique_ptr<TSertifikalar> sertifikalar;

    // Builds, writes and parses a message.
    QJsonObject oku(const TEpostaMesaji& m, const QString& kimlik = QStringLiteral("<1@x.com>")) {
        const QString eml = klasor.filePath(QStringLiteral("ileti.eml"));
        QFile f(eml);
        // Returns an empty object when the file cannot be opened. Callers check isEmpty, so a
        // write problem fails the test instead of being read as a blank message.
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(Mime::MesajOlustur(m, kimlik));
        f.close();
        // The second argument is the folder where the reader writes attachments under their
        // decoded names; that is why mimeOkunur looks for the attachment in klasor.
        return IletiyiOku(eml, klasor.path());
    }

  private slots:
    // Skips the whole class when EksikAraclar names a missing tool, before any certificate is
    // made. Otherwise, a certificate set that could not be prepared fails here once instead of in
    // every TLS row.
    void initTestCase() {
        if (const QString e = EksikAraclar(); !e.isEmpty()) QSKIP(qPrintable(e));
        sertifikalar = std::make_unique<TSertifikalar>();
        QVERIFY2(sertifikalar->hazir, qPrintable(sertifikalar->hata));
    }

    // Each row gives the sender name, the subject to send, the subject expected back, the body and
    // the attachment name. The sent and expected subjects differ only in the row where the builder
    // has to change the text.
    void mimeOkunur_data() {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("konu");
        QTest::addColumn<QString>("beklenenKonu");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("ekAdi");
        const QString tr =
            QStringLiteral("Teklif 2026-00301 – Kompresör teklifi, Işık Lojistik A.Ş.");
        QTest::newRow("türkçe") << QStringLiteral("Çağrı Öztürk") << tr << tr
                                << QStringLiteral("Sayın Ayşe Hanım,\n\nĞüŞİöç ekte.\n")
                                << QStringLiteral("2026-00301.pdf");
        // Longer than one encoded word: folded, and no character split between words.
        const QString uzun = QString(tr + QLatin1Char(' ')).repeated(6).trimmed();
        // Six copies of the 57-character subject joined by spaces make a 347-character header. The
        // body is one line of 2000 characters with no break, so it can only pass the 78-character
        // check if the builder breaks it up when it encodes it.
        QTest::newRow("uzun konu")
            << QStringLiteral("Satış") << uzun << uzun
            << QString(QStringLiteral("ışık ")).repeated(400) << QStringLiteral("T.pdf");
        // Quotes inside the display name, and a body that mixes CRLF, a lone CR and LF. mimeOkunur
        // expects each of those breaks back as LF.
        QTest::newRow("ascii") << QStringLiteral("Ali \"Usta\" Kaya")
                               << QStringLiteral("Offer 12 for ACME")
                               << QStringLiteral("Offer 12 for ACME")
                               << QStringLiteral("plain\r\ntext\rmixed\nends")
                               << QStringLiteral("a.pdf");
        // A text that looks like an encoded word must not be decoded by the reader.
        QTest::newRow("kodlu görünen") << QString() << QStringLiteral("=?UTF-8?B?SGVsbG8=?= ok")
                                       << QStringLiteral("=?UTF-8?B?SGVsbG8=?= ok")
                                       << QStringLiteral("x") << QStringLiteral("b.pdf");
        // Each emoji is two UTF-16 units. With three of them in the subject, the subject only
        // comes back intact if no encoded word splits a pair. The attachment name must also come
        // back with its Turkish letters.
        QTest::newRow("emoji") << QStringLiteral("Dükkân 😀") << QStringLiteral("😀 ğüşiöç 😀😀")
                               << QStringLiteral("😀 ğüşiöç 😀😀") << QStringLiteral("😀")
                               << QStringLiteral("Teklif ğüş.pdf");
        // A line break typed into the subject never starts a header of its own.
        QTest::newRow("satır sonu")
            << QStringLiteral("A\r\nBcc: x@y.com") << QStringLiteral("Konu\r\nBcc: gizli@kotu.com")
            << QStringLiteral("Konu  Bcc: gizli@kotu.com") << QStringLiteral("y")
            << QStringLiteral("c.pdf");
    }
    // Puts the row's values into four fields of the sample message, builds it, and reads it back.
    // It then checks every header, the body, the longest line and the attachment bytes, so each
    // row covers the whole round trip.
    void mimeOkunur() {
        QFETCH(QString, ad);
        QFETCH(QString, konu);
        QFETCH(QString, beklenenKonu);
        QFETCH(QString, metin);
        QFETCH(QString, ekAdi);
        TEpostaMesaji m = ornekMesaj();
        m.gonderenAd = ad;
        m.konu = konu;
        m.metin = metin;
        m.ekler[0].dosyaAdi = ekAdi;
        const QJsonObject j = oku(m, QStringLiteral("<abc@dorvanta.com.tr>"));
        QVERIFY(!j.isEmpty());
        // The reader's defect list must be empty. Any header or MIME structure the reader had to
        // repair counts as a failure, even when the decoded values still match.
        QCOMPARE(j[u"defects"].toArray().size(), 0);
        QCOMPARE(j[u"subject"].toString(), beklenenKonu);
        QCOMPARE(j[u"from_name"].toString(),
                 QString(ad).replace(QLatin1String("\r\n"), QLatin1String("  ")));
        QCOMPARE(j[u"from_addr"].toString(), m.gonderenAdres);
        QCOMPARE(j[u"to"].toArray().toVariantList(), QVariantList{m.alicilar[0]});
        QCOMPARE(j[u"cc"].toArray().toVariantList(), QVariantList{m.bilgi[0]});
        // The message carries only To and Cc. A bcc key in the reader's output would mean that a
        // line break in a field had started a header of its own.
        QVERIFY(!j.contains(u"bcc"));
        QCOMPARE(j[u"message_id"].toString(), QStringLiteral("<abc@dorvanta.com.tr>"));
        QVERIFY(j[u"date_ok"].toBool());
        // Normalises in two steps, CRLF first and then a lone CR, so "plain\r\ntext\rmixed\nends"
        // becomes "plain\ntext\nmixed\nends". Replacing CR first would turn each CRLF into two
        // line breaks.
        QString beklenenMetin = metin;
        beklenenMetin.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        beklenenMetin.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QCOMPARE(crlfsiz(j[u"body"].toString()), beklenenMetin);
        // Every line within the limit of the standard (78 recommended).
        QVERIFY2(j[u"max_line"].toInt() <= 78, qPrintable(QString::number(j[u"max_line"].toInt())));
        const QJsonArray ekler = j[u"attachments"].toArray();
        QCOMPARE(ekler.size(), 1);
        QCOMPARE(ekler[0][u"filename"].toString(), ekAdi);
        QCOMPARE(ekler[0][u"content_type"].toString(), QStringLiteral("application/pdf"));
        // The reader wrote the attachment into klasor under its decoded name. Comparing its bytes
        // proves that both the binary data and a non-ASCII file name survived.
        QFile ek(klasor.filePath(ekAdi));
        QVERIFY(ek.open(QIODevice::ReadOnly));
        QCOMPARE(ek.readAll(), m.ekler[0].veri);
    }

    // Accepted forms include a plus sign, dots inside the local part, a hyphen inside the domain
    // and a host without a dot. Rejected forms include non-ASCII letters, a space, a header
    // injection, angle brackets, a doubled @, a leading or doubled dot, a leading hyphen in the
    // domain, and an empty side of the @.
    void adresler_data() {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<bool>("gecerli");
        QTest::newRow("düz") << "ayse@isiklojistik.com.tr" << true;
        QTest::newRow("artı ve nokta") << "a.b+teklif@x-y.com" << true;
        QTest::newRow("yerel sunucu") << "root@localhost" << true;
        QTest::newRow("türkçe harf") << "ayşe@x.com" << false;
        QTest::newRow("boşluk") << "a b@x.com" << false;
        QTest::newRow("başlık ekleme") << "a@x.com\r\nBcc: b@y.com" << false;
        QTest::newRow("köşeli") << "<a@x.com>" << false;
        QTest::newRow("iki @") << "a@@x.com" << false;
        QTest::newRow("nokta başta") << ".a@x.com" << false;
        QTest::newRow("iki nokta") << "a..b@x.com" << false;
        QTest::newRow("tire başta") << "a@-x.com" << false;
        QTest::newRow("alan yok") << "a@" << false;
        QTest::newRow("yerel yok") << "@x.com" << false;
    }
    void adresler() {
        QFETCH(QString, adres);
        QFETCH(bool, gecerli);
        QCOMPARE(Mime::AdresGecerliMi(adres), gecerli);
    }

    // The input is split at commas, semicolons and line breaks, and each part is trimmed. Empty
    // parts are dropped, so the messy string gives exactly four addresses, in the order they were
    // written.
    void adresAyirma() {
        QCOMPARE(Mime::AdresleriAyir(QStringLiteral(" a@x.com, b@y.com;c@z.com\n d@w.com ,, ")),
                 (QStringList{"a@x.com", "b@y.com", "c@z.com", "d@w.com"}));
        // Only the invalid entries come back, in input order: "yanlis" has no @ and "c@" has no
        // domain.
        QCOMPARE(Mime::GecersizAdresler({"a@x.com", "yanlis", "b@y.com", "c@"}),
                 (QStringList{"yanlis", "c@"}));
    }

    // The rows check four things: that the default subject template expands to the same subject
    // the other tests use, that all seven placeholders are filled, that unknown or lower-case
    // names stay as typed, and that a percent sign before digits is not read as the start of a
    // placeholder.
    void sablon_data() {
        QTest::addColumn<QString>("sablon");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("varsayılan konu")
            << EpostaAnahtarlari::Konu.varsayilan()
            << QStringLiteral("Teklif 2026-00301 – Kompresör teklifi, Işık Lojistik A.Ş.");
        // The total 1234567.8 with currency EUR is expected as "1.234.567,80 EUR": dots between
        // thousands, a decimal comma and two decimal places. %ILGILI% keeps only the name in front
        // of the address in angle brackets.
        QTest::newRow("hepsi")
            << QStringLiteral("%NUMARA%|%KONU%|%MUSTERI%|%ILGILI%|%GECERLILIK%|%TUTAR%|%GONDEREN%")
            << QStringLiteral(
                   "2026-00301|Kompresör teklifi|Işık Lojistik A.Ş.|Ayşe "
                   "Işık|31.01.2026|1.234.567,80 EUR|Çağrı Öztürk");
        QTest::newRow("bilinmeyen kalır") << QStringLiteral("%YOK% %numara% %NUMARA%")
                                          << QStringLiteral("%YOK% %numara% 2026-00301");
        QTest::newRow("yüzde tek")
            << QStringLiteral("%10 indirim, %NUMARA%") << QStringLiteral("%10 indirim, 2026-00301");
    }
    // SablonDegerleri turns the quote and the sender name into placeholder values, and
    // SablonDoldur applies them to the row's template. The quote is the same for every row, so
    // only the template changes.
    void sablon() {
        QFETCH(QString, sablon);
        QFETCH(QString, beklenen);
        TTeklif t;
        t.setDeger(Teklifler::TEKLIF_NU, QStringLiteral("2026-00301"));
        t.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Kompresör teklifi"));
        t.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Işık Lojistik A.Ş."));
        t.setDeger(Teklifler::MUSTERI_ILGILI, QStringLiteral("Ayşe Işık <ayse@isik.com.tr>"));
        t.setDeger(Teklifler::TEKLIF_MIAT, QDate(2026, 1, 31));
        t.setDeger(Teklifler::TEKLIF_GENEL_TOPLAM, 1234567.8);
        t.setDeger(Teklifler::TEKLIF_KUR_BIRIM, QStringLiteral("EUR"));
        QCOMPARE(SablonDoldur(sablon, SablonDegerleri(t, QStringLiteral("Çağrı Öztürk"))),
                 beklenen);
    }

    // A value that itself looks like a placeholder is inserted as it is: the number "%KONU%" is
    // not expanded again into "gizli", so filling is a single pass over the template. No sender
    // name is given because the template does not use it.
    void sablonDegeriYenidenAcilmaz() {
        TTeklif t;
        t.setDeger(Teklifler::TEKLIF_NU, QStringLiteral("%KONU%"));
        t.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("gizli"));
        QCOMPARE(SablonDoldur(QStringLiteral("%NUMARA% / %KONU%"), SablonDegerleri(t, {})),
                 QStringLiteral("%KONU% / gizli"));
    }

    // An address inside the contact field wins over the customer's addresses. With only a name in
    // the contact field, the customer e-mail field is split into its addresses. With both fields
    // empty, the list is empty.
    void onerilenAlicilar_data() {
        QTest::addColumn<QString>("ilgili");
        QTest::addColumn<QString>("musteriEposta");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("ilgilide adres") << "Ayşe Işık <ayse@isik.com.tr>"
                                        << "info@isik.com.tr" << QStringList{"ayse@isik.com.tr"};
        QTest::newRow("ilgili yalnız ad") << "Ayşe Işık"
                                          << "info@isik.com.tr; satis@isik.com.tr"
                                          << QStringList{"info@isik.com.tr", "satis@isik.com.tr"};
        QTest::newRow("hiçbiri") << ""
                                 << "" << QStringList{};
    }
    void onerilenAlicilar() {
        QFETCH(QString, ilgili);
        QFETCH(QString, musteriEposta);
        QFETCH(QStringList, beklenen);
        TTeklif t;
        t.setDeger(Teklifler::MUSTERI_ILGILI, ilgili);
        t.setDeger(Teklifler::MUSTERI_EPOSTA, musteriEposta);
        QCOMPARE(OnerilenAlicilar(t), beklenen);
    }

    void gonderir_data() {
        QTest::addColumn<int>("mod");
        QTest::addColumn<bool>("giris");
        QTest::newRow("yerel, şifresiz") << int(TSunucu::Mod::Plain) << false;
        QTest::newRow("STARTTLS, giriş") << int(TSunucu::Mod::StartTls) << true;
        QTest::newRow("SMTPS, giriş") << int(TSunucu::Mod::Ssl) << true;
    }
    // Starts a real server in the row's mode, points the client at it and sends the built message.
    // It then checks both the envelope the server saw and the message it stored.
    void gonderir() {
        QFETCH(int, mod);
        QFETCH(bool, giris);
        TSunucu sunucu(TSunucu::Mod(mod), sertifikalar.get(),
                       giris ? QStringLiteral("satis") : QString(),
                       QStringLiteral("Gizli-Parola-1"));
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        TSmtpAyarlari a;
        a.sunucu = mod == int(TSunucu::Mod::Plain) ? QStringLiteral("127.0.0.1")
                                                   : QStringLiteral("localhost");
        a.port = sunucu.port();
        // Maps the server's mode to the client's security setting one to one: Plain to Yok,
        // StartTls to StartTls, Ssl to Ssl.
        a.guvenlik = mod == int(TSunucu::Mod::Plain)      ? TSmtpGuvenlik::Yok
                     : mod == int(TSunucu::Mod::StartTls) ? TSmtpGuvenlik::StartTls
                                                          : TSmtpGuvenlik::Ssl;
        a.kullanici = giris ? QStringLiteral("satis") : QString();
        a.parola = QStringLiteral("Gizli-Parola-1");
        a.caDosyasi = sertifikalar->ca;
        // A limit of twenty seconds per wait keeps a stuck handshake from hanging the test run.
        a.zamanAsimiSn = 20;
        const TEpostaMesaji m = ornekMesaj();
        TSmtpHatasi h;
        // The envelope recipients are the To list followed by the Cc list. The server's record of
        // the envelope proves that both were given to the server, not only written into the
        // headers.
        const bool ok = SmtpGonder(a, m.gonderenAdres, m.alicilar + m.bilgi,
                                   Mime::MesajOlustur(m, QStringLiteral("<k@x.com>")), &h);
        QVERIFY2(ok, qPrintable(h.metin()));
        QCOMPARE(sunucu.iletiler().size(), 1);
        // The envelope the server recorded for the message: the MAIL FROM value and the RCPT TO
        // list, in the order they were sent.
        const QJsonObject zarf = sunucu.zarf(1);
        QCOMPARE(zarf[u"mail_from"].toString(), m.gonderenAdres);
        QCOMPARE(zarf[u"rcpt_tos"].toArray().toVariantList(),
                 (QVariantList{m.alicilar[0], m.bilgi[0]}));
        // The same reader parses the message as the server stored it, so the subject and body are
        // checked after a real transfer and not only after building.
        const QJsonObject j = IletiyiOku(sunucu.iletiler().constFirst(), klasor.path());
        QCOMPARE(j[u"subject"].toString(), m.konu);
        QCOMPARE(crlfsiz(j[u"body"].toString()), m.metin);
    }

    // Each row names a failure that hatalar sets up and the phrases the error shown to the user
    // must contain. The wrong-password row also expects the server's reply code 535.
    void hatalar_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("yanlış parola")
            << "parola"
            << QStringList{"kullanıcı adını ya da parolayı kabul etmedi", "Sunucunun yanıtı: 535"};
        QTest::newRow("ulaşılamayan") << "kapali" << QStringList{"bağlanılamadı"};
        QTest::newRow("güvenilmeyen sertifika")
            << "sertifika" << QStringList{"sertifikası doğrulanamadı"};
        QTest::newRow("STARTTLS yok") << "starttlsyok" << QStringList{"STARTTLS"};
        QTest::newRow("uzaktaki sunucuya şifresiz")
            << "uzak" << QStringList{"yalnızca bu bilgisayardaki"};
    }
    // A server is started for every row, including the unreachable one, so the closing check that
    // it stored nothing applies in every case.
    void hatalar() {
        QFETCH(QString, durum);
        QFETCH(QStringList, beklenen);
        // Only the starttlsyok row runs a plain server without login, and its error must mention
        // STARTTLS. The other rows run a STARTTLS server that accepts satis with the password
        // dogru.
        const bool duz = durum == QLatin1String("starttlsyok");
        TSunucu sunucu(duz ? TSunucu::Mod::Plain : TSunucu::Mod::StartTls, sertifikalar.get(),
                       duz ? QString() : QStringLiteral("satis"), QStringLiteral("dogru"));
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        TSmtpAyarlari a;
        a.sunucu = QStringLiteral("localhost");
        // The kapali row connects to the port BosPort returns instead of the server's port, and
        // expects the "could not connect" error.
        a.port = durum == QLatin1String("kapali") ? BosPort() : sunucu.port();
        a.kullanici = QStringLiteral("satis");
        a.parola =
            durum == QLatin1String("parola") ? QStringLiteral("yanlis") : QStringLiteral("dogru");
        // With no CA file, the client is not given the test's own certificate authority, and the
        // row expects a certificate verification error.
        a.caDosyasi = durum == QLatin1String("sertifika") ? QString() : sertifikalar->ca;
        a.zamanAsimiSn = 20;
        // The uzak row asks for no encryption to a remote host name, which must be refused with
        // the "only this computer" message.
        if (durum == QLatin1String("uzak")) {
            a.sunucu = QStringLiteral("smtp.example.com");
            a.guvenlik = TSmtpGuvenlik::Yok;
        }
        const TEpostaMesaji m = ornekMesaj();
        TSmtpHatasi h;
        QVERIFY(!SmtpGonder(a, m.gonderenAdres, m.alicilar,
                            Mime::MesajOlustur(m, QStringLiteral("<k@x.com>")), &h));
        // Each expected phrase is checked on its own, and a failure prints the full message text.
        for (const QString& b : beklenen) QVERIFY2(h.metin().contains(b), qPrintable(h.metin()));
        // The password never reaches a message.
        QVERIFY(!h.metin().contains(a.parola));
        // No row may leave a message stored on the server.
        QCOMPARE(sunucu.iletiler().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstEposta)
#include "tst_eposta.moc"
