/*
 * Keeps a grid's filter in three parts: per-column text typed in the filter row, per-column
 * condition groups, and one condition group set by code with an optional description. metin turns
 * the parts into readable text joined by AND, and kaydet and yukle store them as JSON marked with
 * "dorvantaFiltre": 1, each condition value tagged with its type so that it reads back as the same
 * kind of QVariant. The free functions beside it serve filtering, sorting and display: comparing
 * two cell values across types, '*' wildcard matching, a Turkish alphabetical sort key, and
 * formatting values with display patterns, where SayiDeseniOku finds the numeric part of a
 * pattern.
 */
#include "grid/gridfiltre.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>

#include "core/metin.h"

namespace {

// The names are stored in files and looked up by position: entry i belongs to TIslec value i, so
// this list must follow the enumeration's order, and renaming an entry makes files that use the
// old name unreadable.
const char* const kIslecAdlari[] = {
    "esit",     "esitdegil",   "kucuk",       "kucukesit",     "buyuk",  "buyukesit",
    "benzer",   "benzerdegil", "ilebaslayan", "ilebaslamayan", "iceren", "icermeyen",
    "ilebiten", "ilebitmeyen", "bos",         "bosdegil",      "icinde"};
constexpr int kIslecSayisi = int(sizeof(kIslecAdlari) / sizeof(kIslecAdlari[0]));

QJsonValue degerYaz(const QVariant& v) {
    QJsonObject o;
    // Each value becomes {"t": type, "v": value}; a value without a type gets only "t": "null" and
    // reads back as an invalid QVariant.
    switch (v.metaType().id()) {
        case QMetaType::UnknownType:
            o[QStringLiteral("t")] = QStringLiteral("null");
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            o[QStringLiteral("t")] = QStringLiteral("int");
            // Integers are written as decimal text because JSON numbers go through double, which
            // holds integers exactly only up to 2^53; 9007199254740993 survives as text.
            o[QStringLiteral("v")] = QString::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            o[QStringLiteral("t")] = QStringLiteral("double");
            o[QStringLiteral("v")] = v.toDouble();
            break;
        case QMetaType::Bool:
            o[QStringLiteral("t")] = QStringLiteral("bool");
            o[QStringLiteral("v")] = v.toBool();
            break;
        case QMetaType::QDate:
            o[QStringLiteral("t")] = QStringLiteral("date");
            o[QStringLiteral("v")] = v.toDate().toString(Qt::ISODate);
            break;
        case QMetaType::QDateTime:
            o[QStringLiteral("t")] = QStringLiteral("datetime");
            // Milliseconds are kept in the ISO text so a date-time reads back exactly.
            o[QStringLiteral("v")] = v.toDateTime().toString(Qt::ISODateWithMs);
            break;
        case QMetaType::QVariantList: {
            QJsonArray a;
            // List elements are written recursively, each with its own type tag.
            for (const QVariant& x : v.toList()) a.append(degerYaz(x));
            o[QStringLiteral("t")] = QStringLiteral("list");
            o[QStringLiteral("v")] = a;
            break;
        }
        default:
            // Any other type, text included, is stored as its string form and reads back as a
            // QString.
            o[QStringLiteral("t")] = QStringLiteral("string");
            o[QStringLiteral("v")] = v.toString();
    }
    return o;
}

QVariant degerOku(const QJsonValue& j) {
    const QJsonObject o = j.toObject();
    const QString t = o.value(QStringLiteral("t")).toString();
    const QJsonValue v = o.value(QStringLiteral("v"));
    // Mirrors the tags written by degerYaz; int text that does not parse gives 0.
    if (t == QLatin1String("int")) return QVariant(v.toString().toLongLong());
    if (t == QLatin1String("double")) return QVariant(v.toDouble());
    if (t == QLatin1String("bool")) return QVariant(v.toBool());
    if (t == QLatin1String("date")) return QVariant(QDate::fromString(v.toString(), Qt::ISODate));
    if (t == QLatin1String("datetime"))
        return QVariant(QDateTime::fromString(v.toString(), Qt::ISODateWithMs));
    if (t == QLatin1String("list")) {
        QVariantList l;
        for (const QJsonValue& x : v.toArray()) l << degerOku(x);
        return l;
    }
    if (t == QLatin1String("string")) return QVariant(v.toString());
    // An unknown or missing tag, "null" included, gives an invalid QVariant.
    return {};
}

QJsonObject grupYaz(const TKosulGrubu& g) {
    QJsonObject o;
    // true joins the group's conditions with OR, false with AND, as grupMetni shows.
    o[QStringLiteral("veya")] = g.veya;
    QJsonArray a;
    for (const TKosul& k : g.kosullar) {
        QJsonObject ko;
        ko[QStringLiteral("sutun")] = k.sutun;
        ko[QStringLiteral("islec")] = QString::fromLatin1(kIslecAdlari[int(k.islec)]);
        ko[QStringLiteral("deger")] = degerYaz(k.deger);
        // The shown text and the "today" offset are written only when set; grupOku reads missing
        // keys as empty, false and 0.
        if (!k.gorunen.isEmpty()) ko[QStringLiteral("gorunen")] = k.gorunen;
        if (k.bugun) {
            ko[QStringLiteral("bugun")] = true;
            ko[QStringLiteral("gun")] = k.gun;
        }
        a.append(ko);
    }
    o[QStringLiteral("kosullar")] = a;
    return o;
}

bool grupOku(const QJsonObject& o, TKosulGrubu* g) {
    g->veya = o.value(QStringLiteral("veya")).toBool();
    g->kosullar.clear();
    for (const QJsonValue& v : o.value(QStringLiteral("kosullar")).toArray()) {
        const QJsonObject ko = v.toObject();
        TKosul k;
        k.sutun = ko.value(QStringLiteral("sutun")).toString();
        const QString islec = ko.value(QStringLiteral("islec")).toString();
        int i = 0;
        while (i < kIslecSayisi && islec != QLatin1String(kIslecAdlari[i])) ++i;
        // An unknown operator or a condition without a column makes the whole group unreadable;
        // conditions already read stay in *g, so callers must ignore g after false.
        if (i == kIslecSayisi || k.sutun.isEmpty()) return false;
        k.islec = TIslec(i);
        k.deger = degerOku(ko.value(QStringLiteral("deger")));
        k.gorunen = ko.value(QStringLiteral("gorunen")).toString();
        k.bugun = ko.value(QStringLiteral("bugun")).toBool();
        k.gun = ko.value(QStringLiteral("gun")).toInt();
        g->kosullar << k;
    }
    // A group without a "kosullar" array reads as empty and is accepted.
    return true;
}

QString degerGorunumu(const TKosul& k) {
    // A stored display text takes the place of the formatted value.
    if (!k.gorunen.isEmpty()) return k.gorunen;
    if (k.bugun) {
        if (k.gun == 0) return QCoreApplication::translate("TGridFiltre", "today");
        // A relative date shows as an offset from today: gun = -3 gives "today - 3 days" before
        // translation.
        return QCoreApplication::translate("TGridFiltre", "today %1 %2 days")
            .arg(k.gun > 0 ? QStringLiteral("+") : QStringLiteral("-"))
            .arg(qAbs(k.gun));
    }
    const QVariant& v = k.deger;
    if (v.metaType().id() == QMetaType::QVariantList) {
        QStringList l;
        // List values are shown formatted and separated by commas.
        for (const QVariant& x : v.toList()) l << BicimliMetin(x, {});
        return l.join(QStringLiteral(", "));
    }
    const QString m = BicimliMetin(v, {});
    // Only text values are quoted, so numbers and dates read as such.
    if (v.metaType().id() == QMetaType::QString) return QLatin1Char('\'') + m + QLatin1Char('\'');
    return m;
}

QString grupMetni(const TKosulGrubu& g, const std::function<QString(const QString&)>& baslik) {
    QStringList parcalar;
    for (const TKosul& k : g.kosullar) {
        // baslik maps a column name to its header; without it the column name itself is shown.
        const QString ad = baslik ? baslik(k.sutun) : k.sutun;
        // Blank tests take no value, as in "Ad is blank".
        if (k.islec == TIslec::Bos || k.islec == TIslec::BosDegil)
            parcalar << ad + QLatin1Char(' ') + IslecMetni(k.islec);
        else
            parcalar << ad + QLatin1Char(' ') + IslecMetni(k.islec) + QLatin1Char(' ') +
                            degerGorunumu(k);
    }
    const QString bag = g.veya ? QCoreApplication::translate("TGridFiltre", " OR ")
                               : QCoreApplication::translate("TGridFiltre", " AND ");
    // Conditions Tutar > 100 and Tutar < 10 in an OR group give "Tutar > 100 OR Tutar < 10".
    QString s = parcalar.join(bag);
    return s;
}

}  // namespace

