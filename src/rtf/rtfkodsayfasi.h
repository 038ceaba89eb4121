#pragma once

// The upper half (bytes 0x80-0xFF) of a single-byte Windows, DOS or Mac code page,
// or nullptr when the page is not one of them.
const char16_t* RtfKodSayfasiTablosu(int kodSayfasi);
