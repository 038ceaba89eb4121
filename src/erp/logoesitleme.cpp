#include "erp/logoesitleme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <functional>
#include <optional>

#include "core/dm1.h"
#include "core/yetki.h"
#include "erp/logosorgulari.h"

namespace {

std::atomic<bool> g_suruyor{false};

bool kilitAl() {
    bool bos = false;
    return g_suruyor.compare_exchange_strong(bos, true);
}

const QString kKodBos = QStringLiteral("Tablo Yıl Kodu alanını doldurunuz!");
const QString kTabloYok = QStringLiteral("İlgili tablo bulunamadı!");
const QString kKayitYok = QStringLiteral("Alınacak kayıt bulunamadı!");
const QString kSuruyor = QStringLiteral("Bir eşitleme zaten sürüyor; bitmesini bekleyiniz.");
const QString kIptal =
    QStringLiteral("Eşitleme iptal edildi; iptalden önce saklanan kayıtlar duruyor.");

// The local table and the columns a Logo row fills, PK_REFERANS first.
struct THedefTablo {
    QString tablo, anahtar, baslik;
    QStringList sutunlar;
};

THedefTablo hedefTablo(TEsitlemeTuru tur) {
    if (tur == TEsitlemeTuru::Musteriler)
        return {
            QStringLiteral("MUSTERILER"),
            QStringLiteral("PK_MUSTERILER"),
            QStringLiteral("Müşteri Verileri"),
            {QStringLiteral("PK_REFERANS"), QStringLiteral("MUSTERI_KOD"),
             QStringLiteral("MUSTERI_AD"), QStringLiteral("MUSTERI_TELEFON1"),
             QStringLiteral("MUSTERI_FAKS"), QStringLiteral("MUSTERI_EPOSTA"),
             QStringLiteral("MUSTERI_WEB"), QStringLiteral("MUSTERI_ADRES"),
             QStringLiteral("ADRES_IL"), QStringLiteral("ADRES_ILCE"), QStringLiteral("ADRES_ULKE"),
             QStringLiteral("MUSTERI_VERGI_DAIRE"), QStringLiteral("MUSTERI_VERGI_NO"),
             QStringLiteral("MUSTERI_ACIKLAMA"), QStringLiteral("MUSTERI_KISILER"),
             QStringLiteral("OZEL_KOD1"), QStringLiteral("OZEL_KOD2")}};
    return {QStringLiteral("URUNLER"),
            QStringLiteral("PK_URUNLER"),
            QStringLiteral("Ürün Verileri"),
            {QStringLiteral("PK_REFERANS"), QStringLiteral("URUN_KOD"), QStringLiteral("URUN_AD"),
             QStringLiteral("URUN_SATIS_BIRIM"), QStringLiteral("URUN_SATIS_FIYAT"),
             QStringLiteral("URUN_SATIS_FIYAT_BIRIM"), QStringLiteral("URUN_SATIS_KDV_ORAN")}};
}

// One Logo row made into the values of the columns above.
struct TLogoSatiri {
    int ref = 0;
    QString kod;
    QVariantList degerler;
    int kisaltilan = 0;  // texts cut to their column
};

// Cuts the texts of a row to the widths of their columns (0: not a text column) as
// the row is read, so that no longer text is held.
void kes(TLogoSatiri& s, const QList<int>& genislik) {
    for (int k = 0; k < s.degerler.size(); ++k) {
        if (genislik[k] <= 0 || s.degerler[k].typeId() != QMetaType::QString) continue;
        const QString t = s.degerler[k].toString();
        if (t.size() > genislik[k]) {
            s.degerler[k] = t.left(genislik[k]);
            ++s.kisaltilan;
        }
    }
}

// A text value as the source gave it; a NULL stays NULL.
QVariant metinDegeri(const QVariant& v) {
    if (v.isNull()) return QVariant(QMetaType::fromType<QString>());
    return v.toString();
}
QString metin(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// belgeSiniri: the bytes of the firm document the query reads at most; a document
// that fills them was cut there.
TLogoSatiri musteriSatiri(const QSqlQuery& q, const QHash<QString, int>& i, int belgeSiniri) {
    auto d = [&](const char* ad) { return q.value(i.value(QLatin1String(ad))); };
    TLogoSatiri s;
    s.ref = d("LOGICALREF").toInt();
    s.kod = metin(d("CODE"));
    const QVariant aciklama = d("ACIKLAMA");
    QString belge;
    if (aciklama.typeId() == QMetaType::QByteArray) {
        const QByteArray veri = aciklama.toByteArray();
        belge = BelgeMetni(veri, veri.size() >= belgeSiniri);
    } else {
        belge = metin(aciklama);
    }
    s.degerler = {s.ref,
                  metinDegeri(d("CODE")),
                  metinDegeri(d("DEFINITION_")),
                  metinDegeri(d("TELNRS1")),
                  metinDegeri(d("FAXNR")),
                  metinDegeri(d("EMAILADDR")),
                  metinDegeri(d("WEBADDR")),
                  AdresBirlestir(metin(d("ADDR1")), metin(d("ADDR2")), metin(d("POSTCODE")),
                                 metin(d("TOWN")), metin(d("CITY")), metin(d("COUNTRY"))),
                  metinDegeri(d("CITY")),
                  metinDegeri(d("TOWN")),
                  metinDegeri(d("COUNTRY")),
                  metinDegeri(d("TAXOFFICE")),
                  metinDegeri(d("TAXNR")),
                  aciklama.isNull() ? QVariant(QMetaType::fromType<QString>())
                                    : QVariant(AciklamaTemizle(belge)),
                  YetkiliListesi(metin(d("INCHARGE"))),
                  metinDegeri(d("SPECODE")),
                  metinDegeri(d("SPECODE5"))};
    return s;
}

TLogoSatiri urunSatiri(const QSqlQuery& q, const QHash<QString, int>& i) {
    auto d = [&](const char* ad) { return q.value(i.value(QLatin1String(ad))); };
    TLogoSatiri s;
    s.ref = d("LOGICALREF").toInt();
    s.kod = metin(d("CODE"));
    const QVariant fiyat = d("FIYAT");
    const QString birim = metin(d("FIYATBIRIM"));
    const QVariant kdv = d("KDV");
    s.degerler = {
        s.ref,
        metinDegeri(d("CODE")),
        metinDegeri(d("NAME")),
        metinDegeri(d("BIRIM")),
        fiyat.isNull() ? 0.0 : fiyat.toDouble(),
        birim.isEmpty() ? QStringLiteral("TL") : birim,
        kdv.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(kdv.toDouble())};
    return s;
}

// A local row that came from Logo.
struct TYerel {
    int anahtar, ref;
};

// The statements of the update pass: a row's columns by its key, a new row.
QString guncellemeSql(const THedefTablo& h) {
    QStringList atamalar;
    for (const QString& s : h.sutunlar) atamalar << s + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + h.tablo + QStringLiteral(" SET ") +
           atamalar.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + h.anahtar +
           QStringLiteral(" = ?");
}
QString eklemeSql(const THedefTablo& h) {
    const QStringList yerTutucular(h.sutunlar.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO ") + h.tablo + QStringLiteral(" (") +
           h.sutunlar.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           yerTutucular.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ") + h.anahtar;
}

QString odbcDegeri(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + t + QLatin1Char('}');
}

}  // namespace

QString OdbcBaglantiMetni(const TLogoAyarlari& a) {
    return QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcDegeri(a.sunucu) +
           QStringLiteral(";DATABASE=") + odbcDegeri(a.veritabaniAdi) + QStringLiteral(";UID=") +
           odbcDegeri(a.kullaniciAdi) + QStringLiteral(";PWD=") + odbcDegeri(a.parola) +
           QStringLiteral(";ClientCharset=UTF-8;Timeout=") + QString::number(kLogoSorguSuresi) +
           QLatin1Char(';');
}

TDegerSonucu<QSqlDatabase> LogoBaglantisiAc(const TLogoKaynagi& kaynak, const QString& ad) {
    if (!kaynak.sqliteDosyasi.isEmpty()) {
        const QFileInfo fi(kaynak.sqliteDosyasi);
        if (!fi.isFile())
            return TDegerSonucu<QSqlDatabase>::hata(
                QStringLiteral("SQLite dosyası bulunamadı: %1").arg(kaynak.sqliteDosyasi));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            return TDegerSonucu<QSqlDatabase>::hata(TVeritabani::HataMetni(db.lastError()));
        QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
        url.setQuery(QStringLiteral("mode=ro"));
        QSqlQuery q(db);
        QString hata;
        if (!SorguCalistir(q, QStringLiteral("ATTACH DATABASE ? AS dbo"),
                           {url.toString(QUrl::FullyEncoded)}, &hata))
            return TDegerSonucu<QSqlDatabase>::hata(hata);
        return db;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return TDegerSonucu<QSqlDatabase>::hata(
            QStringLiteral("SQL Server sürücüsü (QODBC) kurulu değil."));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), ad);
    db.setConnectOptions(
        QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15;SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
    db.setDatabaseName(OdbcBaglantiMetni(kaynak.ayar));
    if (!db.open()) {
        // The driver's words, never the connection text (it holds the password).
        const QString neden = db.lastError().databaseText().isEmpty()
                                  ? db.lastError().driverText()
                                  : db.lastError().databaseText();
        db.setDatabaseName(QString());
        return TDegerSonucu<QSqlDatabase>::hata(
            QStringLiteral("Logo sunucusuna bağlantı SAĞLANAMADI! %1").arg(neden).trimmed());
    }
    return db;
}

TLogoEsitleme::TLogoEsitleme(QSqlDatabase kaynak, QSqlDatabase hedef, QObject* parent)
    : QObject(parent), m_kaynak(std::move(kaynak)), m_hedef(std::move(hedef)) {}

bool TLogoEsitleme::SuruyorMu() {
    return g_suruyor.load();
}

bool TLogoEsitleme::LogdaSoylenenDurusMu(const QString& mesaj) {
    return mesaj == kKodBos || mesaj == kTabloYok || mesaj == kIptal;
}

QString TLogoEsitleme::SilinenMetni(int silinen) {
    return QStringLiteral("Silinen: %1").arg(silinen);
}

QString TLogoEsitleme::EklenenGuncellenenMetni(int eklenen, int guncellenen) {
    return QStringLiteral("Eklenen: %1  Güncellenen: %2").arg(eklenen).arg(guncellenen);
}

TSonuc TLogoEsitleme::Esitle(TEsitlemeTuru tur, const QString& tabloKodu) {
    if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    if (!kilitAl()) return TSonuc::hata(kSuruyor);
    const TSonuc s = esitle(tur, tabloKodu);
    g_suruyor = false;
    return s;
}

void TLogoEsitleme::ilerlet(int deger, int enCok, const QString& metin) {
    // The window needs a few hundred steps, not one per row.
    const int adim = qMax(1, enCok / 200);
    if (deger != 0 && deger != enCok && deger / adim == m_sonIlerleme) return;
    m_sonIlerleme = deger / adim;
    emit ilerleme(deger, enCok);
    emit sayacMetni(metin);
}

// One run's tables and rows.
struct TLogoEsitleme::TCalisma {
    TEsitlemeTuru tur = TEsitlemeTuru::Musteriler;
    THedefTablo h;
    QString sql;  // the Logo query with the table code in place
    QList<TYerel> yereller;
    QHash<int, int> refAnahtar;  // PK_REFERANS -> key of the first such row
    QList<int> genislik;         // per column of h: its text width, 0 when not a text
    QList<TLogoSatiri> logo;
};

// One pass over rows [0, adet) in batches of one transaction each.
struct TLogoEsitleme::TGecis {
    int adet = 0;
    // Prepares the pass's statements inside each batch's transaction: a statement
    // prepared outside one would run in a transaction of its own.
    std::function<bool(QString*)> hazirla;
    std::function<bool(int, QString*)> satir;  // stores row i
    std::function<void()> geriAl = [] {};      // forgets what a rolled-back batch did
    std::function<void()> kalici = [] {};      // keeps what a committed batch stored
    std::function<QString(int)> ad;            // row i as a message names it
    std::function<QString()> sayacMetni;
};

TSonuc TLogoEsitleme::esitle(TEsitlemeTuru tur, const QString& tabloKodu) {
    m_sayac = {};
    TCalisma c;
    c.tur = tur;
    c.h = hedefTablo(tur);
    if (tabloKodu.isEmpty()) return durus(kKodBos);
    // The code becomes part of the table names: one that is refused there is no table.
    const TDegerSonucu<QString> sql = LogoSorgulari::TabloKodunuKoy(
        tur == TEsitlemeTuru::Musteriler ? LogoSorgulari::MusteriSorgusu()
                                         : LogoSorgulari::UrunSorgusu(),
        tabloKodu);
    if (!sql) return durus(kTabloYok);
    c.sql = sql.deger();

    if (TSonuc s = yerelleriOku(c); !s) return s;
    if (TSonuc s = genislikleriOku(c); !s) return s;
    if (TSonuc s = logoyuOku(c); !s) return s;
    emit gunluk(c.h.baslik);
    emit gunluk(QString(28, QLatin1Char('-')));
    if (c.logo.isEmpty()) {
        emit gunluk(kKayitYok);
        return {};
    }
    if (TSonuc s = silmeGecisi(c); !s) return s;
    if (TSonuc s = guncellemeGecisi(c); !s) return s;
    emit gunluk(EklenenGuncellenenMetni(m_sayac.eklenen, m_sayac.guncellenen));
    if (m_sayac.kisaltilan > 0)
        emit gunluk(QStringLiteral("Sütun genişliğini aşan %1 alan kısaltılarak saklandı.")
                        .arg(m_sayac.kisaltilan));
    emit gunluk(QStringLiteral("Bitti."));
    return {};
}

TSonuc TLogoEsitleme::durus(const QString& mesaj) {
    emit gunluk(mesaj);
    return TSonuc::hata(mesaj);
}

// The local rows that came from Logo.
TSonuc TLogoEsitleme::yerelleriOku(TCalisma& c) {
    QSqlQuery q(m_hedef);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ") + c.h.anahtar +
                           QStringLiteral(", PK_REFERANS FROM ") + c.h.tablo +
                           QStringLiteral(" WHERE PK_REFERANS > 0 ORDER BY ") + c.h.anahtar,
                       {}, &hata))
        return durus(hata);
    while (q.next()) {
        const TYerel y{q.value(0).toInt(), q.value(1).toInt()};
        c.yereller << y;
        if (!c.refAnahtar.contains(y.ref)) c.refAnahtar.insert(y.ref, y.anahtar);
    }
    return {};
}

// The widths of the local text columns, that a Logo row is cut to.
TSonuc TLogoEsitleme::genislikleriOku(TCalisma& c) {
    c.genislik = QList<int>(c.h.sutunlar.size(), 0);
    QSqlQuery q(m_hedef);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(
            q,
            QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH "
                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                           "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? AND "
                           "F.RDB$CHARACTER_LENGTH IS NOT NULL"),
            {c.h.tablo}, &hata))
        return durus(hata);
    while (q.next()) {
        const int i = int(c.h.sutunlar.indexOf(q.value(0).toString()));
        if (i >= 0) c.genislik[i] = q.value(1).toInt();
    }
    return {};
}