void TGridFiltre::setSatirMetni(const QString& sutun, const QString& metin) {
    // An empty text removes the column's entry, so m_satir holds only columns that filter.
    if (metin.isEmpty())
        m_satir.remove(sutun);
    else
        m_satir.insert(sutun, metin);
}

void TGridFiltre::setSutunFiltresi(const QString& sutun, const TKosulGrubu& grup) {
    // Likewise an empty group removes the column's filter instead of storing it.
    if (grup.bos())
        m_sutun.remove(sutun);
    else
        m_sutun.insert(sutun, grup);
}

void TGridFiltre::setKodFiltresi(const TKosulGrubu& grup, const QString& aciklama) {
    m_kod = grup;
    // A description is kept only with a non-empty group; metin then shows it instead of the
    // generated text.
    m_kodAciklama = grup.bos() ? QString() : aciklama;
}

void TGridFiltre::temizle() {
    m_satir.clear();
    m_sutun.clear();
    m_kod = {};
    m_kodAciklama.clear();
    // Clearing also switches the filter back on.
    m_etkin = true;
}

QString TGridFiltre::metin(const std::function<QString(const QString&)>& baslik) const {
    QStringList parcalar;
    if (!m_kod.bos()) {
        QString s = m_kodAciklama.isEmpty() ? grupMetni(m_kod, baslik) : m_kodAciklama;
        // OR groups of more than one condition are parenthesised because all parts are joined by
        // AND, giving "(A OR B) AND C"; a description is used as given.
        if (m_kod.veya && m_kodAciklama.isEmpty() && m_kod.kosullar.size() > 1)
            s = QLatin1Char('(') + s + QLatin1Char(')');
        parcalar << s;
    }
    for (auto it = m_sutun.cbegin(); it != m_sutun.cend(); ++it) {
        QString s = grupMetni(*it, baslik);
        if (it->veya && it->kosullar.size() > 1) s = QLatin1Char('(') + s + QLatin1Char(')');
        parcalar << s;
    }
    for (auto it = m_satir.cbegin(); it != m_satir.cend(); ++it) {
        const QString ad = baslik ? baslik(it.key()) : it.key();
        // Filter-row text is shown as a like pattern ending in '*', added unless already there:
        // "ah" in column Ad gives Ad like 'ah*'.
        parcalar << ad + QLatin1Char(' ') + IslecMetni(TIslec::Benzer) + QStringLiteral(" '") +
                        it.value() +
                        (it.value().endsWith(QLatin1Char('*')) ? QStringLiteral("'")
                                                               : QStringLiteral("*'"));
    }
    return parcalar.join(QCoreApplication::translate("TGridFiltre", " AND "));
}

