#pragma once
// An SQLite file standing in for a Logo database: the tables the import reads,
// with the columns of the collected Logo schema facts (text columns as varchar,
// widths of the newer product level), for one table code.
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

class TLogoOrnek {
  public:
    // Creates (or opens) the file and the tables of the table code.
    TLogoOrnek(const QString& dosya, const QString& tabloKodu = QStringLiteral("010"));
    ~TLogoOrnek();

    bool hazir() const { return m_hazir; }
    QString hata() const { return m_hata; }
    QString dosya() const { return m_dosya; }
    QSqlDatabase db() const;

    // A customer card; `diger` sets further CLCARD columns by name.
    bool musteri(int ref, const QString& kod, const QString& ad, int active = 0,
                 const QVariantMap& diger = {});
    bool belge(int inforef, const QVariant& ldata);
    bool urun(int ref, const QString& kod, const QString& ad, int active = 0, int unitsetref = 0,
              const QVariant& sellvat = 18.0);
    bool fiyat(int cardref, double price, int currency, int ptype = 2);
    bool birim(int ref, const QString& ad);
    bool doviz(int ref, const QString& curcode, int firmnr = 10, int curtype = 0);
    // Any statement, for the cases that change a row between two runs.
    bool calistir(const QString& sql, const QVariantList& degerler = {});
    // Many statements in one transaction (fast fills).
    bool basla();
    bool bitir();

  private:
    QString m_dosya, m_kod, m_ad, m_hata;
    bool m_hazir = false;
};