// All Logo rows before anything is stored: the deletion pass needs the whole set.
// Each row is cut to the columns as it is read.
TSonuc TLogoEsitleme::logoyuOku(TCalisma& c) {
    if (iptalIstendi()) return durus(kIptal);
    const int belgeSiniri = LogoSorgulari::BelgeSiniri(
        c.genislik.value(int(c.h.sutunlar.indexOf(QStringLiteral("MUSTERI_ACIKLAMA")))));
    const bool musteri = c.tur == TEsitlemeTuru::Musteriler;
    QSqlQuery q(m_kaynak);
    q.setForwardOnly(true);
    if (!SorguCalistir(q, c.sql, musteri ? QVariantList{belgeSiniri} : QVariantList{}))
        return durus(kTabloYok);
    QHash<QString, int> sira;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) sira.insert(r.fieldName(i).toUpper(), i);
    while (q.next()) {
        if (iptalIstendi()) return durus(kIptal);
        TLogoSatiri s = musteri ? musteriSatiri(q, sira, belgeSiniri) : urunSatiri(q, sira);
        kes(s, c.genislik);
        c.logo << std::move(s);
    }
    if (q.lastError().isValid())
        return durus(QStringLiteral("Logo kayıtları okunamadı: %1")
                         .arg(TVeritabani::HataMetni(q.lastError())));
    m_sayac.logoKayit = int(c.logo.size());
    return {};
}