QByteArray TGridFiltre::kaydet() const {
    QJsonObject o;
    // The marker identifies a filter file; yukle rejects JSON unless it equals 1.
    o[QStringLiteral("dorvantaFiltre")] = 1;
    o[QStringLiteral("etkin")] = m_etkin;
    QJsonObject satir;
    for (auto it = m_satir.cbegin(); it != m_satir.cend(); ++it) satir[it.key()] = it.value();
    o[QStringLiteral("satir")] = satir;
    QJsonObject sutun;
    for (auto it = m_sutun.cbegin(); it != m_sutun.cend(); ++it) sutun[it.key()] = grupYaz(*it);
    o[QStringLiteral("sutun")] = sutun;
    // The code group is always written, even when empty, and its description only when there is
    // one.
    o[QStringLiteral("kod")] = grupYaz(m_kod);
    if (!m_kodAciklama.isEmpty()) o[QStringLiteral("kodAciklama")] = m_kodAciklama;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool TGridFiltre::yukle(const QByteArray& veri, QString* hata) {
    QJsonParseError pe;
    const QJsonDocument d = QJsonDocument::fromJson(veri, &pe);
    // For invalid JSON d is null and o empty, so the one check below covers malformed input, a
    // non-object document and a missing marker.
    const QJsonObject o = d.object();
    if (d.isNull() || !d.isObject() || o.value(QStringLiteral("dorvantaFiltre")).toInt() != 1) {
        if (hata)
            *hata = QCoreApplication::translate("TGridFiltre", "The filter file cannot be read.");
        return false;
    }
    // Everything is read into a fresh filter and copied into *this only at the end, so a failed
    // load leaves the current filter unchanged.
    TGridFiltre f;
    // A file without "etkin" loads as active.
    f.m_etkin = o.value(QStringLiteral("etkin")).toBool(true);
    const QJsonObject satir = o.value(QStringLiteral("satir")).toObject();
    for (auto it = satir.begin(); it != satir.end(); ++it)
        f.setSatirMetni(it.key(), it.value().toString());
    const QJsonObject sutun = o.value(QStringLiteral("sutun")).toObject();
    for (auto it = sutun.begin(); it != sutun.end(); ++it) {
        TKosulGrubu g;
        if (!grupOku(it.value().toObject(), &g)) {
            if (hata)
                *hata =
                    QCoreApplication::translate("TGridFiltre", "The filter file cannot be read.");
            return false;
        }
        f.setSutunFiltresi(it.key(), g);
    }
    TKosulGrubu kod;
    // A missing "kod" reads as an empty object, hence an empty group, which is accepted.
    if (!grupOku(o.value(QStringLiteral("kod")).toObject(), &kod)) {
        if (hata)
            *hata = QCoreApplication::translate("TGridFiltre", "The filter file cannot be read.");
        return false;
    }
    f.setKodFiltresi(kod, o.value(QStringLiteral("kodAciklama")).toString());
    *this = f;
    return true;
}

bool TGridFiltre::dosyayaKaydet(const QString& yol, QString* hata) const {
    QSaveFile f(yol);
    // QSaveFile replaces the file only on commit, so a failure at any step leaves the old file;
    // the message uses whatever error the file recorded.
    if (!f.open(QIODevice::WriteOnly) || f.write(kaydet()) < 0 || !f.commit()) {
        if (hata)
            *hata = QCoreApplication::translate("TGridFiltre",
                                                "The filter file \"%1\" cannot be written: %2")
                        .arg(yol, f.errorString());
        return false;
    }
    return true;
}

bool TGridFiltre::dosyadanYukle(const QString& yol, QString* hata) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        if (hata)
            *hata = QCoreApplication::translate("TGridFiltre",
                                                "The filter file \"%1\" cannot be opened: %2")
                        .arg(yol, f.errorString());
        return false;
    }
    // At most 1 MiB is read, so a larger file is read only in part.
    return yukle(f.read(1 << 20), hata);
}

