/*
 * Sets a TGrid up to show a TTeklifSatirModeli. It takes header titles from the model, shows a
 * fixed set of columns, gives width ratios with minimum widths and number formats, adds footer
 * counts and sums, and paints an icon in the symbol column. SatirGridiParaBirimi can be called
 * afterwards to add the quote's currency code to the amount column and its sum.
 */
#include "quotes/satirgridi.h"

#include <QStyle>

#include "quotes/teklifsatirmodeli.h"
#include "widgets/tgrid.h"

void SatirGridiniKur(TGrid* g, TTeklifSatirModeli* model) {
    using S = TTeklifSatirModeli;
    // The model is set only when the grid does not already hold it.
    if (g->model() != model) g->setModel(model);
    for (int i = 0; i < S::SutunSayisi; ++i)
        g->setSutunBasligi(S::sutunAdi(i), model->headerData(i, Qt::Horizontal).toString());
    // The symbol column shows only an icon, so its title is blank.
    g->setSutunBasligi(S::sutunAdi(S::Simge), QString());
    // StokFiyat, StokKur, KdvTutar and GenelTutar are left out of the shown set, yet still get
    // widths and formats below, and the last two get footer sums.
    g->setGorunenSutunlar({S::sutunAdi(S::Sira), S::sutunAdi(S::Simge), S::sutunAdi(S::UrunKod),
                           S::sutunAdi(S::Aciklama), S::sutunAdi(S::Miktar), S::sutunAdi(S::Birim),
                           S::sutunAdi(S::Fiyat), S::sutunAdi(S::Indirim), S::sutunAdi(S::NetFiyat),
                           S::sutunAdi(S::Tutar), S::sutunAdi(S::Kdv)});
    const struct {
        int sutun;
        int oran, enAz;
        const char* bicim;
    } bicimler[] = {
        {S::Sira, 3, 30, nullptr},        {S::Simge, 2, 24, " "},
        {S::UrunKod, 9, 70, nullptr},     {S::Aciklama, 36, 200, nullptr},
        {S::Miktar, 7, 60, nullptr},      {S::Birim, 5, 44, nullptr},
        {S::Fiyat, 10, 80, ",0.00"},      {S::Indirim, 5, 50, nullptr},
        {S::NetFiyat, 10, 80, ",0.00"},   {S::Tutar, 12, 100, ",0.00"},
        {S::Kdv, 5, 44, "% 0"},           {S::StokFiyat, 10, 80, ",0.00"},
        {S::StokKur, 5, 44, nullptr},     {S::KdvTutar, 10, 80, ",0.00"},
        {S::GenelTutar, 10, 90, ",0.00"},
    };
    // oran is a share of the width and enAz a minimum. A format is set only where one is given.
    for (const auto& b : bicimler) {
        g->setSutunGenisligi(S::sutunAdi(b.sutun), b.oran, b.enAz);
        if (b.bicim) g->setSutunBicimi(S::sutunAdi(b.sutun), QLatin1String(b.bicim));
    }
    g->setSutunHizalama(S::sutunAdi(S::Sira), Qt::AlignCenter);
    // Clearing first means a second setup on the same grid starts from no summaries.
    g->ozetleriTemizle();
    g->ozetEkle(S::sutunAdi(S::Aciklama), TOzetTuru::Adet, QStringLiteral("0 adet"));
    g->ozetEkle(S::sutunAdi(S::Tutar), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    g->ozetEkle(S::sutunAdi(S::KdvTutar), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    g->ozetEkle(S::sutunAdi(S::GenelTutar), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    QStyle* st = g->style();
    const QIcon stoklu = st->standardIcon(QStyle::SP_FileIcon);
    const QIcon stoksuz = st->standardIcon(QStyle::SP_FileDialogNewFolder);
    const QIcon aktarilmis = st->standardIcon(QStyle::SP_DriveNetIcon);
    // Only the symbol column is painted. A value of 1 gives the stockless icon, 2 the transferred
    // icon, and any other value the stocked icon.
    g->setHucreBoyayici([=](const QModelIndex& k, THucreGorunumu& h) {
        if (k.column() != S::Simge) return;
        const int t = k.data(Qt::EditRole).toInt();
        h.resim = t == 1 ? stoksuz : t == 2 ? aktarilmis : stoklu;
    });
}

void SatirGridiParaBirimi(TGrid* g, const QString& kurBirim) {
    const QString tutar = TTeklifSatirModeli::sutunAdi(TTeklifSatirModeli::Tutar);
    // "USD" gives ",0.00 USD", and an empty code gives ",0.00".
    const QString bicim =
        kurBirim.isEmpty() ? QStringLiteral(",0.00") : QStringLiteral(",0.00 ") + kurBirim;
    g->setSutunBicimi(tutar, bicim);
    // An empty sum stays empty rather than showing a bare currency code.
    if (!g->ozetMetni(tutar).isEmpty()) g->setOzetBicimi(tutar, bicim);
}