// Deletes the local rows whose card is gone from Logo.
TSonuc TLogoEsitleme::silmeGecisi(const TCalisma& c) {
    emit gunluk(QStringLiteral("Eşleşmeyen kayıtları silme işlemi..."));
    QSet<int> logoRefler;
    for (const TLogoSatiri& s : c.logo) logoRefler.insert(s.ref);
    std::optional<QSqlQuery> silme;
    TGecis g;
    g.adet = int(c.yereller.size());
    g.hazirla = [&](QString* hata) {
        silme.emplace(m_hedef);
        return SorguHazirla(*silme,
                            QStringLiteral("DELETE FROM ") + c.h.tablo + QStringLiteral(" WHERE ") +
                                c.h.anahtar + QStringLiteral(" = ?"),
                            hata);
    };
    g.satir = [&](int i, QString* hata) {
        const TYerel& y = c.yereller[i];
        // A card of Logo keeps its first row; a second row of the same card (left by
        // an earlier run) is deleted like a card gone from Logo.
        if (logoRefler.contains(y.ref) && c.refAnahtar.value(y.ref) == y.anahtar) return true;
        if (!HazirSorguCalistir(*silme, {y.anahtar}, hata)) return false;
        ++m_sayac.silinen;
        return true;
    };
    g.ad = [&](int i) {
        return QStringLiteral("%1 anahtarlı kayıt (Logo kaydı %2)")
            .arg(c.yereller[i].anahtar)
            .arg(c.yereller[i].ref);
    };
    g.sayacMetni = [&] { return SilinenMetni(m_sayac.silinen); };
    if (TSonuc s = gecisYap(g); !s) return s;
    emit gunluk(SilinenMetni(m_sayac.silinen));
    return {};
}

