#include "vtsorgu.h"

#include <QDebug>
#include <QSqlQuery>

namespace {
// Runs the query in a transaction of its own (or the open one) and hands the
// query to `f`; a failure is printed.
template <typename F>
void sorgu(Tdm1& dm, const QString& sql, const QVariantList& p, F&& f) {
    // As the program's own statements do: a connection lost since the last one is
    // opened again first.
    if (!TIslem::AcikMi(dm.vt().baglanti().connectionName())) {
        const TSonuc s = dm.vt().BaglantiyiSagla();
        if (!s) {
            qWarning().noquote() << "bağlantı yok:" << s.mesaj() << sql;
            return;
        }
    }
    TIslem islem(dm.vt().baglanti());
    if (!islem.basladi()) {
        qWarning().noquote() << "sorgu başlamadı:" << islem.hata() << sql;
        return;
    }
    QSqlQuery q(dm.vt().baglanti());
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q, sql, p, &hata)) {
        qWarning().noquote() << "sorgu başarısız:" << hata << sql;
        dm.vt().HataGoruldu(q.lastError());
        return;
    }
    f(q);
    q.finish();
    if (!islem.commit(&hata)) qWarning().noquote() << "sorgu bitirilemedi:" << hata << sql;
}
}  // namespace

qint64 vtTamsayi64(Tdm1& dm, const QString& sql, const QVariantList& p) {
    qint64 sonuc = 0;
    sorgu(dm, sql, p, [&](QSqlQuery& q) {
        if (!q.next() || q.isNull(0)) return;
        bool ok = false;
        sonuc = q.value(0).toLongLong(&ok);
        if (!ok) sonuc = static_cast<qint64>(q.value(0).toDouble());
    });
    return sonuc;
}

int vtTamsayi(Tdm1& dm, const QString& sql, const QVariantList& p) {
    return static_cast<int>(vtTamsayi64(dm, sql, p));
}

double vtOndalik(Tdm1& dm, const QString& sql, const QVariantList& p) {
    double sonuc = 0;
    sorgu(dm, sql, p, [&](QSqlQuery& q) {
        if (q.next() && !q.isNull(0)) sonuc = q.value(0).toDouble();
    });
    return sonuc;
}

QString vtMetin(Tdm1& dm, const QString& sql, const QVariantList& p) {
    QString sonuc;
    sorgu(dm, sql, p, [&](QSqlQuery& q) {
        if (q.next() && !q.isNull(0)) sonuc = q.value(0).toString();
    });
    return sonuc;
}

QStringList vtListe(Tdm1& dm, const QString& sql, const QVariantList& p) {
    QStringList sonuc;
    sorgu(dm, sql, p, [&](QSqlQuery& q) {
        while (q.next()) sonuc << q.value(0).toString();
    });
    return sonuc;
}

bool vtVarMi(Tdm1& dm, const QString& sql, const QVariantList& p) {
    bool var = false;
    sorgu(dm, sql, p, [&](QSqlQuery& q) { var = q.next(); });
    return var;
}

int vtSurum(Tdm1& dm) {
    return vtTamsayi(dm, QStringLiteral("SELECT VTSURUMNU FROM AYARLAR"));
}

int vtYeniID(Tdm1& dm, const QString& jenerator) {
    // The name goes into the statement text, so it must be a plain identifier.
    if (jenerator.isEmpty()) return 0;
    for (QChar c : jenerator)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') &&
            c != QLatin1Char('$'))
            return 0;
    return vtTamsayi(dm, QStringLiteral("SELECT GEN_ID(") + jenerator +
                             QStringLiteral(", 1) FROM RDB$DATABASE"));
}
