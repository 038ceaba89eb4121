#pragma once
#include <QList>
#include <QString>
#include <functional>

class TGridProxy;

// Writing a grid's rows to a file, without any window: Excel (.xlsx), HTML,
// plain text and XML. The rows are those the grid shows, in its order, each
// followed by its second-level rows.

enum class TAktarimTuru { Excel, Html, Metin, Xml };

// "EXCEL", "HTML", "TEXT", "XML" → the kind; false for anything else.
bool AktarimTuruOku(const QString& ad, TAktarimTuru* tur);
QString AktarimUzantisi(TAktarimTuru tur);  // "xlsx", "html", "txt", "xml"
// The chosen name with the kind's own extension ("liste.htm" → "liste.html").
QString AktarimDosyaAdi(TAktarimTuru tur, const QString& secilen);

struct TAktarimSutunu {
    int sutun = 0;  // proxy column
    QString baslik;
    int genislik = 0;  // pixels on screen (Excel column widths follow it)
};

// Called now and then with rows done and rows in all; answer false to stop.
using TAktarimIlerleme = std::function<bool(qint64 yapilan, qint64 toplam)>;

// Writes the file (overwriting it). On failure answers false with a message in *hata.
bool GridVerisiniYaz(TAktarimTuru tur, const TGridProxy& model,
                     const QList<TAktarimSutunu>& sutunlar, const QString& dosya,
                     QString* hata = nullptr, const TAktarimIlerleme& ilerleme = {},
                     const QString& baslik = {});

// Puts the finished file `yeni` in the place of `hedef` in one step: `hedef` is at
// every moment either the old file or the new one, and after a failure still the
// old one. The new file takes the old one's permissions. On failure `yeni` stays
// where it is (the caller removes it) and *hata names `hedef`.
bool DosyayiYerineKoy(const QString& yeni, const QString& hedef, QString* hata = nullptr);

struct lxw_workbook;
// An .xlsx workbook written beside its target (libxlsxwriter, constant memory) and
// put in the target's place in one step at the end, so that a failure or a cancel
// leaves an existing file as it was. The temporary file is removed unless
// YerineKoy() succeeded.
class TXlsxYazimi {
  public:
    explicit TXlsxYazimi(const QString& hedef);
    ~TXlsxYazimi();
    TXlsxYazimi(const TXlsxYazimi&) = delete;
    TXlsxYazimi& operator=(const TXlsxYazimi&) = delete;

    lxw_workbook* kitap() const { return m_kitap; }  // null when it could not be created
    // Closes the workbook; empty on success, otherwise the library's reason.
    QString Kapat();
    // After Kapat(): DosyayiYerineKoy to the target.
    bool YerineKoy(QString* hata = nullptr);

  private:
    QString m_hedef, m_gecici;
    QByteArray m_geciciAd, m_tmpdir;
    lxw_workbook* m_kitap = nullptr;
    bool m_yerinde = false;
};