QString IslecMetni(TIslec islec) {
    switch (islec) {
        case TIslec::Esit:
            return QStringLiteral("=");
        case TIslec::EsitDegil:
            return QStringLiteral("<>");
        case TIslec::Kucuk:
            return QStringLiteral("<");
        case TIslec::KucukEsit:
            return QStringLiteral("<=");
        case TIslec::Buyuk:
            return QStringLiteral(">");
        case TIslec::BuyukEsit:
            return QStringLiteral(">=");
        case TIslec::Benzer:
            return QCoreApplication::translate("TGridFiltre", "like");
        case TIslec::BenzerDegil:
            return QCoreApplication::translate("TGridFiltre", "not like");
        case TIslec::IleBaslayan:
            return QCoreApplication::translate("TGridFiltre", "begins with");
        case TIslec::IleBaslamayan:
            return QCoreApplication::translate("TGridFiltre", "does not begin with");
        case TIslec::Iceren:
            return QCoreApplication::translate("TGridFiltre", "contains");
        case TIslec::Icermeyen:
            return QCoreApplication::translate("TGridFiltre", "does not contain");
        case TIslec::IleBiten:
            return QCoreApplication::translate("TGridFiltre", "ends with");
        case TIslec::IleBitmeyen:
            return QCoreApplication::translate("TGridFiltre", "does not end with");
        case TIslec::Bos:
            return QCoreApplication::translate("TGridFiltre", "is blank");
        case TIslec::BosDegil:
            return QCoreApplication::translate("TGridFiltre", "is not blank");
        case TIslec::Icinde:
            return QCoreApplication::translate("TGridFiltre", "in");
    }
    return {};
}

