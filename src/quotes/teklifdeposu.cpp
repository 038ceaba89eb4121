#include "quotes/teklifdeposu.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include "core/dm1.h"

namespace {

const QString kTeklifler = QStringLiteral("TEKLIFLER");

QString sutunListesi(const QStringList& l) {
    return l.join(QStringLiteral(", "));
}

QString yerTutucular(qsizetype n) {
    QStringList l;
    for (qsizetype i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// A text that is null stays NULL in the database (Qt 6 binds a null QString as '').
QVariant metinDegeri(const QString& s) {
    return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

QVariant baglanacak(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return metinDegeri(v.toString());
    return v;
}

// Firebird's answers to two writers on one row (lock conflict, deadlock, update conflict).
bool cakismaHatasi(const QSqlError& e) {
    const QString t = e.databaseText() + QLatin1Char(' ') + e.driverText();
    const QString kod = e.nativeErrorCode();
    return kod == QLatin1String("335544345") || kod == QLatin1String("335544336") ||
           kod == QLatin1String("335544451") || kod == QLatin1String("335544878") ||
           t.contains(QLatin1String("conflict"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

// The stamp loaded with a quote, as a condition on the stored row. The driver
// reads timestamps to the millisecond, so the stored value lies within that
// millisecond.
QString damgaKosulu(const QVariant& damga, QVariantList& p) {
    const QDateTime t = damga.toDateTime();
    if (damga.isNull() || !t.isValid()) return QStringLiteral("DEGISTIR_TARIH IS NULL");
    p << t << t.addMSecs(1);
    return QStringLiteral("DEGISTIR_TARIH >= ? AND DEGISTIR_TARIH < ?");
}

QVariantList satirDegerleri(const TTeklifSatiri& s) {
    QVariantList p;
    for (const QString& c : TTeklifSatiri::Sutunlar()) p << baglanacak(s.deger(c));
    return p;
}

QDateTime simdi() {
    // Milliseconds are what the driver reads back, so the stamp compares exactly.
    return QDateTime::currentDateTime();
}

}  // namespace

// ---------------------------------------------------------------------------

QString TTeklifListeKosulu::sql() const {
    QString s = QStringLiteral("COALESCE(REVIZE, 0) <> 1");
    if (yil > 0) s += QStringLiteral(" AND EXTRACT(YEAR FROM TEKLIF_TARIH) = ?");
    if (sadeceBenim) s += QStringLiteral(" AND KAYIT_KULLANICI = ?");
    return s;
}

QVariantList TTeklifListeKosulu::degerler() const {
    QVariantList p;
    if (yil > 0) p << yil;
    if (sadeceBenim) p << kullanici;
    return p;
}

// ---------------------------------------------------------------------------

TTeklifDeposu::TTeklifDeposu() = default;

TTeklifDeposu::TTeklifDeposu(QSqlDatabase baglanti)
    : m_varsayilan(false), m_db(std::move(baglanti)) {}

QSqlDatabase TTeklifDeposu::baglanti() const {
    if (m_varsayilan) return dm1 ? dm1->baglanti() : QSqlDatabase();
    return m_db;
}

QString TTeklifDeposu::kullanici() const {
    if (!m_kullanici.isEmpty()) return m_kullanici;
    return dm1 ? dm1->AktifKullanici() : QString();
}

bool TTeklifDeposu::sorgu(const QString& sql, const QVariantList& p, QVariant* sonuc) {
    QSqlDatabase db = baglanti();
    if (!db.isOpen()) {
        m_sonHata = QStringLiteral("Veritabanına bağlı değil.");
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!SorguCalistir(q, sql, p, &m_sonHata)) return false;
    if (sonuc) *sonuc = q.next() ? q.value(0) : QVariant();
    return true;
}

QVariant TTeklifDeposu::tekDeger(const QString& sql, const QVariantList& p) {
    QVariant v;
    return sorgu(sql, p, &v) ? v : QVariant();
}

// ---------------------------------------------------------------------------
// Reading

bool TTeklifDeposu::Yukle(int anahtar, TTeklifBelgesi& belge) {
    QSqlDatabase db = baglanti();
    if (!db.isOpen()) {
        m_sonHata = QStringLiteral("Veritabanına bağlı değil.");
        return false;
    }
    // Row and lines from one snapshot.
    const bool islem = db.transaction();
    TTeklifBelgesi b;
    bool bulundu = false;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT ") + sutunListesi(TTeklif::Sutunlar()) +
                  QStringLiteral(" FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"));
        q.addBindValue(anahtar);
        if (!q.exec()) {
            m_sonHata = Tdm1::HataMetni(q.lastError());
        } else if (q.next()) {
            bulundu = true;
            const QStringList& s = TTeklif::Sutunlar();
            for (int i = 0; i < s.size(); ++i) b.teklif.setDeger(s[i], q.value(i));
        } else {
            m_sonHata = QStringLiteral("Teklif bulunamadı (kayıt %1).").arg(anahtar);
        }
    }
    if (bulundu) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT ") + sutunListesi(TTeklifSatiri::Sutunlar()) +
                  QStringLiteral(" FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ? ORDER BY SIRANU"));
        q.addBindValue(anahtar);
        if (!q.exec()) {
            m_sonHata = Tdm1::HataMetni(q.lastError());
            bulundu = false;
        } else {
            const QStringList& s = TTeklifSatiri::Sutunlar();
            while (q.next()) {
                TTeklifSatiri satir;
                for (int i = 0; i < s.size(); ++i) satir.setDeger(s[i], q.value(i));
                b.satirlar.append(std::move(satir));
            }
        }
    }
    if (islem) db.commit();
    if (!bulundu) return false;

    const QDate t = b.teklif.tarih(), m = b.teklif.miat();
    b.gecerlilikGun = (t.isValid() && m.isValid()) ? static_cast<int>(t.daysTo(m)) : 1;
    b.m_kayitli = true;
    b.m_numaraOtomatik = false;
    b.m_yuklenen = {b.teklif.deger(QStringLiteral("DEGISTIR_TARIH")), b.teklif.numara()};
    b.m_revize.reset();
    belge = std::move(b);
    return true;
}

bool TTeklifDeposu::VarMi(int anahtar) {
    return tekDeger(QStringLiteral("SELECT 1 FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {anahtar})
        .isValid();
}

// ---------------------------------------------------------------------------
// A new quote

int TTeklifDeposu::YeniAnahtar() {
    const QVariant v =
        tekDeger(QStringLiteral("SELECT GEN_ID(TEKLIFLER_PK_TEKLIFLER_GEN, 1) FROM RDB$DATABASE"));
    return v.isNull() ? 0 : v.toInt();
}

void TTeklifDeposu::YeniTeklifHazirla(TTeklifBelgesi& belge) {
    TTeklifBelgesi b;
    TTeklif& t = b.teklif;

    int gun = 5;
    QVariant ayar[9];
    {
        QSqlDatabase db = baglanti();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (db.isOpen() &&
            q.exec(QStringLiteral(
                "SELECT TEKLIF_GUN, RAPOR_BANKA_STD, RAPOR_USTBILGI_STD, "
                "RAPOR_USTBILGI_SBASLAT_STD, "
                "RAPOR_ALTBILGI_STD, RAPOR_ALTBILGI_SBASLAT_STD, RAPOR_URUN_KOD_STD, "
                "RAPOR_USTBILGI_AD_STD, RAPOR_ALTBILGI_AD_STD FROM AYARLAR")) &&
            q.next())
            for (int i = 0; i < 9; ++i) ayar[i] = q.value(i);
    }
    auto ayarSayi = [&](int i) { return ayar[i].isNull() ? 0 : ayar[i].toInt(); };
    if (!ayar[0].isNull()) gun = ayar[0].toInt();
    // The validity field holds 1 to 365 days.
    gun = qBound(1, gun, 365);

    b.gecerlilikGun = gun;
    const QDate bugun = QDate::currentDate();
    t.setDeger(QStringLiteral("TEKLIF_TARIH"), bugun);
    t.setDeger(QStringLiteral("TEKLIF_MIAT"), bugun.addDays(gun));
    t.setDeger(QStringLiteral("TEKLIF_KUR_BIRIM"), Doviz::TL);
    t.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), TeklifDurumu::Taslak);
    for (const char* s : {"TEKLIF_TUTAR", "TEKLIF_INDIRIM_TUTAR", "TEKLIF_INDIRIM_ORAN",
                          "TEKLIF_TUTAR_KDV", "TEKLIF_GENEL_TOPLAM"})
        t.setDeger(QLatin1String(s), 0.0);
    t.setDeger(QStringLiteral("RAPOR_BANKA_SATIR"), ayarSayi(1));
    t.setDeger(QStringLiteral("RAPOR_TEKLIF_UST"), ayarSayi(2));
    t.setDeger(QStringLiteral("TEKLIF_USTBILGI_SAYFA"), ayarSayi(3));
    t.setDeger(QStringLiteral("RAPOR_TEKLIF_ALT"), ayarSayi(4));
    t.setDeger(QStringLiteral("TEKLIF_ALTBILGI_SAYFA"), ayarSayi(5));
    t.setDeger(QStringLiteral("RAPOR_URUN_KOD"), ayarSayi(6));
    t.setDeger(QStringLiteral("RAPOR_URUN_INDIRIM"), 1);

    const QString k = kullanici();
    const QVariant tamAd = tekDeger(
        QStringLiteral("SELECT KULLANICI_TAMAD FROM YETKILILER WHERE KULLANICI_AD = ?"), {k});
    t.setDeger(QStringLiteral("TEKLIF_HAZIRLAYAN"),
               tamAd.isNull() ? QStringLiteral("") : tamAd.toString());
    t.setDeger(QStringLiteral("KAYIT_TARIH"), simdi());
    t.setDeger(QStringLiteral("KAYIT_KULLANICI"), k);

    KurlariGuncelle(t);

    auto hazirMetin = [&](int acik, int ad, const QString& sutun) {
        if (ayarSayi(acik) != 1) return;
        const QString metinAdi = ayar[ad].toString();
        if (metinAdi.isEmpty()) return;
        const QVariant v = tekDeger(
            QStringLiteral("SELECT FIRST 1 METIN FROM METINLER WHERE METIN_AD = ?"), {metinAdi});
        if (!v.isNull()) t.setDeger(sutun, v.toByteArray());
    };
    hazirMetin(2, 7, QStringLiteral("TEKLIF_USTBILGI"));
    hazirMetin(4, 8, QStringLiteral("TEKLIF_ALTBILGI"));

    belge = std::move(b);
}

// ---------------------------------------------------------------------------
// Rates

QString TTeklifDeposu::KurTuru() {
    const QVariant v = tekDeger(QStringLiteral("SELECT TEKLIF_KUR_TURU FROM AYARLAR"));
    return v.toString();
}

double TTeklifDeposu::KurOku(const QString& kod, const QString& kurSutunu) {
    // The column name goes into the statement, so only the four rate columns pass.
    static const QStringList sutunlar = {
        QStringLiteral("DOVIZ_ALIS"), QStringLiteral("DOVIZ_SATIS"), QStringLiteral("EFEKTIF_ALIS"),
        QStringLiteral("EFEKTIF_SATIS")};
    if (!sutunlar.contains(kurSutunu)) return 0.0;
    const QVariant v = tekDeger(
        QStringLiteral("SELECT FIRST 1 ") + kurSutunu +
            QStringLiteral(" FROM DOVIZ_KURLAR WHERE PK_DOVIZLER = ? ORDER BY KUR_TARIH DESC"),
        {kod});
    bool ok = false;
    const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
    return ok ? d : 0.0;
}

QDate TTeklifDeposu::KurlariGuncelle(TTeklif& teklif) {
    const QString sutun = Doviz::KurTuruSutunu(KurTuru());
    for (const QString& kod : Doviz::Kodlar()) teklif.setKur(kod, KurOku(kod, sutun));
    return tekDeger(QStringLiteral("SELECT MAX(KUR_TARIH) FROM DOVIZ_KURLAR")).toDate();
}

// ---------------------------------------------------------------------------
// Number and stamp

qint64 TTeklifDeposu::SiraNumarasi(const TTeklif& teklif) {
    const QVariant heryil = tekDeger(QStringLiteral("SELECT TEKLIF_NUMARA_HERYIL FROM AYARLAR"));
    if (!heryil.isNull() && heryil.toInt() == 1) {
        // The current year of the clock, not of the quote: a December quote numbered
        // in January counts the new year's quotes.
        const QVariant n = tekDeger(
            QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE TEKLIF_NU <> '' AND "
                           "COALESCE(REVIZE, 0) <> 1 AND EXTRACT(YEAR FROM TEKLIF_TARIH) = ?"),
            {QDate::currentDate().year()});
        return (n.isNull() ? 0 : n.toLongLong()) + 1;
    }
    return teklif.anahtar();
}

QString TTeklifDeposu::TeklifNumarasiOlustur(const TTeklif& teklif) {
    QString sablon =
        tekDeger(QStringLiteral("SELECT TEKLIF_NUMARA_SABLON FROM AYARLAR")).toString();
    // An empty template would leave every quote without a number.
    if (sablon.isEmpty()) sablon = QStringLiteral("%YYYY%-%TTTTT%");
    return ::TeklifNumarasiOlustur(sablon, teklif.tarih(), SiraNumarasi(teklif),
                                   teklif.tamsayi(QStringLiteral("PK_MUSTERILER")));
}

void TTeklifDeposu::TeklifiDamgala(TTeklifBelgesi& belge) {
    TTeklif& t = belge.teklif;
    if (t.bosMu(QStringLiteral("TEKLIF_NU"))) {
        if (t.anahtar() <= 0) {
            const int k = YeniAnahtar();
            if (k > 0) {
                t.setDeger(QStringLiteral("PK_TEKLIFLER"), k);
                for (TTeklifSatiri& s : belge.satirlar) s.pkTeklifler = k;
            }
        }
        if (t.anahtar() > 0) {
            t.setDeger(QStringLiteral("TEKLIF_NU"), TeklifNumarasiOlustur(t));
            belge.m_numaraOtomatik = true;
        }
    }
    t.setDeger(QStringLiteral("DEGISTIR_TARIH"), simdi());
    t.setDeger(QStringLiteral("DEGISTIR_KULLANICI"), kullanici());
}

void TTeklifDeposu::ToplamlariHesapla(TTeklifBelgesi& belge) {
    belge.ToplamlariHesapla();
    TeklifiDamgala(belge);
}

// ---------------------------------------------------------------------------
// Saving

bool TTeklifDeposu::numaraKullaniliyor(const QString& numara, int haricAnahtar, bool* hata) {
    QVariant v;
    const bool ok = sorgu(
        QStringLiteral("SELECT FIRST 1 1 FROM TEKLIFLER WHERE TEKLIF_NU = ? AND PK_TEKLIFLER <> ?"),
        {numara, haricAnahtar}, &v);
    if (hata) *hata = !ok;
    return ok && v.isValid();
}

TKayitSonucu TTeklifDeposu::TeklifiKaydet(TTeklifBelgesi& belge) {
    TKayitSonucu r;
    TTeklifBelgesi b = belge;  // the caller keeps its document unless everything is stored
    TeklifiDamgala(b);
    // A number typed before the key was drawn leaves the key to be drawn here.
    if (b.teklif.anahtar() <= 0) b.teklif.setDeger(QStringLiteral("PK_TEKLIFLER"), YeniAnahtar());
    if (b.teklif.anahtar() <= 0) {
        r.durum = TKayitSonucu::Hata;
        r.mesaj = QStringLiteral("Teklif için yeni kayıt numarası alınamadı: ") + m_sonHata;
        return r;
    }
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = b.teklif.anahtar();

    // Numbering waits for another program that is numbering at the same moment.
    Adim a = Adim::Hata;
    for (int deneme = 0; deneme < 8; ++deneme) {
        TTeklifBelgesi calisma = b;
        r = TKayitSonucu();
        a = kaydetIslem(calisma, r);
        if (a == Adim::Kilit) {
            QThread::msleep(static_cast<unsigned long>(20 * (deneme + 1)));
            continue;
        }
        if (a == Adim::Tamam) b = std::move(calisma);
        break;
    }
    switch (a) {
        case Adim::Tamam:
            r.durum = TKayitSonucu::Tamam;
            r.mesaj.clear();
            b.m_kayitli = true;
            b.m_yuklenen = {b.teklif.deger(QStringLiteral("DEGISTIR_TARIH")), b.teklif.numara()};
            b.m_revize.reset();
            belge = std::move(b);
            break;
        case Adim::Cakisma:
            r.durum = TKayitSonucu::Cakisma;
            r.mesaj = CakismaMesaji();
            break;
        case Adim::Kilit:
            r.durum = TKayitSonucu::Hata;
            r.mesaj = QStringLiteral(
                "Teklif numarası şu anda başka bir kullanıcı tarafından alınıyor; "
                "lütfen biraz sonra yeniden kaydedin.");
            break;
        case Adim::Hata:
            if (r.durum != TKayitSonucu::NumaraKullaniliyor) {
                r.durum = TKayitSonucu::Hata;
                if (r.mesaj.isEmpty())
                    r.mesaj = QStringLiteral("Teklif kaydedilemedi: ") + m_sonHata;
            }
            break;
    }
    return r;
}

TTeklifDeposu::Adim TTeklifDeposu::kaydetIslem(TTeklifBelgesi& b, TKayitSonucu& r) {
    QSqlDatabase db = baglanti();
    if (!db.isOpen()) {
        m_sonHata = QStringLiteral("Veritabanına bağlı değil.");
        return Adim::Hata;
    }
    if (!db.transaction()) {
        m_sonHata = Tdm1::HataMetni(db.lastError());
        return Adim::Hata;
    }
    auto geriAl = [&](Adim a) {
        db.rollback();
        return a;
    };
    auto hataAdimi = [&](const QSqlError& e) {
        m_sonHata = Tdm1::HataMetni(e);
        return cakismaHatasi(e) ? Adim::Cakisma : Adim::Hata;
    };
    TTeklif& t = b.teklif;
    const int anahtar = t.anahtar();

    // 1. A revision replaces its source, which must still be as it was loaded: a
    // second revision of the same version meets the first one here.
    if (b.m_revize) {
        const auto& k = *b.m_revize;
        QVariantList p = {TeklifDurumu::Revize,
                          k.revizeAsli,
                          k.revizeSira,
                          t.deger(QStringLiteral("DEGISTIR_TARIH")),
                          metinDegeri(kullanici()),
                          k.anahtar};
        QSqlQuery q(db);
        const QString sql =
            QStringLiteral(
                "UPDATE TEKLIFLER SET REVIZE = 1, PK_TEKLIF_DURUMLAR = ?, REVIZE_ASLI = ?, "
                "REVIZE_SIRA = ?, "
                "DEGISTIR_TARIH = ?, DEGISTIR_KULLANICI = ? WHERE PK_TEKLIFLER = ? AND "
                "COALESCE(REVIZE, 0) <> 1 AND ") +
            damgaKosulu(k.degistirTarih, p);
        if (!q.prepare(sql)) return geriAl(hataAdimi(q.lastError()));
        for (const QVariant& v : p) q.addBindValue(v);
        if (!q.exec()) return geriAl(hataAdimi(q.lastError()));
        if (q.numRowsAffected() != 1) return geriAl(Adim::Cakisma);
    }

    // 2. The number: unique among all quotes. Only a new or changed number is
    // checked, under a lock that every numbering save takes, so that two
    // programs cannot both see a number as free.
    const QString numara = t.numara();
    if (!numara.isEmpty() && (!b.m_kayitli || numara != b.m_yuklenen.numara)) {
        {
            // An update that changes nothing, but leaves a new version of the row: a
            // second saver waits for the first, and its older snapshot then meets an
            // update conflict and starts again seeing the first one's number. (A
            // SELECT ... WITH LOCK lets it through with the old snapshot.)
            QSqlQuery kilit(db);
            if (!kilit.exec(QStringLiteral("UPDATE TEKLIF_DURUMLAR SET GORSEL_NU = GORSEL_NU WHERE "
                                           "PK_TEKLIF_DURUMLAR = 0"))) {
                m_sonHata = Tdm1::HataMetni(kilit.lastError());
                return geriAl(cakismaHatasi(kilit.lastError()) ? Adim::Kilit : Adim::Hata);
            }
            if (kilit.numRowsAffected() < 1) {
                // No draft row (removed by hand): the settings row serves.
                QSqlQuery k2(db);
                if (!k2.exec(QStringLiteral("UPDATE AYARLAR SET VTSURUMNU = VTSURUMNU"))) {
                    m_sonHata = Tdm1::HataMetni(k2.lastError());
                    return geriAl(cakismaHatasi(k2.lastError()) ? Adim::Kilit : Adim::Hata);
                }
            }
        }
        bool hata = false;
        if (numaraKullaniliyor(numara, anahtar, &hata)) {
            if (!b.m_numaraOtomatik) {
                r.durum = TKayitSonucu::NumaraKullaniliyor;
                r.mesaj = QStringLiteral(
                              "\"%1\" numarası başka bir teklifte kullanılıyor.\n"
                              "Lütfen teklife başka bir numara verin.")
                              .arg(numara);
                return geriAl(Adim::Hata);
            }
            // A generated number that another quote took meanwhile: the next free one.
            QString sablon =
                tekDeger(QStringLiteral("SELECT TEKLIF_NUMARA_SABLON FROM AYARLAR")).toString();
            if (sablon.isEmpty()) sablon = QStringLiteral("%YYYY%-%TTTTT%");
            const qint64 sira = SiraNumarasi(t);
            const qint64 musteri = t.tamsayi(QStringLiteral("PK_MUSTERILER"));
            const QString ilk = ::TeklifNumarasiOlustur(sablon, t.tarih(), sira, musteri);
            QString yeni;
            for (int k = 0; k < 100000 && !hata; ++k) {
                QString aday = ::TeklifNumarasiOlustur(sablon, t.tarih(), sira + k, musteri);
                // A template without a sequence code gives the same text every time.
                if (k > 0 && aday == ilk) aday = ilk + QLatin1Char('-') + QString::number(k + 1);
                if (!numaraKullaniliyor(aday, anahtar, &hata) && !hata) {
                    yeni = aday;
                    break;
                }
            }
            if (yeni.isEmpty()) return geriAl(Adim::Hata);
            t.setDeger(QStringLiteral("TEKLIF_NU"), yeni);
            r.numaraDegisti = true;
        } else if (hata) {
            return geriAl(Adim::Hata);
        }
    }

    // 3. The row, unless another user changed or deleted it since it was loaded.
    {
        const QStringList& s = TTeklif::Sutunlar();
        QSqlQuery q(db);
        QVariantList p;
        QString sql;
        if (b.m_kayitli) {
            QStringList atamalar;
            for (const QString& c : s) {
                if (c == QLatin1String("PK_TEKLIFLER")) continue;
                atamalar << c + QStringLiteral(" = ?");
                p << baglanacak(t.deger(c));
            }
            p << anahtar;
            sql = QStringLiteral("UPDATE TEKLIFLER SET ") + atamalar.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE PK_TEKLIFLER = ? AND ") +
                  damgaKosulu(b.m_yuklenen.degistirTarih, p);
        } else {
            for (const QString& c : s) p << baglanacak(t.deger(c));
            sql = QStringLiteral("INSERT INTO TEKLIFLER (") + sutunListesi(s) +
                  QStringLiteral(") VALUES (") + yerTutucular(s.size()) + QLatin1Char(')');
        }
        if (!q.prepare(sql)) return geriAl(hataAdimi(q.lastError()));
        for (const QVariant& v : p) q.addBindValue(v);
        if (!q.exec()) {
            const QString ham = q.lastError().databaseText();
            // A new quote whose key is stored already: someone saved the same copy.
            if (!b.m_kayitli &&
                ham.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)) {
                m_sonHata = Tdm1::HataMetni(q.lastError());
                return geriAl(Adim::Cakisma);
            }
            return geriAl(hataAdimi(q.lastError()));
        }
        if (b.m_kayitli && q.numRowsAffected() != 1) return geriAl(Adim::Cakisma);
    }

