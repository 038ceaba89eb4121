#pragma once
#include <QByteArray>
#include <QTextFormat>

class QImage;
class QTextDocument;

// Formatted texts (quote header and footer, ready texts) are RTF documents kept as
// bytes. These two functions turn them into a QTextDocument and back.

// Replaces the content of doc by the RTF document in rtf. Never fails: whatever can be
// read is kept, malformed parts are skipped. Bytes that are not RTF at all are taken
// as plain text (UTF-8, else Windows-1254); empty bytes give an empty document.
// Returns false only in that plain-text case.
bool RtfOku(const QByteArray& rtf, QTextDocument* doc);

// The whole document as RTF (Windows-1254 code page, Unicode escapes for the rest).
QByteArray RtfYaz(const QTextDocument* doc);

// True when the bytes start like an RTF document.
bool RtfMi(const QByteArray& veri);

// Text width of an A4 page with 2 cm margins (twips): widths given as a share of the page
// are taken of it, and pictures are decoded no wider than it.
constexpr int kRtfSayfaTwip = 9638;

// Pictures keep the bytes they were read from, so that a picture the program cannot
// show (a metafile, say), or will not decode, is written back unchanged.
namespace RtfResim {
enum Ozellik {
    Veri = QTextFormat::UserProperty + 0x5201,  // QByteArray: the picture data
    Tur,                                        // QByteArray: the RTF kind word, e.g. "pngblip"
};

// The texts live in the shared database, so one text with huge pictures would cost every
// client that opens it. A picture is decoded at the size it is drawn (two pixels per
// document unit, sharp on dense screens and in print), never wider than the page at
// that resolution: 9638 twips = 642.5 units = 1285 pixels.
constexpr int kPikselBirim = 2;
constexpr int kSayfaGenisligi = (kRtfSayfaTwip * kPikselBirim + 7) / 15;
// The decoded pictures of one document together (bytes); a picture beyond it shows as
// the placeholder. Ten square pictures of the page's width fit.
constexpr qint64 kBellekButcesi = qint64(64) << 20;
// Nor is a picture decoded whose full size would take more than this (bytes, 4 a pixel):
// scaled decoding keeps only the scaled picture, but every pixel is still unpacked, so
// this bounds the time. The same figure as Qt's own allocation limit.
constexpr qint64 kEnBuyukCozum = qint64(256) << 20;
}  // namespace RtfResim

// The image shown for a picture that is not decoded (a metafile, damaged data, over the
// limits above).
const QImage& RtfYerTutucu();

// A long list is read as parts of at most kRtfListeParcasi paragraphs: adding a paragraph
// to a QTextList costs time in the list's length, so one list of n paragraphs would take
// time in n squared. Each further part carries the object index of the part before it;
// the writer joins the parts into one list again, so a text only looked at keeps its
// bytes. On screen the numbers of a numbered list restart with each part.
constexpr int kRtfListeParcasi = 256;
namespace RtfListe {
enum Ozellik {
    OncekiParca = QTextFormat::UserProperty + 0x5211,  // int: object index of the part before
};
}
