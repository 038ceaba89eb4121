/*
 * Turns a stored quote into an e-mail: a draft with suggested recipients and filled templates,
 * then a job holding settings, password and report data, then either an SMTP send or a hand-over
 * to the user's mail program. TaslakHazirla, IsHazirla and Gonder are called in that order, and
 * the user may edit the draft between the first two. IsHazirla reads everything that needs the
 * database or the settings, so Gonder works only from the job's copies. GonderildiKaydet records a
 * send in the quote store, and SonucMetni words the outcome for the user.
 */
#include "mail/teklifeposta.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/dm1.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"

TSablonDegerleri SablonDegerleri(const TTeklif& t, const QString& gonderen) {
    TSablonDegerleri d;
    d.numara = t.numara();
    d.konu = t.metin(Teklifler::TEKLIF_KONU);
    d.musteri = t.metin(Teklifler::MUSTERI_AD);
    // The contact's name without an address written beside it.
    QString ilgili = t.metin(Teklifler::MUSTERI_ILGILI);
    ilgili = ilgili.section(QLatin1Char('<'), 0, 0).trimmed();
    d.ilgili = ilgili.isEmpty() ? d.musteri : ilgili;
    d.gecerlilik = t.miat().toString(QStringLiteral("dd.MM.yyyy"));
    // The Turkish locale groups thousands with '.' and uses ',' for decimals, always two places,
    // then a space and the currency unit.
    d.tutar = QLocale(QLocale::Turkish, QLocale::Turkey).toString(t.genelToplam(), 'f', 2) +
              QLatin1Char(' ') + t.kurBirim();
    d.gonderen = gonderen;
    return d;
}

QString SablonDoldur(const QString& sablon, const TSablonDegerleri& d) {
    // A placeholder is one or more capital ASCII letters between percent signs.
    static const QRegularExpression kYer(QStringLiteral("%([A-Z]+)%"));
    const QList<QPair<QLatin1String, const QString*>> degerler = {
        {QLatin1String("NUMARA"), &d.numara},         {QLatin1String("KONU"), &d.konu},
        {QLatin1String("MUSTERI"), &d.musteri},       {QLatin1String("ILGILI"), &d.ilgili},
        {QLatin1String("GECERLILIK"), &d.gecerlilik}, {QLatin1String("TUTAR"), &d.tutar},
        {QLatin1String("GONDEREN"), &d.gonderen}};
    QString r;
    qsizetype son = 0;
    auto it = kYer.globalMatch(sablon);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString ad = m.captured(1);
        const QString* deger = nullptr;
        for (const auto& [n, v] : degerler)
            if (ad == n) deger = v;
        // An unknown name is skipped without moving `son`, so it stays in the output as written.
        if (!deger) continue;
        // The text since the last replaced placeholder is copied, then the value; for example
        // "Teklif %NUMARA%" with number T-7 gives "Teklif T-7".
        r += sablon.mid(son, m.capturedStart() - son) + *deger;
        son = m.capturedEnd();
    }
    return r + sablon.mid(son);
}

QStringList OnerilenAlicilar(const TTeklif& t) {
    // Addresses in angle brackets inside the contact field are preferred.
    static const QRegularExpression kKoseli(QStringLiteral("<([^<>]+)>"));
    const QString ilgili = t.metin(Teklifler::MUSTERI_ILGILI);
    QStringList l;
    auto it = kKoseli.globalMatch(ilgili);
    while (it.hasNext()) {
        const QString a = it.next().captured(1).trimmed();
        if (Mime::AdresGecerliMi(a)) l << a;
    }
    // Otherwise every valid piece of the contact field counts.
    if (l.isEmpty())
        for (const QString& a : Mime::AdresleriAyir(ilgili))
            if (Mime::AdresGecerliMi(a)) l << a;
    if (!l.isEmpty()) return l;
    // As a last resort the customer's e-mail field is split without checking; Denetle reports any
    // bad piece later.
    return Mime::AdresleriAyir(t.metin(Teklifler::MUSTERI_EPOSTA));
}