// Updates the rows of the cards taken before and adds the new cards.
TSonuc TLogoEsitleme::guncellemeGecisi(TCalisma& c) {
    emit gunluk(QStringLiteral("Eşitleme işlemi..."));
    emit gunluk(QStringLiteral("Eşitlenecek Kayıt Miktarı: %1").arg(c.logo.size()));
    const QString guncelleSql = guncellemeSql(c.h), ekleSql = eklemeSql(c.h);
    std::optional<QSqlQuery> guncelle, ekle;
    // Cards added in the open batch: known to the rows after them in the batch, and to
    // refAnahtar once the batch is committed (forgotten if it is rolled back).
    QHash<int, int> parcadaEklenenler;
    TGecis g;
    g.adet = int(c.logo.size());
    g.hazirla = [&](QString* hata) {
        guncelle.emplace(m_hedef);
        ekle.emplace(m_hedef);
        return SorguHazirla(*guncelle, guncelleSql, hata) && SorguHazirla(*ekle, ekleSql, hata);
    };
    g.satir = [&](int i, QString* hata) {
        if (m_hataliSatir > 0 && i + 1 == m_hataliSatir) {
            *hata = QStringLiteral("deneme hatası");
            return false;
        }
        const TLogoSatiri& l = c.logo[i];
        m_sayac.kisaltilan += l.kisaltilan;
        // Keys come from a generator and are never 0.
        const int anahtar = c.refAnahtar.value(l.ref, parcadaEklenenler.value(l.ref));
        if (anahtar != 0) return satiriGuncelle(*guncelle, l.degerler, anahtar, hata);
        const int yeni = satiriEkle(*ekle, l.degerler, hata);
        if (yeni != 0) parcadaEklenenler.insert(l.ref, yeni);
        return yeni != 0;
    };
    g.geriAl = [&] { parcadaEklenenler.clear(); };
    g.kalici = [&] {
        c.refAnahtar.insert(parcadaEklenenler);
        parcadaEklenenler.clear();
    };
    g.ad = [&](int i) {
        return QStringLiteral("%1. kayıt (Logo kaydı %2, kodu \"%3\")")
            .arg(i + 1)
            .arg(c.logo[i].ref)
            .arg(c.logo[i].kod);
    };
    g.sayacMetni = [&] { return EklenenGuncellenenMetni(m_sayac.eklenen, m_sayac.guncellenen); };
    return gecisYap(g);
}

