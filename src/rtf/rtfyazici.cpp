// Writes a QTextDocument as RTF: Windows-1254 as the code page (the texts are Turkish),
// every other character as a Unicode escape with a fallback for older readers.
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "rtf/rtf.h"
#include "rtf/rtfkodsayfasi.h"

namespace {

// Clamped, so that no length, however odd, overflows a control word's number.
int birimTwip(qreal birim) {
    // Each unit becomes 15 twips, so 2.5 gives 37.5 and rounds to 38; the bound of ±1e9 is applied
    // before rounding.
    return qRound(qBound<qreal>(-1e9, birim * 15.0, 1e9));
}

// The body is written first into govde_, and that fills the font, colour and list tables that yaz
// then puts in front of it. govde_ is never cleared, so each object serves a single yaz call, as
// RtfYaz uses it.
class TRtfYazici {
  public:
    explicit TRtfYazici(const QTextDocument* doc) : doc_(doc) {
        // The table gives the characters for bytes 0x80 to 0xFF. It is inverted into cp1254_ so
        // metinYaz can find the one-byte fallback for a character; if two bytes give the same
        // character, the later one wins.
        const char16_t* tablo = RtfKodSayfasiTablosu(1254);
        for (int i = 0; i < 128; ++i)
            cp1254_.insert(tablo[i], static_cast<unsigned char>(0x80 + i));
        varsayilanFont_ = doc_->defaultFont();
        // Registering the default family first makes it font 0, which the header's \deff0 names.
        fontNo(aile(varsayilanFont_));
    }

    QByteArray yaz() {
        govde_.reserve(doc_->characterCount() * 2 + 1024);
        // Only after this walk are fontlar_, renkler_ and listeler_ complete, so the header must
        // be built afterwards.
        cerceveYaz(doc_->rootFrame());

        QByteArray r;
        r.reserve(govde_.size() + 4096);
        r += "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055\\uc1\n{\\fonttbl";
        for (int i = 0; i < fontlar_.size(); ++i) {
            // Position i here is the number fontNo returned for that family, so \fN in the body
            // refers to this entry.
            r += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset162 ";
            metinYaz(r, fontlar_.at(i));
            r += ";}";
        }
        // The lone ';' is colour 0, the reader's automatic colour; this is why renkNo numbers from
        // 1.
        r += "}\n{\\colortbl;";
        for (const QColor& c : renkler_) {
            r += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                 "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        r += "}\n";
        if (!listeler_.isEmpty()) {
            r += "{\\*\\listtable";
            // List i gets both \listid and \ls equal to i + 1, the same 1-based number listeNo
            // gave and paragrafOzellikleri writes as \ls.
            for (int i = 0; i < listeler_.size(); ++i) r += listeTanimi(listeler_.at(i), i + 1);
            r += "}\n{\\*\\listoverridetable";
            for (int i = 0; i < listeler_.size(); ++i) {
                const QByteArray n = QByteArray::number(i + 1);
                r += "{\\listoverride\\listid" + n + "\\listoverridecount0\\ls" + n + '}';
            }
            r += "}\n";
        }
        // A4 paper with margins of 1134 twips on every side.
        r += "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\viewkind4\n";
        r += govde_;
        r += "}\n";
        return r;
    }

  private:
    static QString aile(const QFont& f) {
        const QStringList a = f.families();
        // families() holds the family list when one was set; otherwise the single family() is
        // used.
        return a.isEmpty() ? f.family() : a.constFirst();
    }

    int fontNo(const QString& ad) {
        // An empty name falls back to the default font's family, so no empty entry reaches the
        // font table.
        const QString a = ad.isEmpty() ? aile(varsayilanFont_) : ad;
        // Each distinct family gets one 0-based index, returned again for every later use.
        auto it = fontIndeks_.constFind(a);
        if (it != fontIndeks_.constEnd()) return *it;
        fontlar_.append(a);
        fontIndeks_.insert(a, fontlar_.size() - 1);
        return fontlar_.size() - 1;
    }

    int renkNo(const QColor& c) {
        // The key is rgb(), which is always opaque, so colours that differ only in alpha share one
        // table entry.
        const QRgb k = c.rgb();
        auto it = renkIndeks_.constFind(k);
        if (it != renkIndeks_.constEnd()) return *it;
        renkler_.append(c);
        renkIndeks_.insert(k, renkler_.size());
        // 1-based, because entry 0 of the colour table is the automatic colour.
        return renkler_.size();
    }