QString TEpostaTaslagi::ekAdi() const {
    QString ad = numara.trimmed();
    // A number is a file name only without the characters of folders.
    ad.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (ad.isEmpty()) ad = QStringLiteral("Teklif");
    return ad + QStringLiteral(".pdf");
}

TSonuc TEpostaTaslagi::Denetle() const {
    if (alicilar.isEmpty()) return TSonuc::hata(QStringLiteral("En az bir alıcı adresi yazın."));
    // To and Cc addresses are checked together and all the bad ones named in one message.
    const QStringList yanlis = Mime::GecersizAdresler(alicilar + bilgi);
    if (!yanlis.isEmpty())
        return TSonuc::hata(QStringLiteral("Geçerli bir e-posta adresi değil: %1")
                                .arg(yanlis.join(QStringLiteral(", "))));
    return {};
}

namespace {
// The signed-in user's full name; the settings' sender name for the command line
// and for a user without one.
QString gonderenTamAdi(const TEpostaAyarlari& a) {
    const QString k = dm1->oturum().kullanici();
    if (!k.isEmpty()) {
        // A failed query or an empty full name falls through to the sender name in the settings.
        const TDegerSonucu<QVariant> v = dm1->vt().SorguDeger(
            QStringLiteral("SELECT KULLANICI_TAMAD FROM YETKILILER WHERE KULLANICI_AD = ?"), {k});
        if (v && !v->toString().trimmed().isEmpty()) return v->toString().trimmed();
    }
    return a.gonderenAd;
}
}  // namespace

TDegerSonucu<TEpostaTaslagi> TaslakHazirla(int anahtar) {
    TTeklifDeposu depo;
    TTeklifBelgesi b;
    // A failed load is handed back unchanged.
    if (const TSonuc s = depo.Yukle(anahtar, b); !s) return s;
    const TEpostaAyarlari a = TEpostaAyarlari::Oku(dm1->ayarlar().ortak());
    const TSablonDegerleri d = SablonDegerleri(b.teklif, gonderenTamAdi(a));
    TEpostaTaslagi t;
    t.anahtar = anahtar;
    t.numara = b.teklif.numara();
    t.alicilar = OnerilenAlicilar(b.teklif);
    // Both templates come from the settings and are filled with the same values; Cc stays empty.
    t.konu = SablonDoldur(a.konu, d);
    t.metin = SablonDoldur(a.metin, d);
    return t;
}

TDegerSonucu<TGonderimIsi> IsHazirla(const TEpostaTaslagi& taslak) {
    // The draft may have been edited, so it is checked again.
    if (const TSonuc s = taslak.Denetle(); !s) return s;
    TGonderimIsi is;
    is.taslak = taslak;
    is.ayarlar = TEpostaAyarlari::Oku(dm1->ayarlar().ortak());
    // Without a server neither the settings check nor the password is needed, and gonderenAdres
    // stays empty.
    if (is.ayarlar.smtpVar()) {
        if (const TSonuc s = is.ayarlar.Denetle(); !s)
            return TSonuc::hata(QStringLiteral("E-posta ayarları eksik ya da yanlış:\n") +
                                s.mesaj());
        is.smtp = is.ayarlar.Smtp(
            TEpostaAyarlari::ParolaOku(dm1->ayarlar().ortak(), dm1->ayarlar().korunan()));
        is.gonderenAdres = is.ayarlar.gonderenAdres;
    }
    TraporTeklif r;
    // The report data is loaded now, so building the attachments later needs no database.
    if (const TSonuc s = r.Yukle(taslak.anahtar); !s) return s;
    is.rapor = r.veri();
    return is;
}

