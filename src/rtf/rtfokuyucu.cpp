// Reads RTF into a QTextDocument. One pass over the bytes with a stack of group states;
// text goes straight into the document through one cursor.
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/rtf.h"
#include "rtf/rtfkodsayfasi.h"

namespace {

// Limits that keep hostile input from costing more than its size.
constexpr int kEnDerinGrup = 2000;  // deeper groups are read as part of their parent
constexpr int kEnCokSutun = 64;     // as many columns as word processors allow
// Every numeric parameter is capped at this before its sign and int conversion are applied, so a
// run of digits such as \fs99999999999 neither overflows qint64 nor wraps around; the word then
// sees 2000000000.
constexpr qint64 kEnBuyukSayi = 2000000000;
constexpr int kEnCokUcAtla = 16;
constexpr qint64 kEnCokSilme = qint64(1) << 26;  // cell look-ups removing spare rows, per text
constexpr qreal kEnBuyukResim = 20000;           // document units (1/96 inch)

// Twips to document units: 1440 twips make an inch and 96 units make an inch, so 15 twips make one
// unit; \li720 becomes 48.
qreal twipBirim(qint64 twip) {
    return twip / 15.0;
}
// Lengths beyond any page (about 17 m) are taken as that much.
int twip(int s) {
    return qBound(-1000000, s, 1000000);
}

// Where the characters of the current group go. karakter, hexOku, grupKapat and the word handlers
// switch on it, and each group starts with a copy of its parent's value.
enum class Hedef {
    Metin,
    Atla,
    FontTablosu,
    RenkTablosu,
    Resim,
    ListeTablosu,
    Liste,
    ListeSeviyesi,
    SeviyeMetni,
    OverrideTablosu,
    Override,
    AlanKomutu,
    ListeMetni,
    Pn,
    SekilDegeri,  // a shape property value: only a picture inside it is of use
};

// Character formatting of a group. It is copied into every nested group, so a closing brace
// restores the outer formatting. It is compared with == to find where a run of buffered text must
// be flushed and when the cached QTextCharFormat can be reused.
struct KarOz {
    int font = -1;
    // Half points, as \fs gives them: 24 is 12 points.
    int yariPunto = 24;
    bool kalin = false, italik = false, ustuCizili = false, gizli = false;
    int alti = QTextCharFormat::NoUnderline;
    // Indices into the colour table; 0 and indices outside it leave the colour unset (see renkAl).
    int renk = 0, zemin = 0;
    int dikey = 0;  // 1 superscript, 2 subscript
    int harf = 0;   // 1 capitals, 2 small capitals
    // Target of an enclosing HYPERLINK field; text is inserted as an anchor while it is non-empty.
    QString baglanti;
    bool operator==(const KarOz&) const = default;
};

// Paragraph formatting of a group. Lengths are kept in twips and converted only when blokBicimi
// builds the block format; \pard resets all of it.
struct ParOz {
    int hiza = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    // Line spacing: positive is a minimum or, with slmult, a multiple of 240 (single spacing);
    // negative is an exact height.
    int sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> sekmeler;
    // Kind given by \tqr, \tqc or \tqdec for the next \tx only; it falls back to left after each
    // stop.
    int sekmeTuru = QTextOption::LeftTab;
    bool intbl = false, sayfaOnce = false;
    // ls is a list override number (0 none) looked up through the override and list tables; ilvl
    // is the list level, kept within 0..8.
    int ls = 0, ilvl = 0;
    int pnStil = 0;  // old-style (\pn) numbering: a QTextListFormat::Style, 0 none
};

// Everything a group inherits and its closing brace restores. One of these sits on yigin_ for each
// open group, and the bottom one holds the state for text outside any group.
struct Durum {
    Hedef hedef = Hedef::Metin;
    KarOz kar;
    ParOz par;
    int uc = 1;
    int pnStil = 0;  // collected inside a \pn group
};

// A font table entry; kodSayfasi is the code page its 8-bit text is decoded with, or -1 for a
// symbol font whose bytes are kept as glyph numbers.
struct Font {
    QString ad;
    int kodSayfasi = 0;  // 0: the document's code page
};

// One side of a cell border as the \brdr words describe it: stil holds a
// QTextFrameFormat::BorderStyle value, genislik is in twips and renk is a colour table index.
struct Kenar {
    int stil = -1;  // -1 not given
    int genislik = 0;
    int renk = 0;
};

// One cell of the current row definition, filled by the \cl words and closed by \cellx.
struct HucreTanim {
    // Right edge from \cellx, in twips; column widths are the differences between neighbouring
    // edges.
    int sag = 0;
    Kenar kenar[4];  // top, left, bottom, right
    int zemin = 0;
    int dikey = 0;                         // 0 top, 1 centre, 2 bottom
    int yatayBirles = 0, dikeyBirles = 0;  // 1 first, 2 continued
    int bosluk[4] = {-1, -1, -1, -1};      // padding, twips
};

// One level of a list definition: its numbering kind from \levelnfc and its level text without the
// leading length byte.
struct ListeSeviye {
    int nfc = 0;
    QString metin;
};

// Each group stays together: kelimeIsle finds a word's handler by its range.
enum Kw {
    // Words missing from the tables map here; kontrolOku handles them without reaching kelimeIsle.
    K_BILINMEYEN,
    // destinations
    K_RTF,
    K_FONTTBL,
    K_COLORTBL,
    K_STYLESHEET,
    K_INFO,
    K_PICT,
    K_SHPPICT,
    K_NONSHPPICT,
    K_LISTTABLE,
    K_LIST,
    K_LISTLEVEL,
    K_LEVELTEXT,
    K_LEVELNUMBERS,
    K_LISTOVERRIDETABLE,
    K_LISTOVERRIDE,
    K_FIELD,
    K_FLDINST,
    K_FLDRSLT,
    K_LISTTEXT,
    K_PNTEXT,
    K_PN,
    K_HEADER,
    K_FOOTER,
    K_FOOTNOTE,
    K_ANNOTATION,
    K_OBJECT,
    K_RESULT,
    K_ATLA_HEDEF,
    K_SHPINST,
    K_SHPTXT,
    K_SHPRSLT,
    K_SP,
    K_SN,
    K_SV,
    K_PNTXTA,
    K_PNTXTB,
    // document
    K_ANSI,
    K_MAC,
    K_PC,
    K_PCA,
    K_ANSICPG,
    K_DEFF,
    K_UC,
    K_U,
    K_BIN,
    // font table
    K_F,
    K_FCHARSET,
    K_CPG,
    // colours
    K_RED,
    K_GREEN,
    K_BLUE,
    // characters
    K_PLAIN,
    K_FS,
    K_B,
    K_I,
    K_UL,
    K_ULD,
    K_ULDASH,
    K_ULDASHD,
    K_ULDASHDD,
    K_ULWAVE,
    K_ULNONE,
    K_STRIKE,
    K_STRIKED,
    K_CF,
    K_CB,
    K_HIGHLIGHT,
    K_CHCBPAT,
    K_SUPER,
    K_SUB,
    K_NOSUPERSUB,
    K_CAPS,
    K_SCAPS,
    K_V,
    // paragraphs
    K_PARD,
    K_QL,
    K_QC,
    K_QR,
    K_QJ,
    K_LI,
    K_RI,
    K_FI,
    K_SB,
    K_SA,
    K_SL,
    K_SLMULT,
    K_TX,
    K_TQR,
    K_TQC,
    K_TQDEC,
    K_INTBL,
    K_PAGEBB,
    K_LS,
    K_ILVL,
    // special characters and breaks
    K_PAR,
    K_LINE,
    K_PAGE,
    K_SECT,
    K_TAB,
    K_EMDASH,
    K_ENDASH,
    K_BULLET,
    K_LQUOTE,
    K_RQUOTE,
    K_LDBLQUOTE,
    K_RDBLQUOTE,
    K_EMSPACE,
    K_ENSPACE,
    K_QMSPACE,
    K_ZWJ,
    K_ZWNJ,
    // tables
    K_TROWD,
    K_CELLX,
    K_CELL,
    K_ROW,
    K_NESTCELL,
    K_NESTROW,
    K_TRGAPH,
    K_CLBRDRT,
    K_CLBRDRL,
    K_CLBRDRB,
    K_CLBRDRR,
    K_BRDRS,
    K_BRDRDB,
    K_BRDRDOT,
    K_BRDRDASH,
    K_BRDRNONE,
    K_BRDRW,
    K_BRDRCF,
    K_CLCBPAT,
    K_CLVERTALT,
    K_CLVERTALC,
    K_CLVERTALB,
    K_CLMGF,
    K_CLMRG,
    K_CLVMGF,
    K_CLVMRG,
    K_CLPADL,
    K_CLPADT,
    K_CLPADB,
    K_CLPADR,
    K_TRBRDR,
    K_TRQL,
    K_TRQC,
    K_TRQR,
    K_TRLEFT,
    // pictures
    K_PNGBLIP,
    K_JPEGBLIP,
    K_EMFBLIP,
    K_WMETAFILE,
    K_MACPICT,
    K_DIBITMAP,
    K_WBITMAP,
    K_PICW,
    K_PICH,
    K_PICWGOAL,
    K_PICHGOAL,
    K_PICSCALEX,
    K_PICSCALEY,
    // lists
    K_LEVELNFC,
    K_LISTID,
    K_PNLVLBLT,
    K_PNLVLBODY,
    K_PNDEC,
    K_PNUCLTR,
    K_PNLCLTR,
    K_PNUCRM,
    K_PNLCRM,
};

// One spelling of a control word; several spellings may share one Kw.
struct KelimeAdi {
    std::string_view ad;
    Kw kw;
};

// Destinations: groups whose text goes somewhere else or nowhere.
constexpr KelimeAdi kHedefler[] = {
    {"rtf", K_RTF},
    {"fonttbl", K_FONTTBL},
    {"colortbl", K_COLORTBL},
    {"stylesheet", K_STYLESHEET},
    {"info", K_INFO},
    {"pict", K_PICT},
    {"shppict", K_SHPPICT},
    {"nonshppict", K_NONSHPPICT},
    {"listtable", K_LISTTABLE},
    {"list", K_LIST},
    {"listlevel", K_LISTLEVEL},
    {"leveltext", K_LEVELTEXT},
    {"levelnumbers", K_LEVELNUMBERS},
    {"listoverridetable", K_LISTOVERRIDETABLE},
    {"listoverride", K_LISTOVERRIDE},
    {"field", K_FIELD},
    {"fldinst", K_FLDINST},
    {"fldrslt", K_FLDRSLT},
    {"listtext", K_LISTTEXT},
    {"pntext", K_PNTEXT},
    {"pn", K_PN},
    {"header", K_HEADER},
    {"headerl", K_HEADER},
    {"headerr", K_HEADER},
    {"headerf", K_HEADER},
    {"footer", K_FOOTER},
    {"footerl", K_FOOTER},
    {"footerr", K_FOOTER},
    {"footerf", K_FOOTER},
    {"footnote", K_FOOTNOTE},
    {"annotation", K_ANNOTATION},
    {"object", K_OBJECT},
    {"result", K_RESULT},
    {"shpinst", K_SHPINST},
    {"shptxt", K_SHPTXT},
    {"shprslt", K_SHPRSLT},
    {"sp", K_SP},
    {"sn", K_SN},
    {"sv", K_SV},
    {"pntxta", K_PNTXTA},
    {"pntxtb", K_PNTXTB},
    {"filetbl", K_ATLA_HEDEF},
    {"revtbl", K_ATLA_HEDEF},
    {"rsidtbl", K_ATLA_HEDEF},
    {"xmlnstbl", K_ATLA_HEDEF},
    {"pgdsctbl", K_ATLA_HEDEF},
    {"themedata", K_ATLA_HEDEF},
    {"colorschememapping", K_ATLA_HEDEF},
    {"latentstyles", K_ATLA_HEDEF},
    {"datastore", K_ATLA_HEDEF},
    {"generator", K_ATLA_HEDEF},
    {"ftnsep", K_ATLA_HEDEF},
    {"ftnsepc", K_ATLA_HEDEF},
    {"aftnsep", K_ATLA_HEDEF},
    {"aftnsepc", K_ATLA_HEDEF},
    {"ftncn", K_ATLA_HEDEF},
    {"aftncn", K_ATLA_HEDEF},
    {"userprops", K_ATLA_HEDEF},
    {"docvar", K_ATLA_HEDEF},
    {"bkmkstart", K_ATLA_HEDEF},
    {"bkmkend", K_ATLA_HEDEF},
    {"txe", K_ATLA_HEDEF},
    {"xe", K_ATLA_HEDEF},
    {"tc", K_ATLA_HEDEF},
    {"objdata", K_ATLA_HEDEF},
    {"objclass", K_ATLA_HEDEF},
    {"objname", K_ATLA_HEDEF},
    {"template", K_ATLA_HEDEF},
    {"mmathPr", K_ATLA_HEDEF},
    {"author", K_ATLA_HEDEF},
    {"operator", K_ATLA_HEDEF},
    {"title", K_ATLA_HEDEF},
    {"subject", K_ATLA_HEDEF},
    {"keywords", K_ATLA_HEDEF},
    {"comment", K_ATLA_HEDEF},
    {"doccomm", K_ATLA_HEDEF},
    {"falt", K_ATLA_HEDEF},
    {"panose", K_ATLA_HEDEF},
    {"picprop", K_ATLA_HEDEF},
    {"blipuid", K_ATLA_HEDEF},
    {"nesttableprops", K_ATLA_HEDEF},
};

// Document: code page, Unicode, binary data.
constexpr KelimeAdi kBelgeKelimeleri[] = {
    {"ansi", K_ANSI}, {"mac", K_MAC}, {"pc", K_PC}, {"pca", K_PCA}, {"ansicpg", K_ANSICPG},
    {"deff", K_DEFF}, {"uc", K_UC},   {"u", K_U},   {"bin", K_BIN},
};

// Font and colour tables.
constexpr KelimeAdi kFontRenkKelimeleri[] = {
    {"f", K_F},     {"fcharset", K_FCHARSET}, {"cpg", K_CPG},
    {"red", K_RED}, {"green", K_GREEN},       {"blue", K_BLUE},
};

// Character formatting; several spellings share one meaning.
constexpr KelimeAdi kKarakterKelimeleri[] = {
    {"plain", K_PLAIN},
    {"fs", K_FS},
    {"b", K_B},
    {"i", K_I},
    {"ul", K_UL},
    {"uld", K_ULD},
    {"uldash", K_ULDASH},
    {"uldashd", K_ULDASHD},
    {"uldashdd", K_ULDASHDD},
    {"ulwave", K_ULWAVE},
    {"ulhwave", K_ULWAVE},
    {"ululdbwave", K_ULWAVE},
    {"uldb", K_UL},
    {"ulw", K_UL},
    {"ulth", K_UL},
    {"ulthd", K_ULD},
    {"ulthdash", K_ULDASH},
    {"ulnone", K_ULNONE},
    {"strike", K_STRIKE},
    {"striked", K_STRIKED},
    {"cf", K_CF},
    {"cb", K_CB},
    {"highlight", K_HIGHLIGHT},
    {"chcbpat", K_CHCBPAT},
    {"super", K_SUPER},
    {"sub", K_SUB},
    {"nosupersub", K_NOSUPERSUB},
    {"caps", K_CAPS},
    {"scaps", K_SCAPS},
    {"v", K_V},
};

// Paragraph formatting.
constexpr KelimeAdi kParagrafKelimeleri[] = {
    {"pard", K_PARD},     {"ql", K_QL},   {"qc", K_QC},         {"qr", K_QR},
    {"qj", K_QJ},         {"qd", K_QJ},   {"li", K_LI},         {"lin", K_LI},
    {"ri", K_RI},         {"rin", K_RI},  {"fi", K_FI},         {"sb", K_SB},
    {"sa", K_SA},         {"sl", K_SL},   {"slmult", K_SLMULT}, {"tx", K_TX},
    {"tqr", K_TQR},       {"tqc", K_TQC}, {"tqdec", K_TQDEC},   {"intbl", K_INTBL},
    {"pagebb", K_PAGEBB}, {"ls", K_LS},   {"ilvl", K_ILVL},
};

// Breaks and special characters.
constexpr KelimeAdi kOzelKarakterler[] = {
    {"par", K_PAR},
    {"line", K_LINE},
    {"page", K_PAGE},
    {"sect", K_SECT},
    {"tab", K_TAB},
    {"emdash", K_EMDASH},
    {"endash", K_ENDASH},
    {"bullet", K_BULLET},
    {"lquote", K_LQUOTE},
    {"rquote", K_RQUOTE},
    {"ldblquote", K_LDBLQUOTE},
    {"rdblquote", K_RDBLQUOTE},
    {"emspace", K_EMSPACE},
    {"enspace", K_ENSPACE},
    {"qmspace", K_QMSPACE},
    {"zwj", K_ZWJ},
    {"zwnj", K_ZWNJ},
};

// Tables: rows, cells and borders.
constexpr KelimeAdi kTabloKelimeleri[] = {
    {"trowd", K_TROWD},         {"cellx", K_CELLX},
    {"cell", K_CELL},           {"row", K_ROW},
    {"nestcell", K_NESTCELL},   {"nestrow", K_NESTROW},
    {"trgaph", K_TRGAPH},       {"clbrdrt", K_CLBRDRT},
    {"clbrdrl", K_CLBRDRL},     {"clbrdrb", K_CLBRDRB},
    {"clbrdrr", K_CLBRDRR},     {"brdrs", K_BRDRS},
    {"brdrth", K_BRDRS},        {"brdrsh", K_BRDRS},
    {"brdrhair", K_BRDRS},      {"brdrdb", K_BRDRDB},
    {"brdrdot", K_BRDRDOT},     {"brdrdash", K_BRDRDASH},
    {"brdrdashsm", K_BRDRDASH}, {"brdrnone", K_BRDRNONE},
    {"brdrnil", K_BRDRNONE},    {"brdrtbl", K_BRDRNONE},
    {"brdrw", K_BRDRW},         {"brdrcf", K_BRDRCF},
    {"clcbpat", K_CLCBPAT},     {"clvertalt", K_CLVERTALT},
    {"clvertalc", K_CLVERTALC}, {"clvertalb", K_CLVERTALB},
    {"clmgf", K_CLMGF},         {"clmrg", K_CLMRG},
    {"clvmgf", K_CLVMGF},       {"clvmrg", K_CLVMRG},
    {"clpadl", K_CLPADL},       {"clpadt", K_CLPADT},
    {"clpadb", K_CLPADB},       {"clpadr", K_CLPADR},
    {"trbrdrt", K_TRBRDR},      {"trbrdrl", K_TRBRDR},
    {"trbrdrb", K_TRBRDR},      {"trbrdrr", K_TRBRDR},
    {"trbrdrh", K_TRBRDR},      {"trbrdrv", K_TRBRDR},
    {"trql", K_TRQL},           {"trqc", K_TRQC},
    {"trqr", K_TRQR},           {"trleft", K_TRLEFT},
};

// Pictures.
constexpr KelimeAdi kResimKelimeleri[] = {
    {"pngblip", K_PNGBLIP},     {"jpegblip", K_JPEGBLIP}, {"emfblip", K_EMFBLIP},
    {"wmetafile", K_WMETAFILE}, {"macpict", K_MACPICT},   {"dibitmap", K_DIBITMAP},
    {"wbitmap", K_WBITMAP},     {"picw", K_PICW},         {"pich", K_PICH},
    {"picwgoal", K_PICWGOAL},   {"pichgoal", K_PICHGOAL}, {"picscalex", K_PICSCALEX},
    {"picscaley", K_PICSCALEY},
};

// Lists.
constexpr KelimeAdi kListeKelimeleri[] = {
    {"levelnfc", K_LEVELNFC},   {"listid", K_LISTID}, {"pnlvlblt", K_PNLVLBLT},
    {"pnlvlbody", K_PNLVLBODY}, {"pndec", K_PNDEC},   {"pnucltr", K_PNUCLTR},
    {"pnlcltr", K_PNLCLTR},     {"pnucrm", K_PNUCRM}, {"pnlcrm", K_PNLCRM},
};

// Built once on first use from all the word tables. The string_view keys point into string
// literals, which live for the whole program, so the map holds no copies of the names.
const std::unordered_map<std::string_view, Kw>& kelimeler() {
    static const std::unordered_map<std::string_view, Kw> m = [] {
        std::unordered_map<std::string_view, Kw> harita;
        const std::span<const KelimeAdi> gruplar[] = {
            kHedefler,           kBelgeKelimeleri,    kFontRenkKelimeleri,
            kKarakterKelimeleri, kParagrafKelimeleri, kOzelKarakterler,
            kTabloKelimeleri,    kResimKelimeleri,    kListeKelimeleri};
        for (const auto& grup : gruplar)
            for (const KelimeAdi& k : grup) harita.emplace(k.ad, k.kw);
        return harita;
    }();
    return m;
}

// Windows font character sets and the code pages they stand for.
int charsetKodSayfasi(int charset, int belge) {
    // Charsets 0 and 1 and any unlisted value mean the document's code page; the others name a
    // fixed page, for example \fcharset204 gives 1251 and \fcharset162 gives 1254. fontBitir
    // passes 0 as belge, so an entry with such a charset records 0 and later follows the
    // document's page.
    switch (charset) {
        case 0:
        case 1:
            return belge;
        case 2:
            return 0;  // symbol fonts: bytes are glyph numbers
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return belge;
    }
}

// Maps a \levelnfc number and level text to a Qt list style: 0 decimal, 1 and 2 upper and lower
// Roman, 3 and 4 upper and lower letters, 23 a bullet shaped by the level text, 255 no list at
// all; any other number is numbered as decimal.
QTextListFormat::Style nfcStil(int nfc, const QString& metin) {
    switch (nfc) {
        case 0:
            return QTextListFormat::ListDecimal;
        case 1:
            return QTextListFormat::ListUpperRoman;
        case 2:
            return QTextListFormat::ListLowerRoman;
        case 3:
            return QTextListFormat::ListUpperAlpha;
        case 4:
            return QTextListFormat::ListLowerAlpha;
        case 23: {
            // The bullet's glyph decides: an "o" or a circle character gives a circle, a square or
            // section-sign character gives a square, and anything else a filled disc.
            const QString m = metin.trimmed();
            if (m == u"o" || m == QStringView(u"\u25CB") || m == QStringView(u"\u25E6"))
                return QTextListFormat::ListCircle;
            if (m == QStringView(u"\u25AA") || m == QStringView(u"\u25A0") ||
                m == QStringView(u"\u00A7"))
                return QTextListFormat::ListSquare;
            return QTextListFormat::ListDisc;
        }
        // ListStyleUndefined tells paragrafBicimle that the paragraph is not in a list.
        case 255:
            return QTextListFormat::ListStyleUndefined;
        default:
            return QTextListFormat::ListDecimal;
    }
}

// Single-pass reader. oku walks the bytes once, a stack of Durum carries group state, kelimeIsle
// dispatches control words by range, and plain text gathers in tampon_ until a format change,
// paragraph, cell or picture needs the cursor. Tables, lists, fonts and pictures keep their own
// state in member fields between the words that build them.
class TRtfOkuyucu {
  public:
    // Holds a reference to the bytes, so they must outlive the reader; the document is cleared by
    // oku, not here.
    TRtfOkuyucu(const QByteArray& veri, QTextDocument* doc) : v_(veri), doc_(doc), imlec_(doc) {}

