/*
 * Shows and edits the stored rates of one day from DOVIZ_KURLAR as a table model, and reads the
 * newest stored day. GunuYukle resets the model, loads the currency names once into m_adlar, reads
 * the day's rows and sorts them into the KurKodlari order. data and headerData render those rows.
 * setData parses typed text with KurMetniOku and passes the number to KurDegistir, which writes
 * one column in its own transaction and marks the row KAYNAK 0. On a failed write, satiriTazele
 * re-reads the row, or queues a reload when the row is gone; m_hata and the hataOlustu signal
 * carry the refusal.
 */
#include "rates/kurlarmodeli.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include "core/dm1.h"
#include "core/yetki.h"
#include "rates/kurindir.h"
#include "rates/kursayfasi.h"

namespace {
// The rate columns; the names never come from outside.
const char* const kKurKolonlari[4] = {"DOVIZ_ALIS", "DOVIZ_SATIS", "EFEKTIF_ALIS", "EFEKTIF_SATIS"};
}  // namespace

// FIRST 1 with a descending KUR_TARIH picks the newest day; an empty table returns a TEnYeniKur
// whose dates stay null.
TDegerSonucu<TEnYeniKur> EnYeniKur(Tdm1& dm) {
    if (const TSonuc b = dm.vt().BaglantiyiSagla(); !b) return b;
    QSqlQuery q(dm.vt().baglanti());
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(
            q,
            QStringLiteral(
                "SELECT FIRST 1 KUR_TARIH, KAYIT_TARIH FROM DOVIZ_KURLAR ORDER BY KUR_TARIH DESC"),
            {}, &hata)) {
        // The driver's error goes to the module before the message is returned to the caller.
        dm.vt().HataGoruldu(q.lastError());
        return TSonuc::hata(hata);
    }
    TEnYeniKur k;
    if (q.next()) {
        k.kurTarihi = q.value(0).toDate();
        k.kayitTarihi = q.value(1).toDateTime();
    }
    return k;
}

TKurlarModeli::TKurlarModeli(Tdm1& dm, QObject* parent) : QAbstractTableModel(parent), m_dm(dm) {}

TSonuc TKurlarModeli::GunuYukle(const QDate& gun) {
    // The reset brackets the whole load, and endResetModel is reached on every path, so a failed
    // load leaves the view showing an empty list.
    beginResetModel();
    m_gun = gun;
    m_satirlar.clear();
    QString hata;
    // hata collects the first failure; while it is set, the queries below are skipped.
    if (const TSonuc b = m_dm.vt().BaglantiyiSagla(); !b) hata = b.mesaj();
    if (hata.isEmpty()) {
        QSqlQuery q(m_dm.vt().baglanti());
        q.setForwardOnly(true);
        // A failed name query leaves m_adlar empty, so it is tried again on the next load; its
        // message is cleared once the rate query succeeds, so only the rows decide the result.
        if (m_adlar.isEmpty()) {
            // Without the names the codes are shown; the rows still come.
            if (SorguCalistir(q, QStringLiteral("SELECT PK_DOVIZLER, DOVIZ_AD FROM DOVIZLER"), {},
                              &hata))
                while (q.next())
                    m_adlar.insert(q.value(0).toString().trimmed(), q.value(1).toString());
        }
        if (SorguCalistir(q,
                          QStringLiteral("SELECT KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS, DOVIZ_SATIS, "
                                         "EFEKTIF_ALIS, EFEKTIF_SATIS, KAYNAK FROM DOVIZ_KURLAR "
                                         "WHERE KUR_TARIH=?"),
                          {gun}, &hata)) {
            hata.clear();
            while (q.next()) {
                Satir s;
                s.tarih = q.value(0).toDate();
                s.kod = q.value(1).toString();
                // Columns 2 to 5 fill deger[0..3] in the same order as kKurKolonlari.
                for (int i = 0; i < 4; ++i) s.deger[i] = q.value(2 + i).toDouble();
                s.kaynak = q.value(6).toInt();
                m_satirlar << s;
            }
        } else {
            m_dm.vt().HataGoruldu(q.lastError());
        }
    }
    // The published order of the currencies; codes the program does not fetch last.
    const QStringList& sira = KurSayfasi::KurKodlari();
    // A stable sort keeps the database order among equal keys. An unknown code sorts as
    // sira.size(), which is 16: USD (0) comes before EUR (3), and both come before any code not in
    // the list.
    std::stable_sort(m_satirlar.begin(), m_satirlar.end(), [&](const Satir& a, const Satir& b) {
        qsizetype x = sira.indexOf(a.kod.trimmed()), y = sira.indexOf(b.kod.trimmed());
        if (x < 0) x = sira.size();
        if (y < 0) y = sira.size();
        return x < y;
    });
    endResetModel();
    if (!hata.isEmpty()) {
        m_hata = hata;
        return TSonuc::hata(hata);
    }
    return {};
}

