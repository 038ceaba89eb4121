#pragma once
// The follow-up task of a quote: from its date to its validity date, with a
// reminder with sound at the start of the day before the validity ends. The page
// hands it to the desktop's task list through a TGorevEkleyici; on Linux that is
// an iCalendar (RFC 5545) VTODO opened with the calendar program the desktop
// names for .ics files.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <functional>

#include "core/sonuc.h"

struct TTeklifGorevi {
    QDate baslangic;       // TEKLIF_TARIH
    QDate bitis;           // TEKLIF_MIAT
    QString ozet;          // "TEKLİF: " + subject
    QString aciklama;      // three lines, each ending in CR LF
    QDateTime hatirlatma;  // the day before bitis, 00:00 in the user's time zone
    int teklif = 0;        // PK_TEKLIFLER: names the task so that adding it again replaces it
};

TTeklifGorevi TeklifGoreviOlustur(int anahtar, const QDate& tarih, const QDate& miat,
                                  const QString& konu, const QString& musteri,
                                  const QString& telefon, const QString& eposta,
                                  const QTimeZone& bolge = QTimeZone::systemTimeZone());

// The task as an iCalendar text (CRLF lines folded at 75 octets). simdi is the
// stamp (DTSTAMP); host names the task's UID.
QByteArray ICalendarMetni(const TTeklifGorevi& g, const QDateTime& simdi,
                          const QString& host = QStringLiteral("dorvanta"));

enum class TGorevDurumu {
    Eklendi,      // the desktop's calendar program took it
    IsleyiciYok,  // no program handles calendar files here: the caller may offer to save it
};

// Where tasks go. A Windows build can put one over Outlook's automation here
// without the page knowing.
class TGorevEkleyici {
  public:
    virtual ~TGorevEkleyici() = default;
    virtual TDegerSonucu<TGorevDurumu> GorevEkle(const TTeklifGorevi& g) = 0;
    // Writes the task as a file the user may open elsewhere.
    virtual TSonuc DosyayaYaz(const TTeklifGorevi& g, const QString& yol);
};

// The freedesktop way: the .ics file is written into a folder of the user and
// opened with the default handler of text/calendar (xdg-mime / xdg-open).
class TIcsGorevEkleyici : public TGorevEkleyici {
  public:
    // The program that handles text/calendar ("" when none) and the opener of a
    // file (false when it could not be started); tests replace both.
    using IsleyiciSorgusu = std::function<QString()>;
    using DosyaAcici = std::function<bool(const QString& yol)>;

    explicit TIcsGorevEkleyici(QString klasor = {});
    void setIsleyiciSorgusu(IsleyiciSorgusu f) { m_isleyici = std::move(f); }
    void setDosyaAcici(DosyaAcici f) { m_acici = std::move(f); }
    QString klasor() const { return m_klasor; }

    TDegerSonucu<TGorevDurumu> GorevEkle(const TTeklifGorevi& g) override;

  private:
    QString m_klasor;
    IsleyiciSorgusu m_isleyici;
    DosyaAcici m_acici;
};