    void oku() {
        // Everything in doc_ is replaced; the cursor is rebuilt because clear leaves no valid old
        // position.
        doc_->clear();
        imlec_ = QTextCursor(doc_);
        // One edit for the whole text: the document rebuilds its frame structure (a scan
        // of all its text) at the end of each edit, so each table, row batch or cell
        // merge would cost a scan otherwise.
        QTextCursor duzenleme(doc_);
        duzenleme.beginEditBlock();
        // Budgets proportional to the input: the cells tables may create (a 10000-byte text gets
        // 9096) and the bytes satirSay may scan ahead, so a short text cannot build huge tables or
        // repeat long look-ahead scans.
        hucreButcesi_ = v_.size() / 2 + 4096;
        sayimButcesi_ = 2 * qint64(v_.size()) + 4096;
        yigin_.reserve(64);
        // Bottom state for text outside any group; it is never popped, which grupKapat checks.
        yigin_.push_back(Durum{});
        const char* p = v_.constData();
        const qsizetype n = v_.size();
        konum_ = 0;
        while (konum_ < n) {
            const char c = p[konum_];
            if (c == '{') {
                ++konum_;
                // Bytes gathered so far are decoded with the formatting of the group they belong
                // to, before that group changes.
                baytlariBosalt();
                grupAc();
            } else if (c == '}') {
                ++konum_;
                baytlariBosalt();
                grupKapat();
            } else if (c == '\\') {
                kontrolOku();
            } else if (c == '\r' || c == '\n' || c == 0) {
                ++konum_;
            } else if (durum().hedef == Hedef::Resim) {
                // Hot loop for picture data: hex digits only.
                resimHexOku();
            } else {
                baytlariBosalt();
                if (c == '\t')
                    ozelKarakter(u'\t');
                else
                    bayt(static_cast<unsigned char>(c));
                ++konum_;
            }
        }
        // End of input: pending bytes are decoded, and groups left open are closed so that their
        // endings (font entries, pictures, fields, \pn) take effect before the document is
        // finished.
        baytlariBosalt();
        while (yigin_.size() > 1) grupKapat();
        belgeBitir();
        duzenleme.endEditBlock();
    }

  private:
    // State of the innermost open group; yigin_ is never empty during a read.
    Durum& durum() { return yigin_.back(); }

