#pragma once
// The two Logo queries and the rules by which a Logo row becomes a row of
// MUSTERILER or URUNLER. Pure text work: no database here.
#include <QString>

#include "core/sonuc.h"

namespace LogoSorgulari {
// The queries as written for the table code 010. The customers query has one
// parameter: how many bytes of the firm document it reads at most (BelgeSiniri), so
// that a document of any size never travels whole.
QString MusteriSorgusu();
QString UrunSorgusu();
// The bytes of a firm document that are enough for a column of `genislik`
// characters whatever its encoding: four a character (the most UTF-8 takes) and
// one character more, so that a document cut there is always wider than its
// column; 64 KiB for a column of unknown width.
int BelgeSiniri(int genislik);

// A table code is taken only when it is letters and digits (ASCII): it becomes part
// of the table names in the SQL text, so nothing else may reach it.
bool TabloKoduGecerliMi(const QString& kod);
// Every "_010_" of the query replaced by "_" + kod + "_". A code that is not valid
// is refused here, whatever the caller checked before: it never reaches SQL text.
TDegerSonucu<QString> TabloKodunuKoy(const QString& sql, const QString& kod);
}  // namespace LogoSorgulari

// MUSTERI_ADRES from the address columns: ADDR1, ADDR2 on a line of its own when
// given, then a line with postcode, town and city, then the country unless it is
// exactly "TÜRKİYE". Lines end with CR LF.
QString AdresBirlestir(const QString& addr1, const QString& addr2, const QString& postcode,
                       const QString& town, const QString& city, const QString& country);
// The firm document's text with each control character other than tab, LF and CR
// turned into CR LF.
QString AciklamaTemizle(const QString& metin);
// Logo's person-in-charge text as a contacts comma list: the names between the
// separators , * / - ; (blanks kept), each in double quotes.
QString YetkiliListesi(const QString& metin);
// The text of a firm document's bytes: UTF-8 when it is valid UTF-8, otherwise
// the Turkish Windows code page that Logo writes. kesik: the bytes are the start of a
// longer document, and a character cut at their end is left out.
QString BelgeMetni(const QByteArray& veri, bool kesik = false);