// For example, 1234.5 becomes "1.234,50000", with the Turkish group and decimal separators.
QString TKurlarModeli::KurMetni(double d) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(d, 'f', 5);
}

// "1,86120" and "1.86120" both read as 1.8612. "1.234" has no comma, so it reads as 1.234, not
// 1234.
bool TKurlarModeli::KurMetniOku(const QString& metin, double* deger) {
    const QString s = metin.trimmed();
    bool ok = false;
    double d = 0;
    // A comma means the Turkish form; otherwise the plain form with "." as decimal point.
    if (s.contains(QLatin1Char(',')))
        d = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(s, &ok);
    else
        d = KurSayfasi::SayiOku(s, &ok);
    // On refusal, *deger is left as it was.
    if (!ok || d < 0 || !qIsFinite(d)) return false;
    *deger = d;
    return true;
}

QVariant TKurlarModeli::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || i.row() >= m_satirlar.size()) return {};
    const Satir& s = m_satirlar[i.row()];
    const int c = i.column();
    // HamRol gives plain numbers. EditRole gives the rate as Turkish text, so the editor starts
    // from the same form it shows.
    if (role == HamRol || role == Qt::EditRole) {
        switch (c) {
            case Kaynak:
                return s.kaynak;
            case Tarih:
                return s.tarih;
            case Doviz:
                return s.kod;
            default: {
                // Columns DovizAlis to EfektifSatis (3 to 6) map to deger[0..3].
                const double kur = s.deger[c - DovizAlis];
                // The editor shows the Turkish form.
                return role == HamRol ? QVariant(kur) : QVariant(KurMetni(kur));
            }
        }
    }
    // The source column has no text; only its icon and tooltip tell hand entry from download.
    if (c == Kaynak) {
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return s.kaynak == 1 ? QStringLiteral("İnternetten") : QStringLiteral("Elle");
        if (role == Qt::DecorationRole) return s.kaynak == 1 ? m_resimInternet : m_resimElle;
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (c) {
            case Tarih:
                return s.tarih.toString(QStringLiteral("dd.MM.yyyy"));
            case Doviz:
                // The name comes from DOVIZLER, looked up by the trimmed code; the code itself is
                // shown when no name is known.
                return m_adlar.value(s.kod.trimmed(), s.kod);
            default:
                return KurMetni(s.deger[c - DovizAlis]);
        }
    }
    if (role == Qt::TextAlignmentRole && c >= DovizAlis)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TKurlarModeli::headerData(int s, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal) return {};
    // In UserRole the columns are named after their table fields.
    if (role == Qt::UserRole) {
        // The column names the grid knows the columns by: the table's fields.
        static const char* const adlar[SutunSayisi] = {
            "KAYNAK",      "KUR_TARIH",    "PK_DOVIZLER",  "DOVIZ_ALIS",
            "DOVIZ_SATIS", "EFEKTIF_ALIS", "EFEKTIF_SATIS"};
        return s >= 0 && s < SutunSayisi ? QString::fromLatin1(adlar[s]) : QString();
    }
    if (role != Qt::DisplayRole) return {};
    switch (s) {
        case Kaynak:
            return QString();
        case Tarih:
            return QStringLiteral("Tarih");
        case Doviz:
            return QStringLiteral("Dövizin Cinsi");
        case DovizAlis:
            return QStringLiteral("Döviz Alış");
        case DovizSatis:
            return QStringLiteral("Döviz Satış");
        case EfektifAlis:
            return QStringLiteral("Efektif Alış");
        case EfektifSatis:
            return QStringLiteral("Efektif Satış");
        default:
            return {};
    }
}

Qt::ItemFlags TKurlarModeli::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the four rate columns can be edited.
    if (i.column() >= DovizAlis) f |= Qt::ItemIsEditable;
    return f;
}

