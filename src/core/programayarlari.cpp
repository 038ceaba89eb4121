#include "core/programayarlari.h"

#include "core/yollar.h"

QString VeritabaniAnahtarlari::VeritabaniYolu(const TAyarDosyasi& a, const QString& varsayilan) {
    const QString yol = Veritabani.oku(a);
    return yol.isEmpty() ? varsayilan : yol;
}

TProgramAyarlari::TProgramAyarlari() {
    m_ortak.setYol(Yollar::OrtakAyarDosyasi());
    m_kisisel.setYol(Yollar::KisiselAyarDosyasi());
    m_korunan.setYol(Yollar::KorunanAyarDosyasi(m_ortak.yol()));
    // Where the user may not write the installation's file, the connection keys the
    // login keeps live in the user's own file; every reader sees them there.
    KisiselKatmaniBagla(m_ortak, m_kisisel);
}

void TProgramAyarlari::setOrtakAyarYolu(const QString& yol) {
    m_ortak.setYol(yol);
    m_korunan.setYol(Yollar::KorunanAyarDosyasi(yol));
}

TBaglantiBilgisi TProgramAyarlari::AyarlardanBaglanti() const {
    TBaglantiBilgisi b;
    b.sunucu = VeritabaniAnahtarlari::Sunucu.oku(m_ortak);
    b.veritabani = VeritabaniAnahtarlari::VeritabaniYolu(m_ortak, Yollar::VarsayilanVeritabani());
    b.yerel = VeritabaniAnahtarlari::Yerel.oku(m_ortak) == 1;
    b.parola = m_korunan.VeritabaniParolasi();
    return b;
}