namespace {
TDegerSonucu<QByteArray> disariAktar(const TRaporVerisi& veri, bool xlsx) {
    // The folder and the exported file are removed when `klasor` goes out of scope, after the
    // bytes have been read into memory.
    QTemporaryDir klasor;
    if (!klasor.isValid())
        return TDegerSonucu<QByteArray>::hata(QStringLiteral("Geçici klasör açılamadı: ") +
                                              klasor.errorString());
    const QString yol = klasor.filePath(xlsx ? QStringLiteral("t.xlsx") : QStringLiteral("t.pdf"));
    TraporTeklif r;
    r.setVeri(veri);
    const TSonuc s = xlsx ? r.XlsxAktar(yol) : r.PdfAktar(yol);
    if (!s) return s;
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return TDegerSonucu<QByteArray>::hata(QStringLiteral("Ek okunamadı: ") + f.errorString());
    return f.readAll();
}

const QByteArray kXlsxTuru = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
}  // namespace

TDegerSonucu<QByteArray> TeklifPdf(const TRaporVerisi& veri) {
    return disariAktar(veri, false);
}

TDegerSonucu<TEpostaMesaji> MesajHazirla(const TGonderimIsi& is) {
    TEpostaMesaji m;
    m.gonderenAd = is.ayarlar.gonderenAd;
    m.gonderenAdres = is.gonderenAdres;
    m.alicilar = is.taslak.alicilar;
    m.bilgi = is.taslak.bilgi;
    m.konu = is.taslak.konu;
    m.metin = is.taslak.metin;
    const TDegerSonucu<QByteArray> pdf = TeklifPdf(is.rapor);
    if (!pdf) return pdf.sonuc();
    // The PDF is always attached; a failed export ends the whole message.
    m.ekler << TEpostaEki{is.taslak.ekAdi(), "application/pdf", pdf.deger()};
    if (is.taslak.xlsxEkle) {
        const TDegerSonucu<QByteArray> x = disariAktar(is.rapor, true);
        if (!x) return x.sonuc();
        QString ad = is.taslak.ekAdi();
        // The ".pdf" ending is cut off so the spreadsheet gets the same base name, e.g.
        // "A_B_1.xlsx".
        ad.chop(4);
        m.ekler << TEpostaEki{ad + QStringLiteral(".xlsx"), kXlsxTuru, x.deger()};
    }
    return m;
}

QStringList EpostaProgramiArgumanlari(const TEpostaTaslagi& t, const QStringList& ekDosyalari) {
    QStringList a;
    for (const QString& c : t.bilgi) a << QStringLiteral("--cc") << c;
    a << QStringLiteral("--subject") << t.konu << QStringLiteral("--body") << t.metin;
    for (const QString& e : ekDosyalari) a << QStringLiteral("--attach") << e;
    // Recipients come last, after all options.
    a << t.alicilar;
    return a;
}

namespace {
TDegerSonucu<TGonderimSonucu> programaAktar(const TGonderimIsi& is, const TEpostaMesaji& m) {
    // The mail program's name is looked up on the search path; no path is tried directly.
    const QString program = QStandardPaths::findExecutable(is.epostaProgrami);
    if (program.isEmpty())
        return TDegerSonucu<TGonderimSonucu>::hata(
            QStringLiteral("E-posta sunucusu ayarlanmamış ve e-posta programınız açılamadı (%1 "
                           "bulunamadı). Ayarların \"E-posta\" sayfasında sunucuyu girin.")
                .arg(is.epostaProgrami));
    // The mail program reads the files after this process may have ended: they stay.
    QString klasor = is.ekKlasoru;
    // Without a given folder, a new one is made under the temporary directory and its automatic
    // removal turned off.
    if (klasor.isEmpty()) {
        QTemporaryDir t(QDir::temp().filePath(QStringLiteral("dorvanta-eposta-XXXXXX")));
        if (!t.isValid())
            return TDegerSonucu<TGonderimSonucu>::hata(QStringLiteral("Geçici klasör açılamadı: ") +
                                                       t.errorString());
        t.setAutoRemove(false);
        klasor = t.path();
    }
    QStringList dosyalar;
    for (const TEpostaEki& e : m.ekler) {
        QFile f(QDir(klasor).filePath(e.dosyaAdi));
        // A short write or a failed flush counts as a failure, naming the file and the reason.
        if (!f.open(QIODevice::WriteOnly) || f.write(e.veri) != e.veri.size() || !f.flush())
            return TDegerSonucu<TGonderimSonucu>::hata(
                QStringLiteral("Ek dosyası yazılamadı (%1): %2")
                    .arg(f.fileName(), f.errorString()));
        dosyalar << f.fileName();
    }
    // The program runs detached, so this process neither waits for it nor learns whether the
    // message was sent.
    if (!QProcess::startDetached(program, EpostaProgramiArgumanlari(is.taslak, dosyalar)))
        return TDegerSonucu<TGonderimSonucu>::hata(
            QStringLiteral("E-posta programınız başlatılamadı (%1).").arg(program));
    TGonderimSonucu s;
    s.programaAktarildi = true;
    // The hand-over result has no message ID; GonderildiKaydet reads programaAktarildi and records
    // nothing for it.
    s.alicilar = is.taslak.alicilar + is.taslak.bilgi;
    return s;
}
}  // namespace