bool TKurlarModeli::setData(const QModelIndex& i, const QVariant& v, int role) {
    // Cleared first, so m_hata is empty after a change that was stored.
    m_hata.clear();
    if (role != Qt::EditRole || !i.isValid() || i.column() < DovizAlis ||
        i.row() >= m_satirlar.size())
        return false;
    double d = 0;
    // Numbers skip text parsing, so the negative check is made here instead of in KurMetniOku.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) {
        d = v.toDouble();
        if (d < 0) {
            m_hata = QStringLiteral("Kur eksi olamaz.");
            emit hataOlustu(m_hata);
            return false;
        }
    } else if (!KurMetniOku(v.toString(), &d)) {
        m_hata = QStringLiteral("\"%1\" geçerli bir kur değil. Örnek: 1,86120")
                     .arg(v.toString().trimmed());
        emit hataOlustu(m_hata);
        return false;
    }
    const TSonuc r = KurDegistir(i.row(), i.column(), d);
    if (!r) {
        m_hata = r.mesaj();
        emit hataOlustu(m_hata);
        return false;
    }
    return true;
}

TSonuc TKurlarModeli::KurDegistir(int satir, int sutun, double d) {
    // Only rate columns of existing rows are accepted.
    if (satir < 0 || satir >= m_satirlar.size() || sutun < DovizAlis || sutun > EfektifSatis)
        return TSonuc::hata(QStringLiteral("Böyle bir kur hücresi yok."));
    Satir& s = m_satirlar[satir];
    const int k = sutun - DovizAlis;
    // An unchanged value writes nothing, so a downloaded row keeps KAYNAK 1.
    if (d == s.deger[k]) return {};  // nothing changed, the source stays as it is
    QString hata;
    {
        // The inner braces end islem's lifetime before the row is re-read below.
        TIslem islem(m_dm.vt().baglanti());
        if (!islem.basladi()) {
            hata = islem.hata();
        } else {
            QSqlQuery q(m_dm.vt().baglanti());
            // The column name comes from the fixed kKurKolonlari table; the value, date and code
            // are bound as parameters.
            if (!SorguCalistir(
                    q,
                    QStringLiteral("UPDATE DOVIZ_KURLAR SET ") + QLatin1String(kKurKolonlari[k]) +
                        QStringLiteral("=?, KAYNAK=0 WHERE KUR_TARIH=? AND PK_DOVIZLER=?"),
                    {d, s.tarih, s.kod}, &hata)) {
                m_dm.vt().HataGoruldu(q.lastError());
            } else if (q.numRowsAffected() != 1) {
                hata = QStringLiteral(
                    "Bu kur satırı artık yok; başka bir kullanıcı veya kur indirme silmiş "
                    "olabilir.");
            } else {
                // The query is released before the commit.
                q.finish();
                if (islem.commit()) {
                    // The in-memory row changes only after a successful commit, so the grid never
                    // shows an unstored value as stored.
                    s.deger[k] = d;
                    s.kaynak = 0;
                    emit dataChanged(index(satir, 0), index(satir, SutunSayisi - 1));
                    return {};
                }
                hata = islem.hata();
            }
        }
    }
    // Every failure path ends here, and the row is re-read so it shows what is actually stored.
    satiriTazele(satir);
    return TSonuc::hata(QStringLiteral("Kur kaydedilemedi: %1").arg(hata));
}

bool TKurlarModeli::satiriTazele(int satir) {
    Satir& s = m_satirlar[satir];
    // A failed commit ends the attachment; the stored value is read on a new one.
    (void)m_dm.vt().BaglantiyiSagla();
    QSqlQuery q(m_dm.vt().baglanti());
    q.setForwardOnly(true);
    const bool okundu = SorguCalistir(
        q,
        QStringLiteral("SELECT DOVIZ_ALIS, DOVIZ_SATIS, EFEKTIF_ALIS, EFEKTIF_SATIS, "
                       "KAYNAK FROM DOVIZ_KURLAR WHERE KUR_TARIH=? AND PK_DOVIZLER=?"),
        {s.tarih, s.kod});
    if (okundu && q.next()) {
        for (int i = 0; i < 4; ++i) s.deger[i] = q.value(i).toDouble();
        s.kaynak = q.value(4).toInt();
        emit dataChanged(index(satir, 0), index(satir, SutunSayisi - 1));
        return true;
    }
    // The query ran but found no row, so the row was deleted from the table.
    if (okundu) {
        // Gone from the table: the day is read again once the view has closed its editor.
        QMetaObject::invokeMethod(
            this, [this] { (void)Yenile(); }, Qt::QueuedConnection);
        return false;
    }
    // Unreadable (the connection is gone): the row keeps its last known values.
    emit dataChanged(index(satir, 0), index(satir, SutunSayisi - 1));
    return true;
}

TSonuc KurlariPenceredenIndir(TKurIndirici& indirici, const QString& adres) {
    // Without administrator rights, nothing is downloaded.
    if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    // The failure message is the downloader's; its veritabaniHatasi flag stays readable by the
    // caller.
    if (!indirici.KurlariIndir(adres)) return TSonuc::hata(indirici.sonHata());
    return {};
}
