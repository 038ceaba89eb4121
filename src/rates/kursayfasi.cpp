#include "rates/kursayfasi.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace KurSayfasi {

namespace {

// Field positions on the page, counted from the first character of "XXX/TRY".
constexpr qsizetype kAlanUzunlugu = 11;
constexpr qsizetype kAlanlar[4] = {37, 50, 66, 79};

bool bosluk(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

QStringView kirp(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && bosluk(s[b])) ++b;
    while (e > b && bosluk(s[e - 1])) --e;
    return s.mid(b, e - b);
}

}  // namespace

const QStringList& KurKodlari() {
    static const QStringList kodlar = {
        QStringLiteral("USD"), QStringLiteral("AUD"), QStringLiteral("DKK"), QStringLiteral("EUR"),
        QStringLiteral("GBP"), QStringLiteral("CHF"), QStringLiteral("SEK"), QStringLiteral("CAD"),
        QStringLiteral("KWD"), QStringLiteral("NOK"), QStringLiteral("SAR"), QStringLiteral("JPY"),
        QStringLiteral("BGN"), QStringLiteral("RON"), QStringLiteral("RUB"), QStringLiteral("IRR")};
    return kodlar;
}

double SayiOku(QStringView metin, bool* ok) {
    const QStringView s = kirp(metin);
    if (ok) *ok = false;
    if (s.isEmpty()) return 0;
    // Digits with at most one "." and an optional leading sign; nothing else.
    qsizetype i = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) ++i;
    int rakam = 0, nokta = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++rakam;
        else if (c == QLatin1Char('.') && ++nokta == 1)
            continue;
        else
            return 0;
    }
    if (rakam == 0) return 0;
    bool tamam = false;
    const double d = s.toString().toDouble(&tamam);  // QString::toDouble is always the C locale
    if (!tamam) return 0;
    if (ok) *ok = true;
    return d;
}

namespace {
const char* const kAlanAdlari[4] = {"Döviz Alış", "Döviz Satış", "Efektif Alış", "Efektif Satış"};

// One rate field of a publication: empty is 0, as the bank leaves the banknote
// rates of some currencies empty; anything else must be a non-negative number,
// or the publication is damaged and none of it is stored.
bool alanOku(QStringView metin, const QString& kod, int alan, double* hedef, QString* hata) {
    if (kirp(metin).isEmpty()) {
        *hedef = 0;
        return true;
    }
    bool ok = false;
    const double d = SayiOku(metin, &ok);
    if (!ok || d < 0) {
        *hata = QStringLiteral("%1 kurunun %2 alanı okunamadı: \"%3\"")
                    .arg(kod, QString::fromUtf8(kAlanAdlari[alan]), kirp(metin).toString());
        return false;
    }
    *hedef = d;
    return true;
}
}  // namespace

QDate TarihOku(QStringView metin) {
    const QStringView s = kirp(metin);
    int parca[3] = {0, 0, 0};
    int hane[3] = {0, 0, 0};
    int n = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('/')) {
            if (++n > 2) return {};
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++hane[n] > 4) return {};
            parca[n] = parca[n] * 10 + (c.unicode() - '0');
        } else {
            return {};
        }
    }
    if (n != 2 || hane[0] < 1 || hane[0] > 2 || hane[1] < 1 || hane[1] > 2 || hane[2] != 4)
        return {};
    const QDate d(parca[2], parca[0], parca[1]);
    return d.isValid() ? d : QDate();
}

TKurSayfasi SayfaOku(const QByteArray& govde) {
    TKurSayfasi sonuc;
    sonuc.bicim = TKurSayfasi::Bicim::Sayfa;
    // Only ASCII markers and digits matter, so single-byte reading keeps every distance.
    const QString metin = QString::fromLatin1(govde);
    const qsizetype on = metin.indexOf(QLatin1String(" on "));
    if (on < 0) {
        sonuc.hata = QStringLiteral("Sayfada kur tarihi bulunamadı.");
        return sonuc;
    }
    QStringView tarihMetni = kirp(QStringView(metin).mid(on + 4, 10));
    // A date without leading zeros leaves room for what follows it.
    for (qsizetype i = 0; i < tarihMetni.size(); ++i)
        if (bosluk(tarihMetni[i])) {
            tarihMetni = tarihMetni.left(i);
            break;
        }
    sonuc.tarih = TarihOku(tarihMetni);
    if (!sonuc.tarih.isValid()) {
        sonuc.hata =
            QStringLiteral("Sayfadaki kur tarihi okunamadı: %1").arg(tarihMetni.toString());
        return sonuc;
    }
    for (const QString& kod : KurKodlari()) {
        const qsizetype p = metin.indexOf(kod + QStringLiteral("/TRY"));
        if (p < 0) continue;  // a currency the page does not carry is skipped
        // A field never runs past its own line. A line that the page cuts off
        // before its last field could have its rates cut too: none of it is trusted.
        qsizetype satirSonu = p;
        while (satirSonu < metin.size() && metin[satirSonu] != QLatin1Char('\n') &&
               metin[satirSonu] != QLatin1Char('\r'))
            ++satirSonu;
        if (satirSonu == metin.size() && p + kAlanlar[3] + kAlanUzunlugu > metin.size()) {
            sonuc.hata = QStringLiteral("Sayfa eksik indirilmiş (%1 satırı yarım).").arg(kod);
            sonuc.satirlar.clear();
            return sonuc;
        }
        const QStringView satir = QStringView(metin).mid(p, satirSonu - p);
        TKurSatiri s;
        s.kod = kod;
        double* hedef[4] = {&s.dovizAlis, &s.dovizSatis, &s.efektifAlis, &s.efektifSatis};
        for (int i = 0; i < 4; ++i) {
            if (!alanOku(satir.mid(kAlanlar[i], kAlanUzunlugu), kod, i, hedef[i], &sonuc.hata)) {
                sonuc.satirlar.clear();
                return sonuc;
            }
        }
        sonuc.satirlar << s;
    }
    if (sonuc.satirlar.isEmpty()) sonuc.hata = QStringLiteral("Sayfada kur bilgisi bulunamadı.");
    return sonuc;
}