TDegerSonucu<TGonderimSonucu> Gonder(const TGonderimIsi& is, const TGonderimIlerlemesi& ilerleme) {
    auto bildir = [&](const QString& adim, int yuzde) {
        if (ilerleme) ilerleme(adim, yuzde);
    };
    if (const TSonuc s = is.taslak.Denetle(); !s) return s;
    bildir(QStringLiteral("Teklif çıktısı hazırlanıyor"), 5);
    const TDegerSonucu<TEpostaMesaji> m = MesajHazirla(is);
    if (!m) return m.sonuc();
    // Without a server the message is handed over, and no progress beyond 5 is reported.
    if (!is.ayarlar.smtpVar()) return programaAktar(is, m.deger());

    bildir(QStringLiteral("İleti hazırlanıyor"), 30);
    TGonderimSonucu s;
    // The Message-ID is made before sending so that it can be stored with the send.
    s.mesajKimligi = Mime::MesajKimligiOlustur(is.gonderenAdres);
    s.alicilar = is.taslak.alicilar + is.taslak.bilgi;
    const QByteArray ileti = Mime::MesajOlustur(m.deger(), s.mesajKimligi);
    bildir(QStringLiteral("Gönderiliyor"), 40);
    TSmtpHatasi hata;
    const bool tamam = SmtpGonder(
        is.smtp, is.gonderenAdres, s.alicilar, ileti, &hata, [&](qint64 giden, qint64 toplam) {
            // The upload fills the range from 40 to 100: half of the bytes sent gives 70; no total
            // known, no report.
            if (toplam > 0) bildir(QStringLiteral("Gönderiliyor"), int(40 + 60 * giden / toplam));
            return true;
        });
    if (!tamam) return TDegerSonucu<TGonderimSonucu>::hata(hata.metin());
    bildir(QStringLiteral("Gönderildi"), 100);
    return s;
}

TSonuc GonderildiKaydet(TTeklifDeposu& depo, const TEpostaTaslagi& t, const TGonderimSonucu& s) {
    // A hand-over is not recorded, since whether the message left is not known.
    if (s.programaAktarildi) return {};
    return depo.EpostaGonderildi(t.anahtar, s.alicilar, s.mesajKimligi);
}

QString SonucMetni(const TEpostaTaslagi& t, const TGonderimSonucu& s) {
    // The hand-over message tells the user to send the message from their own program.
    if (s.programaAktarildi)
        return QStringLiteral("Teklif %1 e-posta programınıza aktarıldı; iletiyi oradan gönderin.")
            .arg(t.numara);
    return QStringLiteral("Teklif %1 gönderildi: %2 (ileti kimliği %3)")
        .arg(t.numara, s.alicilar.join(QStringLiteral(", ")), s.mesajKimligi);
}