    if (m_araAdim) m_araAdim();

    // 4. The lines: the stored ones are replaced as a whole.
    if (b.m_kayitli) {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("DELETE FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?")))
            return geriAl(hataAdimi(q.lastError()));
        q.addBindValue(anahtar);
        if (!q.exec()) return geriAl(hataAdimi(q.lastError()));
    }
    if (!b.satirlar.isEmpty()) {
        const QStringList& s = TTeklifSatiri::Sutunlar();
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("INSERT INTO TEKLIF_URUNLER (") + sutunListesi(s) +
                       QStringLiteral(") VALUES (") + yerTutucular(s.size()) + QLatin1Char(')')))
            return geriAl(hataAdimi(q.lastError()));
        for (const TTeklifSatiri& satir : b.satirlar) {
            const QVariantList p = satirDegerleri(satir);
            for (int i = 0; i < p.size(); ++i) q.bindValue(i, p[i]);
            if (!q.exec()) return geriAl(hataAdimi(q.lastError()));
        }
    }

    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        return hataAdimi(e);
    }
    return Adim::Tamam;
}

// ---------------------------------------------------------------------------
// Actions of the quote list

bool TTeklifDeposu::Kopyala(int kaynak, TTeklifBelgesi& kopya) {
    TTeklifBelgesi src;
    if (!Yukle(kaynak, src)) return false;
    const int yeni = YeniAnahtar();
    if (yeni <= 0) return false;
    TTeklifBelgesi b;
    b.teklif = src.teklif;
    b.gecerlilikGun = 1;  // the editor's field before anything set it
    const QDate bugun = QDate::currentDate();
    TTeklif& t = b.teklif;
    t.setDeger(QStringLiteral("PK_TEKLIFLER"), yeni);
    t.setDeger(QStringLiteral("TEKLIF_NU"), QStringLiteral(""));
    t.setDeger(QStringLiteral("TEKLIF_TARIH"), bugun);
    t.setDeger(QStringLiteral("TEKLIF_MIAT"), bugun.addDays(b.gecerlilikGun));
    t.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), TeklifDurumu::Taslak);
    t.setDeger(QStringLiteral("REVIZE"), 0);
    t.setDeger(QStringLiteral("REVIZE_SIRA"), 0);
    t.setDeger(QStringLiteral("REVIZE_ASLI"), 0);
    b.satirlar = src.satirlar;
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = yeni;
    kopya = std::move(b);
    return true;
}