bool TLogoEsitleme::satiriGuncelle(QSqlQuery& q, const QVariantList& degerler, int anahtar,
                                   QString* hata) {
    if (!HazirSorguCalistir(q, QVariantList(degerler) << anahtar, hata)) return false;
    ++m_sayac.guncellenen;
    return true;
}

// Answers the new row's key; 0 when it could not be stored.
int TLogoEsitleme::satiriEkle(QSqlQuery& q, const QVariantList& degerler, QString* hata) {
    if (!HazirSorguCalistir(q, degerler, hata)) return 0;
    if (!q.next()) {
        *hata = QStringLiteral("Yeni kaydın anahtarı okunamadı.");
        return 0;
    }
    const int anahtar = q.value(0).toInt();
    q.finish();
    ++m_sayac.eklenen;
    return anahtar;
}

TSonuc TLogoEsitleme::gecisYap(const TGecis& g) {
    m_sonIlerleme = -1;
    ilerlet(0, g.adet, g.sayacMetni());
    for (int bas = 0; bas < g.adet; bas += m_toplama) {
        // A cancel stops between batches, as a failing row does.
        if (iptalIstendi()) {
            emit gunluk(g.sayacMetni());
            return durus(kIptal);
        }
        const int son = qMin(g.adet, bas + m_toplama);
        const TEsitlemeSayaclari once = m_sayac;
        int hatali = -1;
        QString hata;
        if (!parcaYaz(g, bas, son, &hatali, &hata))
            return parcaHatasi(g, bas, son, once, hatali, hata);
        g.kalici();
        for (int i = bas; i < son; ++i) ilerlet(i + 1, g.adet, g.sayacMetni());
    }
    return {};
}