    int listeNo(QTextList* l) {
        auto it = listeIndeks_.constFind(l);
        // Each QTextList is numbered once; later calls for any paragraph of it reuse the cached
        // number.
        if (it != listeIndeks_.constEnd()) return *it;
        // A further part of a long list (see kRtfListeParcasi) is the same list, unless
        // its format was changed since.
        QTextListFormat f = l->format();
        if (f.hasProperty(RtfListe::OncekiParca)) {
            // The property holds the object index of the previous part, resolved through the
            // document; a missing or non-list object gives null.
            auto* onceki =
                qobject_cast<QTextList*>(doc_->object(f.intProperty(RtfListe::OncekiParca)));
            f.clearProperty(RtfListe::OncekiParca);
            QTextListFormat of = onceki ? onceki->format() : QTextListFormat();
            // Both formats drop the link property before comparing, because the link itself always
            // differs between parts.
            of.clearProperty(RtfListe::OncekiParca);
            const auto o =
                onceki && of == f ? listeIndeks_.constFind(onceki) : listeIndeks_.constEnd();
            if (o != listeIndeks_.constEnd()) {
                const int no = *o;
                listeIndeks_.insert(l, no);
                // Items before this part are those before the previous part plus its own count.
                // For parts of 5, 3 and 4 items, the second gets 5 and the third 5 + 3 = 8;
                // value() gives 0 for the first part.
                ilkMadde_.insert(l, ilkMadde_.value(onceki) + onceki->count());
                return no;
            }
        }
        // The stored format is the one with the link removed, so the list table sees only list
        // properties.
        listeler_.append(f);
        listeIndeks_.insert(l, listeler_.size());
        return listeler_.size();
    }

    // The marker QTextList::itemText gives the item's paragraph, counted from the first part.
    QString maddeMetni(QTextList* l, const QTextBlock& blok) {
        // Called for its side effect: it fills ilkMadde_ for this list before the lookup below.
        listeNo(l);
        const int once = ilkMadde_.value(l);
        // A first part or a stand-alone list keeps Qt's own marker text.
        if (once == 0) return l->itemText(blok);
        // itemNumber counts from 0 within this part, so with 5 earlier items the third paragraph
        // here gets 5 + 2 + 1 = 8.
        const int n = once + l->itemNumber(blok) + 1;
        const QTextListFormat f = l->format();
        QString sayi;
        switch (f.style()) {
            case QTextListFormat::ListLowerAlpha:
            case QTextListFormat::ListUpperAlpha: {
                const char16_t ilk = f.style() == QTextListFormat::ListUpperAlpha ? u'A' : u'a';
                // Letters count without a zero digit: 26 gives "z", 27 gives "aa" (27 → 26 → 'a',
                // then 1 → 0 → 'a') and 28 gives "ab".
                for (int c = n; c > 0; c /= 26) {
                    --c;
                    sayi.prepend(QChar(char16_t(ilk + c % 26)));
                }
                break;
            }
            case QTextListFormat::ListLowerRoman:
            case QTextListFormat::ListUpperRoman: {
                // Numbers from 5000 up would need runs of M, so a single '?' stands in their
                // place.
                if (n >= 5000) {
                    sayi = QStringLiteral("?");
                    break;
                }
                static const int degerler[] = {1000, 900, 500, 400, 100, 90, 50,
                                               40,   10,  9,   5,   4,   1};
                static const char* const harfler[] = {"M",  "CM", "D",  "CD", "C",  "XC", "L",
                                                      "XL", "X",  "IX", "V",  "IV", "I"};
                QByteArray r;
                int kalan = n;
                for (int i = 0; i < 13; ++i)
                    for (; kalan >= degerler[i]; kalan -= degerler[i]) r += harfler[i];
                sayi = QString::fromLatin1(
                    f.style() == QTextListFormat::ListLowerRoman ? r.toLower() : r);
                break;
            }
            default:
                sayi = QString::number(n);
                break;
        }
        const QString on =
            f.hasProperty(QTextFormat::ListNumberPrefix) ? f.numberPrefix() : QString();
        const QString son =
            f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix() : QStringLiteral(".");
        // In a right-to-left paragraph the parts are joined in reverse order, so the suffix comes
        // first.
        return blok.blockFormat().layoutDirection() == Qt::RightToLeft ? son + sayi + on
                                                                       : on + sayi + son;
    }