// Matches the whole text against a pattern in which '*' stands for any run of characters, the
// empty run included; other characters compare exactly, letter case included. An empty pattern
// matches only empty text.
bool JokerEslesir(QStringView metin, QStringView desen) {
    // Iterative matcher with one backtrack point: linear in practice, no recursion.
    qsizetype m = 0, d = 0, yildiz = -1, geri = 0;
    while (m < metin.size()) {
        if (d < desen.size() && desen[d] == QLatin1Char('*')) {
            yildiz = d++;
            geri = m;
        } else if (d < desen.size() && desen[d] == metin[m]) {
            ++d;
            ++m;
        } else if (yildiz >= 0) {
            d = yildiz + 1;
            m = ++geri;
        } else {
            return false;
        }
    }
    while (d < desen.size() && desen[d] == QLatin1Char('*')) ++d;
    return d == desen.size();
}

QString TurkceSiralamaAnahtari(const QString& metin) {
    // Letters get room between them for the Turkish ones: a=..., ç after c, ğ after g,
    // ı before i, ö after o, ş after s, ü after u. Other characters keep their code
    // above the letters so that digits and signs stay in a stable order.
    const QString k = TurkceKucukHarf(metin);
    QString s;
    s.reserve(k.size());
    for (QChar c : k) {
        const char16_t u = c.unicode();
        char16_t r;
        // Each letter a to z gets a slot four apart from 0x100: a is 0x100, c 0x108, z 0x164; the
        // +1 and +2 positions between slots take the accented and Turkish letters.
        if (u >= u'a' && u <= u'z') {
            r = char16_t(0x100 + (u - u'a') * 4);
            // i moves to +1 so that ı, at +0, sorts just before it; î shares i's position.
            if (u == u'i') r = char16_t(0x100 + (u'i' - u'a') * 4 + 1);  // ı takes the slot before
        } else {
            switch (u) {
                case u'ç':
                    // ç takes c's +2 position, before d at +4: "cz" sorts before "çay" because
                    // 0x108 is less than 0x10A.
                    r = char16_t(0x100 + (u'c' - u'a') * 4 + 2);
                    break;
                case u'ğ':
                    r = char16_t(0x100 + (u'g' - u'a') * 4 + 2);
                    break;
                case u'ı':
                    r = char16_t(0x100 + (u'i' - u'a') * 4);
                    break;
                case u'ö':
                    r = char16_t(0x100 + (u'o' - u'a') * 4 + 2);
                    break;
                case u'ş':
                    r = char16_t(0x100 + (u's' - u'a') * 4 + 2);
                    break;
                case u'ü':
                    r = char16_t(0x100 + (u'u' - u'a') * 4 + 2);
                    break;
                case u'â':
                    // â takes the position right after a, as û does after u.
                    r = char16_t(0x100 + 1);
                    break;
                case u'î':
                    r = char16_t(0x100 + (u'i' - u'a') * 4 + 1);
                    break;
                case u'û':
                    r = char16_t(0x100 + (u'u' - u'a') * 4 + 1);
                    break;
                default:
                    // Other characters below 0x100 keep their code and so sort before all letters;
                    // those from 0x100 to 0x1FF move up by 0x100, above the letter slots; higher
                    // ones keep their code.
                    r = u < 0x100 ? u : char16_t(u < 0x200 ? u + 0x100 : u);
            }
        }
        s.append(QChar(r));
    }
    return s;
}