// Runs rows [bas, son) of a pass in one transaction; on failure *hataliSatir is the
// row that failed (-1: the commit) and nothing of them is stored.
bool TLogoEsitleme::parcaYaz(const TGecis& g, int bas, int son, int* hataliSatir, QString* hata) {
    *hataliSatir = -1;
    TIslem islem(m_hedef);
    if (!islem.basladi()) {
        *hata = islem.hata();
        *hataliSatir = bas;
        return false;
    }
    if (!g.hazirla(hata)) {
        *hataliSatir = bas;
        return false;
    }
    for (int i = bas; i < son; ++i)
        if (!g.satir(i, hata)) {
            *hataliSatir = i;
            islem.rollback();
            return false;
        }
    return islem.commit(hata);
}

// A failing row ends the pass. Its batch was rolled back; the rows of the batch
// before the failing one are stored again, so that every row before it stays.
TSonuc TLogoEsitleme::parcaHatasi(const TGecis& g, int bas, int son, const TEsitlemeSayaclari& once,
                                  int hatali, QString hata) {
    m_sayac = once;
    g.geriAl();
    if (hatali > bas) {
        int ikinci = -1;
        QString hata2;
        if (parcaYaz(g, bas, hatali, &ikinci, &hata2)) {
            g.kalici();
        } else {
            m_sayac = once;
            g.geriAl();
            hatali = ikinci < 0 ? bas : ikinci;
            hata = hata2;
        }
    }
    const QString mesaj =
        hatali < 0
            ? QStringLiteral("%1–%2. kayıtlar saklanamadı: %3").arg(bas + 1).arg(son).arg(hata)
            : QStringLiteral("%1 saklanamadı: %2").arg(g.ad(hatali), hata);
    ilerlet(hatali < 0 ? bas : hatali, g.adet, g.sayacMetni());
    emit gunluk(g.sayacMetni());
    return durus(mesaj);
}

// --- on a thread of its own -------------------------------------------------------

TLogoEsitlemeIsi::TLogoEsitlemeIsi(QObject* parent) : QObject(parent) {}