bool TTeklifDeposu::RevizeHazirla(int kaynak, TTeklifBelgesi& yeni) {
    TTeklifBelgesi o;
    if (!Yukle(kaynak, o)) return false;
    if (o.teklif.tamsayi(QStringLiteral("REVIZE")) == 1) {
        m_sonHata = QStringLiteral(
            "Bu teklif daha sonraki bir sürümüyle değiştirilmiş; yalnızca son sürümü revize "
            "edilebilir.");
        return false;
    }
    int asli = o.teklif.tamsayi(QStringLiteral("REVIZE_ASLI"));
    int sira = o.teklif.tamsayi(QStringLiteral("REVIZE_SIRA"));
    if (asli <= 0) {
        asli = o.teklif.anahtar();
        sira = 0;
    }
    const int n = sira + 1;
    const int anahtar = YeniAnahtar();
    if (anahtar <= 0) return false;

    TTeklifBelgesi b;
    b.teklif = o.teklif;
    b.gecerlilikGun = 1;
    const QDate bugun = QDate::currentDate();
    TTeklif& t = b.teklif;
    t.setDeger(QStringLiteral("PK_TEKLIFLER"), anahtar);
    t.setDeger(QStringLiteral("TEKLIF_NU"), RevizeNumarasi(o.teklif.numara(), sira, n));
    t.setDeger(QStringLiteral("TEKLIF_TARIH"), bugun);
    t.setDeger(QStringLiteral("TEKLIF_MIAT"), bugun.addDays(b.gecerlilikGun));
    t.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), TeklifDurumu::Taslak);
    t.setDeger(QStringLiteral("REVIZE"), 0);
    t.setDeger(QStringLiteral("REVIZE_SIRA"), n);
    t.setDeger(QStringLiteral("REVIZE_ASLI"), asli);
    b.satirlar = o.satirlar;
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = anahtar;
    b.m_revize =
        TTeklifBelgesi::TRevizeKaynagi{o.teklif.anahtar(), o.yuklenen().degistirTarih, asli, sira};
    yeni = std::move(b);
    return true;
}