    static QByteArray listeTanimi(const QTextListFormat& f, int no) {
        int nfc = 0;
        QByteArray metin;
        bool madde = false;
        // \levelnfc 23 is a bullet, 0 decimal, 1 and 2 upper and lower Roman, 3 and 4 upper and
        // lower letters; styles not listed are written as decimal.
        switch (f.style()) {
            case QTextListFormat::ListDisc:
                nfc = 23;
                // The leading \'01 is the length of the level text (one character), followed by
                // that character with '?' as its fallback.
                metin = "\\'01\\u8226 ?";
                madde = true;
                break;
            case QTextListFormat::ListCircle:
                nfc = 23;
                metin = "\\'01o";
                madde = true;
                break;
            case QTextListFormat::ListSquare:
                nfc = 23;
                metin = "\\'01\\u9642 ?";
                madde = true;
                break;
            case QTextListFormat::ListUpperRoman:
                nfc = 1;
                break;
            case QTextListFormat::ListLowerRoman:
                nfc = 2;
                break;
            case QTextListFormat::ListUpperAlpha:
                nfc = 3;
                break;
            case QTextListFormat::ListLowerAlpha:
                nfc = 4;
                break;
            default:
                nfc = 0;
                break;
        }
        QByteArray r = "{\\list\\listtemplateid" + QByteArray::number(no);
        // All nine levels share the style; only the indent and the level placeholder change from
        // level to level.
        for (int s = 0; s < 9; ++s) {
            r += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) +
                 "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext";
            if (madde)
                r += metin + ";}{\\levelnumbers;}";
            else
                r += "\\'02\\'" + QByteArray::number(s, 16).rightJustified(2, '0') +
                     ".;}{\\levelnumbers\\'01;}";
            // Level s is indented 720 × (s + 1) twips with a 360-twip hanging first line, so level
            // 0 gets \li720.
            r += "\\fi-360\\li" + QByteArray::number(720 * (s + 1)) + '}';
        }
        r += "\\listid" + QByteArray::number(no) + "}";
        return r;
    }