    // ---------------------------------------------------------------- groups
    void grupAc() {
        // Past the depth limit a brace opens no state, and tasanGrup_ counts it so the matching
        // closing brace pops nothing.
        if (static_cast<int>(yigin_.size()) >= kEnDerinGrup) {
            ++tasanGrup_;
            return;
        }
        // Copied before push_back, because the reference from durum() would dangle if the vector
        // reallocated.
        Durum d = durum();
        yigin_.push_back(std::move(d));
        yildizli_ = false;
        ilkKelime_ = true;
        ucAtla_ = 0;
    }

    void grupKapat() {
        ucAtla_ = 0;
        yildizli_ = false;
        ilkKelime_ = false;
        // Closes a brace opened past the depth limit and leaves the stack as it is.
        if (tasanGrup_ > 0) {
            --tasanGrup_;
            return;
        }
        if (yigin_.size() <= 1) return;  // unbalanced closing brace: ignored
        // Text is flushed while the closing group is still on top, so hazirla sees that group's
        // intbl setting.
        metniBosalt();
        const Durum kapanan = std::move(yigin_.back());
        yigin_.pop_back();
        Durum& ust = durum();
        // Some destinations hand their result to the enclosing group. In {\field{\*\fldinst
        // HYPERLINK "hedef"}{\fldrslt text}} closing the fldinst group puts the link on the field
        // group, the fldrslt group copies it into its text, and closing the field group drops it.
        switch (kapanan.hedef) {
            case Hedef::FontTablosu:
                // Each font entry in its own braces ends when its group closes, even without a
                // trailing ';'.
                if (ust.hedef == Hedef::FontTablosu) fontBitir();
                break;
            case Hedef::Resim:
                // Picture groups nested in picture groups end with the outermost one, so their
                // data is read as one picture.
                if (ust.hedef != Hedef::Resim) resimBitir(ust.hedef);
                break;
            case Hedef::ListeSeviyesi:
                // Levels are added in the order their \listlevel groups appear, so level n is the
                // n-th group of the list.
                if (ust.hedef == Hedef::Liste) listeSeviyeleri_.push_back(seviye_);
                break;
            case Hedef::Liste:
                // A list with no \listid, or \listid0, is not recorded.
                if (ust.hedef == Hedef::ListeTablosu && listeId_ != 0)
                    listeTanimlari_.insert(listeId_, listeSeviyeleri_);
                break;
            case Hedef::Override:
                // Maps an \ls number to its \listid; a later override with the same \ls replaces
                // the earlier one.
                if (overrideLs_ > 0) overrideler_.insert(overrideLs_, overrideListe_);
                break;
            case Hedef::AlanKomutu:
                // Only the outermost fldinst group produces the link; nested instruction groups
                // add their text to the same command.
                if (ust.hedef != Hedef::AlanKomutu) ust.kar.baglanti = baglantiAyikla(alanKomutu_);
                break;
            case Hedef::Pn:
                // The numbering kind reaches the paragraph only in body text, and \ls is cleared
                // so that this old-style numbering is the one used.
                if (ust.hedef == Hedef::Metin && kapanan.pnStil != 0) {
                    ust.par.pnStil = kapanan.pnStil;
                    ust.par.ls = 0;
                }
                break;
            default:
                break;
        }
    }

    // Setting Atla skips the rest of the group at once, so no further words of it are read by the
    // caller.
    void hedefAta(Hedef h) {
        Durum& d = durum();
        d.hedef = h;
        if (h == Hedef::Atla) atla();
    }

    // Skips the rest of the current group without looking at its words.
    void atla() {
        // Depth starts at 1 for the group being skipped; its own closing brace ends the scan.
        const char* p = v_.constData();
        const qsizetype n = v_.size();
        int derinlik = 1;
        while (konum_ < n) {
            const char c = p[konum_++];
            if (c == '\\') {
                if (konum_ >= n) break;
                const char s = p[konum_];
                // \binN data is skipped by count, since raw bytes may contain braces. The digits
                // must not be followed by a lowercase letter, so a longer word that merely starts
                // with "bin" is not taken for it.
                if (s == 'b' && konum_ + 3 <= n && p[konum_ + 1] == 'i' && p[konum_ + 2] == 'n') {
                    qsizetype k = konum_ + 3;
                    qint64 sayi = 0;
                    bool rakam = false;
                    while (k < n && p[k] >= '0' && p[k] <= '9') {
                        if (sayi < kEnBuyukSayi) sayi = sayi * 10 + (p[k] - '0');
                        ++k;
                        rakam = true;
                    }
                    if (rakam && (k >= n || !((p[k] >= 'a' && p[k] <= 'z')))) {
                        if (k < n && p[k] == ' ') ++k;
                        // Steps over the delimiter space and N data bytes, never past the end: in
                        // \bin3 a}b the "}" is data and does not change the depth.
                        konum_ = qMin<qint64>(n, k + sayi);
                        continue;
                    }
                }
                ++konum_;  // escaped brace or backslash cannot close the group
            } else if (c == '{') {
                ++derinlik;
            } else if (c == '}') {
                if (--derinlik == 0) {
                    // Back onto the brace so the main loop sees it and pops the group through
                    // grupKapat.
                    --konum_;  // the main loop closes the group itself
                    return;
                }
            }
        }
    }

    // ---------------------------------------------------------------- control words
    void kontrolOku() {
        // Reads one control word or symbol starting at the backslash, leaves konum_ after its
        // optional delimiter space, and dispatches it.
        const char* p = v_.constData();
        const qsizetype n = v_.size();
        ++konum_;
        if (konum_ >= n) return;
        const char c = p[konum_];
        // A non-letter after the backslash is a control symbol such as \{, \~ or \'.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++konum_;
            sembol(c);
            return;
        }
        const qsizetype bas = konum_;
        while (konum_ < n &&
               ((p[konum_] >= 'a' && p[konum_] <= 'z') || (p[konum_] >= 'A' && p[konum_] <= 'Z')))
            ++konum_;
        // Names longer than 32 letters are looked up by their first 32; no known word is that
        // long, so such a name stays unknown.
        std::string_view kelime(p + bas, std::min<qsizetype>(konum_ - bas, 32));
        bool param = false;
        bool eksi = false;
        qint64 sayi = 0;
        // A minus counts only when a digit follows, so in "\li-" the word has no parameter and the
        // '-' is read as text.
        if (konum_ < n && p[konum_] == '-' && konum_ + 1 < n && p[konum_ + 1] >= '0' &&
            p[konum_ + 1] <= '9') {
            eksi = true;
            ++konum_;
        }
        while (konum_ < n && p[konum_] >= '0' && p[konum_] <= '9') {
            if (sayi < kEnBuyukSayi) sayi = sayi * 10 + (p[konum_] - '0');
            ++konum_;
            param = true;
        }
        sayi = qMin(sayi, kEnBuyukSayi);
        if (eksi) sayi = -sayi;
        // One space after a word is its delimiter and is not text; any further spaces are.
        if (konum_ < n && p[konum_] == ' ') ++konum_;

        const auto& m = kelimeler();
        const auto it = m.find(kelime);
        const Kw k = it == m.end() ? K_BILINMEYEN : it->second;
        baytlariBosalt();
        // \pard and \intbl change the paragraph's table membership, so text buffered under the old
        // setting is placed first.
        if (k == K_PARD || k == K_INTBL) metniBosalt();
        const bool ilk = ilkKelime_;
        ilkKelime_ = false;
        if (k == K_BILINMEYEN) {
            // An unknown destination marked optional is skipped with its group.
            if (yildizli_ && ilk) hedefAta(Hedef::Atla);
            yildizli_ = false;
            ucAtlaAzalt();
            return;
        }
        yildizli_ = false;
        // The parameter is already within ±2000000000, so the bound only converts it to int.
        kelimeIsle(k, param,
                   static_cast<int>(qBound<qint64>(qint64(INT_MIN), sayi, qint64(INT_MAX))), ilk);
    }

    void sembol(char c) {
        // Escaped braces and backslash are text; \~, \- and \_ become a no-break space, a soft
        // hyphen and a non-breaking hyphen.
        switch (c) {
            case '\\':
            case '{':
            case '}':
                baytlariBosalt();
                karakter(QChar::fromLatin1(c));
                break;
            case '~':
                baytlariBosalt();
                ozelKarakter(QChar::Nbsp);
                break;
            case '-':
                baytlariBosalt();
                ozelKarakter(QChar(0x00AD));
                break;
            case '_':
                baytlariBosalt();
                ozelKarakter(QChar(0x2011));
                break;
            case '*':
                baytlariBosalt();
                // The flag lasts only until the next control word is read.
                yildizli_ = true;
                return;
            case '\'':
                hexOku();
                return;
            case '\r':
            // A backslash before a raw line break stands for \par.
            case '\n':
                baytlariBosalt();
                kelimeIsle(K_PAR, false, 0, false);
                return;
            // Other symbols, such as \| or \:, carry no text here and are dropped.
            default:
                baytlariBosalt();
                break;
        }
    }

    // Reads \'xx: up to two hex digits. One digit gives that digit's value; none gives nothing,
    // and the following characters are read as text.
    void hexOku() {
        const char* p = v_.constData();
        const qsizetype n = v_.size();
        int deger = 0;
        int hane = 0;
        while (hane < 2 && konum_ < n) {
            const int h = hexDeger(p[konum_]);
            if (h < 0) break;
            deger = deger * 16 + h;
            ++konum_;
            ++hane;
        }
        if (hane == 0) return;
        if (ucAtla_ > 0) {
            --ucAtla_;
            return;
        }
        // In a picture group hex escapes are picture bytes.
        if (durum().hedef == Hedef::Resim) {
            resimVeri_.append(static_cast<char>(deger));
            return;
        }
        // Queued rather than decoded, so a double-byte character written as two \'xx escapes
        // reaches the decoder whole.
        bekleyenBaytlar_.append(static_cast<char>(deger));
    }

