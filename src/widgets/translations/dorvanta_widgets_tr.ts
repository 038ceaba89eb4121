<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR">
<context>
    <name>GridDisariAktar</name>
    <message>
        <source>The file &quot;%1&quot; cannot be created.</source>
        <translation>&quot;%1&quot; dosyası oluşturulamıyor.</translation>
    </message>
    <message>
        <source>The export was cancelled.</source>
        <translation>Dışa aktarma iptal edildi.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be written: %2</source>
        <translation>&quot;%1&quot; dosyası yazılamıyor: %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be overwritten; it may be open in another program.</source>
        <translation>&quot;%1&quot; dosyasının üzerine yazılamıyor; dosya başka bir programda açık olabilir.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be written.</source>
        <translation>&quot;%1&quot; dosyası yazılamıyor.</translation>
    </message>
    <message>
        <source>No file name was given.</source>
        <translation>Dosya adı verilmedi.</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Dışa aktarılıyor...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Excel File (*.xlsx)</source>
        <translation>Excel Dosyası (*.xlsx)</translation>
    </message>
    <message>
        <source>Web File (*.html *.htm)</source>
        <translation>Web Dosyası (*.html *.htm)</translation>
    </message>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Metin Dosyası (*.txt)</translation>
    </message>
    <message>
        <source>XML File (*.xml)</source>
        <translation>XML Dosyası (*.xml)</translation>
    </message>
</context>
<context>
    <name>TGrid</name>
    <message>
        <source>Choose columns</source>
        <translation>Sütunları seç</translation>
    </message>
    <message>
        <source>Clear the filter</source>
        <translation>Filtreyi temizle</translation>
    </message>
    <message>
        <source>Filter on or off</source>
        <translation>Filtreyi aç veya kapat</translation>
    </message>
    <message>
        <source>Custom Filter</source>
        <translation>Özel Filtre</translation>
    </message>
    <message>
        <source>Show rows where:</source>
        <translation>Satırları göster:</translation>
    </message>
    <message>
        <source>AND</source>
        <translation>VE</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>VEYA</translation>
    </message>
    <message>
        <source>(All)</source>
        <translation>(Hepsi)</translation>
    </message>
    <message>
        <source>(Custom...)</source>
        <translation>(Özel...)</translation>
    </message>
    <message>
        <source>(Blanks)</source>
        <translation>(Boş olanlar)</translation>
    </message>
    <message>
        <source>(NonBlanks)</source>
        <translation>(Boş olmayanlar)</translation>
    </message>
</context>
<context>
    <name>TGridFiltre</name>
    <message>
        <source>today</source>
        <translation>bugün</translation>
    </message>
    <message>
        <source>today %1 %2 days</source>
        <translation>bugün %1 %2 gün</translation>
    </message>
    <message>
        <source> OR </source>
        <translation> VEYA </translation>
    </message>
    <message>
        <source> AND </source>
        <translation> VE </translation>
    </message>
    <message>
        <source>The filter file cannot be read.</source>
        <translation>Filtre dosyası okunamıyor.</translation>
    </message>
    <message>
        <source>The filter file &quot;%1&quot; cannot be written: %2</source>
        <translation>&quot;%1&quot; filtre dosyası yazılamıyor: %2</translation>
    </message>
    <message>
        <source>The filter file &quot;%1&quot; cannot be opened: %2</source>
        <translation>&quot;%1&quot; filtre dosyası açılamıyor: %2</translation>
    </message>
    <message>
        <source>like</source>
        <translation>benzer</translation>
    </message>
    <message>
        <source>not like</source>
        <translation>benzemeyen</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>ile başlayan</translation>
    </message>
    <message>
        <source>does not begin with</source>
        <translation>ile başlamayan</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>içeren</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>içermeyen</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>ile biten</translation>
    </message>
    <message>
        <source>does not end with</source>
        <translation>ile bitmeyen</translation>
    </message>
    <message>
        <source>is blank</source>
        <translation>boş</translation>
    </message>
    <message>
        <source>is not blank</source>
        <translation>boş değil</translation>
    </message>
    <message>
        <source>in</source>
        <translation>şunlardan biri:</translation>
    </message>
</context>
</TS>