    // ---------------------------------------------------------------- text
    void metinYaz(QByteArray& r, QStringView s) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            // These three characters are RTF syntax and must be escaped to appear as text.
            if (c == u'\\' || c == u'{' || c == u'}') {
                r += '\\';
                r += static_cast<char>(c);
            } else if (c == u'\t') {
                r += "\\tab ";
            } else if (c == 0x2028 || c == u'\n' || c == 0x0B) {
                r += "\\line ";
            } else if (c == 0x00A0) {
                r += "\\~";
            } else if (c == 0x00AD) {
                r += "\\-";
            } else if (c == 0x2011) {
                r += "\\_";
            } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == 0x2029) {
                // control characters and object marks carry no text
            } else if (c < 0x80) {
                r += static_cast<char>(c);
            } else {
                r += "\\u" + QByteArray::number(static_cast<qint16>(c));
                const auto it = cp1254_.constFind(c);
                if (it != cp1254_.constEnd()) {
                    // The byte is always 0x80 or above, so it always gives two hex digits.
                    r += "\\'" + QByteArray::number(*it, 16);
                } else {
                    r += '?';
                }
            }
        }
    }

    QByteArray karOzellikleri(const QTextCharFormat& f) {
        // Resolving fills every property the format leaves unset from the document's default font.
        const QFont font = f.font().resolve(varsayilanFont_);
        QByteArray r = "\\f" + QByteArray::number(fontNo(aile(font)));
        qreal pt = font.pointSizeF();
        // A pixel size counts as 0.75 pt, and 12 pt is used when no size is known; \fs is in half
        // points, so 10.5 pt gives \fs21.
        if (pt <= 0 && font.pixelSize() > 0) pt = font.pixelSize() * 0.75;
        if (pt <= 0) pt = 12;
        r += "\\fs" + QByteArray::number(qRound(qBound<qreal>(1, pt * 2, 1e6)));
        // Only properties that are switched on are written, because each run starts from \plain.
        if (font.bold()) r += "\\b";
        if (font.italic()) r += "\\i";
        switch (f.underlineStyle()) {
            case QTextCharFormat::NoUnderline:
                if (font.underline()) r += "\\ul";
                break;
            case QTextCharFormat::DashUnderline:
                r += "\\uldash";
                break;
            case QTextCharFormat::DotLine:
                r += "\\uld";
                break;
            case QTextCharFormat::DashDotLine:
                r += "\\uldashd";
                break;
            case QTextCharFormat::DashDotDotLine:
                r += "\\uldashdd";
                break;
            case QTextCharFormat::WaveUnderline:
                r += "\\ulwave";
                break;
            default:
                r += "\\ul";
                break;
        }
        if (font.strikeOut()) r += "\\strike";
        if (font.capitalization() == QFont::AllUppercase) r += "\\caps";
        if (font.capitalization() == QFont::SmallCaps) r += "\\scaps";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) r += "\\super";
        if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) r += "\\sub";
        // Colours are written only when the format sets them explicitly, so inherited text stays
        // in the automatic colour.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            r += "\\cf" + QByteArray::number(renkNo(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            r += "\\highlight" + QByteArray::number(renkNo(f.background().color()));
        return r;
    }

    // ---------------------------------------------------------------- frames and blocks
    void cerceveYaz(QTextFrame* cerceve) {
        // Nested frames other than tables are flattened into the surrounding flow, and only blocks
        // get a \par; a table ends with its own \row.
        for (auto it = cerceve->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* alt = it.currentFrame()) {
                if (auto* tablo = qobject_cast<QTextTable*>(alt))
                    tabloYaz(tablo);
                else
                    cerceveYaz(alt);
            } else if (it.currentBlock().isValid()) {
                blokYaz(it.currentBlock(), false);
                govde_ += "\\par\n";
            }
        }
    }

    QByteArray paragrafOzellikleri(const QTextBlock& blok, bool tabloda) {
        const QTextBlockFormat f = blok.blockFormat();
        // \pard\plain resets every paragraph and character property, so each paragraph carries all
        // it needs.
        QByteArray r = "\\pard\\plain";
        if (tabloda) r += "\\intbl";
        const Qt::Alignment h = f.alignment();
        // Justify is tested first, then centre, then right; everything else is written as left.
        if (h & Qt::AlignJustify)
            r += "\\qj";
        else if (h & Qt::AlignHCenter)
            r += "\\qc";
        else if (h & (Qt::AlignRight | Qt::AlignTrailing))
            r += "\\qr";
        else
            r += "\\ql";
        QTextList* liste = blok.textList();
        // The left indent adds the block's margin, its indent levels and, for a list item, the
        // list's indent levels.
        qreal sol = f.leftMargin() + f.indent() * doc_->indentWidth();
        int ilk = birimTwip(f.textIndent());
        if (liste) {
            sol += liste->format().indent() * doc_->indentWidth();
            // Any non-positive first-line indent in a list becomes a hanging 360 twips, so the
            // marker and its \tab sit in front of the text. With list indent 1 and indent width
            // 40, this gives \li600\fi-360.
            if (ilk <= 0) ilk = -360;
        }
        if (birimTwip(sol) != 0) r += "\\li" + QByteArray::number(birimTwip(sol));
        if (birimTwip(f.rightMargin()) != 0)
            r += "\\ri" + QByteArray::number(birimTwip(f.rightMargin()));
        if (ilk != 0) r += "\\fi" + QByteArray::number(ilk);
        if (birimTwip(f.topMargin()) != 0)
            r += "\\sb" + QByteArray::number(birimTwip(f.topMargin()));
        if (birimTwip(f.bottomMargin()) != 0)
            r += "\\sa" + QByteArray::number(birimTwip(f.bottomMargin()));
        switch (f.lineHeightType()) {
            case QTextBlockFormat::ProportionalHeight:
                // 240 twips means single spacing under \slmult1, so the percentage is multiplied
                // by 2.4: 150 gives \sl360. At 100 % nothing is written.
                if (f.lineHeight() != 100 && f.lineHeight() > 0)
                    r += "\\sl" +
                         QByteArray::number(qRound(qBound<qreal>(0, f.lineHeight() * 2.4, 1e6))) +
                         "\\slmult1";
                break;
            case QTextBlockFormat::FixedHeight:
                // A negative \sl means exactly this height; the positive one below means at least
                // this height.
                r += "\\sl-" + QByteArray::number(birimTwip(f.lineHeight())) + "\\slmult0";
                break;
            case QTextBlockFormat::MinimumHeight:
                r += "\\sl" + QByteArray::number(birimTwip(f.lineHeight())) + "\\slmult0";
                break;
            default:
                break;
        }
        for (const QTextOption::Tab& t : f.tabPositions()) {
            // Left tabs get no type word, since RTF treats them as the default.
            if (t.type == QTextOption::RightTab) r += "\\tqr";
            if (t.type == QTextOption::CenterTab) r += "\\tqc";
            if (t.type == QTextOption::DelimiterTab) r += "\\tqdec";
            r += "\\tx" + QByteArray::number(birimTwip(t.position));
        }
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) r += "\\pagebb";
        if (liste) {
            const int no = listeNo(liste);
            // The list's indent level 1 becomes \ilvl0, clamped to the nine levels that
            // listeTanimi defines (0 to 8).
            const int seviye = qBound(0, liste->format().indent() - 1, 8);
            r += "\\ls" + QByteArray::number(no) + "\\ilvl" + QByteArray::number(seviye);
        }
        return r;
    }

    void blokYaz(const QTextBlock& blok, bool tabloda) {
        // The paragraph's own character format (the height of an empty line, the
        // marker's font) stands before the runs, which each start from \plain.
        govde_ += paragrafOzellikleri(blok, tabloda) + karOzellikleri(blok.charFormat()) + ' ';
        // Bullet lists use fixed characters; the other styles get their number text from
        // maddeMetni, which continues the count across parts.
        if (QTextList* liste = blok.textList()) {
            QString isaret;
            switch (liste->format().style()) {
                case QTextListFormat::ListDisc:
                    isaret = QString(QChar(0x2022));
                    break;
                case QTextListFormat::ListCircle:
                    isaret = QStringLiteral("o");
                    break;
                case QTextListFormat::ListSquare:
                    isaret = QString(QChar(0x25AA));
                    break;
                default:
                    isaret = maddeMetni(liste, blok);
                    break;
            }
            // The marker text sits in a \listtext group for readers that do not build markers from
            // the list table; the \tab matches \levelfollow0.
            govde_ += "{\\listtext\\plain" + karOzellikleri(blok.charFormat()) + ' ';
            metinYaz(govde_, isaret);
            govde_ += "\\tab}";
        }
        for (auto it = blok.begin(); !it.atEnd(); ++it) {
            const QTextFragment parca = it.fragment();
            if (!parca.isValid()) continue;
            const QTextCharFormat f = parca.charFormat();
            if (f.isImageFormat()) {
                const QString metin = parca.text();
                // Adjacent identical images can share one fragment, so one picture is written for
                // each object mark in its text.
                for (qsizetype i = 0; i < metin.size(); ++i)
                    if (metin.at(i) == QChar::ObjectReplacementCharacter)
                        resimYaz(f.toImageFormat());
                continue;
            }
            const bool baglanti = f.isAnchor() && !f.anchorHref().isEmpty();
            if (baglanti) {
                // The link target goes into the field instruction and the visible run into
                // \fldrslt; the target is escaped like text.
                govde_ += "{\\field{\\*\\fldinst HYPERLINK \"";
                metinYaz(govde_, f.anchorHref());
                govde_ += "\"}{\\fldrslt";
            }
            // Each run is its own group starting from \plain, so its formatting cannot leak into
            // the next run.
            govde_ += "{\\plain" + karOzellikleri(f) + ' ';
            metinYaz(govde_, parca.text());
            govde_ += '}';
            if (baglanti) govde_ += "}}";
        }
    }

    void resimYaz(const QTextImageFormat& f) {
        // Bytes and the blip type kept on the format are written as they are; without both, the
        // image is taken from the document's resources.
        QByteArray veri = f.property(RtfResim::Veri).toByteArray();
        QByteArray tur = f.property(RtfResim::Tur).toByteArray();
        QSize boyut;
        if (veri.isEmpty() || tur.isEmpty()) {
            const QVariant kaynak = doc_->resource(QTextDocument::ImageResource, QUrl(f.name()));
            QImage resim;
            if (kaynak.userType() == QMetaType::QImage)
                resim = kaynak.value<QImage>();
            else if (kaynak.userType() == QMetaType::QPixmap)
                resim = kaynak.value<QPixmap>().toImage();
            else if (kaynak.userType() == QMetaType::QByteArray)
                resim.loadFromData(kaynak.toByteArray());
            // An image that cannot be obtained or decoded writes nothing at all.
            if (resim.isNull()) return;
            QBuffer tampon(&veri);
            tampon.open(QIODevice::WriteOnly);
            resim.save(&tampon, "PNG");
            // Resource images are always written as PNG, with their size taken from the decoded
            // image.
            tur = "pngblip";
            boyut = resim.size();
        } else if (tur == "pngblip" || tur == "jpegblip") {
            // From the header: decoding a big picture only for its size would cost its memory.
            QBuffer kaynak(&veri);
            kaynak.open(QIODevice::ReadOnly);
            QImageReader okuyucu(&kaynak);
            boyut = okuyucu.size();
            // When the reader would rotate the picture by 90°, width and height swap to match what
            // is shown.
            if (okuyucu.autoTransform() &&
                (okuyucu.transformation() & QImageIOHandler::TransformationRotate90))
                boyut.transpose();
            // A 0×0 size still counts as valid, so \picw0\pich0 is written.
            if (!boyut.isValid()) boyut = QSize(0, 0);  // as a picture that does not decode
        }
        qreal gen = f.width(), yuk = f.height();
        // A missing side follows the picture's aspect ratio: width 200 on a 400×300 picture gives
        // height 200 × 300 / 400 = 150; with neither side given, the pixel size is used.
        if (gen <= 0 && yuk <= 0) {
            gen = boyut.width();
            yuk = boyut.height();
        } else if (gen <= 0) {
            gen = boyut.height() > 0 ? yuk * boyut.width() / boyut.height() : yuk;
        } else if (yuk <= 0) {
            yuk = boyut.width() > 0 ? gen * boyut.height() / boyut.width() : gen;
        }
        govde_ += "{\\*\\shppict{\\pict\\" + tur;
        if (boyut.isValid()) {
            govde_ += "\\picw" + QByteArray::number(boyut.width()) + "\\pich" +
                      QByteArray::number(boyut.height());
        }
        govde_ += "\\picwgoal" + QByteArray::number(birimTwip(gen)) + "\\pichgoal" +
                  QByteArray::number(birimTwip(yuk)) + '\n';
        static const char hex[] = "0123456789abcdef";
        const qsizetype bas = govde_.size();
        // Room is made for the worst case (two hex digits per byte, a newline after every 64
        // bytes, one spare byte) and then cut to what was written. 128 bytes give 256 digits and 2
        // newlines.
        govde_.resize(bas + veri.size() * 2 + veri.size() / 64 + 1);
        char* p = govde_.data() + bas;
        for (qsizetype i = 0; i < veri.size(); ++i) {
            const auto b = static_cast<unsigned char>(veri[i]);
            *p++ = hex[b >> 4];
            *p++ = hex[b & 15];
            if ((i & 63) == 63) *p++ = '\n';
        }
        govde_.truncate(p - govde_.constData());
        govde_ += "}}";
    }

    // ---------------------------------------------------------------- tables
    void kenarYaz(QByteArray& r, const char* kelime, qreal genislik,
                  QTextFrameFormat::BorderStyle stil, const QBrush& firca) {
        // A zero width or no style writes no border word at all, so the side stays without a
        // border.
        if (genislik <= 0 || stil == QTextFrameFormat::BorderStyle_None) return;
        r += kelime;
        switch (stil) {
            case QTextFrameFormat::BorderStyle_Double:
                r += "\\brdrdb";
                break;
            case QTextFrameFormat::BorderStyle_Dotted:
                r += "\\brdrdot";
                break;
            case QTextFrameFormat::BorderStyle_Dashed:
                r += "\\brdrdash";
                break;
            default:
                r += "\\brdrs";
                break;
        }
        // The width is at least 1 twip, so a thin border does not round to zero.
        r += "\\brdrw" + QByteArray::number(qMax(1, birimTwip(genislik)));
        if (firca.style() != Qt::NoBrush)
            r += "\\brdrcf" + QByteArray::number(renkNo(firca.color()));
    }

    void tabloYaz(QTextTable* tablo) {
        const QList<int> genislikler = sutunGenislikleri(tablo);
        for (int r = 0; r < tablo->rows(); ++r) {
            govde_ += satirTanimi(tablo, r, genislikler) + '\n';
            // Every column writes one \cell, so the count matches the \cellx words in the row
            // definition.
            for (int c = 0; c < tablo->columns(); ++c) {
                const QTextTableCell h = tablo->cellAt(r, c);
                // cellAt returns the spanning cell for a covered position, so a differing origin
                // marks a merged-away cell, which gets an empty paragraph.
                if (h.row() != r || h.column() != c) {
                    govde_ += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                hucreYaz(h);
                govde_ += "\\cell\n";
            }
            govde_ += "\\row\n";
        }
    }

    // Twips per column: fixed and percentage widths as given, the rest shares what
    // is left of the page (at least 300 each).
    QList<int> sutunGenislikleri(QTextTable* tablo) const {
        const QList<QTextLength> kisitlar = tablo->format().columnWidthConstraints();
        QList<int> genislikler;
        qint64 sabit = 0;
        int serbest = 0;
        for (int c = 0; c < tablo->columns(); ++c) {
            // Columns beyond the constraint list get a default, variable length and so count as
            // free.
            const QTextLength l = c < kisitlar.size() ? kisitlar.at(c) : QTextLength();
            int g = 0;
            if (l.type() == QTextLength::FixedLength)
                g = birimTwip(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength)
                g = qRound(qBound<qreal>(0, kRtfSayfaTwip * l.rawValue() / 100.0, 1e9));
            if (g > 0)
                sabit += g;
            else
                ++serbest;
            genislikler.append(g);
        }
        // Free columns share what fixed widths leave of kRtfSayfaTwip, at least 300 each. With one
        // column of 100 units (1500 twips) and two free ones, each free column gets (kRtfSayfaTwip
        // − 1500) / 2.
        const int pay = serbest > 0 ? int(qMax<qint64>(300, (kRtfSayfaTwip - sabit) / serbest)) : 0;
        for (int& g : genislikler)
            if (g <= 0) g = pay;
        return genislikler;
    }

    // \trowd and the definition of each cell of row r.
    QByteArray satirTanimi(QTextTable* tablo, int r, const QList<int>& genislikler) {
        const QTextTableFormat tf = tablo->format();
        const int bosluk = birimTwip(tf.cellPadding());
        // \trgaph is half the gap between cells; taking it back from \trleft lines the cell text
        // up with the table's left margin.
        QByteArray satir = "\\trowd\\trgaph" + QByteArray::number(bosluk) + "\\trleft" +
                           QByteArray::number(birimTwip(tf.leftMargin()) - bosluk);
        if (tf.alignment() & Qt::AlignHCenter)
            satir += "\\trqc";
        else if (tf.alignment() & Qt::AlignRight)
            satir += "\\trqr";
        qint64 sag = 0;
        // \cellx is the right edge from the row's left, so widths 2000 and 3000 give 2000 and
        // 5000; the cell's properties must come before its \cellx.
        for (int c = 0; c < tablo->columns(); ++c) {
            hucreTanimi(satir, tablo->cellAt(r, c), r, c, tf);
            sag += genislikler.at(c);
            satir += "\\cellx" + QByteArray::number(sag);
        }
        return satir;
    }

    // Merges, borders, padding, shading and vertical alignment of one cell.
    void hucreTanimi(QByteArray& satir, const QTextTableCell& h, int r, int c,
                     const QTextTableFormat& tf) {
        // A covered row in a vertical span continues the merge, and its first row starts it; the
        // same holds for columns below.
        if (h.row() != r)
            satir += "\\clvmrg";
        else if (h.rowSpan() > 1)
            satir += "\\clvmgf";
        if (h.column() != c)
            satir += "\\clmrg";
        else if (h.columnSpan() > 1)
            satir += "\\clmgf";
        const QTextTableCellFormat cf = h.format().toTableCellFormat();
        const qreal tabloKenar = tf.border();
        auto kenar = [&](const char* kelime, QTextFormat::Property gen, QTextFormat::Property stil,
                         QTextFormat::Property firca) {
            // A cell's own border width, style or brush overrides the table's value, side by side.
            const qreal g = cf.hasProperty(gen) ? cf.doubleProperty(gen) : tabloKenar;
            const auto s = cf.hasProperty(stil)
                               ? static_cast<QTextFrameFormat::BorderStyle>(cf.intProperty(stil))
                               : tf.borderStyle();
            const QBrush b = cf.hasProperty(firca) ? cf.brushProperty(firca) : tf.borderBrush();
            kenarYaz(satir, kelime, g, s, b);
        };
        kenar("\\clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
              QTextFormat::TableCellTopBorderBrush);
        kenar("\\clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
              QTextFormat::TableCellLeftBorderBrush);
        kenar("\\clbrdrb", QTextFormat::TableCellBottomBorder,
              QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush);
        kenar("\\clbrdrr", QTextFormat::TableCellRightBorder,
              QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush);
        if (cf.hasProperty(QTextFormat::TableCellTopPadding))
            satir += "\\clpadt" + QByteArray::number(birimTwip(cf.topPadding())) + "\\clpadft3";
        if (cf.hasProperty(QTextFormat::TableCellLeftPadding))
            satir += "\\clpadl" + QByteArray::number(birimTwip(cf.leftPadding())) + "\\clpadfl3";
        if (cf.hasProperty(QTextFormat::TableCellBottomPadding))
            satir += "\\clpadb" + QByteArray::number(birimTwip(cf.bottomPadding())) + "\\clpadfb3";
        if (cf.hasProperty(QTextFormat::TableCellRightPadding))
            satir += "\\clpadr" + QByteArray::number(birimTwip(cf.rightPadding())) + "\\clpadfr3";
        // Cell shading becomes a pattern colour from the same colour table as text.
        if (cf.background().style() != Qt::NoBrush)
            satir += "\\clcbpat" + QByteArray::number(renkNo(cf.background().color()));
        // Top is RTF's default, so only middle and bottom are written.
        if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle) satir += "\\clvertalc";
        if (cf.verticalAlignment() == QTextCharFormat::AlignBottom) satir += "\\clvertalb";
    }

    // Blocks of a cell; a table inside a cell is written as its paragraphs.
    void hucreBloklari(QTextFrame::iterator it, QTextFrame::iterator son,
                       QList<QTextBlock>& bloklar) {
        // Blocks are collected in document order, with nested tables read row by row over their
        // origin cells only, so no block is written twice.
        for (; it != son; ++it) {
            if (QTextFrame* alt = it.currentFrame()) {
                if (auto* ic = qobject_cast<QTextTable*>(alt)) {
                    for (int r = 0; r < ic->rows(); ++r)
                        for (int c = 0; c < ic->columns(); ++c) {
                            const QTextTableCell h = ic->cellAt(r, c);
                            if (h.row() == r && h.column() == c)
                                hucreBloklari(h.begin(), h.end(), bloklar);
                        }
                } else {
                    hucreBloklari(alt->begin(), alt->end(), bloklar);
                }
            } else if (it.currentBlock().isValid()) {
                bloklar.append(it.currentBlock());
            }
        }
    }

    void hucreYaz(const QTextTableCell& h) {
        QList<QTextBlock> bloklar;
        hucreBloklari(h.begin(), h.end(), bloklar);
        // An empty cell still gets an in-table paragraph, so the caller's \cell ends a paragraph
        // that is marked \intbl.
        if (bloklar.isEmpty()) {
            govde_ += "\\pard\\plain\\intbl";
            return;
        }
        for (qsizetype i = 0; i < bloklar.size(); ++i) {
            // Blocks are separated by \par; the last one is ended by the caller's \cell instead.
            if (i > 0) govde_ += "\\par\n";
            blokYaz(bloklar.at(i), true);
        }
    }

    const QTextDocument* doc_;
    QFont varsayilanFont_;
    QByteArray govde_;
    QHash<char16_t, unsigned char> cp1254_;
    // Font table in order; the position is the \f number.
    QStringList fontlar_;
    QHash<QString, int> fontIndeks_;
    // Colour table in order; the position plus one is the colour number.
    QList<QColor> renkler_;
    QHash<QRgb, int> renkIndeks_;
    // List formats in order; the position plus one is the \listid and \ls number.
    QList<QTextListFormat> listeler_;
    // The list number of each QTextList, which parts of one list share.
    QHash<QTextList*, int> listeIndeks_;
    QHash<QTextList*, int> ilkMadde_;  // items of the parts before a further part
};

}  // namespace

QByteArray RtfYaz(const QTextDocument* doc) {
    // A null document gives an empty result instead of RTF.
    if (!doc) return {};
    // A new writer for each call, since one writer handles only one document.
    return TRtfYazici(doc).yaz();
}