    static int hexDeger(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Used for unknown words, which still count as one fallback item.
    void ucAtlaAzalt() {
        if (ucAtla_ > 0) --ucAtla_;
    }

    // The control word's groups stay together in Kw, so one range test finds the handler.
    void kelimeIsle(Kw k, bool param, int s, bool ilk) {
        // Dispatch depends on the Kw order: each handler covers the values between two group
        // boundaries, so a new word has to be added inside its own group.
        Q_UNUSED(ilk);
        // Words inside a fallback are part of what \u replaces.
        if (ucAtla_ > 0 && k != K_U && k != K_BIN) {
            --ucAtla_;
            return;
        }
        // A word without a parameter or with a nonzero one switches on: \b and \b1 set bold, \b0
        // clears it.
        const bool acik = !param || s != 0;  // \b, \b1 on; \b0 off
        if (k < K_ANSI)
            hedefKelimesi(k);
        else if (k < K_F)
            belgeKelimesi(k, param, s);
        else if (k < K_PLAIN)
            fontRenkKelimesi(k, s);
        else if (k < K_PARD)
            karakterKelimesi(k, param, s, acik);
        else if (k < K_PAR)
            paragrafKelimesi(k, s, acik);
        else if (k < K_TROWD)
            ozelKarakterKelimesi(k);
        else if (k < K_PNGBLIP)
            tabloKelimesi(k, s);
        else if (k < K_LEVELNFC)
            resimKelimesi(k, s);
        else
            listeKelimesi(k, s);
    }

    void hedefKelimesi(Kw k) {
        Durum& d = durum();
        switch (k) {
            // Entry fields restart; the first \f inside the table opens the first entry.
            case K_FONTTBL:
                hedefAta(Hedef::FontTablosu);
                fontNo_ = -1;
                fontAd_.clear();
                break;
            case K_COLORTBL:
                hedefAta(Hedef::RenkTablosu);
                // Colour entries are collected up to each ';'.
                renkYeni();
                break;
            // The text of these groups goes nowhere, so each group is skipped whole without
            // reading its words.
            case K_STYLESHEET:
            case K_INFO:
            case K_HEADER:
            case K_FOOTER:
            case K_FOOTNOTE:
            case K_ANNOTATION:
            case K_NONSHPPICT:
            case K_ATLA_HEDEF:
            case K_LEVELNUMBERS:
            case K_SN:
            case K_SHPRSLT:
            case K_PNTXTA:
            case K_PNTXTB:
                hedefAta(Hedef::Atla);
                break;
            case K_PICT:
                // A picture inside a skipped group stays skipped.
                if (d.hedef == Hedef::Atla) break;
                d.hedef = Hedef::Resim;
                resimSifirla();
                break;
            case K_SHPTXT:
            case K_FLDRSLT:
                // Shape text and field results are visible text even where the enclosing group
                // held none, unless the group is already skipped.
                if (d.hedef != Hedef::Atla) d.hedef = Hedef::Metin;
                break;
            case K_SV:
                // A shape property value: only a picture inside it is of use.
                if (d.hedef == Hedef::Metin) d.hedef = Hedef::SekilDegeri;
                break;
            case K_FLDINST:
                // Only a field in body text yields a link; an instruction anywhere else is
                // skipped.
                if (d.hedef == Hedef::Metin) {
                    d.hedef = Hedef::AlanKomutu;
                    alanKomutu_.clear();
                } else {
                    hedefAta(Hedef::Atla);
                }
                break;
            default:
                listeHedefi(k);  // \rtf, \shppict, \object, \field... only hold other groups
                break;
        }
    }

    void listeHedefi(Kw k) {
        Durum& d = durum();
        switch (k) {
            case K_LISTTABLE:
                hedefAta(Hedef::ListeTablosu);
                break;
            case K_LIST:
                // \list counts only directly inside the list table, \listlevel only inside a list
                // and \listoverride only inside the override table; elsewhere the word leaves the
                // destination as it is.
                if (d.hedef == Hedef::ListeTablosu) {
                    d.hedef = Hedef::Liste;
                    listeId_ = 0;
                    listeSeviyeleri_.clear();
                }
                break;
            case K_LISTLEVEL:
                if (d.hedef == Hedef::Liste) {
                    d.hedef = Hedef::ListeSeviyesi;
                    seviye_ = ListeSeviye{};
                }
                break;
            case K_LEVELTEXT:
                if (d.hedef == Hedef::ListeSeviyesi) {
                    d.hedef = Hedef::SeviyeMetni;
                    seviyeMetniIlk_ = true;
                } else {
                    // A level text outside a list level is skipped.
                    hedefAta(Hedef::Atla);
                }
                break;
            case K_LISTOVERRIDETABLE:
                hedefAta(Hedef::OverrideTablosu);
                break;
            case K_LISTOVERRIDE:
                if (d.hedef == Hedef::OverrideTablosu) {
                    d.hedef = Hedef::Override;
                    overrideLs_ = 0;
                    overrideListe_ = 0;
                }
                break;
            case K_LISTTEXT:
            case K_PNTEXT:
                // Marker text written for readers without list support is collected, so
                // paragrafBicimle can keep it if the paragraph ends up outside a list.
                if (d.hedef == Hedef::Metin) {
                    d.hedef = Hedef::ListeMetni;
                    listeMetni_.clear();
                } else {
                    hedefAta(Hedef::Atla);
                }
                break;
            case K_PN:
                if (d.hedef == Hedef::Metin) {
                    d.hedef = Hedef::Pn;
                    // \pn starts as decimal; \pnlvlblt and the \pn kind words inside the group
                    // change it.
                    d.pnStil = QTextListFormat::ListDecimal;
                } else {
                    hedefAta(Hedef::Atla);
                }
                break;
            default:
                break;
        }
    }

    void belgeKelimesi(Kw k, bool param, int s) {
        switch (k) {
            // \mac, \pc and \pca name fixed code pages; \ansicpgN with N above 0 names any.
            case K_MAC:
                belgeKodSayfasi_ = 10000;
                break;
            case K_PC:
                belgeKodSayfasi_ = 437;
                break;
            case K_PCA:
                belgeKodSayfasi_ = 850;
                break;
            case K_ANSICPG:
                if (param && s > 0) belgeKodSayfasi_ = s;
                break;
            case K_DEFF:
                if (param) varsayilanFont_ = s;
                break;
            case K_UC:
                if (param) durum().uc = qBound(0, s, kEnCokUcAtla);
                break;
            case K_U:
                unicode(s);
                break;
            case K_BIN:
                // \bin without a parameter reads no data.
                ikili(param ? s : 0);
                break;
            default:  // \ansi is what a document without a code page is read as anyway
                break;
        }
    }

    void fontRenkKelimesi(Kw k, int s) {
        Durum& d = durum();
        const bool fontTablosu = d.hedef == Hedef::FontTablosu;
        switch (k) {
            case K_F:
                // In the font table \fN starts a new entry: a previous entry that has a name but
                // no ';' is ended first, and one without a name is dropped. Outside the table \fN
                // selects the group's font.
                if (fontTablosu) {
                    if (fontNo_ >= 0 && !fontAd_.trimmed().isEmpty()) fontBitir();
                    fontNo_ = s;
                    fontAd_.clear();
                    fontCharset_ = -1;
                } else {
                    d.kar.font = s;
                }
                break;
            case K_FCHARSET:
                if (fontTablosu) fontCharset_ = s;
                break;
            case K_CPG:
                // \cpg takes precedence over \fcharset in fontBitir.
                if (fontTablosu && s > 0) fontCpg_ = s;
                break;
            case K_RED:
                // Each component stays within 0..255; renkVar_ marks an entry that gives any,
                // since an entry with none stands for the automatic colour.
                renk_.setRed(qBound(0, s, 255));
                renkVar_ = true;
                break;
            case K_GREEN:
                renk_.setGreen(qBound(0, s, 255));
                renkVar_ = true;
                break;
            case K_BLUE:
                renk_.setBlue(qBound(0, s, 255));
                renkVar_ = true;
                break;
            default:
                break;
        }
    }

    static QTextCharFormat::UnderlineStyle altCizgi(Kw k) {
        switch (k) {
            case K_ULD:
                return QTextCharFormat::DotLine;
            case K_ULDASH:
                return QTextCharFormat::DashUnderline;
            case K_ULDASHD:
                return QTextCharFormat::DashDotLine;
            case K_ULDASHDD:
                return QTextCharFormat::DashDotDotLine;
            case K_ULWAVE:
                return QTextCharFormat::WaveUnderline;
            default:
                return QTextCharFormat::SingleUnderline;
        }
    }

    void karakterKelimesi(Kw k, bool param, int s, bool acik) {
        KarOz& kar = durum().kar;
        switch (k) {
            case K_PLAIN: {
                // \plain restores default character formatting but keeps an enclosing field's
                // link, so a field result that uses \plain stays a link.
                const QString bag = kar.baglanti;
                kar = KarOz{};
                kar.baglanti = bag;
                break;
            }
            case K_FS:
                // Half points up to 3276, that is at most 1638 points; \fs0, negative values and a
                // missing parameter change nothing.
                if (param && s > 0) kar.yariPunto = qMin(s, 3276);
                break;
            case K_B:
                kar.kalin = acik;
                break;
            case K_I:
                kar.italik = acik;
                break;
            case K_UL:
            case K_ULD:
            case K_ULDASH:
            case K_ULDASHD:
            case K_ULDASHDD:
            case K_ULWAVE:
                kar.alti = acik ? altCizgi(k) : QTextCharFormat::NoUnderline;
                break;
            case K_ULNONE:
                kar.alti = QTextCharFormat::NoUnderline;
                break;
            case K_STRIKE:
            case K_STRIKED:
                kar.ustuCizili = acik;
                break;
            case K_CF:
                // Negative indices become 0, the automatic colour.
                kar.renk = qMax(0, s);
                break;
            case K_CB:
            case K_HIGHLIGHT:
            case K_CHCBPAT:
                // \cb, \highlight and \chcbpat all set the background from the colour table.
                kar.zemin = qMax(0, s);
                break;
            default:
                konumHarfKelimesi(k, acik);
                break;
        }
    }

    // Raised/lowered text, capitals and hidden text.
    void konumHarfKelimesi(Kw k, bool acik) {
        KarOz& kar = durum().kar;
        switch (k) {
            case K_SUPER:
                // \super0 and \sub0 clear any vertical offset, as \nosupersub does.
                kar.dikey = acik ? 1 : 0;
                break;
            case K_SUB:
                kar.dikey = acik ? 2 : 0;
                break;
            case K_NOSUPERSUB:
                kar.dikey = 0;
                break;
            case K_CAPS:
                kar.harf = acik ? 1 : 0;
                break;
            case K_SCAPS:
                kar.harf = acik ? 2 : 0;
                break;
            case K_V:
                kar.gizli = acik;
                break;
            default:
                break;
        }
    }

    void paragrafKelimesi(Kw k, int s, bool acik) {
        ParOz& par = durum().par;
        switch (k) {
            case K_PARD:
                // Also clears intbl, ls and pnStil, so \pard ends table and list membership until
                // the words after it set them again.
                par = ParOz{};
                break;
            case K_QL:
                par.hiza = 0;
                break;
            case K_QC:
                par.hiza = 1;
                break;
            case K_QR:
                par.hiza = 2;
                break;
            case K_QJ:
                par.hiza = 3;
                break;
            case K_LI:
                // Lengths stay in twips here; twip() only bounds them.
                par.li = twip(s);
                break;
            case K_RI:
                par.ri = twip(s);
                break;
            case K_FI:
                par.fi = twip(s);
                break;
            case K_SB:
                par.sb = twip(s);
                break;
            case K_SA:
                par.sa = twip(s);
                break;
            case K_SL:
                par.sl = twip(s);
                break;
            case K_SLMULT:
                par.slmult = acik;
                break;
            case K_INTBL:
                par.intbl = acik;
                break;
            case K_PAGEBB:
                par.sayfaOnce = acik;
                break;
            default:
                sekmeListeKelimesi(k, s);
                break;
        }
    }

    // Tab stops and the paragraph's list membership.
    void sekmeListeKelimesi(Kw k, int s) {
        Durum& d = durum();
        ParOz& par = d.par;
        switch (k) {
            case K_TQR:
                par.sekmeTuru = QTextOption::RightTab;
                break;
            case K_TQC:
                par.sekmeTuru = QTextOption::CenterTab;
                break;
            case K_TQDEC:
                par.sekmeTuru = QTextOption::DelimiterTab;
                break;
            case K_TX:
                // At most 256 tab stops per paragraph; further \tx words only reset the kind.
                if (par.sekmeler.size() < 256) {
                    // Position in document units; a decimal tab aligns on a comma.
                    QTextOption::Tab t(
                        twipBirim(twip(s)), static_cast<QTextOption::TabType>(par.sekmeTuru),
                        par.sekmeTuru == QTextOption::DelimiterTab ? QChar(u',') : QChar());
                    par.sekmeler.append(t);
                }
                par.sekmeTuru = QTextOption::LeftTab;
                break;
            case K_LS:
                // Inside a \listoverride group \ls names the override itself, not the paragraph's
                // list.
                if (d.hedef == Hedef::Override)
                    overrideLs_ = s;
                else
                    par.ls = s;
                break;
            case K_ILVL:
                par.ilvl = qBound(0, s, 8);
                break;
            default:
                break;
        }
    }

    // The character a special-character word stands for; none for the breaks.
    static QChar ozelKarakterKarsiligi(Kw k) {
        // Unicode for each special-character word; a null QChar for the rest, which karakter drops
        // in body text.
        switch (k) {
            case K_LINE:
                return QChar::LineSeparator;
            case K_TAB:
                return u'\t';
            case K_EMDASH:
                return QChar(0x2014);
            case K_ENDASH:
                return QChar(0x2013);
            case K_BULLET:
                return QChar(0x2022);
            case K_LQUOTE:
                return QChar(0x2018);
            case K_RQUOTE:
                return QChar(0x2019);
            case K_LDBLQUOTE:
                return QChar(0x201C);
            case K_RDBLQUOTE:
                return QChar(0x201D);
            case K_EMSPACE:
                return QChar(0x2003);
            case K_ENSPACE:
                return QChar(0x2002);
            case K_QMSPACE:
                return QChar(0x2005);
            case K_ZWJ:
                return QChar(0x200D);
            case K_ZWNJ:
                return QChar(0x200C);
            default:
                return QChar();
        }
    }

    void ozelKarakterKelimesi(Kw k) {
        const bool metinde = durum().hedef == Hedef::Metin;
        switch (k) {
            // \par and \sect end the paragraph only in body text; inside other destinations they
            // are ignored.
            case K_PAR:
            case K_SECT:
                if (metinde) paragrafSonu();
                break;
            case K_PAGE:
                if (metinde) sayfaSonu();
                break;
            default:
                ozelKarakter(ozelKarakterKarsiligi(k));
                break;
        }
    }

    void tabloKelimesi(Kw k, int s) {
        const bool metinde = durum().hedef == Hedef::Metin;
        switch (k) {
            // \trowd starts a new row definition; widths, borders and merges for the next row come
            // only from the words after it.
            case K_TROWD:
                satirTanimi_.clear();
                hucre_ = HucreTanim{};
                kenarHedefi_ = nullptr;
                trgaph_ = 0;
                trleft_ = 0;
                tabloHiza_ = Qt::AlignLeft;
                break;
            case K_CELLX:
                // At most 256 definitions per row, four times the column limit; further \cellx
                // words still reset the cell being defined.
                if (satirTanimi_.size() < 4 * kEnCokSutun) {
                    hucre_.sag = twip(s);
                    satirTanimi_.push_back(hucre_);
                }
                hucre_ = HucreTanim{};
                kenarHedefi_ = nullptr;
                break;
            case K_CELL:
                // Cell and row ends act only in body text.
                if (metinde) hucreSonu();
                break;
            case K_ROW:
                if (metinde) satirSonu();
                break;
            case K_NESTCELL:
            case K_NESTROW:
                // Nested tables are flattened: their cell and row ends become paragraph ends
                // inside the outer cell.
                if (metinde) paragrafSonu();
                break;
            case K_TRGAPH:
                // The gap value in twips, used as cell padding for the whole table and in its left
                // margin.
                trgaph_ = qMax(0, s);
                break;
            case K_TRQL:
                tabloHiza_ = Qt::AlignLeft;
                break;
            case K_TRQC:
                tabloHiza_ = Qt::AlignHCenter;
                break;
            case K_TRQR:
                tabloHiza_ = Qt::AlignRight;
                break;
            case K_TRLEFT:
                trleft_ = twip(s);
                break;
            default:
                kenarKelimesi(k, s);
                break;
        }
    }

    // Borders: which side the next \brdr words describe, then its style, width and colour.
    void kenarKelimesi(Kw k, int s) {
        switch (k) {
            case K_CLBRDRT:
                kenarHedefi_ = &hucre_.kenar[0];
                return;
            case K_CLBRDRL:
                kenarHedefi_ = &hucre_.kenar[1];
                return;
            case K_CLBRDRB:
                kenarHedefi_ = &hucre_.kenar[2];
                return;
            case K_CLBRDRR:
                kenarHedefi_ = &hucre_.kenar[3];
                return;
            case K_TRBRDR:
                // Row border words clear the target, so the \brdr words after them are ignored.
                kenarHedefi_ = nullptr;
                return;
            default:
                break;
        }
        // The \brdr words lie between K_BRDRS and K_BRDRCF in Kw; anything else reaching here is a
        // cell word.
        if (k < K_BRDRS || k > K_BRDRCF) {
            hucreKelimesi(k, s);
            return;
        }
        // \brdr words before any \clbrdr side, or after a \trbrdr word, have nowhere to go.
        if (!kenarHedefi_) return;
        Kenar& kenar = *kenarHedefi_;
        switch (k) {
            case K_BRDRS:
                kenar.stil = QTextFrameFormat::BorderStyle_Solid;
                break;
            case K_BRDRDB:
                kenar.stil = QTextFrameFormat::BorderStyle_Double;
                break;
            case K_BRDRDOT:
                kenar.stil = QTextFrameFormat::BorderStyle_Dotted;
                break;
            case K_BRDRDASH:
                kenar.stil = QTextFrameFormat::BorderStyle_Dashed;
                break;
            case K_BRDRNONE:
                kenar.stil = QTextFrameFormat::BorderStyle_None;
                break;
            case K_BRDRW:
                // Width in twips, kept within 0..1000.
                kenar.genislik = qBound(0, s, 1000);
                break;
            case K_BRDRCF:
                kenar.renk = qMax(0, s);
                break;
            default:
                break;
        }
    }

    // Shading, alignment, merging and padding of the cell being defined.
    void hucreKelimesi(Kw k, int s) {
        switch (k) {
            case K_CLCBPAT:
                hucre_.zemin = qMax(0, s);
                break;
            case K_CLVERTALT:
                hucre_.dikey = 0;
                break;
            case K_CLVERTALC:
                hucre_.dikey = 1;
                break;
            case K_CLVERTALB:
                hucre_.dikey = 2;
                break;
            case K_CLMGF:
                hucre_.yatayBirles = 1;
                break;
            case K_CLMRG:
                hucre_.yatayBirles = 2;
                break;
            case K_CLVMGF:
                hucre_.dikeyBirles = 1;
                break;
            case K_CLVMRG:
                hucre_.dikeyBirles = 2;
                break;
            case K_CLPADT:
                // Padding in twips within 0..10000; -1 in the definition means not given and
                // leaves the cell's padding as it is.
                hucre_.bosluk[0] = qBound(0, s, 10000);
                break;
            case K_CLPADL:
                hucre_.bosluk[1] = qBound(0, s, 10000);
                break;
            case K_CLPADB:
                hucre_.bosluk[2] = qBound(0, s, 10000);
                break;
            case K_CLPADR:
                hucre_.bosluk[3] = qBound(0, s, 10000);
                break;
            default:
                break;
        }
    }

    void resimKelimesi(Kw k, int s) {
        switch (k) {
            case K_PNGBLIP:
                // The type recorded with the image; resimBitir reads PNG and JPEG data and keeps
                // any other kind as raw data behind a placeholder.
                resimTuru_ = "pngblip";
                break;
            case K_JPEGBLIP:
                resimTuru_ = "jpegblip";
                break;
            case K_EMFBLIP:
                resimTuru_ = "emfblip";
                break;
            case K_WMETAFILE:
                // The parameter becomes part of the type, so \wmetafile8 is recorded as
                // "wmetafile8".
                resimTuru_ = "wmetafile" + QByteArray::number(s);
                break;
            case K_MACPICT:
                resimTuru_ = "macpict";
                break;
            case K_DIBITMAP:
                resimTuru_ = "dibitmap" + QByteArray::number(s);
                break;
            case K_WBITMAP:
                resimTuru_ = "wbitmap" + QByteArray::number(s);
                break;
            case K_PICW:
                // \picw and \pich are the picture's own size, \picwgoal and \pichgoal its drawn
                // size in twips, \picscalex and \picscaley percentages.
                picw_ = s;
                break;
            case K_PICH:
                pich_ = s;
                break;
            case K_PICWGOAL:
                picwgoal_ = s;
                break;
            case K_PICHGOAL:
                pichgoal_ = s;
                break;
            case K_PICSCALEX:
                picscalex_ = s;
                break;
            case K_PICSCALEY:
                picscaley_ = s;
                break;
            default:
                break;
        }
    }

    // List table numbers and the old-style (\pn) numbering kinds.
    void listeKelimesi(Kw k, int s) {
        Durum& d = durum();
        switch (k) {
            case K_LEVELNFC:
                if (d.hedef == Hedef::ListeSeviyesi) seviye_.nfc = s;
                break;
            case K_LISTID:
                if (d.hedef == Hedef::Liste)
                    listeId_ = s;
                else if (d.hedef == Hedef::Override)
                    overrideListe_ = s;
                break;
            case K_PNLVLBLT:
                // Old-style numbering kinds set the \pn group's state; grupKapat moves it to the
                // paragraph.
                d.pnStil = QTextListFormat::ListDisc;
                break;
            case K_PNDEC:
            case K_PNLVLBODY:
                // A bullet set by \pnlvlblt is not replaced by \pndec or \pnlvlbody in the same
                // group.
                if (d.pnStil != QTextListFormat::ListDisc) d.pnStil = QTextListFormat::ListDecimal;
                break;
            case K_PNUCLTR:
                d.pnStil = QTextListFormat::ListUpperAlpha;
                break;
            case K_PNLCLTR:
                d.pnStil = QTextListFormat::ListLowerAlpha;
                break;
            case K_PNUCRM:
                d.pnStil = QTextListFormat::ListUpperRoman;
                break;
            case K_PNLCRM:
                d.pnStil = QTextListFormat::ListLowerRoman;
                break;
            default:
                break;
        }
    }

    // ---------------------------------------------------------------- text
    void bayt(unsigned char b) {
        if (ucAtla_ > 0) {
            --ucAtla_;
            return;
        }
        if (b < 0x80) {
            karakter(QChar(b));
            return;
        }
        bekleyenBaytlar_.append(static_cast<char>(b));
    }

    // Bytes from \'xx and 8-bit text are decoded together, so that double-byte code
    // pages see both halves of a character.
    void baytlariBosalt() {
        if (bekleyenBaytlar_.isEmpty()) return;
        const QByteArray b = bekleyenBaytlar_;
        bekleyenBaytlar_.clear();
        const Durum& d = durum();
        // Font names are decoded with the charset of the entry being read; other text with the
        // code page of the group's font, or of the document when the font gives none.
        const int ks = d.hedef == Hedef::FontTablosu
                           ? (fontCharset_ >= 0 ? charsetKodSayfasi(fontCharset_, belgeKodSayfasi_)
                                                : belgeKodSayfasi_)
                           : fontKodSayfasi(d.kar.font);
        // Single-byte pages come from the table: bytes below 0x80 are ASCII and the others index
        // its 128 entries.
        if (const char16_t* tablo = RtfKodSayfasiTablosu(ks)) {
            for (char c : b) {
                const auto u = static_cast<unsigned char>(c);
                karakter(u < 0x80 ? QChar(u) : QChar(tablo[u - 0x80]));
            }
            return;
        }
        // fontKodSayfasi gives -1 for symbol fonts, so their bytes pass through as code points.
        if (ks < 0) {  // symbol font: keep the glyph number
            for (char c : b) karakter(QChar(static_cast<unsigned char>(c)));
            return;
        }
        // Other pages go through QStringDecoder by their Windows name; the East Asian pages fall
        // back to their common names, and a page Qt cannot decode at all is read with the 1252
        // table.
        QStringDecoder dec(QByteArray("windows-" + QByteArray::number(ks)).constData());
        if (!dec.isValid() && ks == 932) dec = QStringDecoder("Shift_JIS");
        if (!dec.isValid() && ks == 936) dec = QStringDecoder("GBK");
        if (!dec.isValid() && ks == 949) dec = QStringDecoder("EUC-KR");
        if (!dec.isValid() && ks == 950) dec = QStringDecoder("Big5");
        if (dec.isValid()) {
            const QString s = dec.decode(b);
            for (QChar c : s) karakter(c);
        } else {
            const char16_t* tablo1252 = RtfKodSayfasiTablosu(1252);
            for (char c : b) {
                const auto u = static_cast<unsigned char>(c);
                karakter(u < 0x80 ? QChar(u) : QChar(tablo1252[u - 0x80]));
            }
        }
    }

    void unicode(int s) {
        int kod = s < 0 ? s + 65536 : s;
        if (kod < 0 || kod > 0xFFFF) kod = 0xFFFD;
        karakter(QChar(static_cast<char16_t>(kod)));
        // Set after inserting, so the character itself is not skipped; the next uc items are.
        ucAtla_ = durum().uc;
    }

    // Takes \bin data verbatim: into the picture when one is being read, otherwise stepped over;
    // the length is cut to the bytes left.
    void ikili(qint64 uzunluk) {
        const qsizetype kalan = v_.size() - konum_;
        const qsizetype n = static_cast<qsizetype>(qBound<qint64>(0, uzunluk, kalan));
        if (durum().hedef == Hedef::Resim) resimVeri_.append(v_.constData() + konum_, n);
        konum_ += n;
    }

    void ozelKarakter(QChar c) {
        if (ucAtla_ > 0) {
            --ucAtla_;
            return;
        }
        karakter(c);
    }

    void karakter(QChar c) {
        Durum& d = durum();
        switch (d.hedef) {
            case Hedef::Metin:
                // Hidden text (\v) is dropped.
                if (d.kar.gizli) return;
                // Control characters and the marks the document uses for itself carry no text.
                if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter ||
                    c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
                    c.unicode() == 0xFDD1)
                    return;
                // A change of character formatting first inserts the text gathered so far with its
                // own format, so each run goes in with one format.
                if (!(tamponKar_ == d.kar)) {
                    metniBosalt();
                    tamponKar_ = d.kar;
                }
                tampon_.append(c);
                break;
            case Hedef::FontTablosu:
                // ';' ends a font entry; names are kept to 256 characters.
                if (c == u';')
                    fontBitir();
                else if (fontAd_.size() < 256)
                    fontAd_.append(c);
                break;
            case Hedef::RenkTablosu:
                // Each ';' closes one colour entry: {\colortbl;\red255\green0\blue0;} gives entry
                // 0 invalid (automatic) and entry 1 red.
                if (c == u';') {
                    renkler_.append(renkVar_ ? renk_ : QColor());
                    renkYeni();
                }
                break;
            case Hedef::SeviyeMetni:
                // The first byte of a level text is its length, not a character.
                if (seviyeMetniIlk_)
                    seviyeMetniIlk_ = false;
                else if (c != u';' && seviye_.metin.size() < 64)
                    seviye_.metin.append(c);
                break;
            case Hedef::AlanKomutu:
                // Field instructions are kept to 4096 characters.
                if (alanKomutu_.size() < 4096) alanKomutu_.append(c);
                break;
            case Hedef::ListeMetni:
                if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter ||
                    c == QChar::ParagraphSeparator)
                    return;
                if (listeMetni_.size() < 64) listeMetni_.append(c);
                break;
            default:
                break;
        }
    }

    // Inserts the gathered run with the format it was gathered under; hazirla runs first so the
    // text lands in the right paragraph, cell or row.
    void metniBosalt() {
        if (tampon_.isEmpty()) return;
        hazirla(durum().par.intbl);
        imlec_.insertText(tampon_, karBicimi(tamponKar_));
        tampon_.clear();
    }

    QColor renkAl(int i) const {
        // Index 0 and indices past the table give an invalid colour, which callers treat as not
        // set.
        if (i <= 0 || i >= renkler_.size()) return QColor();
        return renkler_.at(i);
    }

    QTextCharFormat karBicimi(const KarOz& k) {
        // Consecutive runs usually share formatting, so the last KarOz and its format are cached;
        // any difference in a KarOz field rebuilds it.
        if (bicimVar_ && k == sonKar_) return sonBicim_;
        QTextCharFormat f;
        // Text without \f uses \deff; if the chosen number has no named entry, the default font's
        // name is tried.
        const int fontNo = k.font >= 0 ? k.font : varsayilanFont_;
        const auto it = fontlar_.constFind(fontNo);
        if (it != fontlar_.constEnd() && !it->ad.isEmpty())
            f.setFontFamilies(QStringList{it->ad});
        else if (const auto d = fontlar_.constFind(varsayilanFont_);
                 d != fontlar_.constEnd() && !d->ad.isEmpty())
            f.setFontFamilies(QStringList{d->ad});
        // Half points to points: \fs24 gives 12.
        f.setFontPointSize(k.yariPunto / 2.0);
        f.setFontWeight(k.kalin ? QFont::Bold : QFont::Normal);
        f.setFontItalic(k.italik);
        if (k.alti != QTextCharFormat::NoUnderline)
            f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(k.alti));
        if (k.ustuCizili) f.setFontStrikeOut(true);
        if (const QColor c = renkAl(k.renk); c.isValid()) f.setForeground(c);
        if (const QColor c = renkAl(k.zemin); c.isValid()) f.setBackground(c);
        if (k.dikey == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        if (k.dikey == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (k.harf == 1) f.setFontCapitalization(QFont::AllUppercase);
        if (k.harf == 2) f.setFontCapitalization(QFont::SmallCaps);
        if (!k.baglanti.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(k.baglanti);
        }
        sonKar_ = k;
        sonBicim_ = f;
        bicimVar_ = true;
        return f;
    }

    // ---------------------------------------------------------------- fonts and colours
    int fontKodSayfasi(int no) const {
        // The document's page is used when the font is unknown or its entry named no page.
        const auto it = fontlar_.constFind(no >= 0 ? no : varsayilanFont_);
        if (it == fontlar_.constEnd() || it->kodSayfasi == 0) return belgeKodSayfasi_;
        return it->kodSayfasi;
    }

    // Stores the entry being read and resets the entry fields; it runs at ';', at a new \f after a
    // named entry, and when an entry's group closes.
    void fontBitir() {
        if (fontNo_ >= 0) {
            Font f;
            f.ad = fontAd_.trimmed();
            if (fontCpg_ > 0)
                f.kodSayfasi = fontCpg_;
            else if (fontCharset_ >= 0)
                f.kodSayfasi = charsetKodSayfasi(fontCharset_, 0);
            // Charset 2 marks a symbol font regardless of \cpg.
            if (fontCharset_ == 2) f.kodSayfasi = -1;  // symbol
            // The first definition of a font number is kept; the table holds at most 4096 fonts.
            if (!fontlar_.contains(fontNo_) && fontlar_.size() < 4096) fontlar_.insert(fontNo_, f);
        }
        fontNo_ = -1;
        fontAd_.clear();
        fontCharset_ = -1;
        fontCpg_ = 0;
    }

    // Components not given in an entry stay 0.
    void renkYeni() {
        renk_ = QColor(0, 0, 0);
        renkVar_ = false;
    }

    // ---------------------------------------------------------------- paragraphs
    QTextBlockFormat blokBicimi(const ParOz& p, bool listede, int seviye) const {
        // Builds a block format from paragraph state; zero lengths are left unset so the
        // document's defaults apply.
        QTextBlockFormat f;
        switch (p.hiza) {
            case 1:
                f.setAlignment(Qt::AlignHCenter);
                break;
            case 2:
                f.setAlignment(Qt::AlignRight);
                break;
            case 3:
                f.setAlignment(Qt::AlignJustify);
                break;
            default:
                f.setAlignment(Qt::AlignLeft);
                break;
        }
        qreal sol = twipBirim(p.li);
        qreal ilk = twipBirim(p.fi);
        // With an indent width of 40, \li720 at level 0 gives 48 - 40 = 8 units of extra margin; a
        // negative \fi (hanging indent) becomes 0.
        if (listede) {
            // The list itself indents by its level; the marker stands in the hanging part.
            sol = qMax<qreal>(0, sol - (seviye + 1) * doc_->indentWidth());
            ilk = qMax<qreal>(0, ilk);
        }
        if (sol != 0) f.setLeftMargin(sol);
        if (ilk != 0) f.setTextIndent(ilk);
        if (p.ri != 0) f.setRightMargin(twipBirim(p.ri));
        if (p.sb != 0) f.setTopMargin(twipBirim(p.sb));
        if (p.sa != 0) f.setBottomMargin(twipBirim(p.sa));
        if (!p.sekmeler.isEmpty()) f.setTabPositions(p.sekmeler);
        // \sl360\slmult1 gives a 150% proportional height, \sl360 alone a minimum of 24 units,
        // \sl-240 an exact 16.
        if (p.sl > 0 && p.slmult)
            f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(twipBirim(p.sl), QTextBlockFormat::MinimumHeight);
        else if (p.sl < 0)
            f.setLineHeight(twipBirim(-static_cast<qint64>(p.sl)), QTextBlockFormat::FixedHeight);
        // A pending \page breaks before the next paragraph formatted.
        if (p.sayfaOnce || bekleyenSayfa_)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    // Gives the block at the cursor the paragraph format in force at its end.
    void paragrafBicimle() {
        const Durum& d = durum();
        const ParOz& p = d.par;
        QTextListFormat::Style stil = QTextListFormat::ListStyleUndefined;
        qint64 anahtar = 0;
        // \ls path: override, then list id, then level definition. A level past the defined ones
        // uses the last; an override whose list is unknown is shown as a bullet list.
        if (p.ls > 0) {
            const int listeId = overrideler_.value(p.ls, 0);
            const auto it = listeTanimlari_.constFind(listeId);
            if (it != listeTanimlari_.constEnd()) {
                const ListeSeviye sv = p.ilvl < it->size()
                                           ? it->at(p.ilvl)
                                           : (it->isEmpty() ? ListeSeviye{} : it->constLast());
                stil = nfcStil(sv.nfc, sv.metin);
            } else {
                stil = QTextListFormat::ListDisc;
            }
            // One list per override and level: \ls3 at \ilvl2 gives key 50.
            anahtar = qint64(p.ls) * 16 + p.ilvl;
        } else if (p.pnStil != 0) {
            stil = static_cast<QTextListFormat::Style>(p.pnStil);
            // Qt list styles are negative, so old-style keys are negative too: decimal (-4) at
            // level 0 gives -1064, never clashing with \ls keys.
            anahtar = -(1000 - p.pnStil * 16 + p.ilvl);
        }
        const bool listede = stil != QTextListFormat::ListStyleUndefined;
        imlec_.setBlockFormat(blokBicimi(p, listede, p.ilvl));
        // The pending page break belongs to this paragraph only.
        bekleyenSayfa_ = false;
        imlec_.setBlockCharFormat(karBicimi(d.kar));
        if (listede) {
            AcikListe& a = listeler_[anahtar];
            // Paragraphs with the same key join one QTextList up to kRtfListeParcasi items; then a
            // new list is created that records the previous part's object index in
            // RtfListe::OncekiParca. The QPointer becomes null when the document deletes an
            // emptied list, which also starts a new part.
            if (a.liste && a.madde < kRtfListeParcasi) {
                a.liste->add(imlec_.block());
                ++a.madde;
            } else {
                QTextListFormat lf;
                lf.setStyle(stil);
                // Indent level + 1 matches the (seviye + 1) indent widths blokBicimi takes off the
                // left margin.
                lf.setIndent(p.ilvl + 1);
                if (a.liste) lf.setProperty(RtfListe::OncekiParca, a.liste->objectIndex());
                a.liste = imlec_.createList(lf);
                a.madde = 1;
            }
        } else if (!listeMetni_.isEmpty()) {
            // A marker written for readers without lists: keep it as text.
            QTextCursor bas(imlec_.block());
            bas.insertText(listeMetni_, karBicimi(d.kar));
        }
        listeMetni_.clear();
    }

    // Formats the paragraph now and leaves opening the next block to the next insertion, so a
    // final \par leaves no empty paragraph and a table can follow without one.
    void paragrafSonu() {
        metniBosalt();
        hazirla(durum().par.intbl);
        paragrafBicimle();
        bekleyenParagraf_ = true;
    }

    void sayfaSonu() {
        metniBosalt();
        if (!bekleyenParagraf_) {
            hazirla(durum().par.intbl);
            // An empty paragraph is not closed; the page break is put on it instead.
            if (!imlec_.block().text().isEmpty()) paragrafSonu();
        }
        bekleyenSayfa_ = true;
    }

    // ---------------------------------------------------------------- tables
    // Runs before anything goes into the document: opens the paragraph a \par left
    // pending, or moves into, along or out of a table as the paragraph requires.
    void hazirla(bool tabloda) {
        if (tabloda) {
            // A new table also needs cell budget left; once it is spent, table paragraphs are read
            // as ordinary paragraphs.
            if (!tablo_ && hucreButcesi_ > 0) {
                // A table follows the last paragraph directly, without an empty one between.
                bekleyenParagraf_ = false;
                tabloBaslat();
                return;
            }
            // After \row the next table text opens the next row; when the budget cannot pay for
            // that row's cells the table ends and the text follows it.
            if (tablo_ && satirBitti_) {
                if (hucreButcesi_ < tablo_->columns()) {
                    tabloBitir();
                    return;
                }
                hucreButcesi_ -= tablo_->columns();
                ++satir_;
                // Rows are added only when the next row lies past the ones already made.
                if (satir_ >= tablo_->rows()) satirEkle();
                sutun_ = 0;
                satirBitti_ = false;
                hucreBekliyor_ = false;
                bekleyenParagraf_ = false;
                imlec_ = tablo_->cellAt(satir_, 0).firstCursorPosition();
                return;
            }
            // After \cell the next text moves to the next cell. A cell beyond the table's columns
            // adds a column while the limit and budget allow, each paid with one cell per row.
            if (tablo_ && hucreBekliyor_) {
                hucreBekliyor_ = false;
                bekleyenParagraf_ = false;
                if (sutun_ >= tablo_->columns()) {
                    if (tablo_->columns() < kEnCokSutun && hucreButcesi_ >= tablo_->rows()) {
                        hucreButcesi_ -= tablo_->rows();
                        tablo_->appendColumns(1);
                    } else {
                        // Extra cells share the last one.
                        sutun_ = tablo_->columns() - 1;
                        imlec_.insertBlock(QTextBlockFormat(), karBicimi(durum().kar));
                        return;
                    }
                }
                imlec_ = tablo_->cellAt(satir_, sutun_).firstCursorPosition();
                return;
            }
        } else if (tablo_) {
            tabloBitir();
            return;
        }
        if (bekleyenParagraf_) {
            bekleyenParagraf_ = false;
            imlec_.insertBlock(QTextBlockFormat(), karBicimi(durum().kar));
        }
    }

    // Adding rows to a table costs time in the table's size (the table rebuilds its grid),
    // so rows are added in batches that at most double the table, as many as the rows
    // counted ahead in the text; rows added beyond the table's end are removed again.
    void satirEkle() {
        // Example: a 3-column table whose text holds 10 rows. At row 1 satirSay finds 9 \row words
        // ahead, so 10 rows are expected; the table grows 1, 2, 4, 8, 10 and no row has to be
        // removed later.
        const qint64 sutunlar = tablo_->columns();
        // Growth doubles at most and is also bounded by the cell budget.
        qint64 ek = qMin<qint64>(tablo_->rows(), 1 + hucreButcesi_ / sutunlar);
        if (tahminiSatir_ < 0) tahminiSatir_ = satir_ + satirSay();
        if (tahminiSatir_ > satir_) ek = qMin(ek, tahminiSatir_ - satir_);
        tablo_->appendRows(static_cast<int>(qMax<qint64>(1, ek)));
    }

    // The \row words ahead up to the first text outside a table paragraph: the rows of the
    // table being read, the current one included. Only \pard, \intbl and groups are
    // followed, so a damaged text may be counted wrong; that costs time, not content.
    // All counts of a text together look at no more than twice its bytes.
    qint64 satirSay() {
        const char* p = v_.constData();
        // The scan never passes what is left of the look-ahead budget.
        const qsizetype n = qMin<qint64>(v_.size(), konum_ + qMax<qint64>(0, sayimButcesi_));
        qint64 satirlar = 0;
        bool tabloda = true;
        std::vector<bool> gruplar;  // \intbl before each group opened ahead
        qsizetype kapanan = 0;      // groups of the reader's stack closed ahead
        auto harf = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        qsizetype i = konum_;
        while (i < n) {
            const char c = p[i++];
            if (c == '{') {
                gruplar.push_back(tabloda);
                continue;
            }
            if (c == '}') {
                if (!gruplar.empty()) {
                    tabloda = gruplar.back();
                    gruplar.pop_back();
                } else {
                    // A brace closing more than the scan opened returns to an enclosing group of
                    // the reader, whose intbl setting then applies; past the bottom group the scan
                    // stops.
                    const qsizetype k = qsizetype(yigin_.size()) - 2 - kapanan++;
                    if (k < 0) break;
                    tabloda = yigin_[k].par.intbl;
                }
                continue;
            }
            if (c == '\r' || c == '\n') continue;
            if (c != '\\') {
                // Plain text outside a table paragraph ends the table.
                if (!tabloda) break;
                continue;
            }
            if (i >= n) break;
            if (!harf(p[i])) {
                const char s = p[i++];
                // \* is not text; any other symbol or \'xx outside a table is.
                if (!tabloda && s != '*') break;  // a symbol or \'xx: text
                continue;
            }
            const qsizetype bas = i;
            while (i < n && harf(p[i])) ++i;
            const std::string_view kelime(p + bas, i - bas);
            const bool eksi = i < n && p[i] == '-';
            if (eksi) ++i;
            qint64 sayi = 0;
            bool rakam = false;
            while (i < n && p[i] >= '0' && p[i] <= '9') {
                if (sayi < kEnBuyukSayi) sayi = sayi * 10 + (p[i] - '0');
                ++i;
                rakam = true;
            }
            if (i < n && p[i] == ' ') ++i;
            if (kelime == "row") {
                ++satirlar;
            } else if (kelime == "pard") {
                tabloda = false;
            } else if (kelime == "intbl") {
                tabloda = !rakam || sayi != 0;
            } else if (kelime == "bin") {
                // \binN data is stepped over so its bytes are not read as words.
                if (rakam && !eksi) i += qMin<qint64>(n - i, sayi);
            } else if (!tabloda &&
                       (kelime == "par" || kelime == "sect" || kelime == "page" ||
                        kelime == "line" || kelime == "tab" || kelime == "u" || kelime == "pict")) {
                break;
            }
        }
        // The budget is charged for the bytes looked at.
        sayimButcesi_ -= qMin<qint64>(n, i) - konum_;
        return satirlar;
    }

    void tabloBaslat() {
        // Columns come from the current row definition, 1 to 64; a row without \cellx gives one
        // column.
        const int sutunlar = qBound(1, static_cast<int>(satirTanimi_.size()), kEnCokSutun);
        QTextTableFormat tf;
        tf.setBorderCollapse(true);
        tf.setBorder(0);
        tf.setCellSpacing(0);
        tf.setCellPadding(twipBirim(trgaph_));
        tf.setAlignment(tabloHiza_);
        // The row's left edge; word processors put it half a gap left of the margin.
        const qint64 sol = qint64(trleft_) + trgaph_;
        if (sol > 0) tf.setLeftMargin(qMin<qreal>(twipBirim(sol), kEnBuyukResim));
        tablo_ = imlec_.insertTable(1, sutunlar, tf);
        // The first row's cells are charged to the budget.
        hucreButcesi_ -= sutunlar;
        satir_ = 0;
        sutun_ = 0;
        tahminiSatir_ = -1;
        satirBitti_ = false;
        genislikVar_ = false;
        dikeyBaslangic_.clear();
        dikeyBirlesmeler_.clear();
        // Widths and vertical merges start over for each table.
        imlec_ = tablo_->cellAt(0, 0).firstCursorPosition();
    }

    void hucreSonu() {
        metniBosalt();
        hazirla(true);
        // If the table could not start for lack of budget, \cell acts as \par.
        if (!tablo_) {
            paragrafSonu();
            return;
        }
        // The cell's last paragraph takes the paragraph state in force at \cell.
        paragrafBicimle();
        ++sutun_;
        hucreBekliyor_ = true;
    }

    void satirSonu() {
        metniBosalt();
        if (!tablo_) return;
        if (satirBitti_) return;  // a second row definition for a row already closed
        // Applies the row definition to the row just finished.
        satirBicimle();
        satirBitti_ = true;
        hucreBekliyor_ = false;
        bekleyenParagraf_ = false;
        sutun_ = 0;
    }

    // Callers pass only sides with stil >= 0, which kenarKelimesi set from
    // QTextFrameFormat::BorderStyle values.
    static QTextFrameFormat::BorderStyle kenarStili(const Kenar& k) {
        return static_cast<QTextFrameFormat::BorderStyle>(k.stil);
    }

    void satirBicimle() {
        // Definitions beyond the table's columns are ignored; columns without one keep their
        // format.
        const int tanimSayisi =
            qMin(static_cast<int>(satirTanimi_.size()), static_cast<int>(tablo_->columns()));
        // Only the first row that has definitions sets the widths.
        if (!genislikVar_ && tanimSayisi > 0) sutunGenislikleriniKur(tanimSayisi);
        for (int i = 0; i < tanimSayisi; ++i) {
            const HucreTanim& h = satirTanimi_[i];
            QTextTableCell hucre = tablo_->cellAt(satir_, i);
            QTextTableCellFormat cf = hucre.format().toTableCellFormat();
            hucreKenarlari(h, cf);
            if (const QColor z = renkAl(h.zemin); z.isValid()) cf.setBackground(z);
            if (h.dikey == 1) cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            if (h.dikey == 2) cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
            if (h.bosluk[0] >= 0) cf.setTopPadding(twipBirim(h.bosluk[0]));
            if (h.bosluk[1] >= 0) cf.setLeftPadding(twipBirim(h.bosluk[1]));
            if (h.bosluk[2] >= 0) cf.setBottomPadding(twipBirim(h.bosluk[2]));
            if (h.bosluk[3] >= 0) cf.setRightPadding(twipBirim(h.bosluk[3]));
            hucre.setFormat(cf);
            dikeyBirlesmeyiIsle(h, i);
        }
        yatayBirlesmeleriYap(tanimSayisi);
    }

    // The first row definition gives the table its column widths.
    void sutunGenislikleriniKur(int tanimSayisi) {
        const int sutunlar = tablo_->columns();
        QList<QTextLength> gen;
        qint64 onceki = 0;
        for (int i = 0; i < sutunlar; ++i) {
            if (i < tanimSayisi) {
                // \cellx values are cumulative right edges: \cellx2880\cellx5760 gives two columns
                // of 192 units each; each width stays within 1..20000.
                const qint64 sag = satirTanimi_[i].sag;
                gen.append(QTextLength(QTextLength::FixedLength,
                                       qBound<qreal>(1, twipBirim(sag - onceki), kEnBuyukResim)));
                onceki = sag;
            } else {
                // Columns without a definition get a variable width.
                gen.append(QTextLength());
            }
        }
        QTextTableFormat tf = tablo_->format();
        tf.setColumnWidthConstraints(gen);
        tablo_->setFormat(tf);
        genislikVar_ = true;
    }

    // Each side with a style gets that style, its width with at least one unit (\brdrw15 gives 1,
    // \brdrw60 gives 4), and its colour or black; \brdrnone gives width 0.
    void hucreKenarlari(const HucreTanim& h, QTextTableCellFormat& cf) {
        const Kenar& u = h.kenar[0];
        const Kenar& s = h.kenar[1];
        const Kenar& a = h.kenar[2];
        const Kenar& r = h.kenar[3];
        if (u.stil >= 0) {
            cf.setTopBorderStyle(kenarStili(u));
            cf.setTopBorder(u.stil ? qMax<qreal>(1, twipBirim(u.genislik)) : 0);
            cf.setTopBorderBrush(renkAl(u.renk).isValid() ? QBrush(renkAl(u.renk))
                                                          : QBrush(Qt::black));
        }
        if (s.stil >= 0) {
            cf.setLeftBorderStyle(kenarStili(s));
            cf.setLeftBorder(s.stil ? qMax<qreal>(1, twipBirim(s.genislik)) : 0);
            cf.setLeftBorderBrush(renkAl(s.renk).isValid() ? QBrush(renkAl(s.renk))
                                                           : QBrush(Qt::black));
        }
        if (a.stil >= 0) {
            cf.setBottomBorderStyle(kenarStili(a));
            cf.setBottomBorder(a.stil ? qMax<qreal>(1, twipBirim(a.genislik)) : 0);
            cf.setBottomBorderBrush(renkAl(a.renk).isValid() ? QBrush(renkAl(a.renk))
                                                             : QBrush(Qt::black));
        }
        if (r.stil >= 0) {
            cf.setRightBorderStyle(kenarStili(r));
            cf.setRightBorder(r.stil ? qMax<qreal>(1, twipBirim(r.genislik)) : 0);
            cf.setRightBorderBrush(renkAl(r.renk).isValid() ? QBrush(renkAl(r.renk))
                                                            : QBrush(Qt::black));
        }
    }

    // A cell that starts a vertical merge is remembered; one that continues it
    // stretches the merge down to this row.
    void dikeyBirlesmeyiIsle(const HucreTanim& h, int i) {
        // Example: \clvmgf in column 1 of row 2 and \clvmrg there in rows 3 and 4 leave key (1 <<
        // 32) | 2 with span 3; tabloBitir merges once the rows are final.
        if (h.dikeyBirles == 1) {
            dikeyBaslangic_.insert(i, satir_);
        } else if (h.dikeyBirles == 2) {
            const int bas = dikeyBaslangic_.value(i, -1);
            if (bas >= 0) dikeyBirlesmeler_.insert((qint64(i) << 32) | bas, satir_ - bas + 1);
        } else {
            // A cell without a merge flag ends the run in its column.
            dikeyBaslangic_.remove(i);
        }
    }

    // \clmgf starts a run and each following \clmrg continues it; the loop runs one past the last
    // definition to close a run reaching the end. Example: clmgf, clmrg, clmrg, plain merges
    // columns 0..2 of this row.
    void yatayBirlesmeleriYap(int tanimSayisi) {
        int yatayBas = -1;
        for (int i = 0; i <= tanimSayisi; ++i) {
            const bool devam = i < tanimSayisi && satirTanimi_[i].yatayBirles == 2;
            if (devam) continue;
            if (yatayBas >= 0 && i - yatayBas > 1)
                tablo_->mergeCells(satir_, yatayBas, 1, i - yatayBas);
            yatayBas = (i < tanimSayisi && satirTanimi_[i].yatayBirles == 1) ? i : -1;
        }
    }

    void tabloBitir() {
        if (!tablo_) return;
        // Removing a cell looks for it among all cells of the table. Beyond that much work
        // in a text (only a damaged text counts rows wrongly) the rows stay, empty.
        const qint64 fazla = qint64(tablo_->rows() - satir_ - 1) * tablo_->columns();
        const qint64 is = fazla * tablo_->rows() * tablo_->columns();
        if (fazla > 0 && is <= silmeButcesi_) {
            silmeButcesi_ -= is;
            tablo_->removeRows(satir_ + 1, tablo_->rows() - satir_ - 1);
        }
        // Vertical merges come last, after rows are final. The span is cut to the rows there, a
        // start cell already covered by another merge is skipped, and the start cell keeps its
        // column span.
        for (auto it = dikeyBirlesmeler_.constBegin(); it != dikeyBirlesmeler_.constEnd(); ++it) {
            const int sutun = int(it.key() >> 32);
            const int satir = int(it.key() & 0xFFFFFFFF);
            const int yayilim = qMin(it.value(), tablo_->rows() - satir);
            if (yayilim > 1) {
                const QTextTableCell c = tablo_->cellAt(satir, sutun);
                if (c.row() == satir && c.column() == sutun)
                    tablo_->mergeCells(satir, sutun, yayilim, c.columnSpan());
            }
        }
        // The cursor moves to just after the table, where the following text goes.
        imlec_.setPosition(tablo_->lastPosition() + 1);
        tablo_ = nullptr;
        satirBitti_ = false;
        hucreBekliyor_ = false;
        bekleyenParagraf_ = false;
    }

    // ---------------------------------------------------------------- pictures
    void resimSifirla() {
        resimVeri_.clear();
        resimTuru_.clear();
        resimNibble_ = -1;
        picw_ = pich_ = picwgoal_ = pichgoal_ = 0;
        // Scales are percentages; 100 means as given.
        picscalex_ = picscaley_ = 100;
    }

    // Reads hex picture data up to the next brace or backslash, which the main loop handles.
    // Non-hex characters are skipped, and a lone digit waits in resimNibble_, so a pair split by a
    // line break still makes one byte.
    void resimHexOku() {
        const char* p = v_.constData();
        const qsizetype n = v_.size();
        while (konum_ < n) {
            const char c = p[konum_];
            if (c == '{' || c == '}' || c == '\\') return;
            ++konum_;
            const int h = hexDeger(c);
            if (h < 0) continue;
            if (resimNibble_ < 0) {
                resimNibble_ = h;
            } else {
                resimVeri_.append(static_cast<char>(resimNibble_ * 16 + h));
                resimNibble_ = -1;
            }
        }
    }

    // Decodes the picture at the size it is drawn (gen × yuk units), no wider than the
    // page, within what is left of the document's budget; null when it is not decoded.
    // ham is its size in the data, before any turn its own (Exif) data asks for.
    QImage resimCoz(QImageReader& okuyucu, QSize ham, bool cevrik, qreal gen, qreal yuk) {
        // Before decoding, data whose full size at 4 bytes a pixel exceeds RtfResim::kEnBuyukCozum
        // is refused.
        if (qint64(ham.width()) * ham.height() * 4 > RtfResim::kEnBuyukCozum) return {};
        const QSize gorunen = cevrik ? ham.transposed() : ham;
        // The scale never exceeds 1, so images are only decoded smaller: to the page width or the
        // drawn size in pixels, whichever is smallest.
        const qreal olcek = std::min({qreal(1), qreal(RtfResim::kSayfaGenisligi) / gorunen.width(),
                                      gen * RtfResim::kPikselBirim / gorunen.width(),
                                      yuk * RtfResim::kPikselBirim / gorunen.height()});
        const QSize hedef(qMax(1, qRound(ham.width() * olcek)),
                          qMax(1, qRound(ham.height() * olcek)));
        // The target size must fit the remaining budget before reading, and the decoded image
        // again after.
        if (qint64(hedef.width()) * hedef.height() * 4 > resimButcesi_) return {};
        if (hedef != ham) okuyucu.setScaledSize(hedef);
        QImage resim = okuyucu.read();
        if (resim.isNull()) return {};
        // 16-bit PNGs decode to 8 bytes a pixel; the budget reckons with 4.
        if (resim.depth() > 32)
            resim.convertTo(resim.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
        if (resim.sizeInBytes() > resimButcesi_) return {};
        // Each decoded image uses up the budget shared by the whole document.
        resimButcesi_ -= resim.sizeInBytes();
        return resim;
    }

    void resimBitir(Hedef ustHedef) {
        // Pictures go in only from body text or a shape value; anywhere else they are dropped.
        const bool gorunur = ustHedef == Hedef::Metin || ustHedef == Hedef::SekilDegeri;
        if (!gorunur || (resimTuru_.isEmpty() && resimVeri_.isEmpty())) return;
        // Data without a type word is recorded as a metafile type.
        if (resimTuru_.isEmpty()) resimTuru_ = "wmetafile8";
        // Only the header is read here; the picture is decoded once its drawn size is known.
        QBuffer kaynak(&resimVeri_);
        QImageReader okuyucu;
        QSize ham;
        bool cevrik = false;
        // Only PNG and JPEG are read; their header gives the size and whether Exif data asks for a
        // quarter turn.
        if (resimTuru_ == "pngblip" || resimTuru_ == "jpegblip") {
            kaynak.open(QIODevice::ReadOnly);
            okuyucu.setDevice(&kaynak);
            okuyucu.setFormat(resimTuru_ == "pngblip" ? "png" : "jpeg");
            ham = okuyucu.size();
            cevrik = okuyucu.autoTransform() &&
                     (okuyucu.transformation() & QImageIOHandler::TransformationRotate90);
        }
        const bool baslikVar = ham.isValid() && !ham.isEmpty();
        // Percent scale kept within 1..10000 and turned into a factor.
        const qreal ox = qBound(1, picscalex_, 10000) / 100.0;
        const qreal oy = qBound(1, picscaley_, 10000) / 100.0;
        qreal gen = 0, yuk = 0;
        // Drawn size, in order of preference: goal size in twips (\picwgoal2880\picscalex50 gives
        // 192 × 0.5 = 96 units), the header's pixels, \picw and \pich (2540 gives 96), or 32.
        if (picwgoal_ > 0 && pichgoal_ > 0) {
            gen = twipBirim(picwgoal_) * ox;
            yuk = twipBirim(pichgoal_) * oy;
        } else if (baslikVar) {
            const QSize gorunen = cevrik ? ham.transposed() : ham;
            gen = gorunen.width() * ox;
            yuk = gorunen.height() * oy;
        } else if (picw_ > 0 && pich_ > 0) {
            // Metafile sizes are in hundredths of a millimetre.
            gen = picw_ * 96.0 / 2540.0 * ox;
            yuk = pich_ * 96.0 / 2540.0 * oy;
        } else {
            gen = yuk = 32;
        }
        gen = qBound<qreal>(1, gen, kEnBuyukResim);
        yuk = qBound<qreal>(1, yuk, kEnBuyukResim);
        const QImage resim = baslikVar ? resimCoz(okuyucu, ham, cevrik, gen, yuk) : QImage();

        // Text before the picture goes in first, then the cursor is placed in the picture's
        // paragraph, cell or row.
        metniBosalt();
        hazirla(durum().par.intbl);
        // Names are unique within the document: rtfresim:1, rtfresim:2 and so on.
        const QString ad = QStringLiteral("rtfresim:%1").arg(++resimSayisi_);
        doc_->addResource(QTextDocument::ImageResource, QUrl(ad),
                          resim.isNull() ? RtfYerTutucu() : resim);
        QTextImageFormat f;
        f.setName(ad);
        f.setWidth(gen);
        f.setHeight(yuk);
        // The original data and type travel in the image format, so they remain available from the
        // document even behind the placeholder.
        f.setProperty(RtfResim::Veri, resimVeri_);
        f.setProperty(RtfResim::Tur, resimTuru_);
        imlec_.insertImage(f);
        resimVeri_.clear();
    }

    // ---------------------------------------------------------------- fields
    static QString baglantiAyikla(const QString& komut) {
        // HYPERLINK "hedef" gives hedef, HYPERLINK \l "bolum" gives #bolum, and an unquoted
        // HYPERLINK hedef gives its second word; any other field gives no link.
        const QString k = komut.trimmed();
        if (!k.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return {};
        const qsizetype a = k.indexOf(u'"');
        if (a < 0) {
            const QStringList parcalar = k.split(u' ', Qt::SkipEmptyParts);
            return parcalar.size() > 1 ? parcalar.at(1) : QString();
        }
        const qsizetype b = k.indexOf(u'"', a + 1);
        // A missing closing quote takes the rest of the command.
        QString url = k.mid(a + 1, b < 0 ? -1 : b - a - 1);
        if (k.contains(QLatin1String("\\l"))) url.prepend(u'#');
        return url;
    }

    // ---------------------------------------------------------------- end
    void belgeBitir() {
        metniBosalt();
        if (tablo_) {
            // An unfinished last row still gets its cell formats and merges.
            if (!satirBitti_) satirBicimle();
            tabloBitir();
            return;
        }
        // The closing \par of the last paragraph makes no paragraph of its own.
        if (!bekleyenParagraf_) paragrafBicimle();
    }

    // The caller's bytes, read through konum_.
    const QByteArray& v_;
    QTextDocument* doc_;
    // Where text goes; hazirla moves it into cells and back out of tables.
    QTextCursor imlec_;
    qsizetype konum_ = 0;
    // One Durum per open group; the bottom entry stays for the whole read.
    std::vector<Durum> yigin_;
    // Braces opened beyond kEnDerinGrup and not yet closed.
    int tasanGrup_ = 0;
    // yildizli_ is set by \* and cleared by the next word; ilkKelime_ stays true until the first
    // word of a group, so \* matters only at a group's opening.
    bool yildizli_ = false, ilkKelime_ = false;
    int ucAtla_ = 0;
    // High bytes waiting to be decoded together; flushed before anything else reaches the text.
    QByteArray bekleyenBaytlar_;
    // 1252 unless \mac, \pc, \pca or \ansicpg names another page.
    int belgeKodSayfasi_ = 1252;

    // Text of the current run, gathered under tamponKar_.
    QString tampon_;
    KarOz tamponKar_;
    // Cache for karBicimi; bicimVar_ tells whether it holds a format yet.
    KarOz sonKar_;
    QTextCharFormat sonBicim_;
    bool bicimVar_ = false;
    // A \par has formatted the last block and the next text needs a new one.
    bool bekleyenParagraf_ = false;
    // A \cell has closed a cell and the next text moves to the next one.
    bool hucreBekliyor_ = false;
    // A \page waits for the next paragraph formatted.
    bool bekleyenSayfa_ = false;

    // Font number to entry; varsayilanFont_ comes from \deff, and fontNo_ is -1 while no entry is
    // open.
    QHash<int, Font> fontlar_;
    int varsayilanFont_ = 0;
    // Entry being read: number, \fcharset (-1 none) and \cpg (0 none).
    int fontNo_ = -1, fontCharset_ = -1, fontCpg_ = 0;
    QString fontAd_;

    // Colour table by index, one entry added at each ';'.
    QList<QColor> renkler_;
    QColor renk_;
    bool renkVar_ = false;

    // \listid to its levels, with overrideler_ mapping \ls to \listid; the fields between hold the
    // list, level and override being read.
    QHash<int, QList<ListeSeviye>> listeTanimlari_;
    QList<ListeSeviye> listeSeviyeleri_;
    ListeSeviye seviye_;
    bool seviyeMetniIlk_ = false;
    int listeId_ = 0;
    QHash<int, int> overrideler_;
    int overrideLs_ = 0, overrideListe_ = 0;
    // The part of each list being filled. A list whose last paragraph leaves it is
    // deleted by the document.
    struct AcikListe {
        QPointer<QTextList> liste;
        int madde = 0;
    };
    // Open list parts, keyed by \ls and level or by negative keys for \pn numbering.
    QHash<qint64, AcikListe> listeler_;
    // Marker text of \listtext or \pntext for the next paragraph; cleared when that paragraph is
    // formatted.
    QString listeMetni_;
    QString alanKomutu_;

    // Table being filled, or null; satir_ and sutun_ are the cell the next text goes to.
    QTextTable* tablo_ = nullptr;
    int satir_ = 0, sutun_ = 0;
    qint64 tahminiSatir_ = -1;  // rows the table is expected to have, -1 not counted yet
    qint64 sayimButcesi_ = 0;   // bytes the row counts may still look at
    qint64 silmeButcesi_ = kEnCokSilme;
    bool satirBitti_ = false, genislikVar_ = false;
    // Cells of the latest \trowd definition; hucre_ is the cell still being defined.
    std::vector<HucreTanim> satirTanimi_;
    HucreTanim hucre_;
    // Points into hucre_ and is cleared wherever hucre_ is replaced, so it never outlives the cell
    // it points to.
    Kenar* kenarHedefi_ = nullptr;
    int trgaph_ = 0;
    int trleft_ = 0;
    Qt::Alignment tabloHiza_ = Qt::AlignLeft;
    // Cells the tables may still create; each new table, row or column is paid from it.
    qint64 hucreButcesi_ = 0;
    // Column to start row of an open vertical merge; finished merges map column << 32 | start row
    // to their span.
    QHash<int, int> dikeyBaslangic_;
    QHash<qint64, int> dikeyBirlesmeler_;

    // Picture data and type word; resimNibble_ holds a waiting hex digit, -1 when none.
    QByteArray resimVeri_, resimTuru_;
    int resimNibble_ = -1;
    int picw_ = 0, pich_ = 0, picwgoal_ = 0, pichgoal_ = 0, picscalex_ = 100, picscaley_ = 100;
    int resimSayisi_ = 0;
    // Bytes of decoded images the whole document may still use.
    qint64 resimButcesi_ = RtfResim::kBellekButcesi;
};

}  // namespace

// A 16×16 light grey square with a darker frame and both diagonals, built once and shared.
const QImage& RtfYerTutucu() {
    static const QImage resim = [] {
        QImage r(16, 16, QImage::Format_RGB32);
        r.fill(QColor(220, 220, 220));
        for (int i = 0; i < 16; ++i) {
            r.setPixel(i, i, qRgb(128, 128, 128));
            r.setPixel(15 - i, i, qRgb(128, 128, 128));
            r.setPixel(i, 0, qRgb(128, 128, 128));
            r.setPixel(i, 15, qRgb(128, 128, 128));
            r.setPixel(0, i, qRgb(128, 128, 128));
            r.setPixel(15, i, qRgb(128, 128, 128));
        }
        return r;
    }();
    return resim;
}

// Accepts an optional UTF-8 byte-order mark and leading whitespace before "{\rtf"; nothing after
// it is checked.
bool RtfMi(const QByteArray& veri) {
    qsizetype i = 0;
    if (veri.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < veri.size() &&
           (veri[i] == ' ' || veri[i] == '\r' || veri[i] == '\n' || veri[i] == '\t'))
        ++i;
    return veri.mid(i, 5) == "{\\rtf";
}

// RTF goes through the reader and returns true; other non-empty data becomes plain text and
// returns false; empty data clears the document and returns true; a null document returns false.
bool RtfOku(const QByteArray& rtf, QTextDocument* doc) {
    if (!doc) return false;
    const bool geriAl = doc->isUndoRedoEnabled();
    // Undo is off during the load, so building the document is not recorded as edits; the previous
    // setting is restored after.
    doc->setUndoRedoEnabled(false);
    bool sonuc = true;
    if (rtf.isEmpty()) {
        doc->clear();
    } else if (RtfMi(rtf)) {
        TRtfOkuyucu(rtf, doc).oku();
    } else {
        // Non-RTF data is taken as UTF-8; if it is not valid UTF-8, each byte is read through the
        // 1254 table instead.
        auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString metin = utf8.decode(rtf);
        if (utf8.hasError()) {
            const char16_t* tablo = RtfKodSayfasiTablosu(1254);
            metin.clear();
            metin.reserve(rtf.size());
            for (char c : rtf) {
                const auto u = static_cast<unsigned char>(c);
                metin.append(u < 0x80 ? QChar(u) : QChar(tablo[u - 0x80]));
            }
        }
        // Windows line ends become one break each.
        metin.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        doc->setPlainText(metin);
        sonuc = false;
    }
    doc->setUndoRedoEnabled(geriAl);
    // A freshly loaded document counts as unmodified.
    doc->setModified(false);
    return sonuc;
}