TKurSayfasi XmlOku(const QByteArray& govde) {
    TKurSayfasi sonuc;
    sonuc.bicim = TKurSayfasi::Bicim::Xml;
    // The reader takes the encoding from the file's own declaration.
    QXmlStreamReader x(govde);
    QHash<QString, TKurSatiri> okunan;
    bool kokVar = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (!kokVar) {
            if (x.name() != QLatin1String("Tarih_Date")) {
                sonuc.hata = QStringLiteral("XML dosyası kur dosyası değil.");
                return sonuc;
            }
            kokVar = true;
            sonuc.tarih = TarihOku(x.attributes().value(QLatin1String("Date")));
            if (!sonuc.tarih.isValid()) {
                sonuc.hata = QStringLiteral("XML dosyasındaki kur tarihi okunamadı: %1")
                                 .arg(x.attributes().value(QLatin1String("Date")).toString());
                return sonuc;
            }
            continue;
        }
        if (x.name() != QLatin1String("Currency")) {
            x.skipCurrentElement();  // what the program does not know is ignored
            continue;
        }
        QString kod = x.attributes().value(QLatin1String("CurrencyCode")).toString().trimmed();
        if (kod.isEmpty()) kod = x.attributes().value(QLatin1String("Kod")).toString().trimmed();
        TKurSatiri s;
        s.kod = kod;
        const bool bilinen = KurKodlari().contains(kod);
        while (x.readNextStartElement()) {
            const QStringView ad = x.name();
            double* hedef = nullptr;
            int alan = 0;
            if (ad == QLatin1String("ForexBuying"))
                hedef = &s.dovizAlis, alan = 0;
            else if (ad == QLatin1String("ForexSelling"))
                hedef = &s.dovizSatis, alan = 1;
            else if (ad == QLatin1String("BanknoteBuying"))
                hedef = &s.efektifAlis, alan = 2;
            else if (ad == QLatin1String("BanknoteSelling"))
                hedef = &s.efektifSatis, alan = 3;
            if (!hedef) {
                x.skipCurrentElement();
                continue;
            }
            const QString deger = x.readElementText(QXmlStreamReader::SkipChildElements);
            // Only the currencies the program keeps need readable fields.
            if (bilinen && !okunan.contains(kod) &&
                !alanOku(deger, kod, alan, hedef, &sonuc.hata)) {
                sonuc.satirlar.clear();
                return sonuc;
            }
        }
        if (bilinen && !okunan.contains(kod)) okunan.insert(kod, s);
    }
    if (x.hasError()) {
        // A broken or cut-off file stores nothing.
        sonuc.hata = QStringLiteral("XML dosyası okunamadı: %1").arg(x.errorString());
        sonuc.satirlar.clear();
        return sonuc;
    }
    if (!kokVar) {
        sonuc.hata = QStringLiteral("XML dosyası kur dosyası değil.");
        return sonuc;
    }
    for (const QString& kod : KurKodlari())
        if (okunan.contains(kod)) sonuc.satirlar << okunan.value(kod);
    if (sonuc.satirlar.isEmpty()) sonuc.hata = QStringLiteral("Dosyada kur bilgisi bulunamadı.");
    return sonuc;
}

TKurSayfasi Oku(const QByteArray& govde) {
    // Skip a byte-order mark and leading blanks, then look at the first tag.
    qsizetype i = 0;
    if (govde.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < govde.size() && static_cast<unsigned char>(govde[i]) <= 0x20) ++i;
    const bool utf16 = govde.startsWith("\xFF\xFE") || govde.startsWith("\xFE\xFF");
    // An XHTML page also opens with an XML declaration; the root decides.
    if (utf16 || govde.mid(i, 4096).contains("<Tarih_Date")) return XmlOku(govde);
    return SayfaOku(govde);
}

}  // namespace KurSayfasi