bool DegerBosMu(const QVariant& v) {
    // Only null, invalid or empty text counts as blank; text of spaces or a zero is not blank.
    return v.isNull() || !v.isValid() ||
           (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

bool DegerSayisalMi(const QVariant& v, bool mantiksalDahil) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        case QMetaType::Bool:
            // Booleans count as numbers only when the caller asks, as the comparisons below do.
            return mantiksalDahil;
        default:
            return false;
    }
}

int DegerKarsilastir(const QVariant& a, const QVariant& b) {
    const bool ab = DegerBosMu(a), bb = DegerBosMu(b);
    // Blanks sort before any value and are equal to each other.
    if (ab || bb) return ab == bb ? 0 : (ab ? -1 : 1);
    if (DegerSayisalMi(a, true) && DegerSayisalMi(b, true)) {
        // Any two numeric or boolean values compare as doubles, so int 2 equals 2.0 and true
        // equals 1.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) &&
        (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        // When either side is a plain date, a date-time is cut to its date, so a date-time on the
        // same day compares equal.
        if (ta == QMetaType::QDate || tb == QMetaType::QDate) {
            const QDate x = ta == QMetaType::QDate ? a.toDate() : a.toDateTime().date();
            const QDate y = tb == QMetaType::QDate ? b.toDate() : b.toDateTime().date();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const bool tarihA = ta == QMetaType::QDate || ta == QMetaType::QDateTime;
    const bool tarihB = tb == QMetaType::QDate || tb == QMetaType::QDateTime;
    // Reached when one side is a date or date-time and the other text; the text is tried as
    // dd.MM.yyyy, then d.M.yyyy, then ISO, and a valid date is compared through the date rules
    // above.
    if (tarihA != tarihB && (ta == QMetaType::QString || tb == QMetaType::QString)) {
        // A date against a typed text ("01.02.2026" or "2026-02-01"): compare as dates when it is
        // one.
        const QString m = (tarihA ? b : a).toString().trimmed();
        QDate t = QDate::fromString(m, QStringLiteral("dd.MM.yyyy"));
        if (!t.isValid()) t = QDate::fromString(m, QStringLiteral("d.M.yyyy"));
        if (!t.isValid()) t = QDate::fromString(m, Qt::ISODate);
        if (t.isValid())
            return tarihA ? DegerKarsilastir(a, QVariant(t)) : DegerKarsilastir(QVariant(t), b);
    }
    if (DegerSayisalMi(a, true) || DegerSayisalMi(b, true)) {
        // A number against a text (a typed filter value): compare as numbers when the text is one.
        bool ok = false;
        const QVariant& metin = DegerSayisalMi(a, true) ? b : a;
        // The text is tried first in C notation and then in Turkish: "1234.5" reads as 1234.5 at
        // the first step, "1.234,5" only at the second, giving 1234.5, while "1.234" already
        // succeeds at the first step as 1.234.
        double t = metin.toString().trimmed().toDouble(&ok);
        if (!ok)
            t = QLocale(QLocale::Turkish, QLocale::Turkey)
                    .toDouble(metin.toString().trimmed(), &ok);
        if (ok) {
            const double x = DegerSayisalMi(a, true) ? a.toDouble() : t,
                         y = DegerSayisalMi(a, true) ? t : b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    // Anything else compares by the Turkish sort key of both values' text, so the order follows
    // the Turkish alphabet rather than Unicode order.
    const QString x = TurkceSiralamaAnahtari(a.toString()),
                  y = TurkceSiralamaAnahtari(b.toString());
    const int c = x.compare(y);
    // The result is normalised to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString BicimliMetin(const QVariant& deger, const QString& bicim) {
    // Output follows Turkish conventions: comma as decimal sign, point as group separator.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    if (deger.isNull() || !deger.isValid()) return {};
    const int t = deger.metaType().id();
    if (t == QMetaType::QDate || t == QMetaType::QDateTime) {
        const QString b = bicim.isEmpty() ? QStringLiteral("dd.MM.yyyy") : bicim;
        if (t == QMetaType::QDate) return tr.toString(deger.toDate(), b);
        const QDateTime dt = deger.toDateTime();
        // Without a pattern, a date-time shows its time only when it is not midnight.
        if (bicim.isEmpty() && dt.time() != QTime(0, 0))
            return tr.toString(dt, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return tr.toString(dt, b);
    }
    if (t == QMetaType::QTime)
        return tr.toString(deger.toTime(), bicim.isEmpty() ? QStringLiteral("HH:mm:ss") : bicim);
    const bool sayi = DegerSayisalMi(deger);
    // Values that DegerSayisalMi does not count as numbers are returned as their plain string
    // form.
    if (!sayi) return deger.toString();
    // Number pattern: prefix, [,][#0]+[.0+], suffix.
    const double x = deger.toDouble();
    if (bicim.isEmpty()) {
        if (t == QMetaType::Double || t == QMetaType::Float)
            return tr.toString(x, 'f', QLocale::FloatingPointShortest);
        QLocale l = tr;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(deger.toLongLong());
    }
    const std::optional<TSayiDeseni> d = SayiDeseniOku(bicim);
    if (!d) return bicim;  // no digits: the pattern is all text
    QLocale l = tr;
    if (!d->grup) l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Text around the digit run is kept: 1234.5 with "#,##0.00 TL" gives "1.234,50 TL", and with
    // "0.00 TL" gives "1234,50 TL".
    return bicim.left(d->bas) + l.toString(x, 'f', d->ondalik) + bicim.mid(d->son + 1);
}

std::optional<TSayiDeseni> SayiDeseniOku(const QString& bicim) {
    qsizetype bas = -1, son = -1;
    // Scans for the first run of 0, #, comma and point; the first other character after it ends
    // the run.
    for (qsizetype i = 0; i < bicim.size(); ++i) {
        const QChar c = bicim[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
            c == QLatin1Char('.')) {
            if (bas < 0) bas = i;
            son = i;
        } else if (bas >= 0) {
            break;
        }
    }
    if (bas < 0) return std::nullopt;
    const QString desen = bicim.mid(bas, son - bas + 1);
    const qsizetype nokta = desen.indexOf(QLatin1Char('.'));
    // Decimals are the characters after the first point: "0.000" gives 3, "0" gives 0; grouping is
    // on when a comma comes before that point.
    const int ondalik = nokta < 0 ? 0 : int(desen.size() - nokta - 1);
    const bool grup = desen.left(nokta < 0 ? desen.size() : nokta).contains(QLatin1Char(','));
    // bas and son are the run's inclusive bounds, so callers take the prefix with left(bas) and
    // the suffix with mid(son + 1).
    return TSayiDeseni{bas, son, ondalik, grup};
}