TLogoEsitlemeIsi::~TLogoEsitlemeIsi() {
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

// One run's inputs, and its outcome as the thread leaves it for the window's thread.
struct TLogoEsitlemeIsi::TIs {
    TEsitlemeTuru tur = TEsitlemeTuru::Musteriler;
    TLogoKaynagi kaynak;
    QString hedefBaglantiAdi, tabloKodu;
    QString kaynakAdi, hedefAdi;  // the thread's connections
    int toplama = 500, hataliSatir = 0;
    std::shared_ptr<std::atomic<bool>> iptal;

    bool basarili = false;
    QString mesaj;
    TEsitlemeSayaclari sayac;
};

bool TLogoEsitlemeIsi::Baslat(TEsitlemeTuru tur, const TLogoKaynagi& kaynak,
                              const QString& hedefBaglantiAdi, const QString& tabloKodu,
                              QString* neden) {
    if (TSonuc y = YoneticiYetkisiGerekli(); !y) {
        if (neden) *neden = y.mesaj();
        return false;
    }
    if (m_thread || !kilitAl()) {
        if (neden) *neden = kSuruyor;
        return false;
    }
    m_iptal = std::make_shared<std::atomic<bool>>(false);
    auto is = std::make_shared<TIs>();
    is->tur = tur;
    is->kaynak = kaynak;
    is->hedefBaglantiAdi = hedefBaglantiAdi;
    is->tabloKodu = tabloKodu;
    const QString ek = QString::number(reinterpret_cast<quintptr>(this), 16);
    is->kaynakAdi = QStringLiteral("logo-kaynak-") + ek;
    is->hedefAdi = QStringLiteral("logo-hedef-") + ek;
    is->toplama = m_toplama;
    is->hataliSatir = m_hataliSatir;
    is->iptal = m_iptal;
    m_thread = QThread::create([this, is] { calis(*is); });
    // The end is told on the window's thread, after the thread is gone, so that a
    // new run can start from the handler.
    connect(m_thread, &QThread::finished, this, [this, is] {
        if (!m_thread) return;
        // Deleted here rather than later: no event loop may come to a later deletion.
        QThread* t = m_thread;
        m_thread = nullptr;
        t->wait();
        delete t;
        emit bitti(is->basarili, is->mesaj, is->sayac.silinen, is->sayac.eklenen,
                   is->sayac.guncellenen);
    });
    m_thread->start();
    return true;
}

// On the run's thread: opens the Logo connection, runs, and frees the thread's
// connections and the process's run lock.
void TLogoEsitlemeIsi::calis(TIs& is) {
    {
        TDegerSonucu<QSqlDatabase> k = LogoBaglantisiAc(is.kaynak, is.kaynakAdi);
        if (!k) {
            emit baglandi(false, k.mesaj());
            is.mesaj = k.mesaj();
        } else {
            emit baglandi(true, {});
            QSqlDatabase kdb = k.deger();
            hedefeEsitle(is, kdb);
            kdb.close();
        }
    }
    QSqlDatabase::removeDatabase(is.hedefAdi);
    QSqlDatabase::removeDatabase(is.kaynakAdi);
    g_suruyor = false;
}

// Opens the thread's own connection to the program's database and runs on it.
void TLogoEsitlemeIsi::hedefeEsitle(TIs& is, const QSqlDatabase& kaynak) {
    QSqlDatabase h = QSqlDatabase::cloneDatabase(is.hedefBaglantiAdi, is.hedefAdi);
    if (!h.open()) {
        is.mesaj = TVeritabani::HataMetni(h.lastError());
        emit gunluk(is.mesaj);
        return;
    }
    TLogoEsitleme e(kaynak, h);
    e.setToplamaBoyu(is.toplama);
    e.setHataliSatir(is.hataliSatir);
    e.setIptalBayragi(is.iptal);
    connect(&e, &TLogoEsitleme::gunluk, this, &TLogoEsitlemeIsi::gunluk, Qt::DirectConnection);
    connect(&e, &TLogoEsitleme::ilerleme, this, &TLogoEsitlemeIsi::ilerleme, Qt::DirectConnection);
    connect(&e, &TLogoEsitleme::sayacMetni, this, &TLogoEsitlemeIsi::sayacMetni,
            Qt::DirectConnection);
    const TSonuc s = e.esitle(is.tur, is.tabloKodu);
    is.basarili = s.basarili();
    is.mesaj = s.mesaj();
    is.sayac = e.sayaclar();
    h.close();
}

void TLogoEsitlemeIsi::IptalEt() {
    if (m_thread && m_iptal) m_iptal->store(true);
}

void TLogoEsitlemeIsi::Bekle() {
    while (m_thread) {
        m_thread->wait();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
