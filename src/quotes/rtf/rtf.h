#pragma once
#include <QByteArray>
#include <QTextFormat>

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

// Pictures keep the bytes they were read from, so that a picture the program cannot
// show (a metafile, say) is written back unchanged.
namespace RtfResim {
enum Ozellik {
    Veri = QTextFormat::UserProperty + 0x5201,  // QByteArray: the picture data
    Tur,                                        // QByteArray: the RTF kind word, e.g. "pngblip"
};
}