bool TTeklifDeposu::Sil(int anahtar) {
    QSqlDatabase db = baglanti();
    if (!db.isOpen() || !db.transaction()) {
        m_sonHata = db.isOpen() ? Tdm1::HataMetni(db.lastError())
                                : QStringLiteral("Veritabanına bağlı değil.");
        return false;
    }
    auto calistir = [this](const QString& sql, const QVariantList& p) { return sorgu(sql, p); };
    QVariant asliV;
    bool ok = sorgu(QStringLiteral("SELECT REVIZE_ASLI FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                    {anahtar}, &asliV);
    const int asli = asliV.isNull() ? 0 : asliV.toInt();
    // A quote never revised (REVIZE_ASLI 0) has no earlier versions.
    if (ok && asli > 0) {
        ok = calistir(
                 QStringLiteral(
                     "DELETE FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER IN (SELECT PK_TEKLIFLER FROM "
                     "TEKLIFLER WHERE REVIZE_ASLI = ? AND REVIZE = 1 AND PK_TEKLIFLER <> ?)"),
                 {asli, anahtar}) &&
             calistir(QStringLiteral("DELETE FROM TEKLIFLER WHERE REVIZE_ASLI = ? AND REVIZE = 1 "
                                     "AND PK_TEKLIFLER <> ?"),
                      {asli, anahtar});
    }
    ok = ok &&
         calistir(QStringLiteral("DELETE FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?"), {anahtar}) &&
         calistir(QStringLiteral("DELETE FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {anahtar});
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        m_sonHata = Tdm1::HataMetni(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

QList<int> TTeklifDeposu::BeklemedenRede(const QList<int>& anahtarlar) {
    QList<int> degisen;
    QSqlDatabase db = baglanti();
    if (!db.isOpen()) return degisen;
    const bool islem = db.transaction();
    const QDateTime t = simdi();
    const QVariant k = metinDegeri(kullanici());
    for (int a : anahtarlar) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = ?, DEGISTIR_TARIH = ?, "
            "DEGISTIR_KULLANICI = ? WHERE PK_TEKLIFLER = ? AND PK_TEKLIF_DURUMLAR = ?"));
        q.addBindValue(TeklifDurumu::Red);
        q.addBindValue(t);
        q.addBindValue(k);
        q.addBindValue(a);
        q.addBindValue(TeklifDurumu::Beklemede);
        if (!q.exec()) {
            m_sonHata = Tdm1::HataMetni(q.lastError());
            if (islem) db.rollback();
            return {};
        }
        if (q.numRowsAffected() > 0 && !degisen.contains(a)) degisen << a;
    }
    if (islem && !db.commit()) {
        m_sonHata = Tdm1::HataMetni(db.lastError());
        db.rollback();
        return {};
    }
    return degisen;
}

bool TTeklifDeposu::YazdirildiIsaretle(int anahtar) {
    QSqlDatabase db = baglanti();
    if (!db.isOpen()) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = ?, DEGISTIR_TARIH = ?, DEGISTIR_KULLANICI = ? "
        "WHERE PK_TEKLIFLER = ? AND COALESCE(PK_TEKLIF_DURUMLAR, 0) = ?"));
    q.addBindValue(TeklifDurumu::Beklemede);
    q.addBindValue(simdi());
    q.addBindValue(metinDegeri(kullanici()));
    q.addBindValue(anahtar);
    q.addBindValue(TeklifDurumu::Taslak);
    if (!q.exec()) {
        m_sonHata = Tdm1::HataMetni(q.lastError());
        return false;
    }
    return q.numRowsAffected() > 0;
}

TTeklifSayilari TTeklifDeposu::TeklifSayilari(const TTeklifListeKosulu& kosul) {
    TTeklifSayilari s;
    QSqlDatabase db = baglanti();
    if (!db.isOpen()) return s;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral(
            "SELECT COUNT(*), "
            "SUM(IIF(PK_TEKLIF_DURUMLAR = 0, 1, 0)), SUM(IIF(PK_TEKLIF_DURUMLAR = 10, 1, 0)), "
            "SUM(IIF(PK_TEKLIF_DURUMLAR = 20, 1, 0)), SUM(IIF(PK_TEKLIF_DURUMLAR = 30, 1, 0)), "
            "SUM(IIF(PK_TEKLIF_DURUMLAR = 10 AND TEKLIF_MIAT < CURRENT_DATE, 1, 0)) "
            "FROM TEKLIFLER WHERE ") +
        kosul.sql());
    for (const QVariant& v : kosul.degerler()) q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        m_sonHata = Tdm1::HataMetni(q.lastError());
        return s;
    }
    auto n = [&](int i) { return q.isNull(i) ? 0 : q.value(i).toInt(); };
    s.toplam = n(0);
    s.taslak = n(1);
    s.beklemede = n(2);
    s.kabul = n(3);
    s.red = n(4);
    s.suresiGecen = n(5);
    return s;
}
